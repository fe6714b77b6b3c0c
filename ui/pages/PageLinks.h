#pragma once
// What a page reaches of the main window. The pages lie below the main window and never include
// it: the window hands every page these links once its run-time parts exist (FormCreate); a page
// that was given none (a page built alone) does nothing that needs them. Long work runs through
// the dialogs' job seam (RunDialogJob), which the program points at the window's job runner.

#include <functional>

class TKorvel;
struct TFileDialogOptions;
class TWorkSpaceTree;

struct TPageLinks {
  TKorvel* Korvel = nullptr;                   // the analysis root: the project and the engines
  const TWorkSpaceTree* SeriesTree = nullptr;  // the one source of series drops
  std::function<void()> CommitFragments;       // the chart's fragments into the work intervals
  // The settings of the main window's save dialog of the HTML reports (SaveDialog1).
  const TFileDialogOptions* ReportDialog = nullptr;
};
