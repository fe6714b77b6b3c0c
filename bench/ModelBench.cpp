// The process models on 1M points: a 10-input static model and a second-order dynamic model,
// each beside one pass that reads every input value once, measured in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/BenchPairs.h"
#include "core/models/classDynamicModel.h"
#include "core/models/classModel.h"

namespace {

// Each series holds a million points a minute apart, so the ten static inputs together come to ten
// million values.
constexpr int kPoints = 1'000'000;
constexpr int kInputs = 10;
constexpr double kStart = 45000;      // a date in days
constexpr double kStep = 1.0 / 1440;  // one minute

// A fixed seed gives the same values on every run; point i sits at kStart + i minutes, so i = 1440
// lands on day 45001, and Y is normal around mean with spread 10.
TStatisticSeries NoisySeries(unsigned seed, double mean) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> noise(mean, 10);
  TStatisticSeries s;
  s.Reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) s.AddXY(kStart + i * kStep, noise(rng));
  return s;
}

// The ten inputs and a measured output on their time grid.
struct StaticData {
  std::vector<TStatisticSeries> Inputs;
  TStatisticSeries Actual;
  TStaticModel Model;
  // The pointers point into Inputs, so the list is built only after every input has been pushed,
  // and it stays valid because Static's data lives until exit.
  ArrayOfStatSeries List() {
    ArrayOfStatSeries list;
    for (TStatisticSeries& s : Inputs) list.push_back(&s);
    return list;
  }
};

StaticData& Static() {
  // Built once on the first call; every static benchmark then shares these series, and the
  // building happens before the timed loop.
  static StaticData data = [] {
    StaticData d;
    for (int j = 0; j < kInputs; ++j) d.Inputs.push_back(NoisySeries(10 + j, 50 + j));
    d.Actual = NoisySeries(99, 300);
    d.Model.OutputName = "Y";
    // A leading 0, then one coefficient per input of 0.5 + 0.1 j, so X10 gets 1.4 and CoefCount
    // comes to 11.
    d.Model.Coefficients.push_back(0);
    for (int j = 0; j < kInputs; ++j) {
      d.Model.Coefficients.push_back(0.5L + 0.1L * j);
      d.Model.InputNames.push_back("X" + std::to_string(j + 1));
    }
    d.Model.HasFreeTerm = true;
    d.Model.FreeTerm = 3;
    d.Model.CoefCount = static_cast<int>(d.Model.Coefficients.size());
    d.Model.InputCount = kInputs;
    d.Model.OutputCount = 1;
    return d;
  }();
  return data;
}

struct DynamicData {
  TStatisticSeries Input;
  TStatisticSeries Actual;
  TDynamicModel Model;
};

DynamicData& Dynamic() {
  // Input and Actual use different seeds, so the measured output is unrelated noise; the
  // evaluation metrics only need values of the right size, not a good fit.
  static DynamicData data = [] {
    DynamicData d;
    d.Input = NoisySeries(5, 50);
    d.Actual = NoisySeries(6, 50);
    d.Model.OrderX = 2;
    d.Model.OrderY = 2;
    d.Model.CoefX = {0.02L, 0.03L, 0.01L};
    d.Model.CoefY = {0, -1.5L, 0.56L};  // poles 0.7 and 0.8
    d.Model.HasFreeTerm = true;
    d.Model.EquationFreeTerm = 0.1L;
    return d;
  }();
  return data;
}

// The reference: one pass that reads every value of the given inputs once.
void ReadEveryValueOnce(benchmark::State& state, const std::vector<const TStatisticSeries*>& in) {
  // Each series is summed on its own and then added to the total; DoNotOptimize keeps the compiler
  // from dropping the reads.
  for (auto _ : state) {
    double total = 0;
    for (const TStatisticSeries* s : in) {
      double sum = 0;
      for (const TSeriesPoint& p : s->Points()) sum += p.Y;
      total += sum;
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_Ref_ReadTenInputsOnce(benchmark::State& state) {
  std::vector<const TStatisticSeries*> in;
  for (const TStatisticSeries& s : Static().Inputs) in.push_back(&s);
  ReadEveryValueOnce(state, in);
}
BENCHMARK(BM_Ref_ReadTenInputsOnce)->Unit(benchmark::kMillisecond);

void BM_StaticSimulate(benchmark::State& state) {
  StaticData& d = Static();
  const ArrayOfStatSeries list = d.List();
  for (auto _ : state) {
    // Each call returns a new output series, so its allocation and release are timed along with
    // the model.
    std::unique_ptr<TStatisticSeries> out = d.Model.Simulate(list);
    benchmark::DoNotOptimize(out.get());
  }
}
BENCHMARK(BM_StaticSimulate)->Unit(benchmark::kMillisecond);

void BM_StaticEvaluate(benchmark::State& state) {
  StaticData& d = Static();
  const ArrayOfStatSeries list = d.List();
  // Created outside the loop, so the same metrics array is reused on every iteration.
  arrayOfExtended metrics;
  for (auto _ : state) {
    std::unique_ptr<TStatisticSeries> out = d.Model.Evaluate(list, d.Actual, metrics);
    benchmark::DoNotOptimize(metrics.data());
  }
}
BENCHMARK(BM_StaticEvaluate)->Unit(benchmark::kMillisecond);

void BM_Ref_ReadOneInputOnce(benchmark::State& state) {
  // The braces build a one-element vector holding only the dynamic model's input.
  ReadEveryValueOnce(state, {&Dynamic().Input});
}
BENCHMARK(BM_Ref_ReadOneInputOnce)->Unit(benchmark::kMillisecond);

void BM_DynamicSimulate(benchmark::State& state) {
  DynamicData& d = Dynamic();
  for (auto _ : state) {
    std::unique_ptr<TStatisticSeries> out = d.Model.Simulate({&d.Input});
    benchmark::DoNotOptimize(out.get());
  }
}
BENCHMARK(BM_DynamicSimulate)->Unit(benchmark::kMillisecond);

void BM_DynamicEvaluate(benchmark::State& state) {
  DynamicData& d = Dynamic();
  arrayOfExtended metrics;
  for (auto _ : state) {
    std::unique_ptr<TStatisticSeries> out = d.Model.Evaluate({&d.Input}, d.Actual, metrics);
    benchmark::DoNotOptimize(metrics.data());
  }
}
BENCHMARK(BM_DynamicEvaluate)->Unit(benchmark::kMillisecond);

// The static steps are measured against reading all ten inputs, and the dynamic steps against
// reading their single input, so each ratio sets the model against the data it consumes.
KORVEL_BENCH_PAIR("BM_StaticSimulate", "BM_Ref_ReadTenInputsOnce", 4.0);
KORVEL_BENCH_PAIR("BM_StaticEvaluate", "BM_Ref_ReadTenInputsOnce", 4.0);
KORVEL_BENCH_PAIR("BM_DynamicSimulate", "BM_Ref_ReadOneInputOnce", 0);
KORVEL_BENCH_PAIR("BM_DynamicEvaluate", "BM_Ref_ReadOneInputOnce", 0);

}  // namespace
