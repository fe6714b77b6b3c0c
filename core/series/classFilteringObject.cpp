/*
 * Cleans one raw series in stages. SetLimits or SetOpenLimits runs Filter, which rebuilds Filtered
 * from Source and refreshes Mean and Median. A gap filler rebuilds Filled from Filtered, and
 * SetSmoothWindow runs Smooth, which rebuilds Final from Filled. No step touches a later stage, so
 * after changing an earlier one the caller reruns the later steps. SortedValues is the median's
 * working buffer, shared across calls.
 */
#include "core/series/classFilteringObject.h"

#include <cmath>
#include <limits>

#include "core/base/Messages.h"
#include "core/series/uCompHelper.h"

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// A new, empty stage series as the chart shows it.
void RenewStage(TStatisticSeries& stage, const char* title, TColor color) {
  // Assigning a fresh series into the existing object keeps its address, so a chart that holds the
  // stage still points at a live series.
  stage = TStatisticSeries();
  TSeriesAppearance& look = stage.Appearance;
  look.ShowPoints = true;
  look.PointerHorizSize = 2;
  look.PointerVertSize = 2;
  look.LineWidth = 2;
  look.SeriesColor = color;
  stage.Title = title;
}

}  // namespace

void TPrepareSeries::Reset() {
  UpperLimit = kDefaultUpperLimit;
  LowerLimit = kDefaultLowerLimit;
  SmoothWindow = kDefaultSmoothWindow;
  Smoothed = false;
  SortedValues.clear();
  RenewStage(Source, kSourceStageTitle, kSourceStageColor);
  RenewStage(Filtered, kFilteredStageTitle, kFilteredStageColor);
  RenewStage(Filled, kFilledStageTitle, kFilledStageColor);
  RenewStage(Final, kFinalStageTitle, kFinalStageColor);
  SourceLoaded = false;
}

void TPrepareSeries::SetLimits(long double lower, long double upper) {
  LowerLimit = lower;
  UpperLimit = upper;
  Filter();
}

void TPrepareSeries::SetOpenLimits() {
  double low = std::numeric_limits<double>::quiet_NaN();
  double high = low;
  for (const TSeriesPoint& p : Source.Points()) {
    if (std::isnan(p.Y)) continue;
    // The negated comparisons are true while low and high are still NaN, so the first value sets
    // both; values 3, 7, 1 give limits 0 and 8.
    if (!(p.Y >= low)) low = p.Y;
    if (!(p.Y <= high)) high = p.Y;
  }
  // Without any value both limits stay NaN; no comparison with NaN is true, so Filter empties
  // nothing and then throws from GetMedian.
  SetLimits(static_cast<long double>(low) - 1, static_cast<long double>(high) + 1);
}

void TPrepareSeries::Filter() {
  CopySeriesPoints(Filtered, Source);
  const double upper = static_cast<double>(UpperLimit);
  const double lower = static_cast<double>(LowerLimit);
  const int count = Filtered.Count();
  for (int i = 0; i < count; ++i) {
    // Gaps already in Source are skipped, so only present values are tested against the limits.
    if (IsEmptyPoint(Filtered, i)) continue;
    const double y = Filtered.YValue(i);
    SetPointEmpty(Filtered, i, y > upper || y < lower);
  }
  Mean = GetMean();
  try {
    Median = GetMedian();
  } catch (const ENoValuesLeftError&) {
    Median = kNaN;
    throw;
  }
}

long double TPrepareSeries::GetMean() const {
  long double sum = 0;
  long double count = 0;
  for (const TSeriesPoint& p : Filtered.Points()) {
    if (std::isnan(p.Y)) continue;
    sum += p.Y;
    count += 1;
  }
  // 0 / 0 without values: NaN, as the loader's failure path expects.
  return count == 0 ? kNaN : sum / count;
}

long double TPrepareSeries::GetMedian() {
  SortedSeriesValues(Filtered, SortedValues);
  const std::size_t n = SortedValues.size();
  if (n == 0) throw ENoValuesLeftError("Не осталось значений ряда после фильтрации!");
  // With n = 5 this reads index 2; with n = 4 the next line averages indexes 2 and 1.
  if (n % 2 == 1) return SortedValues[(n + 1) / 2 - 1];
  return (SortedValues[n / 2] + SortedValues[n / 2 - 1]) * 0.5L;
}

void TPrepareSeries::RestoreGapTimeStamp(int index) {
  Filled.SetXValue(index, Source.XValue(index));
}

void TPrepareSeries::FillGapsWithValue(long double value) {
  CopySeriesPoints(Filled, Filtered);
  const int count = Filled.Count();
  for (int i = 0; i < count; ++i) {
    if (!IsEmptyPoint(Filled, i)) continue;
    Filled.SetYValue(i, static_cast<double>(value));
    RestoreGapTimeStamp(i);
  }
}

void TPrepareSeries::FillGapsWithPrevious() {
  CopySeriesPoints(Filled, Filtered);
  const int count = Filled.Count();
  for (int i = 0; i < count; ++i) {
    if (!IsEmptyPoint(Filled, i)) continue;
    // Point i - 1 has already been filled in this pass, so a run of gaps repeats the last value
    // before the run.
    Filled.SetYValue(i, i == 0 ? 0.0 : Filled.YValue(i - 1));
    RestoreGapTimeStamp(i);
  }
}

void TPrepareSeries::SetSmoothWindow(int window) {
  SmoothWindow = window;
  Smooth();
}

void TPrepareSeries::Smooth() {
  // Clearing first means every early return leaves Final empty and Smoothed false. The length
  // check comes before the window check, so a window of 1 over an empty Filled still shows the
  // message.
  Smoothed = false;
  Final.Clear();
  if (Filled.Count() < SmoothWindow) {
    ShowMessage(kSmoothWindowTooLongText);
    return;
  }
  if (SmoothWindow <= 1) return;
  // Filled stands at Source's time stamps (the fillers restore every blanked one), so its moving
  // average stands at Source point k + SmoothWindow - 1 as well.
  Final.AssignPoints(MovingAveragePoints(Filled, SmoothWindow));
  Smoothed = Final.Count() > 0;
}
