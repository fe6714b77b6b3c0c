#include "ui/app/JobThreads.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <vector>

#include "core/base/Messages.h"
#include "core/xlsx/classGridExcelData.h"
#include "ui/app/JobHost.h"
#include "ui/app/KorvelApplication.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/GuiThread.h"
#include "ui/widgets/UserInputHold.h"

TJobThread::TJobThread(TJobHost& host) : host_(host) {
  setStackSize(static_cast<uint>(kStackSize));
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TJobThread::~TJobThread() = default;

void TJobThread::Start() {
  BeginOnGui();
  start(QThread::NormalPriority);
}

void TJobThread::BeginOnGui() {
  host_.LockUI();
  host_.JobStarted(*this);
}

void TJobThread::run() {
  std::exception_ptr failure;
  try {
    Execute();
  } catch (...) {
    failure = std::current_exception();
  }
  // The end runs on the GUI thread; a failure of its own there is shown like the job's.
  RunOnGuiThread([this, failure] { EndOnGui(failure); });
}

void TJobThread::EndOnGui(const std::exception_ptr& failure) {
  std::exception_ptr finishFailure;
  try {
    if (Finish) Finish();
  } catch (...) {
    finishFailure = std::current_exception();
  }
  host_.JobEnded(*this);
  host_.UnlockUI();
  if (failure) JobFailed(failure);
  if (finishFailure) JobFailed(finishFailure);
  if (Done) Done();
}

void TJobThread::JobFailed(const std::exception_ptr& failure) {
  ShowJobFailure(FailureCaption, failure);
}

void TOneMoreThread::Execute() {
  if (LoadDataRef == nullptr) return;
  TXlsxReadResult read = TLoadData::ReadFile(FileName, Progress().Callback(), &DateTimeFormats);
  RunOnGuiThread([this, &read] { LoadDataRef->ApplyRead(FileName, std::move(read)); });
}

void TloadThread::CallMethod() {
  if (Method) Method(FileName, Progress().Token());
}

void TJustProcedureThread::CallFileProc() {
  if (FileProc) FileProc(FileName, Progress().Token());
}

void TJustProcedureThread::CallFirstProc() {
  if (FirstProc) FirstProc(Progress().Token());
}

void TJustProcedureThread::CallSecondProc() {
  if (SecondProc) SecondProc(Progress().Token());
}

void TJustProcedureThread::Execute() {
  CallFirstProc();
  CallSecondProc();
  CallFileProc();
}

namespace {

class TFunctionThread final : public TJobThread {
 public:
  TFunctionThread(TJobHost& host, std::function<void(TJobProgress&)> work)
      : TJobThread(host), work_(std::move(work)) {}

 protected:
  void Execute() override {
    if (work_) work_(Progress());
  }

 private:
  std::function<void(TJobProgress&)> work_;
};

}  // namespace

TJobThread* RunJob(TJobHost& host, const TJobOptions& options,
                   std::function<void(TJobProgress& progress)> work, std::function<void()> finish) {
  auto* thread = new TFunctionThread(host, std::move(work));
  thread->Options = options;
  thread->Finish = std::move(finish);
  thread->Start();
  return thread;
}

namespace {

// The rule of the hold around a job waited for: all input is held back except in a modal window
// opened after the hold was made.
std::function<bool(QObject&)> HeldOutsideNewModalWindows() {
  return [modalAtStart = QPointer<QWidget>(QApplication::activeModalWidget())](QObject& receiver) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == modalAtStart) return true;
    if (const auto* window = qobject_cast<const QWindow*>(&receiver))
      return window != modal->windowHandle();
    const QWidget* widget = ActingWidget(receiver);
    return widget == nullptr || widget->window() != modal;
  };
}

// A job whose caller waits in RunJobAndWait, with the local loops of the callers that wait for
// its end in turn (WaitForWaitedJobs).
struct TWaitedJob {
  std::vector<QEventLoop*> Followers;
};

// The waited jobs that have not ended, innermost last. GUI thread only.
std::vector<TWaitedJob*>& WaitedJobs() {
  static std::vector<TWaitedJob*> jobs;
  return jobs;
}

}  // namespace

void RunJobAndWait(TJobHost& host, const TJobOptions& options,
                   std::function<void(TJobProgress& progress)> work) {
  // Written on the worker before its end reaches the GUI thread, read here after it.
  std::exception_ptr failure;
  std::vector<TCollectedMessage> messages;
  {
    const TUserInputHold hold(HeldOutsideNewModalWindows());
    QEventLoop wait;
    bool ended = false;
    TJobThread* job = RunJob(host, options, [&](TJobProgress& progress) {
      TMessageCollector collector;
      try {
        work(progress);
      } catch (...) {
        failure = std::current_exception();
      }
      messages = collector.Take();
    });
    TWaitedJob waited;
    WaitedJobs().push_back(&waited);
    // The job's end runs on the GUI thread, so not before the wait below has begun.
    job->Done = [&] {
      ended = true;
      std::erase(WaitedJobs(), &waited);
      for (QEventLoop* follower : waited.Followers) follower->quit();
      wait.quit();
    };
    if (!ended) wait.exec();
  }
  ShowCollectedMessages(messages);
  if (failure) std::rethrow_exception(failure);
}

void WaitForWaitedJobs() {
  while (!WaitedJobs().empty()) {
    QEventLoop follow;
    WaitedJobs().back()->Followers.push_back(&follow);
    follow.exec();
  }
}
