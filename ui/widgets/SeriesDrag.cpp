/*
 * Carries a drag's series as indexes inside a TSeriesDragData and checks them at every drop target
 * through an event filter. SeriesDropOf is the one check: the data must be of that class and come
 * from the given tree, and its indexes are filtered against the tree's present node count.
 * InstallSeriesDropTarget parents a named filter to the target and installs it on the widget that
 * receives the drag events. RemoveSeriesDropTarget finds filters by that name among the target's
 * direct children and deletes them, which also ends their filtering.
 */
#include "ui/widgets/SeriesDrag.h"

#include <QAbstractItemView>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The object name by which RemoveSeriesDropTarget finds a target's filters among its children.
const char* const kFilterName = "SeriesDropFilter";

class TSeriesDropFilter final : public QObject {
 public:
  TSeriesDropFilter(QObject* parent, const QTreeWidget& tree, TSeriesDropHandler onDrop)
      : QObject(parent), tree_(&tree), onDrop_(std::move(onDrop)) {
    setObjectName(QString::fromLatin1(kFilterName));
  }

 protected:
  // Drag enter, move and drop events are always consumed here, accepted or ignored, so the watched
  // widget's own drop handling (a line edit's text drop, say) never sees them.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      TSeriesDrop drop;
      // The tree is held through a QPointer: once it is destroyed, every drag is refused.
      if (!tree_.isNull() && SeriesDropOf(drag->mimeData(), *tree_, drop))
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    if (type == QEvent::Drop) {
      auto* dropEvent = static_cast<QDropEvent*>(event);
      TSeriesDrop drop;
      if (tree_.isNull() || !SeriesDropOf(dropEvent->mimeData(), *tree_, drop)) {
        dropEvent->ignore();
        return true;
      }
      dropEvent->acceptProposedAction();
      // The handler runs only after the drop was accepted, and only with indexes that were already
      // checked.
      if (onDrop_) onDrop_(drop);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<const QTreeWidget> tree_;
  TSeriesDropHandler onDrop_;
};

// Where the drag events of `target` arrive: an item view takes them on its viewport.
QWidget& DropSurface(QWidget& target) {
  if (auto* view = qobject_cast<QAbstractItemView*>(&target)) return *view->viewport();
  return target;
}

}  // namespace

TSeriesDragData::TSeriesDragData(const QTreeWidget* source, std::vector<int> selected, int focused)
    : source_(source), selected_(std::move(selected)), focused_(focused) {
  // The format must be present for the platform to offer the drag; the indexes travel in the
  // object itself, which only this process can read.
  setData(kFormat, QByteArray());
}

// Out of line: the pointer's read needs the complete tree type, which the header only declares.
const QTreeWidget* TSeriesDragData::Source() const { return source_.data(); }

// Example: with 4 nodes, Selected {2, 7, 2, 0} and Focused 5 give Selected {2, 0} (7 is out of
// range and the second 2 is a duplicate) and Focused 2, the first index kept.
bool SeriesDropOf(const QMimeData* data, const QTreeWidget& seriesTree, TSeriesDrop& drop) {
  const auto* series = qobject_cast<const TSeriesDragData*>(data);
  if (series == nullptr || series->Source() != &seriesTree) return false;
  const int nodes = seriesTree.topLevelItemCount();
  const auto valid = [nodes](int index) { return index >= 0 && index < nodes; };
  TSeriesDrop result;
  for (int index : series->Selected())
    if (valid(index) &&
        std::find(result.Selected.begin(), result.Selected.end(), index) == result.Selected.end())
      result.Selected.push_back(index);
  if (result.Selected.empty()) return false;
  result.Focused = valid(series->Focused()) ? series->Focused() : result.Selected.front();
  drop = std::move(result);
  return true;
}

void InstallSeriesDropTarget(QWidget& target, const QTreeWidget& seriesTree,
                             TSeriesDropHandler onDrop) {
  // Removing first keeps one filter per target, so a second install does not run two handlers per
  // drop.
  RemoveSeriesDropTarget(target);
  QWidget& surface = DropSurface(target);
  // Both the target and its drop surface accept drops; for a widget that is not an item view they
  // are the same widget.
  target.setAcceptDrops(true);
  surface.setAcceptDrops(true);
  surface.installEventFilter(new TSeriesDropFilter(&target, seriesTree, std::move(onDrop)));
}

void RemoveSeriesDropTarget(QWidget& target) {
  const QList<QObject*> filters =
      target.findChildren<QObject*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly);
  qDeleteAll(filters);
}
