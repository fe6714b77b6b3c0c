#pragma once
// What a page reaches of the main window. The pages lie below the main window and never include
// it: the window hands every page these links once its run-time parts exist (FormCreate), and a
// page that was given none (a page built alone in a test) works on what it holds and runs its
// jobs at once on the calling thread.

#include <functional>

class TKorvel;
class TProgressToken;
struct TFileDialogOptions;
class TWorkSpaceTree;

// A page job: Work on a worker thread under the busy lock (with the progress window and
// "Отмена" when ShowProgress), then Finish on the GUI thread before the unlock, also after a
// failed Work. A failure of Work is shown in one error box after the unlock; a cancel
// (ECancelled) shows nothing. Work touches no widget.
struct TPageJob {
  std::function<void(TProgressToken* token)> Work;
  std::function<void()> Finish;
  bool ShowProgress = false;
};

struct TPageLinks {
  TKorvel* Korvel = nullptr;                   // the analysis root: the project and the engines
  const TWorkSpaceTree* SeriesTree = nullptr;  // the one source of series drops
  std::function<void()> CommitFragments;       // the chart's fragments into the work intervals
  std::function<void(TPageJob job)> RunJob;    // the job runner; empty: run at once
  // The settings of the main window's save dialog of the HTML reports (SaveDialog1).
  const TFileDialogOptions* ReportDialog = nullptr;
};

// Runs `job` through the links' runner, or at once on the calling thread without one (Work
// without a token, then Finish, also when Work throws; the failure is then rethrown).
void RunPageJob(const TPageLinks& links, TPageJob job);
