// The static identifications on a plant of 10 inputs and 1M points, each beside the least-squares
// fit alone on the same rows (the table filled from plain arrays of the values and the linear
// regression with a free term), measured in the same run:
//   - over all intervals: 20 intervals holding all 1M points;
//   - per interval: 500 intervals of 2,000 points (the page's sub-series, cut beforehand), one
//     model each, beside 500 fits on the same rows.
// Each pair is measured interleaved (each figure's runs alternate with untimed runs of the other)
// after one untimed run of both: the first run of a process pays for new memory, which on this
// kind of machine costs far more than the work (the engines reuse the memory of their previous
// run). The plant takes about 0.5 GB; an identification over all intervals as much again.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "analysis/identification/classStaticIdent.h"
#include "analysis/identification/classStaticIdentInterval.h"
#include "analysis/leastsquares/uApprox.h"
#include "bench/BenchPairs.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kInputs = 10;
constexpr int kWideIntervals = 20;
constexpr int kNarrowIntervals = 500;
constexpr double kStart = 45000;      // a date in days
constexpr double kStep = 1.0 / 1440;  // one minute

double Time(int i) { return kStart + i * kStep; }

// Intervals of equal numbers of points covering all of them.
ArrayOfFragment Intervals(int count) {
  ArrayOfFragment fragments;
  const int size = kPoints / count;
  for (int k = 0; k < count; ++k)
    fragments.push_back(
        TFragment(TFragment::kGood, true, Time(k * size), Time((k + 1) * size - 1)));
  return fragments;
}

struct Plant {
  std::vector<TStatisticSeries> Inputs;
  TStatisticSeries Output;
  // The values of each input, then of the output, for the reference fits.
  std::vector<std::vector<double>> Values;
  // Per narrow interval: the sub-series of each input, then of the output.
  std::vector<std::vector<std::unique_ptr<TStatisticSeries>>> Parts;

  ArrayOfStatSeries List() {
    ArrayOfStatSeries list;
    for (TStatisticSeries& s : Inputs) list.push_back(&s);
    return list;
  }
};

Plant& ThePlant() {
  static Plant plant = [] {
    Plant p;
    std::mt19937_64 rng(7);
    std::normal_distribution<double> noise(0, 1);
    p.Inputs.resize(kInputs);
    p.Values.assign(kInputs + 1, std::vector<double>(kPoints));
    for (int j = 0; j < kInputs; ++j) {
      p.Inputs[j].Title = "x" + std::to_string(j + 1);
      p.Inputs[j].Reserve(kPoints);
    }
    p.Output.Title = "y";
    p.Output.Reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      double y = 2 + noise(rng) * 0.1;
      for (int j = 0; j < kInputs; ++j) {
        const double x = 50 + j + 10 * noise(rng);
        y += (0.5 + 0.1 * j) * x;
        p.Inputs[j].AddXY(Time(i), x);
        p.Values[j][i] = x;
      }
      p.Output.AddXY(Time(i), y);
      p.Values[kInputs][i] = y;
    }
    const int size = kPoints / kNarrowIntervals;
    for (int k = 0; k < kNarrowIntervals; ++k) {
      std::vector<std::unique_ptr<TStatisticSeries>> part;
      for (int j = 0; j <= kInputs; ++j) {
        const TStatisticSeries& source = j < kInputs ? p.Inputs[j] : p.Output;
        auto sub = std::make_unique<TStatisticSeries>();
        sub->Title = source.Title;
        const auto points = source.Points().subspan(static_cast<std::size_t>(k) * size, size);
        sub->AssignPoints({points.begin(), points.end()});
        CalcSeriesStatistics(*sub);
        part.push_back(std::move(sub));
      }
      p.Parts.push_back(std::move(part));
    }
    return p;
  }();
  return plant;
}

// The least-squares fit alone: rows first .. first + count - 1 of the values into a table, then
// the regression.
double FitAlone(const std::vector<std::vector<double>>& values, int first, int count) {
  TApproxTableAutoGrid table;
  table.Clear();
  table.DataGrid->SetColCount(kInputs + 2);
  table.DataGrid->SetRowCount(count + 1);
  for (int c = 0; c <= kInputs; ++c)
    table.DataGrid->SetColumnValues(
        c + 1, 1,
        std::span<const double>(values[static_cast<std::size_t>(c)]).subspan(first, count));
  table.CurrentRole = kRoleInput;
  for (int c = 1; c <= kInputs; ++c) table.ToggleColumn(c);
  table.CurrentRole = kRoleOutput;
  table.ToggleColumn(kInputs + 1);
  table.FirstDataRow = 1;
  table.LinearRegression(true);
  return table.Coefficients.x[1];
}

// One identification over all intervals on the engine the benchmarks share.
void IdentifyAll() {
  static TStaticIdentificationAll ident;
  static const ArrayOfFragment fragments = Intervals(kWideIntervals);
  Plant& p = ThePlant();
  ident.Identify(fragments, p.List(), p.Output, true, 0.001L);
  benchmark::DoNotOptimize(ident.Model.R2);
}

void FitAllRows() { benchmark::DoNotOptimize(FitAlone(ThePlant().Values, 0, kPoints)); }

// A model per narrow interval on the engine the benchmarks share.
void IdentifyPerInterval() {
  static TStaticIdentificationInterval engine;
  Plant& p = ThePlant();
  engine.Clear();
  for (std::size_t k = 0; k < p.Parts.size(); ++k) {
    ArrayOfStatSeries inputs;
    for (int j = 0; j < kInputs; ++j)
      inputs.push_back(p.Parts[k][static_cast<std::size_t>(j)].get());
    engine.AddIntervalModel(inputs, *p.Parts[k].back(), true, "I", 0.001L);
  }
  benchmark::DoNotOptimize(engine.ModelCount());
}

void FitPerIntervalRows() {
  const int size = kPoints / kNarrowIntervals;
  for (int k = 0; k < kNarrowIntervals; ++k)
    benchmark::DoNotOptimize(FitAlone(ThePlant().Values, k * size, size));
}

// Times `timed`, with `other` run untimed before each run, so that both figures of a pair are
// taken in the same state of the memory allocator (which decides whether a fit's new table
// memory comes back from the allocator or from the system, at a large cost here).
void Interleaved(benchmark::State& state, void (*timed)(), void (*other)()) {
  other();
  timed();
  for (auto _ : state) {
    state.PauseTiming();
    other();
    state.ResumeTiming();
    timed();
  }
}

void BM_StaticIdentifyAll(benchmark::State& state) { Interleaved(state, IdentifyAll, FitAllRows); }
void BM_Ref_FitAllRows(benchmark::State& state) { Interleaved(state, FitAllRows, IdentifyAll); }
void BM_StaticIdentifyPerInterval(benchmark::State& state) {
  Interleaved(state, IdentifyPerInterval, FitPerIntervalRows);
}
void BM_Ref_FitPerIntervalRows(benchmark::State& state) {
  Interleaved(state, FitPerIntervalRows, IdentifyPerInterval);
}

BENCHMARK(BM_StaticIdentifyAll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Ref_FitAllRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StaticIdentifyPerInterval)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Ref_FitPerIntervalRows)->Unit(benchmark::kMillisecond)->Iterations(5);

KORVEL_BENCH_PAIR("BM_StaticIdentifyAll/iterations:5", "BM_Ref_FitAllRows/iterations:5", 2.0);
KORVEL_BENCH_PAIR("BM_StaticIdentifyPerInterval/iterations:5",
                  "BM_Ref_FitPerIntervalRows/iterations:5", 2.0);

}  // namespace
