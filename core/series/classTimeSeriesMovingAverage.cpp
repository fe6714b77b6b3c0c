// The trailing moving average of a series.

#include <vector>

#include "core/series/classTimeSeries.h"

namespace {

// A window fits when it is positive and no longer than the series; each entry point returns early
// on this test, so the size arithmetic below never underflows.
bool WindowFits(const TStatisticSeries& series, int window) {
  return window > 0 && series.Count() >= window;
}

}  // namespace

// Every window is summed on its own, so each average is the plain mean of its values.
std::vector<TSeriesPoint> MovingAveragePoints(const TStatisticSeries& series, int window) {
  if (!WindowFits(series, window)) return {};
  const std::span<const TSeriesPoint> points = series.Points();
  const std::size_t n = static_cast<std::size_t>(window);
  std::vector<TSeriesPoint> averaged;
  // n points give n - window + 1 averages, e.g. 10 points with window 3 give 8.
  averaged.reserve(points.size() - n + 1);
  for (std::size_t k = 0; k + n <= points.size(); ++k) {
    long double sum = 0;
    for (std::size_t j = k; j < k + n; ++j) sum += points[j].Y;
    // Each average takes the X of the last point in its window (trailing), e.g. window 3 at k = 0
    // takes the X of point 2.
    averaged.push_back(
        {points[k + n - 1].X, static_cast<double>(sum / static_cast<long double>(n))});
  }
  return averaged;
}

bool MovingAverage(TStatisticSeries& series, int window) {
  if (!WindowFits(series, window)) return false;
  series.AssignPoints(MovingAveragePoints(series, window));
  CalcSeriesStatistics(series);
  return true;
}

bool MovingAverageTo(const TStatisticSeries& series, int window,
                     std::unique_ptr<TStatisticSeries>& dest) {
  if (!WindowFits(series, window)) return false;
  auto averaged = std::make_unique<TStatisticSeries>();
  // Attributes come from the source first, then the averages replace the points; dest changes only
  // on success.
  CopyStatisticSeries(*averaged, series);
  averaged->AssignPoints(MovingAveragePoints(series, window));
  CalcSeriesStatistics(*averaged);
  dest = std::move(averaged);
  return true;
}
