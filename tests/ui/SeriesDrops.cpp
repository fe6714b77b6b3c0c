/*
 * Fakes a drag by sending enter and drop events straight to the target, carrying the tree's mime
 * data for its selected indexes; no real drag loop runs.
 */
#include "tests/ui/SeriesDrops.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>

#include <memory>

bool DropTreeSelection(const QTreeWidget& tree, QWidget& target) {
  // The model's new mime data is owned here and freed on return.
  std::unique_ptr<QMimeData> data(tree.model()->mimeData(tree.selectionModel()->selectedIndexes()));
  QWidget* surface = &target;
  // Item views take drag events on their viewport.
  if (auto* view = qobject_cast<QAbstractItemView*>(&target)) surface = view->viewport();
  const QPointF centre = QRectF(surface->rect()).center();
  QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(surface, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(centre, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(surface, &drop);
  return drop.isAccepted();
}

bool DropSeriesNodes(QTreeWidget& tree, QWidget& target, const std::vector<int>& nodes) {
  tree.clearSelection();
  for (int node : nodes) {
    QTreeWidgetItem* item = tree.topLevelItem(node);
    // A node past the top-level count fails the whole drop before anything is sent.
    if (item == nullptr) return false;
    item->setSelected(true);
    tree.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  }
  return DropTreeSelection(tree, target);
}
