#pragma once
// The main window of the workstation (global FormMain).
//
// The frame: the navigation tree TreeView2 on the left, the page control PageControl1 with hidden
// tabs in the middle (its pages are reached only through the tree or by program code), and the
// collapsible workspace on the right; the main menu, the pop-up menus, the chart tool sets and
// the file dialogs' settings. The constructor builds the designed components, then runs
// FormCreate, which creates the window's run-time parts in the system's order; the destructor
// runs FormDestroy. The handlers keep the system's names and stay thin calls into the pages.

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Messages.h"
#include "core/text/FormatSettings.h"
#include "ui/app/JobHost.h"
#include "ui/dialogs/StandardDialogs.h"
#include "ui/widgets/WindowTitle.h"

class QAction;
class QCloseEvent;
class QDialog;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TAveragedModelPage;
class TDynamicModel;
class TJobThread;
class TProgressToken;
class TStaticModel;
class TUserInputHold;
class TChartSeries;
class TChartToolset;
class TCorrelationPage;
class TDynamicsPage;
class TFactorPage;
class TFiltredStringGrid;
class TFilterPage;
class TFragmentChart;
class TFragmentStatisticsPage;
class TFragmentsPage;
class TLoadData;
class TLoadDataGrid;
class TLoadPage;
class TMIMOPage;
class TMainPage;
class TRegressionPage;
class TStartPage;
class TStatisticsPage;
class TKorvel;
class TWorkSpacePanel;
class TWorkSpaceTree;
class TXYPage;
class editingStringGrid;

// The pages of PageControl1 that the window and the tests name, by index: page i is row i of
// the page table (MainPages.h), which registers every page.
enum TMainPageIndex : int {
  kLoadPageIndex = 0,                // TabSheet1 "Общая"
  kFilterPageIndex = 1,              // TabSheet7 "Фильтрация"
  kStatisticsPageIndex = 2,          // TabSheet3 "Статистика"
  kCorrelationPageIndex = 3,         // TabSheet6 "Корреляция"
  kFragmentsPageIndex = 4,           // TabSheet4 "Выбор фрагментов"
  kFragmentStatisticsPageIndex = 5,  // TabSheet2 "Статистика по фрагментам"
  kRegressionPageIndex = 6,     // TabSheet5 "Статическая идентификация"
  kStartPageIndex = 7,          // FirstSheet "Первая страница"
  kAveragedModelPageIndex = 8,  // TabSheet14 "2 метод"
  kDynamicsPageIndex = 9,       // TabSheet17 "Динамика"
  kXYPageIndex = 10,            // TabSheet21 "XY"
  kMIMOPageIndex = 11,          // MIMO "MIMO"
  kFactorPageIndex = 12,        // FactAnalyze "FactAnalyze"
};

// Where the project lies, while it has a location (it was loaded from or saved to a folder).
struct TProjectLocation {
  std::string Folder;
  std::string Name;
};

class TFormMain : public QMainWindow, public TJobHost {
  Q_OBJECT

 public:
  static constexpr int kHintDisplayTime = 100000;  // ms
  // The navigation tree's designed width and border spacing.
  static constexpr int kTreeWidth = 273;
  static constexpr int kTreeBorder = 3;
  inline static const QString kCloseQuestion =
      QStringLiteral("Открыт файл проекта. Несохраненные данные будут потеряны. Продолжить?");

  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  // The frame.
  QTreeWidget* TreeView2;  // navigation
  QSplitter* Splitters;    // Splitter1 (handle 1) and Splitter5 (handle 2)
  QTabWidget* PageControl1;
  TWorkSpacePanel* PanelWorkSpace;

  // The pages of PageControl1 (MainPages.h), the typed members of those the window names.
  TLoadPage* TabSheet1;
  TFilterPage* TabSheet7;
  TStatisticsPage* TabSheet3;
  TCorrelationPage* TabSheet6;
  TFragmentsPage* TabSheet4;
  TFragmentStatisticsPage* TabSheet2;
  TRegressionPage* TabSheet5;
  TStartPage* FirstSheet;
  TAveragedModelPage* TabSheet14;
  TDynamicsPage* TabSheet17;
  TXYPage* TabSheet21;
  TMIMOPage* MIMO;
  TFactorPage* FactAnalyze;
  // Page `index` of PageControl1, null outside 0 ... PageCount() - 1.
  TMainPage* Page(int index) const;
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The page of class TPage, null for none: the typed access to a page without a member.
  template <class TPage>
  TPage* PageOf() const {
    for (TMainPage* page : pages_)
      if (auto* typed = dynamic_cast<TPage*>(page)) return typed;
    return nullptr;
  }

  // The main menu MainMenu1.
  QAction* N2;   // "Файл" / "Новый"
  QAction* N3;   // "Файл" / "Загрузить"
  QAction* N5;   // "Файл" / "Сохранить"
  QAction* N25;  // "Файл" / "Сохранить как"
  QAction* N4;   // "Файл" / "Экпортировать полученные ряды"
  QAction* N27;  // "Параметры" / "Синхронизация"
  QAction* N6;   // "О программме"

  // The pop-up menus and their items.
  QMenu* copyPicture;
  QMenu* PopupMenuSeries;
  QAction* N16;        // "Лабораторный анализ"
  QAction* N18;        // "Выполнить сдвиг"
  QAction* N19;        // static model "Открыть"
  QAction* N29;        // static model "Экспорт модели"
  QAction* MenuItem2;  // "Удалить модель"
  QAction* MenuItem3;  // "Удалить все модели"
  QAction* N24;        // dynamic model "Открыть"
  QMenu* PopupMenuDataTable;
  QAction* N8;   // "Выбрать столбец времени "
  QAction* N9;   // "Выбрать строку имени трендов"
  QAction* N10;  // "Выбрать первую строку данных"
  QAction* N13;  // "Показать фрагмент"
  QAction* N12;  // "Изменить фрагмент"
  QAction* N11;  // "Удалить фрагмент"
  QAction* N14;  // "Удалить все фрагменты"
  QAction* N20;  // "Очистить фильтры"
  QMenu* N21;    // "Сортировать по текущему столбцу"
  QAction* N22;  // "По возрастанию"
  QAction* N23;  // "По убыванию"

  TFileDialogOptions SaveDialog1;  // the file dialog's settings of an HTML report

  std::vector<QIcon> ImageList1;  // 16 x 16, the workspace

  QTimer* Timer1;  // enabled; its handler does nothing

  // The tool set of the result charts (Chart1 to Chart12).
  TChartToolset* ChartToolset;

  // The run-time parts, created by FormCreate and freed by FormDestroy, in this order.
  std::unique_ptr<editingStringGrid> LoadInfoGrid;
  std::unique_ptr<editingStringGrid> SeriesRangeGrid;
  // The import's date and time formats: ".", "dd.mm.yyyy", ":", "hh:mm:ss"; every other member
  // empty (no month or day names, the decimal separator the null character).
  TFormatSettings DateFormatSettings;
  std::unique_ptr<TFragmentChart> FragmentChart;
  std::unique_ptr<TLoadData> LoadData;
  std::unique_ptr<TLoadDataGrid> LoadDataGrid;  // the import table's view on GroupBox10
  std::unique_ptr<TFiltredStringGrid> ModelGrid;

  // Window events and commands (GUI thread). ClearAll: the general reset (the trees, the analysis
  // root, the run-time parts and every page).
  void ClearAll();
  void TreeView2Click();
  // The tool tip of navigation node `node` (absolute index): "Данные " and the project's folder
  // for node 0 while the project has a location, empty otherwise.
  QString TreeView2Hint(int node) const;
  void Timer1Timer() {}
  // Node 0 of the navigation tree: "Данные (name)" while the project has a location, else
  // "Данные".
  void UpdateDataNodeCaption();

  // The project commands (mainformProject.cpp). Each job runs on its worker thread under the
  // busy lock (JobThreads.h); the command returns once it has started it.
  //
  // The project holds work the user would lose with it: series, fragments on the fragment chart,
  // static or dynamic models. An opened spreadsheet alone is none: it stays in its file, and
  // what the pages show is made again from the series.
  bool HoldsUserWork() const;
  // The one question before the project is given up ("Новый", "Загрузить", closing the window):
  // kCloseQuestion, asked while the project has a location or holds the user's work. True when
  // the command goes on: the user chose OK, or there was nothing to ask.
  bool ConfirmLeavingProject();

  // "Новый": after the question (ConfirmLeavingProject), the window is reset and shows the start
  // page.
  void N2Click();
  // "Загрузить": the question, the project file (OpenProjectDialog), and the file looked at
  // before anything changes: a name whose extension is not exactly ".prj" gives "Ошибка при
  // открытии файла", and so does a file that is not a project (IsProjectFile) with the reason;
  // the window stays as it was. Otherwise the start page, the reset and the load job
  // (DoLoadProject).
  void N3Click();
  void N5Click() { SaveProject(); }
  void N25Click() { SaveProjectAs(); }
  // "Сохранить": without a location as SaveProjectAs; otherwise the fragments committed and the
  // project written into its folder on a worker. A save that fails is reported after the unlock
  // and leaves the folder as it was.
  void SaveProject();
  // "Сохранить как": the file name (SaveProjectDialog; cancel does nothing, not even the
  // commit), the fragments committed, and the project written into a new folder beside it.
  void SaveProjectAs();
  // The spreadsheet command of the loading page: the file (OpenDialog1), the information table
  // made editable, the read on a worker and page 0 shown; the file's name (the page shows it),
  // empty when none was chosen.
  QString OpenDataFile();
  // The load job, on its worker: the project read (its events reach their handlers on the GUI
  // thread), the fragment chart refilled from the project's fragments on the GUI thread, and the
  // work intervals committed from them. The messages of the load come afterwards, each text
  // once: "Пустое значение!" once, with the series that have empty values; last, for a reading
  // that stopped, a warning "Проект прочитан не полностью: " with the file and the line where
  // it stopped (what was read stays, and the project has no location). With a token: its
  // progress, and a cancel leaves the project empty (ECancelled, no box).
  void DoLoadProject(const std::string& fileName, TProgressToken* token = nullptr);
  // The fragment chart's fragments (the master copy while the program runs) into the project's
  // Fragments, its work intervals and their sub-series (CommitWorkIntervals), when they are
  // stale: the chart's fragments changed since the last commit, or the project's
  // IntervalSeriesDirty is set (its series changed). The two flags are kept apart so that a
  // rebuild of the sub-series elsewhere, which clears the project's flag, never drops a pending
  // commit of new fragments. Every analysis that reads the work intervals calls it first, and
  // reads them when it returns.
  // A large commit (kWaitedCommitWork or more) runs on a worker while the GUI thread waits
  // (RunJobAndWait): the window repaints under the busy lock and takes no input meanwhile. A
  // commit asked for while one runs waits for that one's work to end first, so that no commit
  // starts inside another. Under the busy lock (inside a job or at its end) it runs at once.
  void CommitFragments();
  // The work of a commit at which it goes to a worker: the points of the project's series plus
  // the sub-series it makes, about one frame's time (16 ms) of the commit.
  static constexpr std::size_t kWaitedCommitWork = 1'000'000;
  // The chart's fragments changed since the last commit (FragmentsChanged sets it).
  bool FragmentsChangedSinceCommit() const { return fragmentsChanged_; }

  // The job runner's steps on the GUI thread (JobThreads.h): the progress window of a job that
  // shows one, and the count of running jobs.
  void JobStarted(TJobThread& job) override;
  void JobEnded(TJobThread& job) override;
  bool JobRunning() const { return runningJobs_ > 0; }

  // The workspace trees (mainformWorkSpace.cpp). Commands act on the tree's selected node and
  // do nothing without a valid one.
  TWorkSpaceTree& SeriesTree() const;
  // The series chosen in the series tree: its index, -1 for none.
  int SelectedSeriesIndex() const;
  void Image1Click();
  void TreeView1DblClick();
  void TreeView3DblClick() { N19Click(); }
  void PopupMenuSeriesPopup();
  void PopupMenuStatModelPopup();
  void N16Click();        // "Лабораторный анализ"
  void N15Click();        // "Удалить ряд"
  void N17Click();        // "Удалить все ряды"
  void N18Click();        // "Выполнить сдвиг"
  void N19Click();        // static model "Открыть"
  void N29Click();        // static model "Экспорт модели"
  void MenuItem2Click();  // "Удалить модель"
  void MenuItem3Click();  // "Удалить все модели"
  void N24Click();        // dynamic model "Открыть"
  void N28Click();        // dynamic model "Экспорт модели"
  void MenuItem1Click();  // "Удалить модель"
  void MenuItem4Click();  // "Удалить все модели"
  // "Скопировать в буфер": the chart the menu was opened on as a picture; for a grid, its
  // visible area; nothing for anything else.
  void N26Click();
  // The fragment chart takes series dropped from the series tree (SeriesDrag.h), in the order
  // they were selected.
  void FragmentChartDragDrop(const std::vector<int>& selected);

  // The model viewers: made per use for the chosen model (the viewer works on its own copy),
  // owned by the main window, shown modally (ShowModal) and freed. The program's viewer forms
  // (TFormViewStatModel, TFormShowDynModels) unless a caller sets others; without one "Открыть"
  // does nothing.
  std::function<std::unique_ptr<QDialog>(QWidget* owner, const TStaticModel& model)>
      CreateStaticModelViewer;
  std::function<std::unique_ptr<QDialog>(QWidget* owner, const TDynamicModel& model)>
      CreateDynamicModelViewer;

  // The navigation tree's width at start: the designed width, or the width its widest node
  // needs in the window's font where the designed width would cut that node's caption.
  int NavigationTreeWidth() const;
  // The window's restored (not maximised) place: the design size, at most the screen's free
  // area, centred on it.
  void PlaceRestoredWindow();
  // That place for a screen's free area and the window's smallest size.
  static QRect RestoredGeometry(const QRect& free, const QSize& minimum);

  // The fragment chart's fragments changed: the work intervals are stale.
  void FragmentsChanged();

  // The busy lock around a file job: the busy cursor; the window's contents and menu, and the
  // windows registered with AddLockedWindow, accept no input. The contents keep their look (their
  // input is held back rather than their widgets disabled, see UserInputHold.h); the menu and the
  // registered windows are disabled. Tool windows that touch no project data stay usable.
  // UnlockUI gives everything back.
  void LockUI() override;
  void UnlockUI() override;
  bool UILocked() const override { return uiLocked_; }
  // A window that the busy lock disables with the main window (those that change project data).
  void AddLockedWindow(QWidget* window);

  // The navigation node's absolute index (children counted right after their parent), -1 for
  // none.
  int NavigationNodeIndex(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* NavigationNode(int index) const;

  // The project series at `index` was deleted (call it after TProject::DeleteSeries): the
  // analysis root's chosen series and every page forget it (SeriesIndexAfterDeletion).
  void SeriesDeleted(int index);

  // The project's location: its Folder and Name while TProject::HasLocation.
  virtual std::optional<TProjectLocation> ProjectLocation() const;

  // The analysis root; it owns the one project and every engine.
  std::unique_ptr<TKorvel> Korvel;

  // The handlers of the project's list events (the other two are private): each workspace tree
  // gets one top-level node per series (picture 2 for a laboratory series, 3 otherwise), static
  // model (4) or dynamic model (5), in list order.
  void RebuildSeriesTree();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window's restored size (it opens maximised).
  static constexpr int kDesignWidth = 1280;
  static constexpr int kDesignHeight = 800;
  inline static const QString kCaption = kProgramTitle;

  // The parts of the frame, the menus and the settings that only the window itself uses.
  QWidget* PanelMain;
  QAction* N26;  // "Скопировать в буфер"
  QAction* N15;  // "Удалить ряд"
  QAction* N17;  // "Удалить все ряды"
  QMenu* PopupMenuStatModel;
  QMenu* PopupMenuDynModel;
  QAction* N28;        // dynamic model "Экспорт модели"
  QAction* MenuItem1;  // dynamic model "Удалить модель"
  QAction* MenuItem4;  // dynamic model "Удалить все модели"
  QMenu* PopupMenuFragments;
  QMenu* PopupMenuFilter;
  // The file dialogs' settings (SaveDialog1, the report's, is public: the pages' reports).
  TFileDialogOptions OpenDialog1;  // the spreadsheet
  TFileDialogOptions OpenProjectDialog;
  TFileDialogOptions SaveProjectDialog;
  TFileDialogOptions SaveDialogStatModel;
  TFileDialogOptions SaveDialogDynModel;
  std::vector<QIcon> ImageList2;  // 20 x 20, the navigation tree
  TChartToolset* FragChartToolset;

  // Window events and commands (GUI thread).
  void FormCreate();
  // `canClose` stays true unless the close is refused: while a file job holds the busy lock, or
  // when the user does not confirm the question (ConfirmLeavingProject).
  void FormClose(bool& canClose);
  void FormDestroy();
  void Button28Click() { ClearAll(); }
  // The series selected in the series tree into the current page (TMainPage::TakeSelectedSeries).
  void RefreshCurrentPage();
  void Splitter5Moved(int pos);
  void SGStaticModelClick() {}
  // Digits, Backspace, Enter and Escape only; Enter refreshes the current page.
  void StringGrid1KeyPress(QChar& key);
  // "О программме": the About box, modally.
  void N6Click();
  // "Синхронизация": the synchronisation window with empty lists, in front.
  void N27Click();
  // "Экпортировать полученные ряды": the export dialog refilled from the project, modally.
  void N4Click();
  void TreeView4DblClick() { N24Click(); }
  void PopupMenuDynModelPopup();
  void RebuildStaticModelTree();
  void RebuildDynamicModelTree();

  // The frame's widths: the navigation tree keeps its width (designed, or as the user drags
  // Splitter1), the workspace its collapsed or expanded width, and the page area takes the rest,
  // whatever the window's size.
  void ApplyFrameWidths();

  // The fragment chart's handlers.
  void FragChartLeftAxisGetMarkText(double value, QString& text) const;
  void FragChartZoomDragAfterMouseUp();
  // Legend click: the series becomes the current one; with Shift its lines go off or on.
  void FragChartLegendChooseSerieseSeriesClick(TChartSeries& series);
  void FragChartLegendSeriesVisibleSeriesClick(TChartSeries& series);
  // The hint of a point: its time and its value in the units of the series that has its title.
  QString FragChartToolsetDataPointHintTool1Hint(const TChartSeries& series, int index) const;

  // The designed form, before FormCreate (mainformDesign.cpp).
  void BuildFrame();
  void BuildMenus();
  void BuildPopupMenus();
  void BuildNavigationTree();
  void BuildPages();
  void BuildChartTools();
  void SetDialogSettings();

  // The steps of FormCreate.
  void CreateFragmentChart();
  void CreateImportTable();
  void SetImportFormatSettings();
  // Creates the analysis root and binds the project's change events (series, static models and
  // dynamic models to the tree rebuilds, the project's location to UpdateDataNodeCaption; the
  // intervals event stays unbound). A project loaded or saved on a worker thread fires them
  // there: the handlers run on the GUI thread, and the worker waits for them.
  void CreateAnalysisRoot();
  void CreateLoadInfoGrid();
  void CreateSeriesRangeGrid();
  void CreateModelGrid();

  // Every page's links (PageLinks.h): the analysis root, the series tree, the commit of the
  // fragments, the report dialog's settings. FormDestroy takes them back before the root is
  // freed.
  void BindPageLinks();
  void ShowStartState();
  void SetGridTexts();

  // ClearAll's reset of the analysis root (the project, the engines, the selected-series
  // indexes); the project's change events then rebuild the trees and the data node's caption.
  void ClearAnalysisRoot();
  // FormDestroy's step: unbinds the four project events and frees the analysis root with the
  // project and every engine.
  void FreeAnalysisRoot();

  void PageChanged(int index);
  // The page area needs the room of the page shown, not that of the largest page: the pages
  // not shown take no part in its size, so that a page that fits beside the tree and the
  // workspace does not scroll for another one.
  void FitPageAreaToPage(int index);
  void WorkSpaceCollapsedChanged(bool collapsed);
  void SplitterMoved(int index);
  void BindWorkSpace();
  // The fragment chart refilled from the project's fragments (the load job, GUI thread).
  void RefillFragmentChart();

  std::vector<TMainPage*> pages_;  // in page order; PageControl1 owns them
  bool uiLocked_ = false;
  bool fragmentsChanged_ = false;
  int runningJobs_ = 0;
  // The messages of the last load, each text once, shown after its unlock.
  std::vector<TCollectedMessage> loadMessages_;
  int navigationWidth_ = 0;
  bool applyingWidths_ = false;
  bool destroyed_ = false;
  int currentPage_ = -1;
  std::vector<QPointer<QWidget>> lockedWindows_;
  std::unique_ptr<TUserInputHold> contentsHold_;  // while the busy lock is held
};

extern TFormMain* FormMain;
