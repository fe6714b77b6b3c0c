#include "ui/pages/DynamicsCurves.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

void MakeBand(const TStatisticSeries& output, long double rmse, double factor,
              TStatisticSeries& upper, TStatisticSeries& lower) {
  const std::span<const TSeriesPoint> points = output.Points();
  std::vector<TSeriesPoint> up(points.size());
  std::vector<TSeriesPoint> down(points.size());
  const long double width = factor * rmse;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const long double y = points[i].Y;
    up[i] = {points[i].X, static_cast<double>(y + width)};
    down[i] = {points[i].X, static_cast<double>(y - width)};
  }
  upper.AssignPoints(std::move(up));
  lower.AssignPoints(std::move(down));
}

TDynamicsCurves EvaluateCurves(const TDynamicModel& model, const TStatisticSeries& input,
                               TStatisticSeries measured, double factor) {
  TDynamicsCurves curves;
  curves.Measured = std::move(measured);
  // Evaluate only reads its inputs.
  const ArrayOfStatSeries inputs{const_cast<TStatisticSeries*>(&input)};
  std::unique_ptr<TStatisticSeries> output =
      model.Evaluate(inputs, curves.Measured, curves.Metrics);
  if (output) curves.ModelOutput = std::move(*output);
  const long double rmse = curves.Metrics.size() > dmRootMeanSquareError
                               ? curves.Metrics[dmRootMeanSquareError]
                               : std::numeric_limits<long double>::quiet_NaN();
  MakeBand(curves.ModelOutput, rmse, factor, curves.Upper, curves.Lower);
  return curves;
}
