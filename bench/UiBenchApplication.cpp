/*
 * Gives the UI benchmarks a shared QApplication, reference-counted across environments so that
 * only the last release destroys it. Scoped guards swap in a silent message prompter, fixed
 * file-dialog answers and the main window's job runner; each keeps the one it replaced and puts it
 * back in its destructor. Helpers pump the event loop until a job ends, and a timer-driven meter
 * records the longest gap between ticks.
 */
#include "bench/UiBenchApplication.h"

#include <QApplication>

#include <algorithm>
#include <string>

#include "core/base/Messages.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/StandardDialogs.h"

namespace {

std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> app;
  return app;
}

// The environments that asked for the application and have not given it back.
int& ApplicationUsers() {
  static int users = 0;
  return users;
}

// Shows nothing and answers every confirmation with the fixed choice. Check-box warnings always
// get false, so no modal prompt blocks a benchmark.
class TSilentPrompter final : public IMessagePrompter {
 public:
  explicit TSilentPrompter(bool confirm) : confirm_(confirm) {}
  void Show(TMessageKind, const std::string&) override {}
  bool ConfirmOkCancel(const std::string&) override { return confirm_; }
  bool WarningWithCheckBox(const std::string&, const std::string&) override { return false; }

 private:
  bool confirm_;
};

}  // namespace

struct TChosenFiles::TNames final : IStandardDialogs {
  QString Open;
  QString Save;
  QString OpenFileName(QWidget*, const TFileDialogOptions&) override { return Open; }
  QString SaveFileName(QWidget*, const TFileDialogOptions&) override { return Save; }
  // Returns an invalid color, as if the choice were cancelled.
  QColor ChooseColor(QWidget*, const QColor&) override { return {}; }
};

void CreateBenchApplication() {
  // The count rises even when an application already exists, so every Create pairs with one
  // Destroy.
  ++ApplicationUsers();
  if (QCoreApplication::instance() != nullptr) return;
  // These are static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "korvel_bench";
  static char* argv[] = {name, nullptr};
  // The offscreen platform is used unless the caller chose one, so the benchmarks run without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application() = std::make_unique<QApplication>(argc, argv);
}

void DestroyBenchApplication() {
  // The last user destroys it: another file's windows may still live until its own tear-down.
  if (--ApplicationUsers() == 0) Application().reset();
}

TSilentMessages::TSilentMessages(bool confirm)
    : previous_(InstallMessagePrompter(std::make_shared<TSilentPrompter>(confirm))) {}

TSilentMessages::~TSilentMessages() { InstallMessagePrompter(previous_); }

TChosenFiles::TChosenFiles(const QString& open, const QString& save)
    : names_(std::make_shared<TNames>()) {
  names_->Open = open;
  names_->Save = save;
  previous_ = InstallStandardDialogs(names_);
}

TChosenFiles::~TChosenFiles() { InstallStandardDialogs(previous_); }

void TChosenFiles::SetOpen(const QString& name) { names_->Open = name; }

void TChosenFiles::SetSave(const QString& name) { names_->Save = name; }

// Clears the dialog job runner and keeps the old one for the destructor. Then it routes jobs
// through the given window.
TMainWindowJobs::TMainWindowJobs(TFormMain& window) : previous_(InstallDialogJobRunner({})) {
  InstallMainWindowJobRunner(window);
}

TMainWindowJobs::~TMainWindowJobs() { InstallDialogJobRunner(previous_); }

void WaitForJob(const TFormMain& window) {
  while (window.JobRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Settle() {
  // A second pass handles events posted while the first was running, such as repaints after a
  // job's results.
  for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();
}

TRepaintMeter::TRepaintMeter() {
  frames_.setInterval(kFrameInterval);
  // Ticks arrive only when the event loop runs, so a long gap between them means the GUI thread
  // was blocked.
  QObject::connect(&frames_, &QTimer::timeout, [this] { Tick(); });
}

TRepaintMeter::TRepaintMeter(const TFormMain& busyWindow) : TRepaintMeter() {
  busyWindow_ = &busyWindow;
}

void TRepaintMeter::Start() {
  frames_.start();
  sinceTick_.start();
}

void TRepaintMeter::Stop() {
  // The wait since the last tick counts too: a window that never came back to its event loop
  // had no tick at all.
  longestGap_ = std::max(longestGap_, sinceTick_.elapsed());
  frames_.stop();
}

void TRepaintMeter::Tick() {
  longestGap_ = std::max(longestGap_, sinceTick_.restart());
  // busy_ only ever goes from true to false: one tick during a job without UILocked clears it for
  // good.
  if (busyWindow_ != nullptr && busyWindow_->JobRunning()) busy_ = busy_ && busyWindow_->UILocked();
}

void TRepaintMeter::Report(benchmark::State& state) const {
  // The gap is in milliseconds. It is never reset, so it is the largest gap over every Start/Stop
  // span.
  state.counters["frame_gap_ms"] = static_cast<double>(longestGap_);
  if (busyWindow_ != nullptr) state.counters["busy"] = busy_ ? 1 : 0;
}
