#include "bench/UiBenchApplication.h"

#include <QApplication>

#include <algorithm>
#include <string>

#include "core/base/Messages.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"

namespace {

std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> app;
  return app;
}

class TSilentPrompter final : public IMessagePrompter {
 public:
  void Show(TMessageKind, const std::string&) override {}
  bool ConfirmOkCancel(const std::string&) override { return false; }
  bool WarningWithCheckBox(const std::string&, const std::string&) override { return false; }
};

}  // namespace

void CreateBenchApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "korvel_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application() = std::make_unique<QApplication>(argc, argv);
}

void DestroyBenchApplication() { Application().reset(); }

TSilentMessages::TSilentMessages()
    : previous_(InstallMessagePrompter(std::make_shared<TSilentPrompter>())) {}

TSilentMessages::~TSilentMessages() { InstallMessagePrompter(previous_); }

TMainWindowJobs::TMainWindowJobs(TFormMain& window) : previous_(InstallDialogJobRunner({})) {
  InstallMainWindowJobRunner(window);
}

TMainWindowJobs::~TMainWindowJobs() { InstallDialogJobRunner(previous_); }

void WaitForJob(const TFormMain& window) {
  while (window.JobRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TRepaintMeter::TRepaintMeter() {
  frames_.setInterval(kFrameInterval);
  QObject::connect(&frames_, &QTimer::timeout, [this] { Tick(); });
}

TRepaintMeter::TRepaintMeter(const TFormMain& busyWindow) : TRepaintMeter() {
  busyWindow_ = &busyWindow;
}

void TRepaintMeter::Start() {
  frames_.start();
  sinceTick_.start();
}

void TRepaintMeter::Stop() { frames_.stop(); }

void TRepaintMeter::Tick() {
  longestGap_ = std::max(longestGap_, sinceTick_.restart());
  if (busyWindow_ != nullptr && busyWindow_->JobRunning()) busy_ = busy_ && busyWindow_->UILocked();
}

void TRepaintMeter::Report(benchmark::State& state) const {
  state.counters["frame_gap_ms"] = static_cast<double>(longestGap_);
  if (busyWindow_ != nullptr) state.counters["busy"] = busy_ ? 1 : 0;
}
