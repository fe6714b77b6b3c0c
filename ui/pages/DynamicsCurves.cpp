#include "ui/pages/DynamicsCurves.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/MemoryReuse.h"
#include "core/concurrency/ParallelFor.h"

namespace {

constexpr std::size_t kCurves = 4;  // measured, model, upper and lower band

// Room for `count` points in a band series: a series without room enough gets a fresh block,
// asked as huge pages before it is written.
void ReserveBand(TStatisticSeries& band, std::size_t count) {
  const TSeriesPoint* before = band.Points().data();
  band.Reserve(static_cast<int>(count));
  if (band.Points().data() != before)
    AdviseHugePages(band.MutablePoints().data(), count * sizeof(TSeriesPoint));
}

// The curves of a run that find nothing of an earlier run to be written over.
bool BandMissing(const TStatisticSeries& band) { return band.Count() == 0; }
bool DrawingMissing(const TChartPoints& drawing) {
  return !drawing.Data || drawing.Data->isEmpty();
}

}  // namespace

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
    ReserveBand(band, points.size());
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

bool NeedsCurveRooms(const TDynamicsCurves& curves, const std::vector<TChartPoints>& drawings) {
  if (BandMissing(curves.Upper) || BandMissing(curves.Lower) || drawings.size() < kCurves)
    return true;
  return std::any_of(drawings.begin(), drawings.begin() + kCurves, DrawingMissing);
}

std::vector<std::size_t> MakeCurveRooms(std::size_t count, TDynamicsCurves& curves,
                                        std::vector<TChartPoints>& drawings) {
  drawings.resize(kCurves);
  std::vector<TStatisticSeries*> bands;
  for (TStatisticSeries* band : {&curves.Upper, &curves.Lower})
    if (BandMissing(*band)) bands.push_back(band);
  std::vector<std::size_t> made;
  for (std::size_t i = 0; i < kCurves; ++i)
    if (DrawingMissing(drawings[i])) made.push_back(i);
  // A few at a time: the identification beside them keeps the other cores.
  constexpr int kRoomWorkers = 3;
  ParallelForDynamic(
      bands.size() + made.size(),
      [&](int, std::size_t k) {
        if (k < bands.size()) {
          ReserveBand(*bands[k], count);
          bands[k]->FillPoints(count, [](std::size_t) { return TSeriesPoint{}; });
        } else {
          drawings[made[k - bands.size()]] = FreshRoom(count);
        }
      },
      kRoomWorkers);
  return made;
}
