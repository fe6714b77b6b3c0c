#pragma once
// Dragging series from the series tree onto a drop target, as the user does it: the tree's
// selection made, its drag data taken, the enter and then the drop sent to the target.

#include <vector>

class QTreeWidget;
class QWidget;

// The tree's current selection dragged onto the centre of `target` (an item view takes it on its
// viewport): the enter, then the drop when the enter was accepted. Whether the drop was taken.
bool DropTreeSelection(const QTreeWidget& tree, QWidget& target);

// Top-level nodes `nodes` selected in that order, each made the focused node in turn (the last one
// is focused), then dragged onto `target` (DropTreeSelection).
bool DropSeriesNodes(QTreeWidget& tree, QWidget& target, const std::vector<int>& nodes);
