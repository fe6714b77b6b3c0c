#pragma once
// Lists the jobs that the dialogs and pages run through the job seam (RunDialogJob) for the
// lifetime of the object, and hands each on to the runner it replaced (the main window's, as the
// program runs them), or runs it at once when there was none; so that a page's test sees what its
// job offers the user: the progress window, "Отмена" in it, the caption of a failure.

#include <QString>

#include <utility>
#include <vector>

#include "ui/dialogs/DialogJobs.h"

class ScopedRecordingJobRunner {
 public:
  struct TRecordedJob {
    bool ShowProgress = false;
    bool CanCancel = false;
    QString FailureCaption;
  };

  ScopedRecordingJobRunner()
      : previous_(InstallDialogJobRunner([this](TDialogJob job) { Run(std::move(job)); })) {}
  ~ScopedRecordingJobRunner() { InstallDialogJobRunner(previous_); }
  ScopedRecordingJobRunner(const ScopedRecordingJobRunner&) = delete;
  ScopedRecordingJobRunner& operator=(const ScopedRecordingJobRunner&) = delete;

  // The jobs run, in order.
  const std::vector<TRecordedJob>& Jobs() const { return jobs_; }
  void Clear() { jobs_.clear(); }

 private:
  void Run(TDialogJob job) {
    jobs_.push_back({job.ShowProgress, job.CanCancel, job.FailureCaption});
    if (previous_)
      previous_(std::move(job));
    else
      RunDialogJobAtOnce(std::move(job));
  }

  std::vector<TRecordedJob> jobs_;
  TDialogJobRunner previous_;
};
