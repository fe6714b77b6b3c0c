#include "ui/widgets/WorkSpacePanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTreeWidget>

#include "ui/widgets/uComponents.h"

namespace {

constexpr int kPictureSize = 16;
constexpr int kCollapsedMargin = 15;  // collapsed: Image1's width plus this
constexpr int kSearchCount = 8;
constexpr int kMinExpandedWidth = 60;

QTreeWidget* MakeTree(QWidget* parent, const char* name) {
  auto* tree = Named(new QTreeWidget(parent), name);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree->setDragEnabled(true);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setIconSize(QSize(kPictureSize, kPictureSize));
  return tree;
}

}  // namespace

TWorkSpacePanel::TWorkSpacePanel(const std::vector<QIcon>& pictures, QWidget* parent)
    : QFrame(parent), pictures_(pictures) {
  setObjectName(QStringLiteral("PanelWorkSpace"));
  setFrameShape(QFrame::StyledPanel);

  GroupBox21 = MakeGroupBox(this, "GroupBox21", {});
  Image1 = MakeLabel(GroupBox21, "Image1", {});
  Image1->setFixedSize(kPictureSize, kPictureSize);
  Label15 = MakeLabel(GroupBox21, "Label15", QStringLiteral("Рабочая область"));
  HBoxOn(GroupBox21, {Image1, Label15, nullptr})->setContentsMargins(0, 2, 0, 2);

  PageControl6 = Named(new QTabWidget(this), "PageControl6");
  TabSheet18 = Named(new QWidget(PageControl6), "TabSheet18");
  ComboBox10 = Named(new QComboBox(TabSheet18), "ComboBox10");
  ComboBox10->setEditable(true);
  ComboBox10->setMaxVisibleItems(kSearchCount);
  TreeView1 = MakeTree(TabSheet18, "TreeView1");
  VBoxOn(TabSheet18, {ComboBox10, TreeView1})->setContentsMargins(2, 2, 2, 2);
  TabSheet19 = Named(new QWidget(PageControl6), "TabSheet19");
  TreeView3 = MakeTree(TabSheet19, "TreeView3");
  VBoxOn(TabSheet19, {TreeView3})->setContentsMargins(2, 2, 2, 2);
  TabSheet20 = Named(new QWidget(PageControl6), "TabSheet20");
  TreeView4 = MakeTree(TabSheet20, "TreeView4");
  VBoxOn(TabSheet20, {TreeView4})->setContentsMargins(2, 2, 2, 2);
  PageControl6->addTab(TabSheet18, QStringLiteral("Параметры"));
  PageControl6->addTab(TabSheet19, QStringLiteral("Модели статики"));
  PageControl6->addTab(TabSheet20, QStringLiteral("Модели динамики"));

  auto* layout = VBoxOn(this, {GroupBox21, PageControl6});
  layout->setContentsMargins(kExpandedMargin / 2, 0, kExpandedMargin / 2, 0);
  layout->setStretch(1, 1);
  for (QWidget* header : {static_cast<QWidget*>(GroupBox21), static_cast<QWidget*>(Image1),
                          static_cast<QWidget*>(Label15)})
    header->installEventFilter(this);
  SetCollapsed(true);
}

void TWorkSpacePanel::SetCollapsed(bool collapsed) {
  collapsed_ = collapsed;
  Image1->setPixmap(pictures_.at(collapsed ? 0 : 1).pixmap(kPictureSize));
  PageControl6->setVisible(!collapsed);
  Label15->setVisible(!collapsed);
  if (collapsed) {
    setFixedWidth(Image1->width() + kCollapsedMargin);
  } else {
    setMinimumWidth(kMinExpandedWidth);
    setMaximumWidth(QWIDGETSIZE_MAX);
    resize(ExpandedPanelWidth(), height());
  }
  if (OnCollapsedChanged) OnCollapsedChanged(collapsed);
}

void TWorkSpacePanel::SetExpandedWidth(int pageControlWidth) {
  expandedWidth_ = std::max(pageControlWidth, 0);
}

bool TWorkSpacePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Image1Click();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}
