#include "core/series/classTimeSeries.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/base/Messages.h"
#include "core/series/uCompHelper.h"

int TStatisticSeries::AddXY(double x, double y) {
  points_.push_back({x, y});
  if (!pointColors_.empty()) pointColors_.push_back(clDefault);
  return Count() - 1;
}

void TStatisticSeries::Delete(int i) { DeleteRange(i, 1); }

void TStatisticSeries::DeleteRange(int first, int count) {
  assert(first >= 0 && count >= 0 && static_cast<std::size_t>(first) + count <= points_.size());
  points_.erase(points_.begin() + first, points_.begin() + first + count);
  if (!pointColors_.empty())
    pointColors_.erase(pointColors_.begin() + first, pointColors_.begin() + first + count);
}

void TStatisticSeries::Clear() {
  points_.clear();
  pointColors_.clear();
}

TColor TStatisticSeries::PointColor(int i) const {
  std::size_t k = Checked(i);
  return pointColors_.empty() ? clDefault : pointColors_[k];
}

void TStatisticSeries::SetPointColor(int i, TColor color) {
  std::size_t k = Checked(i);
  if (pointColors_.empty()) {
    if (color == clDefault) return;
    pointColors_.assign(points_.size(), clDefault);
  }
  pointColors_[k] = color;
}

void TStatisticSeries::AssignPoints(std::vector<TSeriesPoint> points) {
  points_ = std::move(points);
  pointColors_.clear();
}

void TStatisticSeries::CopyPoints(std::span<const TSeriesPoint> points) {
  const std::less<const TSeriesPoint*> before;
  const bool own = !points.empty() && !before(points.data(), points_.data()) &&
                   before(points.data(), points_.data() + points_.size());
  if (own)
    points_ = std::vector<TSeriesPoint>(points.begin(), points.end());
  else
    points_.assign(points.begin(), points.end());
  pointColors_.clear();
}

namespace {

// The median of a long series is selected among the few values near it: a regular sample of the
// values gives two bounds around the median, and the values between them are collected in the
// same pass that sums the values for the mean. Far fewer values are then left to the selection,
// and no copy of all values is made.
constexpr std::size_t kNarrowFrom = std::size_t{1} << 16;  // points
constexpr std::size_t kSample = 4096;
constexpr std::size_t kMargin = 128;  // four standard deviations of the median's rank in the sample

// Bounds around the median of the non-empty values, from a regular sample of the points. False
// when the sample holds too few values.
bool MedianBounds(std::span<const TSeriesPoint> points, double& low, double& high) {
  std::vector<double> sample;
  sample.reserve(kSample);
  const std::size_t stride = points.size() / kSample;
  for (std::size_t i = 0; i < kSample; ++i) {
    const double v = points[i * stride].Y;
    if (!std::isnan(v)) sample.push_back(v);
  }
  if (sample.size() < kSample / 2) return false;
  std::sort(sample.begin(), sample.end());
  const std::size_t mid = sample.size() / 2;
  low = sample[mid - kMargin];
  high = sample[std::min(mid + kMargin, sample.size() - 1)];
  return true;
}

// The sum (extended, in point order) and the number of the non-empty values and, for a long
// series, the values within the median's bounds.
struct TValueScan {
  long double Sum = 0;
  std::size_t Count = 0;
  bool Narrowed = false;  // Middle holds every value within the bounds, Below counts those under
  std::size_t Below = 0;
  std::vector<double> Middle;
};

// One pass from the first point: the sum and the count of the non-empty values, and the values
// within [low, high] collected into `middle` while it has room, with the count of those under
// low. Stops when the points end or `middle` is full. A function of its own that returns the sum:
// only so does the compiler keep the extended sum in a register (otherwise it stores and reloads
// it at every point, which costs several times as much).
struct TNarrowPass {
  long double Sum = 0;
  std::size_t End = 0;  // the first point not seen
  std::size_t Count = 0;
  std::size_t Kept = 0;
  std::size_t Below = 0;
};
[[gnu::noinline]] TNarrowPass SumAndNarrow(std::span<const TSeriesPoint> points, double low,
                                           double high, std::span<double> middle) {
  long double sum = 0;
  std::size_t i = 0, count = 0, kept = 0, below = 0;
  // Without branches (a NaN is neither below nor inside, and adds 0 to a sum that is never -0):
  // the comparisons of noisy data would mispredict half the time.
  for (; i < points.size() && kept < middle.size(); ++i) {
    const double v = points[i].Y;
    const bool value = !std::isnan(v);
    sum += value ? v : 0.0;
    count += value;
    below += v < low;
    middle[kept] = v;  // kept only when inside
    kept += static_cast<std::size_t>(v >= low) & static_cast<std::size_t>(v <= high);
  }
  return {sum, i, count, kept, below};
}

// The sum and the count alone, continued from `sum` with point i on.
[[gnu::noinline]] long double ContinueSum(long double sum, std::span<const TSeriesPoint> points,
                                          std::size_t i, std::size_t& count) {
  std::size_t n = 0;
  for (; i < points.size(); ++i)
    if (!std::isnan(points[i].Y)) {
      sum += points[i].Y;
      ++n;
    }
  count += n;
  return sum;
}

TValueScan ScanValues(std::span<const TSeriesPoint> points) {
  TValueScan scan;
  std::size_t i = 0;
  double low = 0, high = 0;
  if (points.size() >= kNarrowFrom && MedianBounds(points, low, high)) {
    // Room for four times the expected share; more means the sample misjudged the data, and the
    // rest is only summed.
    const std::size_t capacity = 4 * (2 * kMargin + 1) * (points.size() / kSample) + 1024;
    scan.Middle.resize(capacity);
    const TNarrowPass pass = SumAndNarrow(points, low, high, scan.Middle);
    i = pass.End;
    scan.Sum = pass.Sum;
    scan.Count = pass.Count;
    scan.Below = pass.Below;
    scan.Narrowed = i == points.size() && pass.Kept < capacity;
    scan.Middle.resize(scan.Narrowed ? pass.Kept : 0);
  }
  // A sum that starts again from 0 would round differently: the rest continues the sum.
  scan.Sum = ContinueSum(scan.Sum, points, i, scan.Count);
  return scan;
}

// The median of the non-empty values (the middle one for an odd count, the mean of the two middle
// ones for an even count), 0 for none.
long double MedianOf(std::span<const TSeriesPoint> points, TValueScan& scan) {
  const std::size_t count = scan.Count;
  if (count == 0) return 0;
  std::size_t upperRank = count / 2;
  const std::size_t lowerRank = count % 2 == 1 ? upperRank : upperRank - 1;
  std::vector<double>& values = scan.Middle;
  if (scan.Narrowed && scan.Below <= lowerRank && scan.Below + values.size() > upperRank) {
    upperRank -= scan.Below;
  } else {
    values.resize(count);
    std::size_t kept = 0;
    for (const TSeriesPoint& p : points)
      if (!std::isnan(p.Y)) values[kept++] = p.Y;
  }
  auto upperAt = values.begin() + static_cast<std::ptrdiff_t>(upperRank);
  std::nth_element(values.begin(), upperAt, values.end());
  const long double upper = *upperAt;
  if (count % 2 == 1) return upper;
  // The lower middle value is the largest of those placed before the upper one.
  const long double lower = *std::max_element(values.begin(), upperAt);
  return (upper + lower) * 0.5L;
}

// Mean of the non-empty values (0 without any) from one scan, which is returned for the other
// statistics, and "Пустое значение!" once for points with empty values, however many they have:
// project loading computes the statistics of every series.
TValueScan MeanOfScan(std::span<const TSeriesPoint> points, long double& mean) {
  TValueScan scan = ScanValues(points);
  mean = scan.Count == 0 ? 0.0L : scan.Sum / static_cast<long double>(scan.Count);
  if (scan.Count < points.size()) ShowMessage("Пустое значение!");
  return scan;
}

}  // namespace

TSeriesStatistics StatisticsOfPoints(std::span<const TSeriesPoint> points) {
  TSeriesStatistics s{};
  TValueScan scan = MeanOfScan(points, s.Mean);

  s.Median = MedianOf(points, scan);

  s.Variance = 0;
  if (!points.empty()) {
    const long double mean = s.Mean;
    long double squares = 0;
    for (const TSeriesPoint& p : points) {
      const long double d = p.Y - mean;
      squares += d * d;
    }
    s.Variance = squares / static_cast<long double>(points.size());
  }

  s.StdDeviation = std::sqrt(s.Variance);

  s.Variation = s.Mean == 0 ? std::numeric_limits<long double>::max() : s.StdDeviation / s.Mean;
  return s;
}

void CalcSeriesStatistics(TStatisticSeries& series) {
  SetStatistics(series, StatisticsOfPoints(series.Points()));
}

void CalcSeriesMean(TStatisticSeries& series) { MeanOfScan(series.Points(), series.Mean); }

long double MeanOfValues(std::span<const TSeriesPoint> points, std::size_t& count) {
  // The narrowing pass of a long series adds 0 for a gap, which leaves the sum as skipping it
  // does (the sum is never -0): the plain sum is the same.
  count = 0;
  const long double sum = ContinueSum(0, points, 0, count);
  return count == 0 ? 0.0L : sum / static_cast<long double>(count);
}

TSeriesStatistics StatisticsOf(const TStatisticSeries& series) {
  return {series.Mean, series.Median, series.Variance, series.StdDeviation, series.Variation};
}

void SetStatistics(TStatisticSeries& series, const TSeriesStatistics& statistics) {
  series.Mean = statistics.Mean;
  series.Median = statistics.Median;
  series.Variance = statistics.Variance;
  series.StdDeviation = statistics.StdDeviation;
  series.Variation = statistics.Variation;
}

void EmptySeriesKeepingRoom(TStatisticSeries& series) {
  series.Clear();
  CopySeriesAttributes(series, TStatisticSeries());
}

std::unique_ptr<TStatisticSeries> EmptySeriesInRoom(std::unique_ptr<TStatisticSeries> room) {
  if (room == nullptr) return std::make_unique<TStatisticSeries>();
  EmptySeriesKeepingRoom(*room);
  return room;
}

void CopySeriesAttributes(TStatisticSeries& dest, const TStatisticSeries& source) {
  SetStatistics(dest, StatisticsOf(source));
  dest.IsLab = source.IsLab;
  dest.Appearance = source.Appearance;
  dest.Title = source.Title;
}

void CopyStatisticSeries(TStatisticSeries& dest, const TStatisticSeries& source) {
  CopySeriesAttributes(dest, source);
  CopySeriesPoints(dest, source);
}
