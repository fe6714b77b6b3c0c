// The project's lists, their unique names, events and the per-interval sub-series. The folder
// operations are in classProjectFolder.cpp.

#include "core/project/classProject.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "core/base/Messages.h"
#include "core/concurrency/ParallelFor.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"

namespace {

// `name`, or name + prefix + n + suffix for n = 1, 2, ... until no name in `taken` equals it.
std::string UniqueName(const std::string& name, const std::unordered_set<std::string_view>& taken,
                       std::string_view prefix, std::string_view suffix) {
  // Each candidate is built from name, not from the previous candidate. Example: "A" with "A" and
  // "A (1)" taken gives "A (2)".
  std::string candidate = name;
  for (std::int64_t n = 1; taken.contains(candidate); ++n)
    candidate = name + std::string(prefix) + IntegerText(n) + std::string(suffix);
  return candidate;
}

// The views point into the models' Name strings, so the set holds only until the list changes. The
// add functions use it before pushing the new model.
template <class TModel>
std::unordered_set<std::string_view> ModelNames(const std::vector<std::unique_ptr<TModel>>& list) {
  std::unordered_set<std::string_view> names;
  for (const auto& model : list) names.insert(model->Name);
  return names;
}

// Returns false and leaves the list alone for an index outside 0 ... size - 1. Callers then skip
// their dirty flag and event.
template <class TList>
bool Erase(TList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  list.erase(list.begin() + index);
  return true;
}

// This only ever shrinks a list: a negative count, or one at or above the size, does nothing.
template <class TList>
void Shorten(TList& list, int count) {
  if (count >= 0 && count < static_cast<int>(list.size()))
    list.resize(static_cast<std::size_t>(count));
}

// Every point is in time order and has a time stamp.
bool InTimeOrder(std::span<const TSeriesPoint> points) {
  // A NaN anywhere fails its neighbour comparison, because every comparison with NaN is false. A
  // single point is covered by the NaN test after the loop.
  for (std::size_t i = 1; i < points.size(); ++i)
    if (!(points[i - 1].X <= points[i].X)) return false;
  return points.empty() || !std::isnan(points[0].X);
}

// The points of the series inside the interval, both ends inclusive, in point order. On a series
// in time order the range is found by binary search; otherwise every point is tested (series
// exported newest first still give their sub-series).
void CollectInterval(std::span<const TSeriesPoint> points, bool inTimeOrder,
                     const TFragment& interval, TStatisticSeries& sub) {
  const long double start = interval.StartTime;
  const long double end = interval.EndTime;
  if (inTimeOrder) {
    // lower_bound gives the first point with X >= start, and upper_bound from there the first with
    // X > end, so both ends are included. Example: X = 1, 2, 3, 4 with [2, 3] keeps the points at
    // 2 and 3.
    auto first = std::lower_bound(points.begin(), points.end(), start,
                                  [](const TSeriesPoint& p, long double t) { return p.X < t; });
    auto last = std::upper_bound(first, points.end(), end,
                                 [](long double t, const TSeriesPoint& p) { return t < p.X; });
    // An empty range, such as end < start or no point inside, leaves sub without points.
    if (first < last) sub.AssignPoints(std::vector<TSeriesPoint>(first, last));
    return;
  }
  std::vector<TSeriesPoint> inside;
  // A NaN X fails both tests, so this path also never collects it.
  for (const TSeriesPoint& p : points)
    if (start <= p.X && p.X <= end) inside.push_back(p);
  sub.AssignPoints(std::move(inside));
}

}  // namespace

TProject::TProject() = default;
TProject::~TProject() = default;

std::string TProject::UniqueSeriesTitle(std::string_view title,
                                        const TStatisticSeries* self) const {
  // Leaving self out lets a series already stored keep its title instead of getting " (1)" against
  // itself.
  std::unordered_set<std::string_view> taken;
  for (const auto& s : Series)
    if (s.get() != self) taken.insert(s->Title);
  return UniqueName(CleanSeriesTitle(title), taken, " (", ")");
}

void TProject::AddSeries(const TStatisticSeries& series, bool lab, bool notify) {
  auto copy = std::make_unique<TStatisticSeries>();
  CopySeries(*copy, series);
  // The prefix goes on before StoreSeries makes the title unique, so the uniqueness test includes
  // it.
  if (lab) copy->Title = "Lab_" + copy->Title;
  // StoreSeries does not compute statistics, so they must be done here first.
  CalcSeriesStatistics(*copy);
  StoreSeries(std::move(copy), lab, notify);
}

void TProject::StoreSeries(std::unique_ptr<TStatisticSeries> series, bool lab, bool notify) {
  series->IsLab = lab;
  series->Title = UniqueSeriesTitle(series->Title, series.get());
  Series.push_back(std::move(series));
  // Only the flag is set; the sub-series are rebuilt when UpdateIntervalSeries is called later.
  intervalSeriesDirty_ = true;
  if (notify) DoSeriesChanged();
}

void TProject::DeleteSeries(int index, bool notify) {
  if (!Erase(Series, index)) return;
  intervalSeriesDirty_ = true;
  if (notify) DoSeriesChanged();
}

void TProject::ClearSeries() {
  if (Series.empty()) return;
  Series.clear();
  intervalSeriesDirty_ = true;
  UpdateIntervalSeries();
  DoSeriesChanged();
}

void TProject::AddStaticModel(const TStaticModel& model, bool notify) {
  auto copy = std::make_unique<TStaticModel>();
  copy->Assign(model);
  copy->Name = UniqueName(model.Name, ModelNames(StaticModels), " (", ")");
  StaticModels.push_back(std::move(copy));
  if (notify) DoStaticModelsChanged();
}

void TProject::DeleteStaticModel(int index, bool notify) {
  if (Erase(StaticModels, index) && notify) DoStaticModelsChanged();
}

void TProject::ClearStaticModels() {
  StaticModels.clear();
  DoStaticModelsChanged();
}

void TProject::AddDynamicModel(const TDynamicModel& model, bool notify) {
  auto copy = std::make_unique<TDynamicModel>();
  CopyDynamicModel(*copy, model);
  copy->Name = UniqueName(model.Name, ModelNames(DynamicModels), "(", ")");
  DynamicModels.push_back(std::move(copy));
  if (notify) DoDynamicModelsChanged();
}

void TProject::DeleteDynamicModel(int index, bool notify) {
  if (Erase(DynamicModels, index) && notify) DoDynamicModelsChanged();
}

void TProject::ClearDynamicModels() {
  DynamicModels.clear();
  DoDynamicModelsChanged();
}

void TProject::DeleteInterval(int index) {
  if (!Erase(Intervals, index)) return;
  intervalSeriesDirty_ = true;
  DoIntervalsChanged();
}

void TProject::ClearIntervals() {
  if (Intervals.empty()) return;
  Intervals.clear();
  DoIntervalsChanged();
}

void TProject::UpdateIntervalSeries() {
  if (!Series.empty() && intervalSeriesDirty_) {
    // Every series gets an empty row at its own index before the workers start. Each worker writes
    // only row k and shown[k], so no two workers touch the same element.
    IntervalSeries.clear();
    IntervalSeries.resize(Series.size());
    // The series are handed out one at a time to whichever core is free, not in fixed shares: a
    // core the system gives to another program meanwhile then holds up one series, not an eighth
    // of them. The statistics' messages are shown afterwards in series order, as one pass would
    // show them.
    std::vector<std::vector<TCollectedMessage>> shown(Series.size());
    ParallelForDynamic(Series.size(), [&](int, std::size_t k) {
      // This collector lives on the worker and catches the messages CalcSeriesStatistics would
      // show, so that they are shown after the loop in series order.
      TMessageCollector collector;
      const TStatisticSeries& series = *Series[k];
      // This is tested once per series, so every interval of it is searched the same way.
      const bool inTimeOrder = InTimeOrder(series.Points());
      TSeriesList& row = IntervalSeries[k];
      row.reserve(Intervals.size());
      for (const TFragment& interval : Intervals) {
        auto sub = std::make_unique<TStatisticSeries>();
        sub->Title = series.Title + "_" + interval.Name;
        CollectInterval(series.Points(), inTimeOrder, interval, *sub);
        // An empty sub-series is still pushed, so that row entry m stays interval m; only its
        // statistics are skipped.
        if (sub->Count() > 0) CalcSeriesStatistics(*sub);
        row.push_back(std::move(sub));
      }
      shown[k] = collector.Take();
    });
    for (const std::vector<TCollectedMessage>& messages : shown) ShowCollectedMessages(messages);
  }
  intervalSeriesDirty_ = false;
}

void TProject::SetStaticModelCount(int count) { Shorten(StaticModels, count); }
void TProject::SetDynamicModelCount(int count) { Shorten(DynamicModels, count); }

void TProject::Clear() {
  HasLocation = false;
  StaticModels.clear();
  DynamicModels.clear();
  Folder.clear();
  Name.clear();
  Fragments.clear();
  Intervals.clear();
  IntervalSeries.clear();
  Series.clear();
  // The events fire only after every list is emptied, so no handler sees a half-cleared project.
  DoSeriesChanged();
  DoIntervalsChanged();
  DoStaticModelsChanged();
  DoDynamicModelsChanged();
}

void TProject::Reset() {
  Clear();
  DoProjectChanged();
}

void TProject::DoSeriesChanged() {
  if (OnSeriesChanged) OnSeriesChanged(*this);
}
void TProject::DoIntervalsChanged() {
  if (OnIntervalsChanged) OnIntervalsChanged(*this);
}
void TProject::DoStaticModelsChanged() {
  if (OnStaticModelsChanged) OnStaticModelsChanged(*this);
}
void TProject::DoDynamicModelsChanged() {
  if (OnDynamicModelsChanged) OnDynamicModelsChanged(*this);
}
void TProject::DoProjectChanged() {
  if (OnProjectChanged) OnProjectChanged(*this);
}

// Example: "a;b;" gives token "a" and leaves "b;". Trailing text without a ";" is never returned
// as a token.
bool NextToken(std::string_view& line, std::string_view& token) {
  const std::size_t semicolon = line.find(';');
  if (semicolon == std::string_view::npos) {
    token = {};
    return false;
  }
  token = line.substr(0, semicolon);
  line.remove_prefix(semicolon + 1);
  return true;
}

bool NextToken(std::string& line, std::string& token) {
  // The work is done on a view. line.size() - rest.size() is the count of characters consumed
  // (token plus ";"), which is erased only on success.
  std::string_view rest = line;
  std::string_view view;
  const bool found = NextToken(rest, view);
  token.assign(view);
  if (found) line.erase(0, line.size() - rest.size());
  return found;
}

std::string CleanSeriesTitle(std::string_view title) {
  std::string clean;
  clean.reserve(title.size());
  for (char c : title) {
    // ";" and "/" are dropped, not replaced. The unsigned cast keeps UTF-8 bytes of 0x80 and above
    // unchanged, while bytes below 0x20 and 0x7F become blanks.
    if (c == ';' || c == '/') continue;
    const auto byte = static_cast<unsigned char>(c);
    clean += byte < 0x20 || byte == 0x7F ? ' ' : c;
  }
  return clean;
}

TStatisticSeries* TProject::IntervalSeriesAt(int series, int interval) const {
  // Both indexes are checked against the rows made by the last rebuild, not against Series or
  // Intervals.
  if (series < 0 || interval < 0 || static_cast<std::size_t>(series) >= IntervalSeries.size())
    return nullptr;
  const TSeriesList& row = IntervalSeries[static_cast<std::size_t>(series)];
  return static_cast<std::size_t>(interval) < row.size()
             ? row[static_cast<std::size_t>(interval)].get()
             : nullptr;
}
