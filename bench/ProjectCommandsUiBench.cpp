// "Загрузить" on a project of 100 series x 100,000 points, the whole command as the user starts
// it (the reset, the load job on its worker under the busy lock, the trees and the fragment
// chart rebuilt, the work intervals committed, the unlock), beside the core load alone of the
// same folder into a fresh project. Goal: within 1.2x. From the second iteration on the command
// starts, as a user's second load does, from a loaded project: its question (answered OK) and its
// reset are part of the figure. `frame_gap_ms` (TRepaintMeter) shows the window repainting while
// the job runs.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "analysis/root/classKorvel.h"
#include "bench/BenchFolder.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "core/project/classProject.h"
#include "ui/app/mainform.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSeries = 100;
constexpr int kPoints = 100'000;
constexpr double kStart = 45000;        // a date in days
constexpr double kStep = 10.0 / 86400;  // ten seconds
// Loads per figure: a load's time varies by about a tenth from run to run with the memory it is
// given, so a figure takes the mean of several.
constexpr int kRuns = 8;

fs::path Root() { return BenchFolder("commands"); }

void DestroyApplication() {
  DestroyBenchApplication();
  RemoveBenchFolder("commands");
}

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyApplication);

// The main file of the project, written once: plant measurements with three decimals and a few
// fragments.
const std::string& MainFile() {
  static std::string mainFile;
  if (!mainFile.empty()) return mainFile;
  fs::create_directories(Root());
  TProject project;
  std::mt19937_64 rng(7);
  std::normal_distribution<double> noise(0, 1);
  for (int k = 0; k < kSeries; ++k) {
    TStatisticSeries s;
    s.Title = "FIC" + std::to_string(100 + k) + ".PV";
    s.Reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
      s.AddXY(kStart + i * kStep, std::round((10.0 * (k + 1) + noise(rng)) * 1000) / 1000);
    project.AddSeries(s, false, false);
  }
  const double span = kPoints * kStep;
  for (int f = 0; f < 4; ++f) {
    TFragment fragment(f % 2 == 0 ? TFragment::kGood : TFragment::kBad, true, kStart + span * f / 4,
                       kStart + span * (f + 1.5) / 4);
    fragment.Name = "Интервал " + std::to_string(f + 1);
    project.Fragments.push_back(fragment);
  }
  project.SaveAs((Root() / "plant.prj").string());
  mainFile = (fs::path(project.Folder) / (project.Name + ".prj")).string();
  return mainFile;
}

void BM_Command_Load(benchmark::State& state) {
  const QString file = QString::fromStdString(MainFile());
  const TChosenFiles files(file, {});
  // The question of a project with a location ("Загрузить" again) confirmed.
  const TSilentMessages confirming(true);
  TFormMain w;
  w.resize(1400, 800);
  w.show();
  QCoreApplication::processEvents();
  TRepaintMeter repaints;
  for (auto _ : state) {
    repaints.Start();
    w.N3Click();
    WaitForJob(w);
    repaints.Stop();
    const TProject& project = w.Korvel->Project();
    if (project.SeriesCount() != kSeries || !project.HasLocation ||
        project.Series.back()->Count() != kPoints)
      state.SkipWithError("not loaded");
  }
  repaints.Report(state);
}
BENCHMARK(BM_Command_Load)->Unit(benchmark::kMillisecond)->Iterations(kRuns)->UseRealTime();

void BM_Ref_CoreLoad(benchmark::State& state) {
  const std::string& file = MainFile();
  for (auto _ : state) {
    auto project = std::make_unique<TProject>();
    project->LoadFromFile(file);
    if (project->SeriesCount() != kSeries) state.SkipWithError("not loaded");
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Ref_CoreLoad)->Unit(benchmark::kMillisecond)->Iterations(kRuns)->UseRealTime();

KORVEL_BENCH_PAIR("BM_Command_Load/iterations:8/real_time",
                  "BM_Ref_CoreLoad/iterations:8/real_time", 1.2);

}  // namespace
