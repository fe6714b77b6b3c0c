#include "ui/pages/DynamicsCurves.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/concurrency/ParallelFor.h"

void MakeBand(const TStatisticSeries& output, long double rmse, double factor,
              TStatisticSeries& upper, TStatisticSeries& lower) {
  const std::span<const TSeriesPoint> points = output.Points();
  const long double width = factor * rmse;
  // The two sides side by side: each is a fresh block of memory, whose first writing costs more
  // than the sums.
  ParallelForDynamic(2, [&](int, std::size_t side) {
    std::vector<TSeriesPoint> band(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const long double y = points[i].Y;
      band[i] = {points[i].X, static_cast<double>(side == 0 ? y + width : y - width)};
    }
    (side == 0 ? upper : lower).AssignPoints(std::move(band));
  });
}

void EvaluateCurves(const TDynamicModel& model, const TStatisticSeries& input, double factor,
                    TDynamicsCurves& curves) {
  // Evaluate only reads its inputs.
  const ArrayOfStatSeries inputs{const_cast<TStatisticSeries*>(&input)};
  std::unique_ptr<TStatisticSeries> output =
      model.Evaluate(inputs, curves.Measured, curves.Metrics);
  if (output) curves.ModelOutput = std::move(*output);
  const long double rmse = curves.Metrics.size() > dmRootMeanSquareError
                               ? curves.Metrics[dmRootMeanSquareError]
                               : std::numeric_limits<long double>::quiet_NaN();
  MakeBand(curves.ModelOutput, rmse, factor, curves.Upper, curves.Lower);
}
