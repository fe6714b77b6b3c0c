/*
 * Keeps the installed job runner in a function-local static and hands each job to it. When no
 * runner is installed, the job runs at once on the calling thread.
 */
#include "ui/dialogs/DialogJobs.h"

#include <exception>
#include <utility>

#include "ui/widgets/Guarded.h"

namespace {

TDialogJobRunner& Runner() {
  static TDialogJobRunner runner;
  return runner;
}

}  // namespace

TDialogJobRunner InstallDialogJobRunner(TDialogJobRunner runner) {
  return std::exchange(Runner(), std::move(runner));
}

void RunDialogJob(TDialogJob job) {
  if (Runner())
    Runner()(std::move(job));
  else
    RunDialogJobAtOnce(std::move(job));
}

void RunDialogJobAtOnce(TDialogJob job) {
  std::exception_ptr failure;
  try {
    // Work gets no progress token. A thrown exception is kept so that Finish still runs, the
    // failure is shown after Finish, and Done runs last.
    if (job.Work) job.Work(nullptr);
  } catch (...) {
    failure = std::current_exception();
  }
  if (job.Finish) job.Finish();
  if (failure) ShowJobFailure(job.FailureCaption, failure);
  if (job.Done) job.Done();
}
