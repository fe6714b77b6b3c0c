#include "ui/pages/DynamicsCurves.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/MemoryReuse.h"
#include "core/concurrency/ParallelFor.h"

void MakeBand(const TStatisticSeries& output, long double rmse, double factor,
              TStatisticSeries& upper, TStatisticSeries& lower) {
  const std::span<const TSeriesPoint> points = output.Points();
  const long double width = factor * rmse;
  // The two sides side by side, each into the room its series has (a band of the last run takes
  // no new memory, whose first writing costs more than the sums).
  ParallelForDynamic(2, [&](int, std::size_t side) {
    const long double signedWidth = side == 0 ? width : -width;
    TStatisticSeries& band = side == 0 ? upper : lower;
    // A series without room enough gets a fresh block, asked as huge pages before it is written;
    // the workers write it in shares.
    const TSeriesPoint* before = band.Points().data();
    band.Reserve(static_cast<int>(points.size()));
    if (band.Points().data() != before)
      AdviseHugePages(band.MutablePoints().data(), points.size() * sizeof(TSeriesPoint));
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
      model.Evaluate(inputs, curves.Measured, curves.Metrics);
  if (output) curves.ModelOutput = std::move(*output);
  const long double rmse = curves.Metrics.size() > dmRootMeanSquareError
                               ? curves.Metrics[dmRootMeanSquareError]
                               : std::numeric_limits<long double>::quiet_NaN();
  MakeBand(curves.ModelOutput, rmse, factor, curves.Upper, curves.Lower);
}

namespace {
constexpr std::size_t kCurves = 4;  // measured, model, upper and lower band
}  // namespace

bool NeedsCurveRooms(const TDynamicsCurves& curves, const std::vector<TChartPoints>& drawings) {
  if (curves.Upper.Count() == 0 || curves.Lower.Count() == 0 || drawings.size() < kCurves)
    return true;
  for (std::size_t i = 0; i < kCurves; ++i)
    if (!drawings[i].Data || drawings[i].Data->isEmpty()) return true;
  return false;
}

std::vector<std::size_t> MakeCurveRooms(std::size_t count, TDynamicsCurves& curves,
                                        std::vector<TChartPoints>& drawings) {
  drawings.resize(kCurves);
  std::vector<TStatisticSeries*> bands;
  for (TStatisticSeries* band : {&curves.Upper, &curves.Lower})
    if (band->Count() == 0) bands.push_back(band);
  std::vector<std::size_t> made;
  for (std::size_t i = 0; i < kCurves; ++i)
    if (!drawings[i].Data || drawings[i].Data->isEmpty()) made.push_back(i);
  // A few at a time: the identification beside them keeps the other cores.
  constexpr int kRoomWorkers = 3;
  ParallelForDynamic(
      bands.size() + made.size(),
      [&](int, std::size_t k) {
        if (k < bands.size()) {
          TStatisticSeries& band = *bands[k];
          band = TStatisticSeries();
          band.Reserve(static_cast<int>(count));
          AdviseHugePages(band.MutablePoints().data(), count * sizeof(TSeriesPoint));
          band.FillPoints(count, [](std::size_t) { return TSeriesPoint{}; });
        } else {
          drawings[made[k - bands.size()]] = FreshRoom(count);
        }
      },
      kRoomWorkers);
  return made;
}
