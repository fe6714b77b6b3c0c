#pragma once
// Series preparation: one raw series cleaned in four stages before it becomes a project series.
//
//   Source    the raw points, appended by the caller;
//   Filtered  Source with every value outside [LowerLimit, UpperLimit] turned into a gap;
//   Filled    Filtered with every gap filled (a value, or the previous value);
//   Final     the trailing moving average of Filled over SmoothWindow points.
//
// Every step rebuilds its own stage from the one before; nothing recomputes later stages by
// itself. After a full run Filtered, Filled and Source have the same number of points at the same
// indexes, and Final has count - SmoothWindow + 1 points, averaged point k standing at the time
// stamp of Source point k + SmoothWindow - 1.
//
// The loader's order: Reset; set SeriesName; append the raw points to Source; SetLimits; one gap
// filler (FillGapsWithValue with Mean or Median, or FillGapsWithPrevious); SetSmoothWindow when
// smoothing is wanted. The filter page runs the same steps from its controls.
//
// The object owns its four stages; a chart only shows them, and a caller that keeps a stage
// (the project) stores a copy. The stage objects live as long as the pipeline: Reset renews them
// in place, so a chart never holds a freed series; a chart that should stop showing them after a
// Reset detaches them itself. Used on the GUI thread only.

#include <stdexcept>
#include <string>

#include "core/expression/UnitStringExpression.h"
#include "core/series/classTimeSeries.h"
#include "core/series/unitStatisticFunction.h"

// The limit filter left no value: the mean is NaN and the median cannot be formed. The loader
// reports the column as not loaded.
class ENoValuesLeftError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stages' titles and colours, as Reset gives them.
inline constexpr const char* kSourceStageTitle = "Исходный ряд";
inline constexpr const char* kFilteredStageTitle = "Фильтрованный ряд";
inline constexpr const char* kFilledStageTitle = "Заполненный ряд";
inline constexpr const char* kFinalStageTitle = "Окончательный ряд";
inline constexpr TColor kSourceStageColor = clGray;
inline constexpr TColor kFilteredStageColor = clHighlight;
inline constexpr TColor kFilledStageColor = clPurple;
inline constexpr TColor kFinalStageColor = clRed;

// Shown when the smoothing window is longer than the filled stage.
inline constexpr const char* kSmoothWindowTooLongText =
    "Колличество точек для сглаживания не может быть больше точек графика!";

class TPrepareSeries {
 public:
  // SeriesName empty, limits -10 ... 10, window 5, flags false, four stage series with the default
  // appearance and no title (they get their titles and colours from Reset), a formula not checked.
  TPrepareSeries() = default;

  // The name of the series being prepared: set by the caller (the loader puts the column name
  // here) and used by it to title the stored series. Reset keeps it.
  std::string SeriesName;
  // Mean and median of the non-empty values of the filtered stage, set by Filter.
  long double Mean = 0;
  long double Median = 0;
  // The working array of the median.
  extendedArray SortedValues;
  // The moving average's window in points.
  int SmoothWindow = kDefaultSmoothWindow;
  // Values above UpperLimit or below LowerLimit become gaps; a value equal to a limit stays. A
  // value is compared with the limit rounded to a double, the precision of the values, so that a
  // value read from the same text as a typed limit (0.1 and 0.1) counts as equal. The limits are
  // not compared with each other: a lower limit above the upper one empties every point.
  long double UpperLimit = kDefaultUpperLimit;
  long double LowerLimit = kDefaultLowerLimit;
  TStatisticSeries Source;
  TStatisticSeries Filtered;
  TStatisticSeries Filled;
  TStatisticSeries Final;
  // The caller has filled the source stage (the filter page sets it, its chart reads it).
  bool SourceLoaded = false;
  // The final stage holds a moving average.
  bool Smoothed = false;
  // The formula of the filter page, checked and evaluated there on the import table. Owned by the
  // pipeline and freed with it; Reset leaves it alone.
  TExpression Expression;

  // Limits, window and flags back to their initial values; SortedValues emptied; every stage
  // renewed empty with its stage title and colour, point marks 2 x 2 pixels, line width 2. Keeps
  // SeriesName, Mean, Median and Expression.
  void Reset();

  // Stores both limits, then Filter.
  void SetLimits(long double lower, long double upper);
  // The limits just outside Source's values, its lowest - 1 and its highest + 1 (NaN both for a
  // source without a value), so that the filter removes nothing but computes the mean and the
  // median; then Filter, which throws ENoValuesLeftError for such a source.
  void SetOpenLimits();
  // Filtered := Source's points with every non-empty value outside the limits emptied (Y and X
  // NaN, colour clNone); then Mean := GetMean and Median := GetMedian. Throws ENoValuesLeftError,
  // with Mean and Median NaN, when no value is left; Filtered keeps its new points.
  void Filter();
  // The mean of the non-empty values of Filtered, summed in extended precision; NaN for none.
  long double GetMean() const;
  // The median of the non-empty values of Filtered (the middle one of an odd count, the mean of
  // the two middle ones of an even count), through SortedValues. Throws ENoValuesLeftError for
  // none.
  long double GetMedian();

  // Filled := Filtered's points, every gap taking the value at the time stamp of its Source point
  // (the filter blanked the time stamp; this restores it).
  void FillGapsWithValue(long double value);
  // Filled := Filtered's points, every gap taking the value before it (a run of gaps repeats the
  // last value before the run), a gap at point 0 taking 0; time stamps restored from Source.
  void FillGapsWithPrevious();

  // Stores the window, then Smooth.
  void SetSmoothWindow(int window);
  // Final := the trailing moving average of Filled over SmoothWindow points (each window summed
  // in extended precision); Smoothed true when it holds a point. A window longer than Filled
  // shows kSmoothWindowTooLongText and leaves Final empty; a window of 1 or less leaves it empty
  // without a message.
  void Smooth();

  static constexpr int kDefaultSmoothWindow = 5;
  static constexpr long double kDefaultUpperLimit = 10;
  static constexpr long double kDefaultLowerLimit = -10;

 private:
  void RestoreGapTimeStamp(int index);
};
