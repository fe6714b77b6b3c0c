#pragma once
// The worker threads of the long jobs, and the runner every page job uses.
//
// A job runs on a worker thread of its own (4 MiB of stack, normal priority) under the main
// window's busy lock:
//   1. on the GUI thread, before the worker starts: TJobHost::LockUI (busy cursor, no input to
//      the window and the windows that change project data), and the progress window when the job
//      shows progress. The lock is taken by the command itself, so that no second command can
//      start a job once one has been started;
//   2. on the worker: the job. It reads and writes files and the project's or the import
//      table's data; everything it does to the user interface (table cells, change
//      notifications, tree and chart rebuilds, message boxes) it hands to the GUI thread with
//      RunOnGuiThread and waits for;
//   3. on the GUI thread: Finish (the job's own last step on the user interface, before the
//      unlock), then TJobHost::UnlockUI — also when the job failed;
//   4. on the GUI thread, after the unlock: the failure, when the job threw, in one error box
//      (JobFailed), and Done.
// The GUI thread never waits for the worker: it keeps running its event loop, so the window
// repaints while the job runs. The thread object frees itself when it has ended.
//
// Progress and cancel: the job reports the fraction it has done through its TJobProgress, which
// also says when the user asked to stop (the progress window's "Отмена" and Escape, for jobs that
// can run for seconds). The progress window shows the fraction; a job that never reports shows
// an empty gauge. A cancelled job ends at its next report, as its own code decides.

#include <QString>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "core/concurrency/ProgressToken.h"
#include "core/text/FormatSettings.h"

class TJobHost;
class TLoadData;

// The progress of one job: written by the job on its worker, read by the GUI thread. It carries
// the concurrency kit's token, which the long jobs of core take (project load and save, the
// xlsx read, the analyses), so that the progress window shows their progress and "Отмена"
// reaches them; a job that sees the cancel throws ECancelled, which ends it without a box.
class TJobProgress {
 public:
  // The fraction done (clamped to 0 ... 1, never decreasing); false once the user asked to stop.
  // Any thread.
  bool Report(double fraction) {
    token_.Report(fraction);
    reported_.store(true, std::memory_order_relaxed);
    return !Cancelled();
  }
  bool Cancelled() const { return token_.CancelRequested(); }
  void Cancel() { token_.RequestCancel(); }
  // The fraction reported so far, -1 before anything was reported.
  double Fraction() const {
    const double fraction = token_.Fraction();
    return fraction > 0 || reported_.load(std::memory_order_relaxed) ? fraction : -1;
  }
  // For the jobs of core that take the token.
  TProgressToken* Token() { return &token_; }
  // As a progress callback of core (TXlsxProgress and the like: false cancels).
  std::function<bool(double)> Callback() {
    return [this](double fraction) { return Report(fraction); };
  }

 private:
  TProgressToken token_;
  std::atomic<bool> reported_{false};
};

// What a job shows while it runs.
struct TJobOptions {
  bool ShowProgress = false;  // the progress window, with the fraction the job reports
  bool CanCancel = false;     // with "Отмена" in it
};

class TJobThread : public QThread {
  Q_OBJECT

 public:
  static constexpr std::size_t kStackSize = std::size_t{4} << 20;

  // Created suspended: fill the fields, then Start.
  explicit TJobThread(TJobHost& host);
  ~TJobThread() override;

  TJobOptions Options;
  // Put before the failure's own text in the failure box ("Проект не сохранен").
  QString FailureCaption;
  // Run on the GUI thread after the job (also after a failed one), before the unlock.
  std::function<void()> Finish;
  // Run on the GUI thread after the unlock and the failure box.
  std::function<void()> Done;

  TJobProgress& Progress() { return progress_; }

  // Takes the busy lock and starts the worker; the object deletes itself after the job.
  void Start();

 protected:
  // The job, on the worker thread.
  virtual void Execute() = 0;
  // Shows a failure that left the job, on the GUI thread after the unlock. By default one error
  // box with FailureCaption and the failure's text; a cancel (ECancelled) shows nothing.
  virtual void JobFailed(const std::exception_ptr& failure);

 private:
  void run() override;
  void BeginOnGui();
  void EndOnGui(const std::exception_ptr& failure);

  TJobHost& host_;
  TJobProgress progress_;
};

// Reads a spreadsheet into the import table: the file is read on the worker (TLoadData::ReadFile)
// and the table takes it over on the GUI thread (ApplyRead: cells, messages, change event).
class TOneMoreThread : public TJobThread {
  Q_OBJECT

 public:
  using TJobThread::TJobThread;
  std::string FileName;
  TLoadData* LoadDataRef = nullptr;
  // The import's date and time formats, which the sheet's date and time cells are shown with
  // (copied when the job is made).
  TFormatSettings DateTimeFormats;

 protected:
  void Execute() override;
};

// Loads a project: Method(FileName, the job's token).
class TloadThread : public TJobThread {
  Q_OBJECT

 public:
  using TJobThread::TJobThread;
  std::function<void(const std::string& fileName, TProgressToken* token)> Method;
  std::string FileName;

  void CallMethod();

 protected:
  void Execute() override { CallMethod(); }
};

// Saves a project: FirstProc, SecondProc, then FileProc(FileName), each only when set and each
// given the job's token.
class TJustProcedureThread : public TJobThread {
  Q_OBJECT

 public:
  using TJobThread::TJobThread;
  std::function<void(TProgressToken* token)> FirstProc;
  std::function<void(const std::string& fileName, TProgressToken* token)> FileProc;
  std::function<void(TProgressToken* token)> SecondProc;
  std::string FileName;

  void CallFileProc();
  void CallFirstProc();
  void CallSecondProc();

 protected:
  void Execute() override;
};

// A page job: `work` on the worker with its progress, `finish` on the GUI thread before the
// unlock (both may be empty). Starts at once under the busy lock; returns the running thread.
TJobThread* RunJob(TJobHost& host, const TJobOptions& options,
                   std::function<void(TJobProgress& progress)> work,
                   std::function<void()> finish = {});

// A job whose caller reads its result as soon as the call returns: `work` runs on a worker under
// the busy lock as RunJob runs it, while the GUI thread waits in a local event loop, so that the
// window keeps repainting and shows the busy state. During the wait the user's input (mouse,
// keys, shortcuts, drops, closing a window) reaches no window that was open when it began, so
// nothing the user does runs meanwhile; a window opened during the wait (a question the work
// asks) takes its input. The boxes the work shows are kept and shown after the unlock, in order;
// a failure of the work is then rethrown to the caller.
// GUI thread, with the window unlocked (so no other job runs).
void RunJobAndWait(TJobHost& host, const TJobOptions& options,
                   std::function<void(TJobProgress& progress)> work);

// Returns once every job that a RunJobAndWait waits for has ended (its Done has run), at once when
// none does: for a step that, asked for during such a wait (from a timer, say), must not run
// beside the job's work. The caller waits in a local event loop of its own, in the jobs' order
// (the innermost first). GUI thread.
void WaitForWaitedJobs();
