/*
 * Builds the workspace panel: a clickable header and a three-tab page control, whose first tab has
 * a search box above the series tree. SetCollapsed switches what is visible and the panel's width
 * limits, then reports the change through OnCollapsedChanged. The search list is refilled from the
 * series tree's top-level nodes on entering the box and on each edit. Every item carries the tree
 * build counter and its node index, so a choice made after RebuildSeriesTree has bumped
 * seriesBuild_ is ignored. One event filter serves both the search box and the header widgets.
 */
#include "ui/widgets/WorkSpacePanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTabWidget>

#include <algorithm>

#include "ui/widgets/TwoLineTabs.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr int kPictureSize = 16;
constexpr int kMinExpandedWidth = 60;
// The data of a search item: the tree build it was made from and its node's index.
constexpr int kBuildRole = Qt::UserRole;
// Stored on both the combo box items and the completer items, because a choice can come from
// either list.
constexpr int kNodeRole = Qt::UserRole + 1;

TWorkSpaceTree* MakeTree(QWidget* parent, const char* name) {
  return Named(new TWorkSpaceTree(parent), name);
}

bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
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
  ShowTabCaptionsOnTwoLines(*PageControl6);
  TabSheet18 = Named(new QWidget(PageControl6), "TabSheet18");
  ComboBox10 = Named(new QComboBox(TabSheet18), "ComboBox10");
  ComboBox10->setEditable(true);
  ComboBox10->setInsertPolicy(QComboBox::NoInsert);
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
  // The tabs must be added before this, since TabsWidth measures them; the larger of the designed
  // and measured widths wins.
  expandedWidth_ = std::max(kPageControlWidth, TabsWidth());

  // The list that opens while typing: the matches, shown without filtering of their own, so
  // that typing goes on in the box while the list is open.
  searchMatches_ = new QStandardItemModel(this);
  searchCompleter_ = new QCompleter(searchMatches_, this);
  // The completer shows its model as it is; the matching is done by FillSearchList, which refills
  // that model on each edit.
  searchCompleter_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  searchCompleter_->setCaseSensitivity(Qt::CaseInsensitive);
  searchCompleter_->setMaxVisibleItems(kSearchCount);
  ComboBox10->setCompleter(searchCompleter_);
  // Filtering both the combo box and its line edit catches focus and key events whichever of the
  // two receives them.
  ComboBox10->lineEdit()->installEventFilter(this);
  ComboBox10->installEventFilter(this);
  connect(ComboBox10->lineEdit(), &QLineEdit::textEdited, this,
          &TWorkSpacePanel::ComboBox10TextEdited);
  connect(ComboBox10, &QComboBox::activated, this, &TWorkSpacePanel::ComboBox10Select);
  // The completer's index belongs to searchMatches_, not to the combo box, so the build and node
  // are read from that index.
  connect(searchCompleter_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) {
            SelectSearchItem(index.data(kBuildRole).toInt(), index.data(kNodeRole).toInt());
          });

  auto* layout = VBoxOn(this, {GroupBox21, PageControl6});
  // The two halves add up to kExpandedMargin, matching ExpandedPanelWidth, which is expandedWidth_
  // + kExpandedMargin.
  layout->setContentsMargins(kExpandedMargin / 2, 0, kExpandedMargin / 2, 0);
  // The page control takes all the vertical room left by the header.
  layout->setStretch(1, 1);
  for (QWidget* header : {static_cast<QWidget*>(GroupBox21), static_cast<QWidget*>(Image1),
                          static_cast<QWidget*>(Label15)})
    header->installEventFilter(this);
  // Starts collapsed; pictures_ must hold at least two icons, since SetCollapsed reads them with
  // at(0) and at(1), which throws otherwise.
  SetCollapsed(true);
}

// Turning the scroll buttons off only for this measurement and back on afterwards lets the method
// stay const to callers.
int TWorkSpacePanel::TabsWidth() const {
  // The page control as narrow as it can be with every tab shown whole: without the scroll
  // buttons, its tab bar is as wide as all its tabs.
  PageControl6->setUsesScrollButtons(false);
  const int width = PageControl6->minimumSizeHint().width();
  PageControl6->setUsesScrollButtons(true);
  return width;
}

// With Image1 fixed at 16 px, the collapsed panel is 16 + 15 = 31 px wide.
int TWorkSpacePanel::CollapsedPanelWidth() const { return Image1->width() + kCollapsedMargin; }

void TWorkSpacePanel::SetCollapsed(bool collapsed) {
  collapsed_ = collapsed;
  Image1->setPixmap(pictures_.at(collapsed ? 0 : 1).pixmap(kPictureSize));
  PageControl6->setVisible(!collapsed);
  Label15->setVisible(!collapsed);
  if (collapsed) {
    // setFixedWidth sets both the minimum and the maximum width, so the expanded branch has to
    // reset both.
    setFixedWidth(CollapsedPanelWidth());
  } else {
    setMinimumWidth(kMinExpandedWidth);
    setMaximumWidth(QWIDGETSIZE_MAX);
    // For example, expandedWidth_ of 203 gives a panel 213 px wide.
    resize(ExpandedPanelWidth(), height());
  }
  // Called last, so that a listener reading PanelWidth already gets the new state's width.
  if (OnCollapsedChanged) OnCollapsedChanged(collapsed);
}

void TWorkSpacePanel::SetExpandedWidth(int pageControlWidth) {
  // Negative widths are clamped to 0.
  expandedWidth_ = std::max(pageControlWidth, 0);
}

void TWorkSpacePanel::RebuildSeriesTree(const std::vector<std::pair<std::string, int>>& nodes) {
  // Bumped before the rebuild, so search items made from the old nodes no longer match
  // seriesBuild_.
  ++seriesBuild_;
  TreeView1->Rebuild(nodes, pictures_);
}

void TWorkSpacePanel::FillSearchList(const QString& text) {
  // clear() also empties the edit text, so the text is kept here and restored after refilling.
  const QString kept = ComboBox10->currentText();
  // Blocked so that clearing, refilling and resetting the current index do not emit the box's
  // change signals to other listeners.
  ComboBox10->blockSignals(true);
  ComboBox10->clear();
  searchMatches_->clear();
  for (int node = 0; node < TreeView1->topLevelItemCount(); ++node) {
    const QString title = TreeView1->topLevelItem(node)->text(0);
    // An empty text is contained in every title, so all nodes are listed; "ab" matches both "Slab"
    // and "ABC".
    if (!title.contains(text, Qt::CaseInsensitive)) continue;
    ComboBox10->addItem(title);
    ComboBox10->setItemData(ComboBox10->count() - 1, seriesBuild_, kBuildRole);
    ComboBox10->setItemData(ComboBox10->count() - 1, node, kNodeRole);
    auto* match = new QStandardItem(title);
    match->setData(seriesBuild_, kBuildRole);
    match->setData(node, kNodeRole);
    searchMatches_->appendRow(match);
  }
  // No item is shown as chosen; the text the user is typing is put back instead.
  ComboBox10->setCurrentIndex(-1);
  ComboBox10->setEditText(kept);
  ComboBox10->blockSignals(false);
  // For example, 3 matches show 3 rows, 20 show 8, and none still gives 1.
  ComboBox10->setMaxVisibleItems(std::clamp(ComboBox10->count(), 1, kSearchCount));
  // Moves the cursor to the end without selecting, so typing continues after the kept text.
  ComboBox10->lineEdit()->end(false);
}

void TWorkSpacePanel::ComboBox10Enter() {
  ComboBox10->setEditText({});
  FillSearchList({});
  // Overrides the clamp FillSearchList has just set, so the list opened on entering may show up to
  // 8 rows.
  ComboBox10->setMaxVisibleItems(kSearchCount);
}

void TWorkSpacePanel::ComboBox10TextEdited(const QString& text) {
  FillSearchList(text);
  // The pop-up opens only when there is something to show and the box still has the focus.
  if (searchMatches_->rowCount() > 0 && ComboBox10->hasFocus()) searchCompleter_->complete();
}

void TWorkSpacePanel::ComboBox10Select(int item) {
  // Indexes outside the list, such as -1, are ignored.
  if (item < 0 || item >= ComboBox10->count()) return;
  SelectSearchItem(ComboBox10->itemData(item, kBuildRole).toInt(),
                   ComboBox10->itemData(item, kNodeRole).toInt());
}

void TWorkSpacePanel::SelectSearchItem(int build, int node) {
  // A stale item is ignored: one made at build 3 does nothing once the tree is at build 4, as does
  // a node index beyond the tree's nodes.
  if (build != seriesBuild_ || node < 0 || node >= TreeView1->topLevelItemCount()) return;
  TreeView1->SelectIndex(node);
  TreeView1->setFocus();
}

bool TWorkSpacePanel::eventFilter(QObject* watched, QEvent* event) {
  const bool searchBox = watched == ComboBox10 || watched == ComboBox10->lineEdit();
  if (searchBox) {
    if (event->type() == QEvent::FocusIn) {
      // Entering the box from elsewhere; focus coming back from its own list or from another
      // window is no entry.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        ComboBox10Enter();
    }
    // The arrow keys are swallowed for both the box and its line edit, so they neither step
    // through the box's items nor move the cursor.
    if (event->type() == QEvent::KeyPress && IsArrowKey(static_cast<QKeyEvent*>(event)->key()))
      return true;
    return QFrame::eventFilter(watched, event);
  }
  // Any other watched object is one of the header widgets; a left press there toggles the panel
  // and is consumed.
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Image1Click();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}
