/*
 * A flat, read-only tree whose top-level nodes are rebuilt from (text, picture) pairs. order_
 * records the order in which nodes became selected and is updated on every itemSelectionChanged.
 * SelectedIndex and the drag data both read that order. A right press selects the node under the
 * mouse, and the base class's press handling is skipped for it.
 */
#include "ui/widgets/WorkSpaceTree.h"

#include <QMouseEvent>

#include <algorithm>

#include "ui/widgets/SeriesDrag.h"

namespace {
constexpr int kPictureSize = 16;
}

TWorkSpaceTree::TWorkSpaceTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(kPictureSize, kPictureSize));
  connect(this, &QTreeWidget::itemSelectionChanged, this, &TWorkSpaceTree::SelectionChanged);
}

void TWorkSpaceTree::Rebuild(const std::vector<std::pair<std::string, int>>& nodes,
                             const std::vector<QIcon>& pictures) {
  // Clearing the selection before clear() runs SelectionChanged while the items still exist;
  // order_ is then emptied so that it holds no pointers to deleted items.
  clearSelection();
  order_.clear();
  clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(nodes.size()));
  for (const auto& [text, picture] : nodes) {
    auto* node = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    // A picture index outside the list leaves the node without an icon.
    if (picture >= 0 && picture < static_cast<int>(pictures.size()))
      node->setIcon(0, pictures[static_cast<std::size_t>(picture)]);
    items.push_back(node);
  }
  addTopLevelItems(items);
}

void TWorkSpaceTree::SelectionChanged() {
  // Deselected nodes are dropped first and newly selected ones are appended, so earlier selections
  // keep their places. Selecting B and then A with Ctrl gives [B, A]; deselecting B then leaves
  // [A].
  std::erase_if(order_, [](const QTreeWidgetItem* item) { return !item->isSelected(); });
  for (QTreeWidgetItem* item : selectedItems())
    if (std::find(order_.begin(), order_.end(), item) == order_.end()) order_.push_back(item);
}

int TWorkSpaceTree::SelectedIndex() const {
  const QTreeWidgetItem* current = currentItem();
  // The current node wins when it is selected, even if it was not the first one selected.
  if (current != nullptr && current->isSelected())
    return indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current));
  const std::vector<int> order = SelectionOrder();
  return order.empty() ? -1 : order.front();
}

std::vector<int> TWorkSpaceTree::SelectionOrder() const {
  std::vector<int> indexes;
  indexes.reserve(order_.size());
  for (const QTreeWidgetItem* item : order_) {
    const int index = indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    // Entries that are no longer top-level nodes give -1 and are skipped.
    if (index >= 0) indexes.push_back(index);
  }
  return indexes;
}

void TWorkSpaceTree::SelectIndex(int index) {
  QTreeWidgetItem* item = topLevelItem(index);
  if (item == nullptr) return;
  setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
  scrollToItem(item);
}

QMimeData* TWorkSpaceTree::mimeData(const QList<QTreeWidgetItem*>&) const {
  // The items Qt passes are ignored; the drag carries the remembered selection order instead.
  return new TSeriesDragData(this, SelectionOrder(), SelectedIndex());
}

QStringList TWorkSpaceTree::mimeTypes() const { return {TSeriesDragData::kFormat}; }

void TWorkSpaceTree::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The node under the mouse becomes the selection before the pop-up menu opens; empty space
    // keeps the selection as it is.
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
      setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    // Accepted and not passed to QTreeWidget, so the base class's handling of the press does not
    // run for the right button.
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}
