// "Расчет" of the multi-channel page on a 10 x 10 channel matrix over 100,000 points, the whole
// command as the user presses it (the checks, the interval's sub-series of the listed series, the
// job on its worker under the busy lock with the channels spread over the cores, the results
// grid, the message), beside the engine alone identifying the same sub-series. Goal: within 1.2x.
// While the job runs, a 16 ms timer on the GUI thread stands for the window's repaints:
// `frame_gap_ms` is the longest wait between two of its ticks; `busy` is 1 when the window was
// under the busy lock at every tick of the job.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "core/base/Messages.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/pages/pageMIMO.h"
#include "ui/widgets/SeriesDrag.h"

namespace {

constexpr int kChannels = 10;
constexpr int kPoints = 100'000;
constexpr double kStart = 45000;      // a date in days
constexpr double kStep = 1.0 / 1440;  // one minute
constexpr int kFrameInterval = 16;    // ms

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

class TSilent final : public IMessagePrompter {
 public:
  void Show(TMessageKind, const std::string&) override {}
  bool ConfirmOkCancel(const std::string&) override { return false; }
  bool WarningWithCheckBox(const std::string&, const std::string&) override { return false; }
};

// Ten inputs held at random levels, ten first-order outputs each driven by one input.
void AddPlant(TProject& project) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> level(40, 60);
  std::uniform_int_distribution<int> hold(5, 50);
  std::normal_distribution<double> noise(0, 0.05);
  std::vector<std::vector<double>> inputs(kChannels);
  for (int i = 0; i < kChannels; ++i) {
    std::vector<double>& x = inputs[static_cast<std::size_t>(i)];
    while (x.size() < std::size_t{kPoints}) {
      const double v = level(rng);
      for (int k = hold(rng); k > 0 && x.size() < std::size_t{kPoints}; --k) x.push_back(v);
    }
  }
  const auto add = [&project](const std::string& title, const std::vector<double>& ys) {
    TStatisticSeries s;
    s.Title = title;
    s.Reserve(kPoints);
    for (int t = 0; t < kPoints; ++t) s.AddXY(kStart + t * kStep, ys[static_cast<std::size_t>(t)]);
    project.AddSeries(s, false, false);
  };
  for (int i = 0; i < kChannels; ++i)
    add("U" + std::to_string(i), inputs[static_cast<std::size_t>(i)]);
  for (int j = 0; j < kChannels; ++j) {
    const std::vector<double>& x = inputs[static_cast<std::size_t>(j)];
    const double a = 0.9 + 0.009 * j;
    std::vector<double> y(kPoints, 50.0);
    for (std::size_t t = 1; t < y.size(); ++t)
      y[t] = a * y[t - 1] + (1 - a) * x[t - 1] + noise(rng);
    add("Y" + std::to_string(j), y);
  }
  project.DoSeriesChanged();
}

// The window with the plant listed on the multi-channel page and its interval chosen.
struct TPlantPage {
  TFormMain W;
  TPlantPage() {
    W.resize(1400, 800);
    W.show();
    TProject& project = W.Korvel->Project();
    AddPlant(project);
    W.FragmentChart->AddNamedFragment("all", TFragment::kGood, kStart - 1,
                                      kStart + kPoints * kStep + 1);
    W.FragmentsChanged();
    W.PageControl1->setCurrentIndex(kMIMOPageIndex);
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
  const std::shared_ptr<IMessagePrompter> previous =
      InstallMessagePrompter(std::make_shared<TSilent>());
  TPlantPage plant;
  TFormMain& w = plant.W;
  const TDialogJobRunner previousRunner = InstallDialogJobRunner({});
  InstallMainWindowJobRunner(w);
  QTimer frames;
  frames.setInterval(kFrameInterval);
  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  bool busy = true;
  QObject::connect(&frames, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceTick.restart());
    if (w.JobRunning()) busy = busy && w.UILocked();
  });
  for (auto _ : state) {
    frames.start();
    sinceTick.start();
    w.MIMO->Button22Click();
    while (w.JobRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    frames.stop();
    if (w.Korvel->MIMO().Channels()[kChannels - 1][kChannels - 1]->Status == kChannelNoResult)
      state.SkipWithError("not identified");
  }
  state.counters["frame_gap_ms"] = static_cast<double>(longestGap);
  state.counters["busy"] = busy ? 1 : 0;
  InstallDialogJobRunner(previousRunner);
  InstallMessagePrompter(previous);
}
BENCHMARK(BM_Command_MIMO_10x10_100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Ref_MIMOEngine_10x10_100k(benchmark::State& state) {
  const std::shared_ptr<IMessagePrompter> previous =
      InstallMessagePrompter(std::make_shared<TSilent>());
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
  for (auto _ : state) {
    engine.Identify(inputs, outputs);
    benchmark::DoNotOptimize(engine.Channels()[0][0]->Status);
  }
  InstallMessagePrompter(previous);
}
BENCHMARK(BM_Ref_MIMOEngine_10x10_100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

KORVEL_BENCH_PAIR("BM_Command_MIMO_10x10_100k/iterations:3/real_time",
                  "BM_Ref_MIMOEngine_10x10_100k/iterations:3/real_time", 1.2);

}  // namespace
