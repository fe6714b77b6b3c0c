#pragma once
// The time series of the whole system.
//
// A series is an ordered list of points {X, Y}: X is a time stamp (a date-time value in days, the
// fraction being the time of day), Y the value; a NaN Y is an empty value (a gap). Points keep the
// order in which they were added; nothing sorts them and changing an X does not move a point.
// Beside its points a series carries its title, its display appearance and five cached statistics
// of its values, which are valid only after CalcSeriesStatistics: nothing recomputes them when
// points change.
//
// The points live in one contiguous array, reached by index in constant time; fast algorithms take
// the whole array at once through Points() / MutablePoints(). A series is used by one thread at a
// time. An index outside 0 ... Count() - 1 is a caller error.
//
// A C++ copy of the object is exact (point colours included); the system's copy operation, which
// gives every point the default colour, is CopyStatisticSeries.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/base/Colors.h"
#include "core/concurrency/ParallelFor.h"
#include "core/grid/SortedStringGrid.h"  // the grid utilities declared with the series
#include "core/series/classFragment.h"

struct TSeriesPoint {
  double X;  // time stamp, days
  double Y;  // value; NaN is an empty value
};

enum class TPenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class TPointerStyle : std::uint8_t {
  Rectangle,
  Circle,
  Cross,
  DiagCross,
  Star,
  Diamond,
  Triangle,
  None
};

// How a series is drawn. A copy of a series carries this record as a whole, so the copy looks
// exactly like its source on a chart. The chart adapter of the user interface reads it; the data
// layer only sets and copies it.
struct TSeriesAppearance {
  bool Active = true;
  int AxisIndexX = -1;  // the chart's axis the series is drawn against; -1: the default axis
  int AxisIndexY = -1;
  TColor SeriesColor = clBlack;
  int LineWidth = 1;  // pixels
  TPenStyle LineStyle = TPenStyle::Solid;
  bool ShowLines = true;
  bool ShowPoints = false;
  TPointerStyle PointerStyle = TPointerStyle::Rectangle;
  int PointerHorizSize = 4;  // pixels
  int PointerVertSize = 4;
  bool ShowInLegend = true;

  bool operator==(const TSeriesAppearance&) const = default;
};

class TStatisticSeries {
 public:
  // The cached statistics (extended precision), see CalcSeriesStatistics. All 0 for a new series.
  long double Mean = 0;
  long double Median = 0;
  long double Variance = 0;  // population variance
  long double StdDeviation = 0;
  long double Variation = 0;  // StdDeviation / Mean
  // The series holds laboratory analyses rather than process measurements.
  bool IsLab = false;
  // The series' name (project titles, suffixes such as "_s").
  std::string Title;
  TSeriesAppearance Appearance;

  int Count() const { return static_cast<int>(points_.size()); }
  double XValue(int i) const { return points_[Checked(i)].X; }
  double YValue(int i) const { return points_[Checked(i)].Y; }
  void SetXValue(int i, double x) { points_[Checked(i)].X = x; }
  void SetYValue(int i, double y) { points_[Checked(i)].Y = y; }

  // Appends a point with the default colour and returns its index.
  int AddXY(double x, double y);
  // Removes point i; later points move down by one.
  void Delete(int i);
  // Removes `count` points from `first` on.
  void DeleteRange(int first, int count);
  void Clear();
  void Reserve(int count) { points_.reserve(static_cast<std::size_t>(count)); }

  // The colour of point i: clDefault unless it was set (only emptied points get clNone).
  TColor PointColor(int i) const;
  // False while no point has had a colour set (every point has the default colour).
  bool HasPointColors() const { return !pointColors_.empty(); }
  void SetPointColor(int i, TColor color);

  // The whole point array, for algorithms that run over all points.
  std::span<const TSeriesPoint> Points() const { return points_; }
  // The same for changing X and Y in place; the number of points cannot change through it.
  std::span<TSeriesPoint> MutablePoints() { return points_; }
  // Replaces every point; all points get the default colour.
  void AssignPoints(std::vector<TSeriesPoint> points);
  // The same from a copy of `points`, keeping the room the series already has: copying onto a
  // series of a previous run takes no new memory.
  void CopyPoints(std::span<const TSeriesPoint> points);
  // Replaces every point with point(i), i < count, in index order, keeping the room the series
  // already has (as CopyPoints); all points get the default colour.
  template <class Point>
  void FillPoints(std::size_t count, Point point);
  // The same with the points written by the workers side by side, in consecutive shares (for a
  // pass that streams megabytes); point(i) is called from several threads at once.
  template <class Point>
  void FillPointsSideBySide(std::size_t count, Point point);
  // Keeps, in order, exactly the points for which keep(point) is true; one pass.
  template <class Keep>
  void KeepPointsWhere(Keep keep);

  // Shifts the input's values by `lag` points and trims both series to their common part: for
  // lag > 0 the input value measured at t(i - lag) then stands beside the output measured at t(i)
  // and the first lag points of both are deleted; for lag < 0 the values move the other way and
  // the last |lag| points go. X values stay; statistics are not recomputed. False, changing
  // nothing, unless the two stand on the same time grid (tolerance 0) and |lag| < the input's
  // count.
  static bool ShiftSeriesPair(TStatisticSeries& input, TStatisticSeries& output, int lag);

 private:
  std::size_t Checked(int i) const {
    assert(i >= 0 && static_cast<std::size_t>(i) < points_.size());
    return static_cast<std::size_t>(i);
  }

  std::vector<TSeriesPoint> points_;
  // Per-point colours, allocated only when a point gets a colour other than clDefault; then one
  // per point.
  std::vector<TColor> pointColors_;
};

// The values of a series' points, as the grids take them.
static_assert(sizeof(TSeriesPoint) == 2 * sizeof(double), "points are {X, Y} back to back");
inline TStridedValues ValuesOf(const TStatisticSeries& series) {
  const std::span<const TSeriesPoint> points = series.Points();
  return {points.empty() ? nullptr : &points[0].Y, sizeof(TSeriesPoint) / sizeof(double),
          points.size()};
}

// A list of series that the list does not own (the input list of the models' Simulate and
// Evaluate); holders of series keep them in std::unique_ptr.
using ArrayOfStatSeries = std::vector<TStatisticSeries*>;

// Recomputes Mean, Median, Variance, StdDeviation and Variation, in that order, in extended
// precision:
//   Mean   the mean of the non-empty values, 0 when there are none;
//   Median the median of the non-empty values (the middle one for an odd count, the mean of the
//          two middle ones for an even count), 0 when there are none;
//   Variance  sum over all points of (Y - Mean)^2 divided by the number of points; 0 without
//          points; an empty point makes it NaN;
//   StdDeviation  sqrt(Variance);
//   Variation  StdDeviation / Mean; the largest finite extended value when Mean is 0.
// A series with empty points shows "Пустое значение!" once per call.
void CalcSeriesStatistics(TStatisticSeries& series);
// Of CalcSeriesStatistics only Mean (to the bit the same) and the message for empty points, for a
// series of which nothing else is read (a model run that a fit's measure needs the mean of); the
// other statistics stay as they were.
void CalcSeriesMean(TStatisticSeries& series);
// The mean CalcSeriesMean sets, of points' non-empty values (0 for none), without a series;
// `count` := the number of those values (fewer than the points: a gap among them).
long double MeanOfValues(std::span<const TSeriesPoint> points, std::size_t& count);

// The five cached statistics of a series, as a value: to keep them aside and put them back.
struct TSeriesStatistics {
  long double Mean, Median, Variance, StdDeviation, Variation;
};
TSeriesStatistics StatisticsOf(const TStatisticSeries& series);
// The statistics CalcSeriesStatistics gives a series of these points (to the bit), as a value,
// with the same message for empty values.
TSeriesStatistics StatisticsOfPoints(std::span<const TSeriesPoint> points);
void SetStatistics(TStatisticSeries& series, const TSeriesStatistics& statistics);

// Everything of the source but its points: the five statistics, IsLab, appearance and title.
void CopySeriesAttributes(TStatisticSeries& dest, const TStatisticSeries& source);

// The series made like a new one (no points, no point colours, every attribute as a new series
// has it) while its points' memory stays for the next points, which then take no fresh pages.
void EmptySeriesKeepingRoom(TStatisticSeries& series);
// `room` so emptied, or a new series when there is no room.
std::unique_ptr<TStatisticSeries> EmptySeriesInRoom(std::unique_ptr<TStatisticSeries> room);

// dest := source: the five statistics and IsLab, then CopySeries (points, appearance, title). The
// destination's old points are discarded; point colours are not copied.
void CopyStatisticSeries(TStatisticSeries& dest, const TStatisticSeries& source);

// Series algorithms. Times and tolerances are date-time values in days; lags and windows are
// counts of points.

// True when both have the same count and, at every index i, X_A(i) lies within `tolerance` of
// X_B(i) (a comparison with a NaN never fails; a negative tolerance matches only NaN time stamps).
bool SameTimeGrid(const TStatisticSeries& a, const TStatisticSeries& b, long double tolerance);

// Moves the values by `lag` points and trims the series: for lag > 0, Y(i) := Y(i - lag) from the
// last point down, then the first lag points go; for lag < 0, m = -lag, Y(i) := Y(i + m) from the
// first point up, then the last m points go. X values stay; statistics are not recomputed.
// |lag| < Count() is the caller's to ensure.
void ShiftValuesByLag(TStatisticSeries& series, int lag);
// The copies of a pair shifted by a lag: what CopyStatisticSeries of input and output, then
// TStatisticSeries::ShiftSeriesPair of the two copies by `lag` give, without making them. The
// pair must outlive the object.
class TShiftedPair {
 public:
  TShiftedPair(const TStatisticSeries& input, const TStatisticSeries& output, int lag);
  // ShiftSeriesPair's result: false leaves the copies unshifted.
  bool Shifted() const { return shifted_; }
  int InputCount() const { return static_cast<int>(inputCount_); }
  int OutputCount() const { return static_cast<int>(outputCount_); }
  // The points of the output's copy (a part of the output's own).
  std::span<const TSeriesPoint> OutputPoints() const {
    return output_.Points().subspan(outputFrom_, outputCount_);
  }
  // `copy` := the input's (output's) copy, written in one pass into its own memory; `copy` must
  // be neither series of the pair.
  void WriteInput(TStatisticSeries& copy) const;
  void WriteOutput(TStatisticSeries& copy) const;
  // True when `copy` holds exactly the input's (output's) copy: the same points to the bit, no
  // point colours, the same statistics (to the bit), IsLab, appearance and title.
  bool InputIs(const TStatisticSeries& copy) const;
  bool OutputIs(const TStatisticSeries& copy) const;

 private:
  TSeriesPoint InputPoint(std::size_t j) const;

  const TStatisticSeries& input_;
  const TStatisticSeries& output_;
  bool shifted_ = false;
  std::int64_t lag_ = 0;  // the lag applied (0 when not shifted)
  std::size_t inputCount_ = 0;
  std::size_t outputCount_ = 0;
  std::size_t outputFrom_ = 0;  // the output's first point kept
};

// inputCopy and outputCopy := the copies of TShiftedPair, written in one pass into their own
// memory; returns ShiftSeriesPair's result. inputCopy and outputCopy must be two series other than
// input and output.
bool CopyShiftedPair(const TStatisticSeries& input, const TStatisticSeries& output, int lag,
                     TStatisticSeries& inputCopy, TStatisticSeries& outputCopy);

// One bar of a bar chart.
struct TBar {
  double X;
  double Y;
  std::string Label;
  TColor Color;
};
using TBarList = std::vector<TBar>;

// The autocorrelation function: for lag k = 0 ... maxLag a bar at X = k + 1 labelled k, coloured
// clBlue, holding (S - m_a m_b) / (s_a s_b) of a = Y(0 ... n - 1) and b = Y(k ... k + n - 1), n =
// count - k, with S the mean of a(t) b(t), m the means and s the population standard deviations
// (0 when s_a s_b is 0: a flat a or b; NaN when a or b holds a gap), as LagMoments gives them:
// directly for few lags or short series, by transform (to about 1e-13) otherwise. No bars for a
// negative maxLag; a maxLag of count or more stops at count - 1. Runs on all cores; the result
// does not depend on their number.
TBarList AutoCorrelation(const TStatisticSeries& series, int maxLag);

// Deletes every point whose X lies in no fragment (StartTime <= X <= EndTime; kind and enabled flag
// are ignored). A NaN X lies in none; an empty list deletes every point. Statistics are not
// recomputed.
void CutSeriesToFragments(TStatisticSeries& series, const ArrayOfFragment& fragments);
// A copy of the series (CopyStatisticSeries) cut to the fragments.
std::unique_ptr<TStatisticSeries> SeriesInFragments(const TStatisticSeries& series,
                                                    const ArrayOfFragment& fragments);

// What synchronisation does with a reference time stamp that has no point within the tolerance.
enum class TSyncMode : std::uint8_t {
  smHard = 0,     // "Жесткая": the whole synchronisation fails, the series is left unchanged
  smSoft = 1,     // "Мягкая": the time stamp is left out
  smCombined = 2  // "Комбинированная": it gets the series' Mean
};

// Resamples the series onto the reference's time stamps, in the reference's order: each gets the Y
// of the series' point nearest to it within |tolerance| (both ends inclusive; on equal distance the
// earlier point in point order; a NaN X never matches). Title, appearance, IsLab and statistics
// stay; all points get the default colour. Combined mode first recomputes the statistics (which
// may report gaps). A reference without points leaves the series without points. False only in
// hard mode, with the series unchanged. O((R + S) log S).
bool SyncSeriesInPlace(TStatisticSeries& series, const TStatisticSeries& reference, TSyncMode mode,
                       long double tolerance);
// result := a copy of the series (CopyStatisticSeries) resampled as SyncSeriesInPlace; on failure
// result holds nothing.
bool SyncSeries(const TStatisticSeries& series, const TStatisticSeries& reference,
                std::unique_ptr<TStatisticSeries>& result, TSyncMode mode, long double tolerance);

// The trailing moving average over `window` points: point k (0 ... count - window) is
// (X(k + window - 1), mean of Y(k ... k + window - 1)), each window summed on its own in extended
// precision; a gap in a window makes its average NaN. No points unless 0 < window <= count.
std::vector<TSeriesPoint> MovingAveragePoints(const TStatisticSeries& series, int window);
// Replaces the points by their trailing moving average (MovingAveragePoints), then recomputes the
// statistics. False, changing nothing, unless 0 < window <= count.
bool MovingAverage(TStatisticSeries& series, int window);
// dest := a new series with the statistics, IsLab, appearance and title of the series, holding
// the moving average of its points, with its statistics recomputed. False, leaving dest as it was,
// unless 0 < window <= count.
bool MovingAverageTo(const TStatisticSeries& series, int window,
                     std::unique_ptr<TStatisticSeries>& dest);

template <class Point>
void TStatisticSeries::FillPoints(std::size_t count, Point point) {
  points_.resize(count);
  for (std::size_t i = 0; i < count; ++i) points_[i] = point(i);
  pointColors_.clear();
}

template <class Point>
void TStatisticSeries::FillPointsSideBySide(std::size_t count, Point point) {
  points_.resize(count);
  TSeriesPoint* out = points_.data();
  ParallelFor(
      count, kSmallWork,
      [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) out[i] = point(i);
      },
      MemoryBoundWorkers());
  pointColors_.clear();
}

template <class Keep>
void TStatisticSeries::KeepPointsWhere(Keep keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (!keep(points_[i])) continue;
    points_[kept] = points_[i];
    if (!pointColors_.empty()) pointColors_[kept] = pointColors_[i];
    ++kept;
  }
  points_.resize(kept);
  if (!pointColors_.empty()) pointColors_.resize(kept);
}
