#pragma once
// The seam through which the dialogs and pages run work on project data that can take long (a
// synchronisation, an export, a multi-channel identification): the program installs the main
// window's job runner (worker thread, busy lock, progress window); while none is installed the work
// runs at once on the calling thread, its failure shown in one error box, then Finish. GUI thread
// only.

#include <QString>

#include <functional>

class TProgressToken;

struct TDialogJob {
  // The work, on the runner's thread, with the progress token of the progress window (or none).
  std::function<void(TProgressToken* token)> Work;
  // The last step on the user interface, on the GUI thread, also after a failed Work.
  std::function<void()> Finish;
  // After the busy lock is given back and a failure shown, on the GUI thread, also after a failed
  // Work: the boxes that tell how the work went.
  std::function<void()> Done;
  bool ShowProgress = true;
  // "Отмена" in the progress window: the token's cancel, which ends the work with ECancelled (no
  // box).
  bool CanCancel = false;
  // Put before the failure's text in the error box.
  QString FailureCaption;
};

using TDialogJobRunner = std::function<void(TDialogJob job)>;

// Installs `runner` (empty: run at once) and returns the one it replaces.
TDialogJobRunner InstallDialogJobRunner(TDialogJobRunner runner);

void RunDialogJob(TDialogJob job);
// The job as RunDialogJob runs it while no runner is installed: at once on the calling thread, a
// failure shown in one error box, then Finish and Done (for a runner that hands a job on).
void RunDialogJobAtOnce(TDialogJob job);
