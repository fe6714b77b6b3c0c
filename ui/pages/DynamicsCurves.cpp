#include "ui/pages/DynamicsCurves.h"

#include <limits>
#include <memory>
#include <utility>

#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"

void MakeBand(const TStatisticSeries& output, long double rmse, double factor,
              TStatisticSeries& upper, TStatisticSeries& lower) {
  const std::span<const TSeriesPoint> points = output.Points();
  const long double width = factor * rmse;
  // The two sides side by side, each into the room its series has (a band of the last run takes
  // no new memory, whose first writing costs more than the sums).
  ParallelForDynamic(2, [&](int, std::size_t side) {
    const long double signedWidth = side == 0 ? width : -width;
    TStatisticSeries& band = side == 0 ? upper : lower;
    // Written by the workers in shares.
    ReserveCurvePoints(band, points.size());
    band.FillPointsSideBySide(points.size(), [&](std::size_t i) {
      return TSeriesPoint{points[i].X, static_cast<double>(points[i].Y + signedWidth)};
    });
  });
}

void EvaluateCurves(const TDynamicModel& model, const TStatisticSeries& input, double factor,
                    TDynamicsCurves& curves) {
  // Evaluate only reads its inputs.
  const ArrayOfStatSeries inputs{const_cast<TStatisticSeries*>(&input)};
  std::unique_ptr<TStatisticSeries> output =
      model.Evaluate(inputs, curves.Curves.Series(kMeasuredCurve), curves.Metrics);
  curves.Curves.Put(kModelCurve, output ? std::move(*output) : TStatisticSeries());
  const long double rmse = curves.Metrics.size() > dmRootMeanSquareError
                               ? curves.Metrics[dmRootMeanSquareError]
                               : std::numeric_limits<long double>::quiet_NaN();
  MakeBand(curves.Curves.Series(kModelCurve), rmse, factor, curves.Curves.Series(kUpperBand),
           curves.Curves.Series(kLowerBand));
}

void EvaluateAndDrawCurves(const TDynamicModel& model, const TStatisticSeries& input, double factor,
                           TDynamicsCurves& curves) {
  TDrawnCurves& drawn = curves.Curves;
  RunBeside(
      static_cast<std::size_t>(drawn.Series(kMeasuredCurve).Count()) >= kSmallWork,
      [&drawn] {
        drawn.Draw({kMeasuredCurve});
        return true;
      },
      [&] {
        EvaluateCurves(model, input, factor, curves);
        drawn.Draw({kModelCurve, kUpperBand, kLowerBand});
      });
}
