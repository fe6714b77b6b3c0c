// The designed form of the main window: the frame, the menus, the navigation tree, the pages and
// the chart tools, with their design values. FormCreate (mainform.cpp) runs after this.

#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <string_view>

#include "ui/app/KorvelApplication.h"
#include "ui/app/MainPages.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartToolset.h"
#include "ui/pages/MainPage.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/PlainToolTip.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"
#include "ui/widgets/uImageLists.h"

namespace {

constexpr int kFontPixels = 15;
constexpr int kSplitterWidth = 5;
constexpr int kNavigationPictureSize = 20;
// Each navigation node keeps two values under its own item data roles: the page it opens (-1 for a
// group node) and its position in the tree's pre-order walk.
constexpr int kNodePageRole = Qt::UserRole;
constexpr int kNodeIndexRole = Qt::UserRole + 1;

// The charts whose bottom axis shows date-time marks, and those whose bottom axis shows lags.
constexpr int kDateCharts[] = {1, 8, 9, 10, 11};
constexpr int kLagCharts[] = {2, 3, 4, 5, 6, 7};
// Chart1 is attached to the chart toolset like the rest but gets no copy menu.
constexpr int kFirstCopyChart = 2;  // Chart2 to Chart12 carry the copy menu
constexpr int kChartCount = 12;

// The frame's splitter: after it has laid its parts out for a new size, the window puts the
// navigation tree and the workspace back at their widths.
class TFrameSplitter final : public QSplitter {
 public:
  // The callback runs after QSplitter has already laid out its children for the new size, so it
  // sees the sizes the splitter chose and can replace them.
  TFrameSplitter(std::function<void()> resized, QWidget* parent)
      : QSplitter(Qt::Horizontal, parent), resized_(std::move(resized)) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QSplitter::resizeEvent(event);
    resized_();
  }

 private:
  std::function<void()> resized_;
};

// True when the tree shows the item's caption cut (its picture and text do not fit beside it).
bool CaptionCut(const QTreeWidget& tree, const QTreeWidgetItem& item) {
  const QRect rect = tree.visualItemRect(&item);
  const int margins = ItemTextMargins(tree);
  // Example: a 20-pixel picture, margins of 3 and text 100 wide need 126 pixels; for an item whose
  // rect starts at 40, 166 is compared with the smaller of the rect's exclusive right edge and the
  // viewport width, so a 150-wide viewport cuts it.
  const int needed = tree.iconSize().width() + margins +
                     tree.fontMetrics().horizontalAdvance(item.text(0)) + margins;
  return rect.left() + needed > std::min(rect.right() + 1, tree.viewport()->width());
}

// Shows the navigation tree's tool tip of the node under the mouse; a node without a tip of its
// own whose caption is cut shows the whole caption (the tree's tool tips are on).
class TNavigationHintFilter final : public QObject {
 public:
  // The filter is parented to the form, so it is deleted with the window; it reaches TreeView2
  // through the form on each event.
  explicit TNavigationHintFilter(TFormMain& form) : QObject(&form), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every event other than ToolTip goes on to the default handling untouched.
    if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    // itemAt gives null over empty space, which NavigationNodeIndex turns into -1 before the hint
    // lookup.
    const QTreeWidgetItem* item = form_.TreeView2->itemAt(help->pos());
    QString text = form_.TreeView2Hint(form_.NavigationNodeIndex(item));
    if (text.isEmpty() && item != nullptr && CaptionCut(*form_.TreeView2, *item))
      text = item->text(0);
    // An empty text hides any tip still on screen, so moving from a node with a tip to one without
    // leaves no stale tip.
    if (text.isEmpty())
      QToolTip::hideText();
    else
      ShowPlainToolTip(help->globalPos(), text, form_.TreeView2->viewport(), {},
                       TFormMain::kHintDisplayTime);
    // Returning true for every tool tip event, shown or hidden, keeps the tree's own tool tip
    // handling from also running.
    return true;
  }

 private:
  TFormMain& form_;
};

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QMenu* MakeMenu(QWidget* parent, const char* name) { return Named(new QMenu(parent), name); }

// Finds ChartN by object name; qobject_cast gives null when no TChart has that name, and
// BuildChartTools dereferences the result at once, so Chart1 to Chart12 must already exist when it
// runs.
TChart* ChartNumber(const QWidget& form, int number) {
  return qobject_cast<TChart*>(FindComponent(form, QStringLiteral("Chart%1").arg(number)));
}

}  // namespace

void TFormMain::BuildFrame() {
  setObjectName(QStringLiteral("FormMain"));
  // The designed font, else its metric twin (Debian's Carlito), else the system's own.
  QFont windowFont;
  windowFont.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito")});
  windowFont.setPixelSize(kFontPixels);
  setFont(windowFont);

  // ApplyFrameWidths runs after every resize of the splitter, putting back the tree and workspace
  // widths that QSplitter's own layout changed.
  Splitters = new TFrameSplitter([this] { ApplyFrameWidths(); }, this);
  Splitters->setHandleWidth(kSplitterWidth);
  // No part can be dragged down to zero width by a handle.
  Splitters->setChildrenCollapsible(false);
  auto* treeHolder = new QWidget(Splitters);
  TreeView2 = Named(new QTreeWidget(treeHolder), "TreeView2");
  TreeView2->setHeaderHidden(true);
  TreeView2->setIconSize(QSize(kNavigationPictureSize, kNavigationPictureSize));
  TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView2->setRootIsDecorated(true);
  // The filter goes on the viewport because Qt delivers the item area's tool tip events there, not
  // to the tree widget itself.
  TreeView2->viewport()->installEventFilter(new TNavigationHintFilter(*this));
  VBoxOn(treeHolder, {TreeView2})
      ->setContentsMargins(kTreeBorder, kTreeBorder, kTreeBorder, kTreeBorder);
  treeHolder->resize(kTreeWidth, treeHolder->height());

  // The page area takes what the tree and the workspace leave; a page that needs more room than
  // that scrolls instead of squeezing the tree.
  PanelMain = Named(new QWidget(Splitters), "PanelMain");
  auto* pageScroller = new QScrollArea(PanelMain);
  pageScroller->setFrameShape(QFrame::NoFrame);
  // widgetResizable lets PageControl1 fill the scroller when it is smaller, while its minimum size
  // still brings scrollbars when it is larger.
  pageScroller->setWidgetResizable(true);
  PageControl1 = Named(new QTabWidget(pageScroller), "PageControl1");
  pageScroller->setWidget(PageControl1);
  VBoxOn(PanelMain, {pageScroller})->setContentsMargins(0, 0, 0, 0);

  ImageList1 = WorkSpacePictures();
  ImageList2 = NavigationPictures();
  PanelWorkSpace = new TWorkSpacePanel(ImageList1, Splitters);
  PanelWorkSpace->OnCollapsedChanged = [this](bool collapsed) {
    WorkSpaceCollapsedChanged(collapsed);
  };

  Splitters->addWidget(treeHolder);
  Splitters->addWidget(PanelMain);
  Splitters->addWidget(PanelWorkSpace);
  // Only the page area, at index 1, stretches when the window resizes; the tree and the workspace
  // have stretch factor 0.
  Splitters->setStretchFactor(0, 0);
  Splitters->setStretchFactor(1, 1);
  Splitters->setStretchFactor(2, 0);
  // Handle 1 lies between the tree and the page area, handle 2 between the page area and the
  // workspace.
  Splitters->handle(1)->setObjectName(QStringLiteral("Splitter1"));
  Splitters->handle(2)->setObjectName(QStringLiteral("Splitter5"));
  // The tree's width plus its border on both sides; if kTreeWidth were 180 and kTreeBorder 4, this
  // would be 188.
  navigationWidth_ = kTreeWidth + 2 * kTreeBorder;
  // 800 is only a starting width for the page area; the splitter fits the list to its real width.
  Splitters->setSizes({navigationWidth_, 800, PanelWorkSpace->width()});
  // splitterMoved passes the handle index, so both handles reach SplitterMoved, and only the
  // workspace handle, index 2, also passes its new position to Splitter5Moved.
  connect(Splitters, &QSplitter::splitterMoved, this, [this](int pos, int index) {
    SplitterMoved(index);
    if (index == 2) Splitter5Moved(pos);
  });
  setCentralWidget(Splitters);

  Timer1 = Named(new QTimer(this), "Timer1");
  connect(Timer1, &QTimer::timeout, this, &TFormMain::Timer1Timer);
  // Timer1Timer fires every 1000 ms from the moment the frame is built.
  Timer1->start(1000);
}

void TFormMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* file = bar->addMenu(QStringLiteral("Файл"));
  N2 = AddItem(file, "N2", QStringLiteral("Новый"));
  N3 = AddItem(file, "N3", QStringLiteral("Загрузить"));
  N5 = AddItem(file, "N5", QStringLiteral("Сохранить"));
  N25 = AddItem(file, "N25", QStringLiteral("Сохранить как"));
  N4 = AddItem(file, "N4", QStringLiteral("Экпортировать полученные ряды"));
  QMenu* parameters = bar->addMenu(QStringLiteral("Параметры"));
  N27 = AddItem(parameters, "N27", QStringLiteral("Синхронизация"));
  // About is an action on the bar itself, not a menu, so a single click triggers it.
  N6 = bar->addAction(QStringLiteral("О программме"));
  N6->setObjectName(QStringLiteral("N6"));
  connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
  connect(N3, &QAction::triggered, this, Guarded([this] { N3Click(); }));
  connect(N5, &QAction::triggered, this, Guarded([this] { N5Click(); }));
  connect(N25, &QAction::triggered, this, Guarded([this] { N25Click(); }));
  connect(N6, &QAction::triggered, this, Guarded([this] { N6Click(); }));
  connect(N27, &QAction::triggered, this, Guarded([this] { N27Click(); }));
  connect(N4, &QAction::triggered, this, Guarded([this] { N4Click(); }));
}

// Only the series, static-model and dynamic-model menus are attached here, to the workspace trees;
// copyPicture is attached to the charts in BuildChartTools.
void TFormMain::BuildPopupMenus() {
  copyPicture = MakeMenu(this, "copyPicture");
  N26 = AddItem(copyPicture, "N26", QStringLiteral("Скопировать в буфер"));

  PopupMenuSeries = MakeMenu(this, "PopupMenuSeries");
  N16 = AddItem(PopupMenuSeries, "N16", QStringLiteral("Лабораторный анализ"));
  N16->setCheckable(true);
  N15 = AddItem(PopupMenuSeries, "N15", QStringLiteral("Удалить ряд"));
  N17 = AddItem(PopupMenuSeries, "N17", QStringLiteral("Удалить все ряды"));
  N18 = AddItem(PopupMenuSeries, "N18", QStringLiteral("Выполнить сдвиг"));

  PopupMenuStatModel = MakeMenu(this, "PopupMenuStatModel");
  N19 = AddItem(PopupMenuStatModel, "N19", QStringLiteral("Открыть"));
  N29 = AddItem(PopupMenuStatModel, "N29", QStringLiteral("Экспорт модели"));
  MenuItem2 = AddItem(PopupMenuStatModel, "MenuItem2", QStringLiteral("Удалить модель"));
  MenuItem3 = AddItem(PopupMenuStatModel, "MenuItem3", QStringLiteral("Удалить все модели"));

  PopupMenuDynModel = MakeMenu(this, "PopupMenuDynModel");
  N24 = AddItem(PopupMenuDynModel, "N24", QStringLiteral("Открыть"));
  N28 = AddItem(PopupMenuDynModel, "N28", QStringLiteral("Экспорт модели"));
  MenuItem1 = AddItem(PopupMenuDynModel, "MenuItem1", QStringLiteral("Удалить модель"));
  MenuItem4 = AddItem(PopupMenuDynModel, "MenuItem4", QStringLiteral("Удалить все модели"));

  PopupMenuDataTable = MakeMenu(this, "PopupMenuDataTable");
  N8 = AddItem(PopupMenuDataTable, "N8", QStringLiteral("Выбрать столбец времени "));
  N9 = AddItem(PopupMenuDataTable, "N9", QStringLiteral("Выбрать строку имени трендов"));
  N10 = AddItem(PopupMenuDataTable, "N10", QStringLiteral("Выбрать первую строку данных"));

  PopupMenuFragments = MakeMenu(this, "PopupMenuFragments");
  N13 = AddItem(PopupMenuFragments, "N13", QStringLiteral("Показать фрагмент"));
  N12 = AddItem(PopupMenuFragments, "N12", QStringLiteral("Изменить фрагмент"));
  N11 = AddItem(PopupMenuFragments, "N11", QStringLiteral("Удалить фрагмент"));
  N14 = AddItem(PopupMenuFragments, "N14", QStringLiteral("Удалить все фрагменты"));

  PopupMenuFilter = MakeMenu(this, "PopupMenuFilter");
  N20 = AddItem(PopupMenuFilter, "N20", QStringLiteral("Очистить фильтры"));
  // N21 is a submenu, not an action; N22 and N23 are its two sort orders.
  N21 = Named(PopupMenuFilter->addMenu(QStringLiteral("Сортировать по текущему столбцу")), "N21");
  N22 = AddItem(N21, "N22", QStringLiteral("По возрастанию"));
  N23 = AddItem(N21, "N23", QStringLiteral("По убыванию"));

  AttachPopupMenu(*PanelWorkSpace->TreeView1, *PopupMenuSeries);
  AttachPopupMenu(*PanelWorkSpace->TreeView3, *PopupMenuStatModel);
  AttachPopupMenu(*PanelWorkSpace->TreeView4, *PopupMenuDynModel);
  BindWorkSpace();
}

// Builds the tree in three passes: a node for every group, each page's node under its group, then
// each group under its parent group or at the top.
void TFormMain::BuildNavigationTree() {
  // Each group's node takes its pages' nodes first, then its own groups (MainPages.h).
  const auto node = [this](const char* text, int picture, int page) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf8(text));
    item->setIcon(0, ImageList2.at(static_cast<std::size_t>(picture)));
    item->setData(0, kNodePageRole, page);
    return item;
  };
  std::map<std::string_view, QTreeWidgetItem*> groups;
  for (const TNavigationGroup& group : NavigationGroups())
    groups[group.Caption] = node(group.Caption, group.Picture, -1);
  const std::span<const TMainPageRow> rows = MainPageRows();
  // A row's position in MainPageRows is the page index stored on its node, and it matches the tab
  // index because BuildPages adds the tabs in the same row order.
  for (std::size_t page = 0; page < rows.size(); ++page)
    if (rows[page].Node != nullptr)
      groups.at(rows[page].Group)
          ->addChild(node(rows[page].Node, rows[page].Picture, static_cast<int>(page)));
  // A separate pass is needed because a parent group's node must already be in the map before a
  // subgroup is added to it, whatever order NavigationGroups lists them in.
  for (const TNavigationGroup& group : NavigationGroups()) {
    QTreeWidgetItem* item = groups.at(group.Caption);
    if (group.Parent == nullptr)
      TreeView2->addTopLevelItem(item);
    else
      groups.at(group.Parent)->addChild(item);
  }
  // Numbers the nodes in pre-order: a top group gets 0, its first page node 1, its second 2, then
  // its first subgroup 3; NavigationNode and the hint lookup use this number.
  int index = 0;
  for (QTreeWidgetItemIterator it(TreeView2); *it != nullptr; ++it)
    (*it)->setData(0, kNodeIndexRole, index++);
  connect(TreeView2, &QTreeWidget::itemClicked, this, Guarded([this] { TreeView2Click(); }));
}

void TFormMain::BuildPages() {
  // One page per MainPageRow, in row order; each is bound before it becomes a tab.
  for (const TMainPageRow& row : MainPageRows()) pages_.push_back(row.Make(*this));
  for (TMainPage* page : pages_) {
    page->Bind();
    PageControl1->addTab(page, page->Caption());
  }
  // The area is fitted once to the first current tab here, because currentChanged is connected
  // only afterwards and does not fire for a tab that is already current.
  FitPageAreaToPage(PageControl1->currentIndex());
  connect(PageControl1, &QTabWidget::currentChanged, this,
          Guarded([this](int index) { PageChanged(index); }));
}

// ChartToolset serves Chart1 to Chart12 with the window's legend and hint handlers;
// FragChartToolset gets its own legend (plain and shift click), hint and zoom handlers but is
// attached to no chart here.
void TFormMain::BuildChartTools() {
  ChartToolset = Named(new TChartToolset(this), "ChartToolset");
  ChartToolset->OnLegendClick = ChartLegendSeriesVisibleSeriesClick;
  ChartToolset->OnDataPointHint = ChartDataPointHint;

  FragChartToolset = Named(new TChartToolset(this), "FragChartToolset");
  FragChartToolset->OnLegendClick = [this](TChartSeries& series) {
    FragChartLegendChooseSerieseSeriesClick(series);
  };
  FragChartToolset->OnShiftLegendClick = [this](TChartSeries& series) {
    FragChartLegendSeriesVisibleSeriesClick(series);
  };
  FragChartToolset->OnDataPointHint = [this](const TChartSeries& series, int index) {
    return FragChartToolsetDataPointHintTool1Hint(series, index);
  };
  FragChartToolset->OnZoomDragAfterMouseUp = [this](TChart&) { FragChartZoomDragAfterMouseUp(); };

  for (int number = 1; number <= kChartCount; ++number) {
    TChart* chart = ChartNumber(*this, number);
    ChartToolset->Attach(*chart);
    if (number >= kFirstCopyChart) AttachPopupMenu(*chart, *copyPicture);
  }
  for (int number : kDateCharts) UseDateTimeMarks(ChartNumber(*this, number)->BottomAxis());
  for (int number : kLagCharts)
    ChartNumber(*this, number)->BottomAxis().SetMarkTextHandler(ChartAxisListGetMarkTextInt);
  // Chart12 is in neither list and alone gets ChartAxisListGetMarkText.
  ChartNumber(*this, kChartCount)->BottomAxis().SetMarkTextHandler(ChartAxisListGetMarkText);
}

void TFormMain::SetDialogSettings() {
  // Each filter pairs a caption with its pattern, caption|pattern|caption|pattern: projects *.prj,
  // static models *.sm, dynamic models *.dm, each followed by an all-files choice.
  const QString project = QStringLiteral("Проект|*.prj|Все файлы|*.*");
  OpenProjectDialog.Filter = project;
  SaveProjectDialog.Filter = project;
  SaveDialogStatModel.Filter = QStringLiteral("Файл статической модели|*.sm|Все файлы|*.*");
  SaveDialogDynModel.Filter = QStringLiteral("Файл динамической модели|*.dm|Все файлы|*.*");
}

TMainPage* TFormMain::Page(int index) const {
  // Gives null for any index outside 0 to PageCount()-1, such as QTabWidget's -1 when no tab is
  // current.
  return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int TFormMain::NavigationTreeWidth() const {
  // Every node is shown (the tree opens fully expanded): the widest one with its indentation,
  // picture and margins, inside the tree's frame.
  const int nodes = static_cast<const QAbstractItemView*>(TreeView2)->sizeHintForColumn(0);
  // Example: if the widest node needs 230 pixels and the frame is 1 wide, the result is 232;
  // anything below kTreeWidth gives kTreeWidth.
  return std::max(kTreeWidth, nodes + 2 * TreeView2->frameWidth());
}

int TFormMain::NavigationNodeIndex(const QTreeWidgetItem* item) const {
  // An item without the index data would read as 0, since an empty QVariant converts to 0.
  return item == nullptr ? -1 : item->data(0, kNodeIndexRole).toInt();
}

QTreeWidgetItem* TFormMain::NavigationNode(int index) const {
  QTreeWidgetItemIterator it(TreeView2);
  // Linear search in pre-order; gives null when no node carries the index, as for -1.
  for (; *it != nullptr; ++it)
    if (NavigationNodeIndex(*it) == index) return *it;
  return nullptr;
}

void TFormMain::TreeView2Click() {
  // Reads the current item rather than the one passed by itemClicked.
  const QTreeWidgetItem* selected = TreeView2->currentItem();
  if (selected == nullptr) return;
  const int page = selected->data(0, kNodePageRole).toInt();
  if (page >= 0) PageControl1->setCurrentIndex(page);
}
