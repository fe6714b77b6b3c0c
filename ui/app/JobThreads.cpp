#include "ui/app/JobThreads.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <vector>

#include "core/base/Messages.h"
#include "core/xlsx/classGridExcelData.h"
#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/widgets/GuiThread.h"

TJobThread::TJobThread(TFormMain& form) : form_(form) {
  setStackSize(static_cast<uint>(kStackSize));
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TJobThread::~TJobThread() = default;

void TJobThread::Start() {
  BeginOnGui();
  start(QThread::NormalPriority);
}

void TJobThread::BeginOnGui() {
  form_.LockUI();
  form_.JobStarted(*this);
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
  form_.JobEnded(*this);
  form_.UnlockUI();
  if (failure) JobFailed(failure);
  if (finishFailure) JobFailed(finishFailure);
  if (Done) Done();
}

void TJobThread::JobFailed(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ECancelled&) {
    return;  // the user stopped it; nothing changed
  } catch (...) {
  }
  const QString text = ExceptionText(failure);
  ShowError((FailureCaption.isEmpty() ? text : FailureCaption + QStringLiteral(":\n") + text)
                .toStdString());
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
  TFunctionThread(TFormMain& form, std::function<void(TJobProgress&)> work)
      : TJobThread(form), work_(std::move(work)) {}

 protected:
  void Execute() override {
    if (work_) work_(Progress());
  }

 private:
  std::function<void(TJobProgress&)> work_;
};

}  // namespace

TJobThread* RunJob(TFormMain& form, const TJobOptions& options,
                   std::function<void(TJobProgress& progress)> work, std::function<void()> finish) {
  auto* thread = new TFunctionThread(form, std::move(work));
  thread->Options = options;
  thread->Finish = std::move(finish);
  thread->Start();
  return thread;
}

namespace {

// Holds back the user's input while it lives: every mouse button, wheel, key, shortcut, context
// menu, drag, touch and tablet event and every close asked for by the window system is dropped,
// except in a modal window opened after it was made.
class TUserInputHold final : public QObject {
 public:
  TUserInputHold() : modalAtStart_(QApplication::activeModalWidget()) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~TUserInputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
  TUserInputHold(const TUserInputHold&) = delete;
  TUserInputHold& operator=(const TUserInputHold&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsUserInput(*event) || InNewModalWindow(receiver)) return false;
    if (event->type() == QEvent::Close) event->ignore();  // the window stays open
    return true;
  }

 private:
  static bool IsUserInput(const QEvent& event) {
    static constexpr std::array kInput{QEvent::MouseButtonPress,
                                       QEvent::MouseButtonRelease,
                                       QEvent::MouseButtonDblClick,
                                       QEvent::Wheel,
                                       QEvent::KeyPress,
                                       QEvent::KeyRelease,
                                       QEvent::Shortcut,
                                       QEvent::ContextMenu,
                                       QEvent::DragEnter,
                                       QEvent::DragMove,
                                       QEvent::Drop,
                                       QEvent::TouchBegin,
                                       QEvent::TouchUpdate,
                                       QEvent::TouchEnd,
                                       QEvent::TabletPress,
                                       QEvent::TabletRelease,
                                       QEvent::InputMethod};
    if (event.type() == QEvent::Close) return event.spontaneous();
    return std::find(kInput.begin(), kInput.end(), event.type()) != kInput.end();
  }
  bool InNewModalWindow(QObject* receiver) const {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == modalAtStart_) return false;
    if (const auto* widget = qobject_cast<const QWidget*>(receiver))
      return widget->window() == modal;
    if (const auto* window = qobject_cast<const QWindow*>(receiver))
      return window == modal->windowHandle();
    return false;
  }

  QPointer<QWidget> modalAtStart_;
};

}  // namespace

void RunJobAndWait(TFormMain& form, const TJobOptions& options,
                   std::function<void(TJobProgress& progress)> work) {
  // Written on the worker before its end reaches the GUI thread, read here after it.
  std::exception_ptr failure;
  std::vector<TCollectedMessage> messages;
  {
    const TUserInputHold hold;
    QEventLoop wait;
    bool ended = false;
    TJobThread* job = RunJob(form, options, [&](TJobProgress& progress) {
      TMessageCollector collector;
      try {
        work(progress);
      } catch (...) {
        failure = std::current_exception();
      }
      messages = collector.Take();
    });
    // The job's end runs on the GUI thread, so not before the wait below has begun.
    job->Done = [&] {
      ended = true;
      wait.quit();
    };
    if (!ended) wait.exec();
  }
  ShowCollectedMessages(messages);
  if (failure) std::rethrow_exception(failure);
}
