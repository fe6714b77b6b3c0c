// "Тепловая карта" on 100 series x 100,000 points as the user starts it (the map's job on its
// worker under the busy lock, the 101 x 101 table filled and the window shown, the unlock),
// beside the all-pairs routine of the analysis root alone on the same series. Goal: within 1.2x.
// `frame_gap_ms` (TRepaintMeter) shows the window repainting while the job runs.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/fKorrMap.h"
#include "ui/pages/pageCorrelation.h"
#include "ui/widgets/StringGrid.h"

namespace {

constexpr int kSeries = 100;
constexpr int kPoints = 100'000;

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

// Plant measurements: a common slow wave, a per-series gain and noise.
void FillProject(TProject& project) {
  std::mt19937_64 rng(11);
  std::normal_distribution<double> noise(0, 1);
  for (int k = 0; k < kSeries; ++k) {
    TStatisticSeries s;
    s.Title = "TIC" + std::to_string(100 + k) + ".PV";
    s.Reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
      s.AddXY(45000 + i / 8640.0, (k % 7 - 3) * std::sin(i / 500.0) + noise(rng));
    project.AddSeries(s, false, false);
  }
  project.DoSeriesChanged();
}

void BM_Command_HeatMap(benchmark::State& state) {
  TFormMain w;
  TFormKorrMap map(&w);
  FormKorrMap = &map;
  const TMainWindowJobs jobs(w);
  FillProject(w.Korvel->Project());
  w.resize(1400, 800);
  w.show();
  QCoreApplication::processEvents();
  TRepaintMeter repaints;
  for (auto _ : state) {
    repaints.Start();
    w.TabSheet6->Button5Click();
    WaitForJob(w);
    repaints.Stop();
    if (map.StringGrid1->ColCount() != kSeries + 1) state.SkipWithError("no map");
  }
  repaints.Report(state);
  FormKorrMap = nullptr;
}
BENCHMARK(BM_Command_HeatMap)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Ref_CorrelationMatrixAlone(benchmark::State& state) {
  TProject project;
  FillProject(project);
  ArrayOfStatSeries list;
  for (const auto& s : project.Series) list.push_back(s.get());
  for (auto _ : state) benchmark::DoNotOptimize(TKorvel::CorrelationMatrix(list).Values.data());
}
BENCHMARK(BM_Ref_CorrelationMatrixAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

KORVEL_BENCH_PAIR("BM_Command_HeatMap/iterations:3/real_time",
                  "BM_Ref_CorrelationMatrixAlone/iterations:3/real_time", 1.2);

}  // namespace
