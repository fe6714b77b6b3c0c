#pragma once
// One tree of the workspace: flat, read-only, one top-level node per element of a project list
// (node i stands for element i), a picture per node from the workspace's picture list.
//
// Several nodes may be selected (Ctrl for single nodes, Shift for ranges; a plain click keeps only
// the clicked node). The tree remembers the order in which its nodes were selected: a node joins
// the end of SelectionOrder when it becomes selected and leaves it when it is deselected, so that
// drops take several series "in the order of the tree's selection". A right click selects the
// node under the mouse before the pop-up menu opens. Dragging starts automatically; the drag
// carries TSeriesDragData (SeriesDrag.h) naming this tree and the selection in its order.

#include <QIcon>
#include <QTreeWidget>

#include <string>
#include <utility>
#include <vector>

class TWorkSpaceTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TWorkSpaceTree(QWidget* parent = nullptr);

  // Replaces every node with one per (text, picture) in order; the selection goes.
  void Rebuild(const std::vector<std::pair<std::string, int>>& nodes,
               const std::vector<QIcon>& pictures);

  // The index of the tree's selected node (the current node while it is selected, otherwise the
  // first selected node in selection order); -1 when no node is selected.
  int SelectedIndex() const;
  // The indexes of the selected nodes, in the order they were selected.
  std::vector<int> SelectionOrder() const;
  // Selects only the node at `index` and makes it current (nothing for an index without node).
  void SelectIndex(int index);

 protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void SelectionChanged();

  std::vector<const QTreeWidgetItem*> order_;  // the selected nodes, in selection order
};
