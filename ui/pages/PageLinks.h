#pragma once
// What a page reaches of the main window: the one context every page receives, through
// TMainPage::SetLinks, once the window's run-time parts exist (FormCreate), and gives back
// (empty links) before they are freed (FormDestroy). The pages lie below the main window and
// never include it, nor each other: what one page's work changes for another reaches it as data
// (the import table, the project) or as an event of that data. A page that was given no links
// (a page built alone) does nothing that needs them.

#include <QString>

#include <functional>

#include "ui/dialogs/DialogJobs.h"

class QAction;
class QMenu;
class TChartToolset;
class TFiltredStringGrid;
class TFragmentChart;
class TKorvel;
class TLoadData;
class TWorkSpaceTree;
class editingStringGrid;
struct TFileDialogOptions;
struct TFormatSettings;

// The model table's pop-up menu (PopupMenuFilter) with its items, which the window makes and the
// averaged-model page binds to its handlers.
struct TModelGridMenu {
  QMenu* Menu = nullptr;   // PopupMenuFilter: its aboutToShow is PopupMenuFilterPopup
  QAction* N20 = nullptr;  // "Очистить фильтры"
  QMenu* N21 = nullptr;  // "Сортировать по текущему столбцу", enabled on a numeric column
  QAction* N22 = nullptr;  // "По возрастанию"
  QAction* N23 = nullptr;  // "По убыванию"
};

struct TPageLinks {
  // Every page.
  TKorvel* Korvel = nullptr;  // the analysis root: the project and the engines
  // The one source of series drops; the statistics page also chooses its first node.
  TWorkSpaceTree* SeriesTree = nullptr;
  // The chart's fragments into the project's work intervals, when they are stale: called before
  // the work intervals or their sub-series are read.
  std::function<void()> CommitFragments;
  // The settings of the window's save dialog of the HTML reports (SaveDialog1).
  const TFileDialogOptions* ReportDialog = nullptr;
  // The job runner: long work on a worker under the busy lock, with the progress window (empty:
  // the dialogs' seam, RunDialogJob).
  TDialogJobRunner RunJob;
  // The busy lock is held: a job may be changing the project or the preparation meanwhile.
  std::function<bool()> Busy;
  // The result charts' tool set and the pop-up menu of their pictures, which a chart a page makes
  // later (a viewer's) takes too.
  TChartToolset* ChartToolset = nullptr;
  QMenu* CopyPictureMenu = nullptr;
  // The workspace opened, as the user's click on its header opens it, when it is collapsed, so
  // that the user sees the series a page added to the project; an open one stays as it is.
  std::function<void()> ShowWorkSpace;
  // The series tree made again from the project's series: after an import whose series event
  // may have failed on its worker.
  std::function<void()> RebuildSeriesTree;

  // The two data pages (load, filter): the import table, whose followers (TLoadData::AddFollower)
  // are told of a new table or new marks and of an import of its columns, which holds the manual
  // time stamps, and its date and time formats.
  TLoadData* Table = nullptr;
  TFormatSettings* ImportFormats = nullptr;

  // The window's run-time parts that one page shows and works on (the window owns them).
  editingStringGrid* LoadInfoGrid = nullptr;  // the load page's information table
  QMenu* ImportTableMenu = nullptr;           // the load page's pop-up menu of the table
  // The load page's "Обзор...": the window's choice and read of a spreadsheet; the file's name,
  // empty when none was chosen.
  std::function<QString()> OpenDataFile;
  TFragmentChart* FragmentChart = nullptr;       // the fragments page's chart
  QMenu* FragmentListMenu = nullptr;             // the fragments page's pop-up menu of its list
  editingStringGrid* SeriesRangeGrid = nullptr;  // the fragments page's range grid
  TFiltredStringGrid* ModelGrid = nullptr;       // the averaged-model page's model table
  TModelGridMenu ModelGridMenu;                  // and the table's pop-up menu
};
