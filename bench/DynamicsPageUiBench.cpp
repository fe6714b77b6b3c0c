// "Расчет" of the one-channel dynamics page on 1,000,000 points with a second-order model, the
// whole command as the user presses it (the commit, the lists, the checks, the job on its worker
// under the busy lock, the transfer function, the metrics and the four curves of the chart),
// beside the engine alone on the same interval sub-series: the delayed identification and the
// model's evaluation on its pair, the two steps of the engine that the page's figures need. Goal:
// within 1.2x. While the job runs, a 16 ms timer on the GUI thread stands for the window's
// repaints: `frame_gap_ms` is the longest wait between two of its ticks; `busy` is 1 when the
// window was under the busy lock at every tick of the job.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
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
#include "ui/pages/pageDynamics.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr double kStart = 45000;      // a date in days
constexpr double kStep = 1.0 / 1440;  // one minute
constexpr int kDelay = 3;
constexpr int kFrameInterval = 16;  // ms

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

class TSilent final : public IMessagePrompter {
 public:
  void Show(TMessageKind, const std::string&) override {}
  bool ConfirmOkCancel(const std::string&) override { return false; }
  bool WarningWithCheckBox(const std::string&, const std::string&) override { return false; }
};

// An input held at random levels and a second-order output driven by it with a dead time.
void AddPlant(TProject& project) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> level(40, 60);
  std::uniform_int_distribution<int> hold(5, 50);
  std::normal_distribution<double> noise(0, 0.05);
  std::vector<double> x;
  while (x.size() < std::size_t{kPoints}) {
    const double v = level(rng);
    for (int k = hold(rng); k > 0 && x.size() < std::size_t{kPoints}; --k) x.push_back(v);
  }
  std::vector<double> y(kPoints, 50.0);
  for (std::size_t t = 2; t < y.size(); ++t) {
    const double u = t >= kDelay ? x[t - kDelay] : x[0];
    y[t] = 1.5 * y[t - 1] - 0.56 * y[t - 2] + 0.06 * u + noise(rng);
  }
  const auto add = [&project](const std::string& title, const std::vector<double>& ys) {
    TStatisticSeries s;
    s.Title = title;
    s.Reserve(kPoints);
    for (int t = 0; t < kPoints; ++t) s.AddXY(kStart + t * kStep, ys[static_cast<std::size_t>(t)]);
    project.AddSeries(s, false, false);
  };
  add("U", x);
  add("Y", y);
  project.DoSeriesChanged();
}

// The window with the plant on the dynamics page, input, output, interval and structure chosen.
struct TPlantPage {
  TFormMain W;
  TPlantPage() {
    W.resize(1400, 800);
    W.show();
    AddPlant(W.Korvel->Project());
    W.FragmentChart->AddNamedFragment("all", TFragment::kGood, kStart - 1,
                                      kStart + kPoints * kStep + 1);
    W.FragmentsChanged();
    W.PageControl1->setCurrentIndex(kDynamicsPageIndex);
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

void BM_Command_Dynamics_1M(benchmark::State& state) {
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
    w.TabSheet17->Button16Click();
    while (w.JobRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    frames.stop();
    if (!w.Korvel->DynamicIdent().Identified) state.SkipWithError("not identified");
  }
  state.counters["frame_gap_ms"] = static_cast<double>(longestGap);
  state.counters["busy"] = busy ? 1 : 0;
  InstallDialogJobRunner(previousRunner);
  InstallMessagePrompter(previous);
}
BENCHMARK(BM_Command_Dynamics_1M)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Ref_DynamicsEngine_1M(benchmark::State& state) {
  const std::shared_ptr<IMessagePrompter> previous =
      InstallMessagePrompter(std::make_shared<TSilent>());
  TPlantPage plant;
  TProject& project = plant.W.Korvel->Project();
  project.UpdateIntervalSeries();
  const TStatisticSeries& input = *project.IntervalSeries[0][0];
  const TStatisticSeries& output = *project.IntervalSeries[1][0];
  TDynamicIdent engine;
  for (auto _ : state) {
    TApproxTableAutoGrid table;
    TDelayedIdentification run = engine.IdentifyWithDelay(input, output, kDelay, 0, 2, 0, table);
    arrayOfExtended metrics;
    const ArrayOfStatSeries inputs{&run.Input};
    std::unique_ptr<TStatisticSeries> modelled = engine.Model.Evaluate(inputs, run.Output, metrics);
    benchmark::DoNotOptimize(modelled);
    if (!run.Identified) state.SkipWithError("not identified");
  }
  InstallMessagePrompter(previous);
}
BENCHMARK(BM_Ref_DynamicsEngine_1M)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

KORVEL_BENCH_PAIR("BM_Command_Dynamics_1M/iterations:3/real_time",
                  "BM_Ref_DynamicsEngine_1M/iterations:3/real_time", 1.2);

}  // namespace
