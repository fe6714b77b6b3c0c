// "Расчет" of the one-channel dynamics page on 1,000,000 points with a second-order model, the
// whole command as the user presses it (the commit, the lists, the checks, the job on its worker
// under the busy lock, the transfer function, the metrics and the four curves of the chart, until
// the chart has drawn them), on a fresh page (/0: its first presses, whose new curves are written
// into memory the process never used, beside the curves the chart still shows) and on a page
// pressed twice before (/2: the curves written into the memory of those the chart dropped),
// beside the engine alone on the same interval sub-series: the delayed identification and the
// model's evaluation on its pair, the two steps of the engine that the page's figures need. Goal:
// within 1.2x. `frame_gap_ms` and `busy` (TRepaintMeter): the window repaints and stays under the
// busy lock while the job runs.
// The first press of a fresh page beside the engine's own first call, each in a process of its
// own after the same set-up (BM_Fresh_*, bench/FreshProcess): both write into memory the process
// has not used before, which the engine alone, run after the page's presses, does not.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "bench/BenchPairs.h"
#include "bench/FreshProcess.h"
#include "bench/UiBenchApplication.h"
#include "bench/UiBenchPlantWindow.h"
#include "ui/pages/pageDynamics.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kDelay = 3;

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

// An input held at random levels and a second-order output driven by it with a dead time.
void AddPlant(TProject& project) {
  std::mt19937_64 rng(5);
  const std::vector<double> x = HeldLevels(rng, kPoints);
  std::normal_distribution<double> noise(0, 0.05);
  std::vector<double> y(kPoints, 50.0);
  for (std::size_t t = 2; t < y.size(); ++t) {
    const double u = t >= kDelay ? x[t - kDelay] : x[0];
    y[t] = 1.5 * y[t - 1] - 0.56 * y[t - 2] + 0.06 * u + noise(rng);
  }
  AddMinuteSeries(project, "U", x);
  AddMinuteSeries(project, "Y", y);
}

// The window with the plant on the dynamics page, input, output, interval and structure chosen.
struct TPlantPage : TPlantWindow {
  TPlantPage() : TPlantWindow(kDynamicsPageIndex, kPoints, AddPlant) {
    TDynamicsPage& page = *W.TabSheet17;
    page.ComboBox4->setCurrentIndex(0);
    page.ComboBox7->setCurrentIndex(1);
    page.ComboBox3->setCurrentIndex(0);
    page.Edit19->setText(QString::number(kDelay));
    page.ComboBox8->setCurrentIndex(0);
    page.ComboBox9->setCurrentIndex(1);  // second order
    QCoreApplication::processEvents();
  }
};

// The press as the user runs it: true when the page identified.
bool Press(TFormMain& w) {
  w.TabSheet17->Button16Click();
  WaitForJob(w);
  Settle();
  return w.Korvel->DynamicIdent().Identified;
}

// The engine's two steps on the interval sub-series: true when it identified.
bool EngineSteps(TDynamicIdent& engine, const TStatisticSeries& input,
                 const TStatisticSeries& output) {
  TApproxTableAutoGrid table;
  TDelayedIdentification run = engine.IdentifyWithDelay(input, output, kDelay, 0, 2, 0, table);
  arrayOfExtended metrics;
  const ArrayOfStatSeries inputs{&run.Input};
  std::unique_ptr<TStatisticSeries> modelled = engine.Model.Evaluate(inputs, run.Output, metrics);
  benchmark::DoNotOptimize(modelled);
  return run.Identified;
}

// The interval sub-series of the plant's input and output, brought up to date.
std::pair<const TStatisticSeries*, const TStatisticSeries*> SubSeries(TPlantPage& plant) {
  TProject& project = plant.W.Korvel->Project();
  project.UpdateIntervalSeries();
  return {project.IntervalSeries[0][0].get(), project.IntervalSeries[1][0].get()};
}

void BM_Command_Dynamics_1M(benchmark::State& state) {
  const TSilentMessages silent;
  TPlantPage plant;
  TFormMain& w = plant.W;
  const TMainWindowJobs jobs(w);
  TRepaintMeter repaints(w);
  for (int k = 0; k < state.range(0); ++k) Press(w);
  for (auto _ : state) {
    repaints.Start();
    const bool identified = Press(w);
    repaints.Stop();
    if (!identified) state.SkipWithError("not identified");
  }
  repaints.Report(state);
}
BENCHMARK(BM_Command_Dynamics_1M)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_Ref_DynamicsEngine_1M(benchmark::State& state) {
  const TSilentMessages silent;
  TPlantPage plant;
  const auto [input, output] = SubSeries(plant);
  TDynamicIdent engine;
  for (auto _ : state)
    if (!EngineSteps(engine, *input, *output)) state.SkipWithError("not identified");
}
BENCHMARK(BM_Ref_DynamicsEngine_1M)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Seconds since `start`.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fresh page's first press, in a process of its own (negative: not identified).
double FreshPress() {
  const TSilentMessages silent;
  TPlantPage plant;
  const TMainWindowJobs jobs(plant.W);
  const auto start = std::chrono::steady_clock::now();
  const bool identified = Press(plant.W);
  return identified ? SecondsSince(start) : -1;
}

// The engine's first call after the same set-up, in a process of its own.
double FreshEngineCall() {
  const TSilentMessages silent;
  TPlantPage plant;
  const auto [input, output] = SubSeries(plant);
  TDynamicIdent engine;
  const auto start = std::chrono::steady_clock::now();
  const bool identified = EngineSteps(engine, *input, *output);
  return identified ? SecondsSince(start) : -1;
}

KORVEL_BENCH_FRESH("dynamics-page", FreshPress);
KORVEL_BENCH_FRESH("dynamics-engine", FreshEngineCall);

void BM_Fresh_Command_Dynamics_1M(benchmark::State& state) {
  MeasureInFreshProcess(state, "dynamics-page");
}
void BM_Fresh_DynamicsEngine_1M(benchmark::State& state) {
  MeasureInFreshProcess(state, "dynamics-engine");
}
BENCHMARK(BM_Fresh_Command_Dynamics_1M)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK(BM_Fresh_DynamicsEngine_1M)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

KORVEL_BENCH_PAIR("BM_Command_Dynamics_1M/0/iterations:3/real_time",
                  "BM_Ref_DynamicsEngine_1M/iterations:3/real_time", 1.2);
KORVEL_BENCH_PAIR("BM_Command_Dynamics_1M/2/iterations:3/real_time",
                  "BM_Ref_DynamicsEngine_1M/iterations:3/real_time", 1.2);
KORVEL_BENCH_PAIR("BM_Fresh_Command_Dynamics_1M/iterations:3/manual_time",
                  "BM_Fresh_DynamicsEngine_1M/iterations:3/manual_time", 1.2);

}  // namespace
