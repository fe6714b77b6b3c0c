/*
 * Keeps the points of a statistic series and an optional per-point colour array that exists only
 * once some point gets a colour other than clDefault; while it is empty, every point reads as
 * clDefault. Each change of the points keeps the two arrays the same length. CalcSeriesStatistics
 * derives the mean, median, variance, standard deviation and variation from the Y values, and
 * CopyStatisticSeries copies these statistics and then calls CopySeries.
 */
#include "core/classTimeSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Messages.h"
#include "core/uCompHelper.h"

int TStatisticSeries::AddXY(double x, double y) {
  points_.push_back({x, y});
  // Once allocated, the colour array must grow with the points.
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
    // Setting clDefault while no array exists changes nothing, so none is allocated.
    if (color == clDefault) return;
    pointColors_.assign(points_.size(), clDefault);
  }
  pointColors_[k] = color;
}

void TStatisticSeries::AssignPoints(std::vector<TSeriesPoint> points) {
  points_ = std::move(points);
  // New points drop every per-point colour.
  pointColors_.clear();
}

namespace {

// The median of the values (which hold no NaN); reorders them. 0 for none.
long double MedianOf(std::vector<double>& values) {
  const std::size_t n = values.size();
  if (n == 0) return 0;
  // Example with 1, 2, 3, 4: middle is index 2, holding 3; the largest before it is 2; the median
  // is 2.5.
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(values.begin(), middle, values.end());
  const long double upper = *middle;
  if (n % 2 == 1) return upper;
  // The lower middle value is the largest of those placed before the upper one.
  const long double lower = *std::max_element(values.begin(), middle);
  return (upper + lower) * 0.5L;
}

}  // namespace

void CalcSeriesStatistics(TStatisticSeries& series) {
  const std::span<const TSeriesPoint> points = series.Points();

  std::vector<double> values;
  values.reserve(points.size());
  long double sum = 0;
  for (const TSeriesPoint& p : points) {
    if (std::isnan(p.Y)) continue;
    sum += p.Y;
    values.push_back(p.Y);
  }
  // The mean and median skip NaN values; with only NaN values both are 0.
  series.Mean = values.empty() ? 0.0L : sum / static_cast<long double>(values.size());

  series.Median = MedianOf(values);

  series.Variance = 0;
  if (!points.empty()) {
    // Reported once, however many gaps the series has: project loading computes the statistics of
    // every series.
    if (values.size() < points.size()) ShowMessage("Пустое значение!");
    long double squares = 0;
    for (const TSeriesPoint& p : points) {
      const long double d = p.Y - series.Mean;
      squares += d * d;
    }
    // Divides by all points, gaps included, so a single NaN Y makes the variance and standard
    // deviation NaN.
    series.Variance = squares / static_cast<long double>(points.size());
  }

  series.StdDeviation = std::sqrt(series.Variance);

  // A zero mean gives the largest long double instead of a division by zero.
  series.Variation = series.Mean == 0 ? std::numeric_limits<long double>::max()
                                      : series.StdDeviation / series.Mean;
}

void CopyStatisticSeries(TStatisticSeries& dest, const TStatisticSeries& source) {
  dest.Mean = source.Mean;
  dest.Median = source.Median;
  dest.Variance = source.Variance;
  dest.StdDeviation = source.StdDeviation;
  dest.Variation = source.Variation;
  dest.IsLab = source.IsLab;
  CopySeries(dest, source);
}
