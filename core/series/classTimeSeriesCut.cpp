// Cutting a series down to time intervals.
//
// A point stays when some fragment holds its X (both ends inclusive). The fragments are first
// merged into disjoint closed intervals whose union is exactly the union of the fragments; each
// point is then looked up among them (stepping along them while the time stamps increase, by
// binary search otherwise) and the series is compacted in one pass.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "core/series/uCompHelper.h"

namespace {

struct TClosedInterval {
  long double Start;
  long double End;
};

// Disjoint intervals in ascending order; fragments that hold no time (start after end, or a NaN
// end) are dropped.
std::vector<TClosedInterval> MergedIntervals(const ArrayOfFragment& fragments) {
  std::vector<TClosedInterval> intervals;
  intervals.reserve(fragments.size());
  for (const TFragment& f : fragments)
    if (f.StartTime <= f.EndTime) intervals.push_back({f.StartTime, f.EndTime});
  std::sort(intervals.begin(), intervals.end(),
            [](const TClosedInterval& a, const TClosedInterval& b) { return a.Start < b.Start; });
  std::vector<TClosedInterval> merged;
  for (const TClosedInterval& i : intervals) {
    if (!merged.empty() && i.Start <= merged.back().End)
      merged.back().End = std::max(merged.back().End, i.End);
    else
      merged.push_back(i);
  }
  return merged;
}

// Whether some interval holds each point of a series, asked in point order. While the time
// stamps do not decrease (the usual order of a series) the interval that may hold the next one
// is found by stepping on from the last, in constant time on average; a decrease, a NaN or a long
// jump looks it up by binary search.
class TCoverage {
 public:
  explicit TCoverage(const std::vector<TClosedInterval>& merged) : merged_(merged) {}

  bool operator()(double x) {
    const long double t = x;
    if (!(t >= last_)) next_ = FirstEndingFrom(t, 0);
    last_ = t;
    for (int step = 0; next_ < merged_.size() && merged_[next_].End < t; ++step) {
      if (step == kSteps) {
        next_ = FirstEndingFrom(t, next_);
        break;
      }
      ++next_;
    }
    return next_ < merged_.size() && merged_[next_].Start <= t;
  }

 private:
  static constexpr int kSteps = 8;

  // The first interval from `from` on that ends at or after t (the ends increase).
  std::size_t FirstEndingFrom(long double t, std::size_t from) const {
    auto it =
        std::lower_bound(merged_.begin() + static_cast<std::ptrdiff_t>(from), merged_.end(), t,
                         [](const TClosedInterval& i, long double v) { return i.End < v; });
    return static_cast<std::size_t>(it - merged_.begin());
  }

  const std::vector<TClosedInterval>& merged_;
  std::size_t next_ = 0;
  long double last_ = -std::numeric_limits<long double>::infinity();
};

}  // namespace

void CutSeriesToFragments(TStatisticSeries& series, const ArrayOfFragment& fragments) {
  const std::vector<TClosedInterval> merged = MergedIntervals(fragments);
  TCoverage covered(merged);
  series.KeepPointsWhere([&covered](const TSeriesPoint& p) { return covered(p.X); });
}

std::unique_ptr<TStatisticSeries> SeriesInFragments(const TStatisticSeries& series,
                                                    const ArrayOfFragment& fragments) {
  // Only the points that stay are copied: a short piece of a long series holds no more memory than
  // its own points.
  const std::vector<TClosedInterval> merged = MergedIntervals(fragments);
  TCoverage covered(merged);
  std::vector<TSeriesPoint> kept;
  for (const TSeriesPoint& p : series.Points())
    if (covered(p.X)) kept.push_back(p);
  auto cut = std::make_unique<TStatisticSeries>();
  CopySeriesAttributes(*cut, series);
  cut->AssignPoints(std::move(kept));
  return cut;
}
