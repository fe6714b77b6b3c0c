/*
 * The main window's run-time life: the constructor builds the designed form and then runs
 * FormCreate, which makes the fragment chart, the import table, the analysis root and the grids,
 * and hands all of them to every page through one shared link set. FormDestroy undoes this in
 * reverse. It waits for running jobs, resets everything, takes the links back from the pages, and
 * then unhooks each part before freeing it. The class also holds the close check, the busy lock,
 * the splitter widths and the page switching. The state these share is uiLocked_, runningJobs_,
 * fragmentsChanged_, navigationWidth_ and applyingWidths_.
 */
#include "ui/app/mainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <cmath>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/xlsx/ImportTimeStamps.h"
#include "core/xlsx/classGridExcelData.h"
#include "ui/app/JobThreads.h"
#include "ui/app/KorvelApplication.h"
#include "ui/app/uControlSizes.h"
#include "ui/charts/classChartToolset.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/charts/uChartHelper.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/fAbout.h"
#include "ui/dialogs/fProgressbar.h"
#include "ui/dialogs/fShowDynModels.h"
#include "ui/dialogs/fViewStatModel.h"
#include "ui/pages/MainPage.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/pages/pageFragments.h"
#include "ui/pages/pageLoad.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/GuiThread.h"
#include "ui/widgets/LoadDataGrid.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/UserInputHold.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classEditingStringGrid.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"

// The destructor sets this back to null only while it still points at that window.
TFormMain* FormMain = nullptr;

namespace {

constexpr int kBorderSpacing = 3;
// Column 0 of the import and model grids takes the narrower header or check width instead of the
// default.
constexpr int kImportColWidth = 120;
constexpr int kImportHeaderWidth = 50;
constexpr int kSeriesRangeColWidth = 150;
constexpr int kModelColWidth = 100;
constexpr int kModelCheckColWidth = 25;

// Puts `widget` into `host`'s layout, filling it, with the border spacing; its hints stay as long
// as the window's.
void PlaceFilling(QWidget* host, QWidget* widget) {
  // The host must already have a layout. The margins are set on that layout, so they apply to
  // everything else it holds too.
  widget->setParent(host);
  widget->setToolTipDuration(TFormMain::kHintDisplayTime);
  QLayout* layout = host->layout();
  layout->setContentsMargins(kBorderSpacing, kBorderSpacing, kBorderSpacing, kBorderSpacing);
  layout->addWidget(widget);
  widget->show();
}

// Taking the widget from its Qt parent leaves the unique_ptr as its only owner, so the parent's
// destruction cannot delete it a second time.
void Detach(QWidget& widget) { widget.setParent(nullptr); }

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
  // The designed parts must exist first, because FormCreate places its parts into them (TabSheet4,
  // TabSheet1, Splitters and others).
  BuildFrame();
  BuildPages();
  BuildMenus();
  BuildPopupMenus();
  BuildNavigationTree();
  BuildChartTools();
  SetDialogSettings();
  CreateStaticModelViewer = [](QWidget* owner, const TStaticModel& model) {
    return std::unique_ptr<QDialog>(std::make_unique<TFormViewStatModel>(owner, model));
  };
  CreateDynamicModelViewer = &TFormShowDynModels::CreateForModel;
  FormCreate();
}

TFormMain::~TFormMain() {
  // FormDestroy returns at once if it has already run, because destroyed_ guards it.
  FormDestroy();
  if (FormMain == this) FormMain = nullptr;
}

void TFormMain::FormCreate() {
  setWindowTitle(kCaption);
  // Widgets created later in FormCreate get the same hint time through PlaceFilling.
  for (QWidget* widget : findChildren<QWidget*>()) widget->setToolTipDuration(kHintDisplayTime);
  // The workspace starts collapsed (ShowStartState), so Splitter5 stays off until
  // WorkSpaceCollapsedChanged enables it.
  Splitters->handle(2)->setEnabled(false);

  CreateFragmentChart();
  CreateImportTable();
  SetImportFormatSettings();
  CreateAnalysisRoot();
  CreateLoadInfoGrid();
  CreateSeriesRangeGrid();
  CreateModelGrid();
  // BindPageLinks takes pointers to the parts created above, so it must follow them. The pages'
  // ShowStartState and SetGridTexts then work through those links.
  BindPageLinks();
  ShowStartState();
  SetGridTexts();
  SetupControlSizes(*this);
}

void TFormMain::CreateFragmentChart() {
  FragmentChart = std::make_unique<TFragmentChart>();
  FragmentChart->setObjectName(QStringLiteral("FragmentChart"));
  PlaceFilling(TabSheet4->Panel52, FragmentChart.get());
  FragmentChart->NewFragmentKind = TFragment::kGood;
  FragmentChart->NewFragmentEnabled = true;
  UseDateTimeMarks(FragmentChart->BottomAxis());
  // The chart formats its own left-axis marks: the handler replaces the text with
  // LeftAxisMarkText.
  FragmentChart->LeftAxis().SetMarkTextHandler(
      [this](double value, QString& text) { FragChartLeftAxisGetMarkText(value, text); });
  SetAxisRange(FragmentChart->LeftAxis(), FragmentChart->BandBottom, FragmentChart->BandTop);
  FragChartToolset->Attach(*FragmentChart);
  FragmentChart->SetAllowZoom(true);
  FragmentChart->SetAxesVisible(false);
  FragmentChart->SetSelectionMode(false);
  // This marks the work intervals stale whenever the chart's fragments change. FormDestroy clears
  // it before the chart is freed.
  FragmentChart->OnFragmentsChanged = [this](TSmartChart&) { FragmentsChanged(); };
  // FragmentChartDragOver is the drop contract itself: series from the series tree only.
  InstallSeriesDropTarget(*FragmentChart, SeriesTree(), [this](const TSeriesDrop& drop) {
    FragmentChartDragDrop(drop.Selected);
  });
  AttachPopupMenu(*FragmentChart, *copyPicture);
}

void TFormMain::CreateImportTable() {
  // The grid keeps a reference to the table, so the table is created first and freed last
  // (FormDestroy).
  LoadData = std::make_unique<TLoadData>();
  LoadDataGrid = std::make_unique<TLoadDataGrid>(*LoadData);
  LoadDataGrid->setObjectName(QStringLiteral("LoadData"));
  PlaceFilling(TabSheet1->GroupBox10, LoadDataGrid.get());
  LoadDataGrid->SetDefaultColWidth(kImportColWidth);
  LoadDataGrid->SetColWidth(0, kImportHeaderWidth);
  AttachPopupMenu(*LoadDataGrid, *PopupMenuDataTable);
}

// Pages get a pointer to this member (links.ImportFormats), so it must live as long as the window.
void TFormMain::SetImportFormatSettings() { DateFormatSettings = ImportFormatSettings(); }

void TFormMain::CreateLoadInfoGrid() {
  QWidget* host = TabSheet1->GroupBox9;
  LoadInfoGrid = std::make_unique<editingStringGrid>();
  LoadInfoGrid->setObjectName(QStringLiteral("LoadInfoGrid"));
  PlaceFilling(host, LoadInfoGrid.get());
  // There are eight caption/value rows. Column 0 is fixed and holds the captions.
  LoadInfoGrid->SetFixedRows(0);
  LoadInfoGrid->SetFixedCols(1);
  LoadInfoGrid->SetRowCount(8);
  LoadInfoGrid->SetColCount(2);
  LoadInfoGrid->SetColSizing(true);
  LoadInfoGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LoadInfoGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Halves to even, as the platform rounds.
  const int valueWidth = static_cast<int>(std::nearbyint(0.4 * (host->width() - 4)));
  LoadInfoGrid->SetDefaultColWidth(valueWidth);
  LoadInfoGrid->SetColWidth(0, host->width() - valueWidth - TLoadPage::kInfoGridRoom);
  LoadInfoGrid->SetColWidth(1, valueWidth);
  LoadInfoGrid->SetEditingEnabled(false);
}

void TFormMain::CreateSeriesRangeGrid() {
  SeriesRangeGrid = std::make_unique<editingStringGrid>();
  SeriesRangeGrid->setObjectName(QStringLiteral("SeriesRangeGrid"));
  PlaceFilling(TabSheet4->TabSheet9, SeriesRangeGrid.get());
  // One header row and one header column around a single editable row of two values.
  SeriesRangeGrid->SetFixedRows(1);
  SeriesRangeGrid->SetFixedCols(1);
  SeriesRangeGrid->SetRowCount(2);
  SeriesRangeGrid->SetColCount(3);
  SeriesRangeGrid->SetColSizing(true);
  SeriesRangeGrid->SetDefaultColWidth(kSeriesRangeColWidth);
  SeriesRangeGrid->SetEditingEnabled(true);
}

void TFormMain::CreateModelGrid() {
  QWidget* host = TabSheet14->GroupBox35;
  ModelGrid = std::make_unique<TFiltredStringGrid>(this);
  ModelGrid->Grid()->setObjectName(QStringLiteral("ModelGrid"));
  PlaceFilling(host, ModelGrid->Grid());
  // The source table starts at 2 × 2, and ClearAll restores that size.
  ModelGrid->SourceGrid().SetSize(2, 2);
  ModelGrid->SetDefaultColWidth(kModelColWidth);
  ModelGrid->SetColWidth(0, kModelCheckColWidth);
  ModelGrid->SetFilterIcon(TabSheet14->Image3->pixmap());
  ModelGrid->SetShowCheckColumn(true);
  ModelGrid->SetFiltered(true);
  // Reload comes after the column, icon, check-column and filter settings, so the first view uses
  // them.
  ModelGrid->Reload();
  AttachPopupMenu(*ModelGrid->Grid(), *PopupMenuFilter);
  // The filter window is moved under the model grid's host and kept hidden. FormDestroy detaches
  // it before the model grid is freed.
  ModelGrid->FormFilterShow()->setParent(host);
  ModelGrid->FormFilterShow()->hide();
}

void TFormMain::BindPageLinks() {
  // All pages share the same links. The lambdas capture this, so FormDestroy hands the pages an
  // empty set before any part goes.
  TPageLinks links;
  links.Korvel = Korvel.get();
  links.SeriesTree = &SeriesTree();
  links.CommitFragments = [this] { CommitFragments(); };
  links.ReportDialog = &SaveDialog1;
  // The installed runner: the main window's job threads in the program, at once where none is.
  links.RunJob = [](TDialogJob job) { RunDialogJob(std::move(job)); };
  links.Busy = [this] { return UILocked(); };
  links.ChartToolset = ChartToolset;
  links.CopyPictureMenu = copyPicture;
  links.ShowWorkSpace = [this] {
    // Image1Click is called only while the workspace is collapsed, so an expanded workspace is
    // left as it is.
    if (PanelWorkSpace->Collapsed()) PanelWorkSpace->Image1Click();
  };
  links.RebuildSeriesTree = [this] { RebuildSeriesTree(); };
  links.Table = LoadData.get();
  links.ImportFormats = &DateFormatSettings;
  links.LoadInfoGrid = LoadInfoGrid.get();
  links.ImportTableMenu = PopupMenuDataTable;
  links.OpenDataFile = [this] { return OpenDataFile(); };
  links.FragmentChart = FragmentChart.get();
  links.FragmentListMenu = PopupMenuFragments;
  links.SeriesRangeGrid = SeriesRangeGrid.get();
  links.ModelGrid = ModelGrid.get();
  links.ModelGridMenu = {PopupMenuFilter, N20, N21, N22, N23};
  for (TMainPage* page : pages_) page->SetLinks(links);
}

void TFormMain::ShowStartState() {
  PageControl1->setCurrentIndex(kStartPageIndex);
  PanelWorkSpace->PageControl6->setCurrentIndex(0);
  for (TMainPage* page : pages_) page->ShowStartState();
  // The tabs stay hidden: pages are reached through the navigation tree or by code.
  PageControl1->tabBar()->hide();
  PanelWorkSpace->SetCollapsed(true);
  TreeView2->expandAll();
  // The border is counted on both sides. For example, a tree width of 273 gives 273 + 2 × 3 = 279.
  navigationWidth_ = NavigationTreeWidth() + 2 * kTreeBorder;
  ApplyFrameWidths();
}

void TFormMain::SetGridTexts() {
  for (TMainPage* page : pages_) page->SetGridTexts();
}

void TFormMain::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  // canClose starts true and only FormClose can clear it, which makes the event be ignored.
  FormClose(canClose);
  if (canClose)
    event->accept();
  else
    event->ignore();
}

void TFormMain::FormClose(bool& canClose) {
  // A close during a job is refused without asking anything.
  if (uiLocked_) {
    canClose = false;
    return;
  }
  if (!ConfirmLeavingProject()) canClose = false;
}

bool TFormMain::HoldsUserWork() const {
  const TProject& project = Korvel->Project();
  // An opened spreadsheet alone does not count here; only series, chart fragments and models do.
  return project.SeriesCount() > 0 || !FragmentChart->Fragments().empty() ||
         project.StaticModelCount() > 0 || project.DynamicModelCount() > 0;
}

bool TFormMain::ConfirmLeavingProject() {
  // The question is skipped only when there is no location and nothing to lose.
  if (!ProjectLocation().has_value() && !HoldsUserWork()) return true;
  return ConfirmOkCancel(kCloseQuestion.toStdString());
}

void TFormMain::FormDestroy() {
  if (destroyed_) return;
  // A job still running needs the GUI thread for its last steps: let it end first.
  while (runningJobs_ > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // The flag is set after the wait, so a second call that comes during the wait still waits as
  // well.
  destroyed_ = true;
  // ClearAll runs first because it needs every part still alive.
  ClearAll();
  // The pages give back what they bound to the run-time parts while the parts still exist.
  for (TMainPage* page : pages_) page->SetLinks({});

  // The chart's toolset, drop target, menu and handler are all unhooked before the widget is
  // freed.
  FragChartToolset->Detach(*FragmentChart);
  RemoveSeriesDropTarget(*FragmentChart);
  DetachPopupMenu(*FragmentChart);
  FragmentChart->OnFragmentsChanged = nullptr;
  Detach(*FragmentChart);
  FragmentChart.reset();

  // The view goes before LoadData, because it refers to the table.
  DetachPopupMenu(*LoadDataGrid);
  LoadDataGrid->Detach();
  Detach(*LoadDataGrid);
  LoadDataGrid.reset();
  LoadData.reset();

  // This comes only after the pages have dropped their pointer to the root.
  FreeAnalysisRoot();

  for (std::unique_ptr<editingStringGrid>* grid : {&LoadInfoGrid, &SeriesRangeGrid}) {
    (*grid)->OnWriteValue = nullptr;
    (*grid)->OnSelectCells = nullptr;
    Detach(**grid);
    grid->reset();
  }

  Detach(*ModelGrid->FormFilterShow());
  DetachPopupMenu(*ModelGrid->Grid());
  Detach(*ModelGrid->Grid());
  ModelGrid.reset();
}

void TFormMain::ClearAll() {
  // The three workspace trees are emptied directly.
  for (QTreeWidget* tree :
       {PanelWorkSpace->TreeView1, PanelWorkSpace->TreeView3, PanelWorkSpace->TreeView4})
    ClearTree(*tree);
  // Resetting the root fires the project's events, which rebuild the trees and the data node's
  // caption.
  ClearAnalysisRoot();

  TStringTable& source = ModelGrid->SourceGrid();
  source.ClearCells();
  // This gives the same 2 × 2 start as CreateModelGrid.
  source.SetSize(2, 2);
  ModelGrid->ClearFilters();
  FragmentChart->ClearChart();
  // Only column 1 (the values) is emptied, so the captions in column 0 stay.
  for (int row = 0; row < LoadInfoGrid->RowCount(); ++row) LoadInfoGrid->SetCells(1, row, {});
  ClearGridRows(*SeriesRangeGrid, 2);

  for (TMainPage* page : pages_) page->ClearPage();
}

namespace {

// A project event handler that runs on the GUI thread whichever thread fires the event.
TProject::TNotifyEvent OnGuiThread(std::function<void()> handler) {
  // The project argument is ignored, and the handler is moved into the returned function.
  return [handler = std::move(handler)](TProject&) { RunOnGuiThread(handler); };
}

}  // namespace

void TFormMain::CreateAnalysisRoot() {
  Korvel = std::make_unique<TKorvel>();
  TProject& project = Korvel->Project();
  // Each of the four events is rebound through OnGuiThread. FreeAnalysisRoot unbinds the same
  // four.
  project.OnSeriesChanged = OnGuiThread([this] { RebuildSeriesTree(); });
  project.OnStaticModelsChanged = OnGuiThread([this] { RebuildStaticModelTree(); });
  project.OnDynamicModelsChanged = OnGuiThread([this] { RebuildDynamicModelTree(); });
  project.OnProjectChanged = OnGuiThread([this] { UpdateDataNodeCaption(); });
}

void TFormMain::ClearAnalysisRoot() { Korvel->Clear(); }

void TFormMain::FreeAnalysisRoot() {
  TProject& project = Korvel->Project();
  // The handlers capture this, so they are cleared before the root is freed.
  project.OnSeriesChanged = nullptr;
  project.OnStaticModelsChanged = nullptr;
  project.OnDynamicModelsChanged = nullptr;
  project.OnProjectChanged = nullptr;
  Korvel.reset();
}

std::optional<TProjectLocation> TFormMain::ProjectLocation() const {
  // Korvel is null after FreeAnalysisRoot, which gives no location.
  if (!Korvel || !Korvel->Project().HasLocation) return std::nullopt;
  return TProjectLocation{Korvel->Project().Folder, Korvel->Project().Name};
}

QString TFormMain::TreeView2Hint(int node) const {
  // Only node 0, the data node, has a hint.
  if (node != 0) return {};
  const std::optional<TProjectLocation> location = ProjectLocation();
  if (!location) return {};
  return QStringLiteral("Данные ") + QString::fromStdString(location->Folder);
}

void TFormMain::UpdateDataNodeCaption() {
  const std::optional<TProjectLocation> location = ProjectLocation();
  NavigationNode(0)->setText(
      0, location ? QStringLiteral("Данные (%1)").arg(QString::fromStdString(location->Name))
                  : QStringLiteral("Данные"));
}

void TFormMain::RefreshCurrentPage() {
  // Page gives null for an index out of range, for example −1 when no tab is current.
  if (TMainPage* page = Page(PageControl1->currentIndex())) page->TakeSelectedSeries();
}

void TFormMain::StringGrid1KeyPress(QChar& key) {
  DigitKeyFilter(this, key);
  // The test runs after DigitKeyFilter, so it sees the key as filtered.
  if (key == QLatin1Char('\r')) RefreshCurrentPage();
}

void TFormMain::Splitter5Moved(int) {
  // The workspace follows the splitter: the panel keeps the width the user gave it.
  if (PanelWorkSpace->Collapsed()) return;
  // The panel's expanded width is pane 2's size less the margin.
  PanelWorkSpace->SetExpandedWidth(Splitters->sizes().at(2) - TWorkSpacePanel::kExpandedMargin);
}

void TFormMain::SplitterMoved(int index) {
  // The moves that setSizes in ApplyFrameWidths causes are ignored, so they cannot overwrite the
  // width the user chose.
  if (applyingWidths_) return;
  // Handle 1 is Splitter1, so pane 0 is the navigation tree.
  if (index == 1) navigationWidth_ = Splitters->sizes().at(0);
}

void TFormMain::WorkSpaceCollapsedChanged(bool collapsed) {
  Splitters->handle(2)->setEnabled(!collapsed);
  ApplyFrameWidths();
}

void TFormMain::ApplyFrameWidths() {
  // Nothing is done before the splitter has three panes or any size.
  if (applyingWidths_ || Splitters->count() < 3) return;
  QList<int> sizes = Splitters->sizes();
  int total = 0;
  for (int size : sizes) total += size;
  if (total <= 0) return;
  const int panel = PanelWorkSpace->PanelWidth();
  // Example: sizes {280, 900, 40} give a total of 1220. With navigationWidth_ 279 and a panel
  // width of 300, the result is {279, 641, 300}. The middle pane never goes below 0.
  sizes[0] = navigationWidth_;
  sizes[2] = panel;
  sizes[1] = std::max(total - navigationWidth_ - panel, 0);
  applyingWidths_ = true;
  Splitters->setSizes(sizes);
  applyingWidths_ = false;
}

QRect TFormMain::RestoredGeometry(const QRect& free, const QSize& minimum) {
  // A window that cannot be made as small as the free area is centred all the same.
  const QSize size = QSize(kDesignWidth, kDesignHeight).boundedTo(free.size()).expandedTo(minimum);
  return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, free);
}

void TFormMain::PlaceRestoredWindow() {
  const QScreen* screen = this->screen();
  // Without a screen the geometry is left unchanged.
  if (screen == nullptr) return;
  setGeometry(RestoredGeometry(screen->availableGeometry(), minimumSizeHint()));
}

void TFormMain::PageChanged(int index) {
  FitPageAreaToPage(index);
  // currentPage_ starts at −1, so the first change has no previous page to hide.
  if (TMainPage* previous = Page(currentPage_)) previous->PageHidden();
  currentPage_ = index;
  // The analysis pages find the work intervals up to date when they are shown.
  if (index == kRegressionPageIndex || index == kAveragedModelPageIndex ||
      index == kDynamicsPageIndex || index == kMIMOPageIndex)
    CommitFragments();
  if (TMainPage* shown = Page(index)) shown->PageShown();
}

void TFormMain::FitPageAreaToPage(int index) {
  for (int i = 0; i < PageControl1->count(); ++i) {
    // Example: with index 2, only page 2 keeps the Preferred size policy, and every other page
    // becomes Ignored.
    const QSizePolicy::Policy policy = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    PageControl1->widget(i)->setSizePolicy(policy, policy);
  }
  PageControl1->updateGeometry();
}

void TFormMain::N6Click() {
  // FormAbout is a global that may not exist, and then this does nothing.
  if (FormAbout != nullptr) ShowModal(*FormAbout);
}

void TFormMain::LockUI() {
  // The lock does not nest: the override cursor is pushed once, so the single restore in UnlockUI
  // matches it.
  if (uiLocked_) return;
  uiLocked_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // This holds back input whose acting widget is the central widget or inside it. The widgets
  // themselves stay enabled.
  contentsHold_ = std::make_unique<TUserInputHold>([contents = centralWidget()](QObject& receiver) {
    const QWidget* widget = ActingWidget(receiver);
    return widget != nullptr && (widget == contents || contents->isAncestorOf(widget));
  });
  menuBar()->setEnabled(false);
  // QPointer skips registered windows that have been deleted since.
  for (const QPointer<QWidget>& window : lockedWindows_)
    if (!window.isNull()) window->setEnabled(false);
}

void TFormMain::UnlockUI() {
  // Unlocking when not locked does nothing, so the cursor stack is never popped twice.
  if (!uiLocked_) return;
  uiLocked_ = false;
  QApplication::restoreOverrideCursor();
  contentsHold_.reset();
  menuBar()->setEnabled(true);
  for (const QPointer<QWidget>& window : lockedWindows_)
    if (!window.isNull()) window->setEnabled(true);
}

void TFormMain::AddLockedWindow(QWidget* window) {
  lockedWindows_.emplace_back(window);
  // A window added while the lock is held is disabled at once.
  if (uiLocked_) window->setEnabled(false);
}

void TFormMain::SeriesDeleted(int index) {
  for (std::int32_t* chosen : {&Korvel->FirstParamIndex, &Korvel->SecondParamIndex,
                               &Korvel->XSeriesIndex, &Korvel->YSeriesIndex})
    *chosen = SeriesIndexAfterDeletion(*chosen, index);
  for (TMainPage* page : pages_) page->SeriesDeleted(index);
}

void TFormMain::FragChartLeftAxisGetMarkText(double value, QString& text) const {
  text = FragmentChart->LeftAxisMarkText(value, text);
}

void TFormMain::FragChartZoomDragAfterMouseUp() { FragmentChart->Repaint(); }

void TFormMain::FragChartLegendChooseSerieseSeriesClick(TChartSeries& series) {
  FragmentChart->SelectSeries(series);
}

void TFormMain::FragChartLegendSeriesVisibleSeriesClick(TChartSeries& series) {
  ChartLegendSeriesVisibleSeriesClick(series);
}

QString TFormMain::FragChartToolsetDataPointHintTool1Hint(const TChartSeries& series,
                                                          int index) const {
  const TStatisticSeries& data = series.Data();
  // An index outside the series' points gives an empty hint.
  if (index < 0 || index >= data.Count()) return {};
  double value = data.YValue(index);
  for (int i = 0; i < FragmentChart->SeriesCount() && i < FragmentChart->ScaleCount(); ++i) {
    if (FragmentChart->SeriesAt(i).Data().Title == data.Title) {
      // The first series on the chart with the same title gives the raw value. Without one, the Y
      // value is kept.
      value = static_cast<double>(FragmentChart->RawValue(i, value));
      break;
    }
  }
  return DataPointHintText(data.XValue(index), value);
}

void TFormMain::FragmentsChanged() {
  // The work intervals no longer match the chart; CommitFragments makes them again.
  fragmentsChanged_ = true;
  // Both flags are set: the window's own and the project's IntervalSeriesDirty.
  Korvel->Project().MarkIntervalSeriesDirty();
  TabSheet4->FragmentsChanged();
}

void TFormMain::JobStarted(TJobThread& job) {
  // Every job is counted, whether it shows progress or not. FormDestroy waits on this count.
  ++runningJobs_;
  if (job.Options.ShowProgress && FormProgressbar != nullptr) {
    TJobProgress* progress = &job.Progress();
    std::function<void()> cancel;
    // If the job cannot be cancelled, the cancel function is left empty.
    if (job.Options.CanCancel) cancel = [progress] { progress->Cancel(); };
    FormProgressbar->ShowProgress([progress] { return progress->Fraction(); }, std::move(cancel));
  }
}

void TFormMain::JobEnded(TJobThread& job) {
  --runningJobs_;
  // The progress window is hidden under the same condition as it was shown.
  if (job.Options.ShowProgress && FormProgressbar != nullptr) FormProgressbar->HideProgress();
}
