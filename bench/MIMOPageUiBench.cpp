// "Расчет" of the multi-channel page on a 10 x 10 channel matrix over 100,000 points, the whole
// command as the user presses it (the checks, the interval's sub-series of the listed series, the
// job on its worker under the busy lock with the channels spread over the cores, the results
// grid, the message), beside the engine alone identifying the same sub-series. Goal: within 1.2x.
// `frame_gap_ms` and `busy` (TRepaintMeter): the window repaints and stays under the busy lock
// while the job runs.
// Both start from the same memory: what earlier benchmarks freed is handed back to the system
// first, so that the first calculation of each writes its results (the copies every channel
// keeps, some hundreds of megabytes) into fresh pages, as the first press in a window just opened
// does, instead of one of them finding the other's freed memory.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "bench/UiBenchPlantWindow.h"
#include "ui/pages/pageMIMO.h"
#include "ui/widgets/SeriesDrag.h"

namespace {

constexpr int kChannels = 10;
constexpr int kPoints = 100'000;

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

// Ten inputs held at random levels, ten first-order outputs each driven by one input.
void AddPlant(TProject& project) {
  std::mt19937_64 rng(3);
  std::vector<std::vector<double>> inputs;
  for (int i = 0; i < kChannels; ++i) inputs.push_back(HeldLevels(rng, kPoints));
  std::normal_distribution<double> noise(0, 0.05);
  for (int i = 0; i < kChannels; ++i)
    AddMinuteSeries(project, "U" + std::to_string(i), inputs[static_cast<std::size_t>(i)]);
  for (int j = 0; j < kChannels; ++j) {
    const std::vector<double>& x = inputs[static_cast<std::size_t>(j)];
    const double a = 0.9 + 0.009 * j;
    std::vector<double> y(kPoints, 50.0);
    for (std::size_t t = 1; t < y.size(); ++t)
      y[t] = a * y[t - 1] + (1 - a) * x[t - 1] + noise(rng);
    AddMinuteSeries(project, "Y" + std::to_string(j), y);
  }
}

// The memory freed so far back to the system (see above).
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// The window with the plant listed on the multi-channel page and its interval chosen.
struct TPlantPage : TPlantWindow {
  TPlantPage() : TPlantWindow(kMIMOPageIndex, kPoints, AddPlant) {
    TMIMOPage& page = *W.MIMO;
    TSeriesDrop inputs, outputs;
    for (int k = 0; k < kChannels; ++k) {
      inputs.Selected.push_back(k);
      outputs.Selected.push_back(kChannels + k);
    }
    page.ListBox6DragDrop(*page.ListBox6, inputs);
    page.ListBox6DragDrop(*page.ListBox5, outputs);
    page.Combobox11->setCurrentIndex(0);
    QCoreApplication::processEvents();
  }
};

void BM_Command_MIMO_10x10_100k(benchmark::State& state) {
  const TSilentMessages silent;
  TPlantPage plant;
  TFormMain& w = plant.W;
  const TMainWindowJobs jobs(w);
  TRepaintMeter repaints(w);
  ReturnFreedMemory();
  for (auto _ : state) {
    repaints.Start();
    w.MIMO->Button22Click();
    WaitForJob(w);
    repaints.Stop();
    if (w.Korvel->MIMO().Channels()[kChannels - 1][kChannels - 1]->Status == kChannelNoResult)
      state.SkipWithError("not identified");
  }
  repaints.Report(state);
}
BENCHMARK(BM_Command_MIMO_10x10_100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Ref_MIMOEngine_10x10_100k(benchmark::State& state) {
  const TSilentMessages silent;
  TPlantPage plant;
  TProject& project = plant.W.Korvel->Project();
  ArrayOfStatSeries inputs, outputs;
  for (int k = 0; k < kChannels; ++k) {
    inputs.push_back(project.IntervalSeries[static_cast<std::size_t>(k)][0].get());
    outputs.push_back(project.IntervalSeries[static_cast<std::size_t>(kChannels + k)][0].get());
  }
  TDynMIMOIdentification engine;
  engine.SetInputCount(kChannels);
  engine.SetOutputCount(kChannels);
  ReturnFreedMemory();
  for (auto _ : state) {
    engine.Identify(inputs, outputs);
    benchmark::DoNotOptimize(engine.Channels()[0][0]->Status);
  }
}
BENCHMARK(BM_Ref_MIMOEngine_10x10_100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

KORVEL_BENCH_PAIR("BM_Command_MIMO_10x10_100k/iterations:3/real_time",
                  "BM_Ref_MIMOEngine_10x10_100k/iterations:3/real_time", 1.2);

}  // namespace
