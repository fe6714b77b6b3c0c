#pragma once
// Dragging project series from the series tree onto the pages' fields, lists and charts.
//
// The contract every drop target of project series keeps:
//   - it accepts a drag only when the drag comes from the main window's series tree: the drag's
//     data is a TSeriesDragData whose Source is that tree. Text, files, the model trees' nodes
//     and drags from other programs are refused, also by fields that take typed text;
//   - the dropped series are given by index into the project's series list (node i of the series
//     tree is series i), as the tree's selection was when the drag started: Selected in selection
//     order (for lists that take several series) and Focused (the one series of a field);
//   - indexes that no longer name a node of the tree are dropped before the handler runs; a drop
//     whose selection is empty reaches no handler, so "a drop while no series is selected changes
//     nothing" holds by construction.
// InstallSeriesDropTarget puts the contract on any widget (a line edit, a list, a chart): the
// widget then shows the "no drop" cursor over everything else, and its handler runs on the GUI
// thread inside the drop.

#include <QMimeData>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QTreeWidget;
class QWidget;

class TSeriesDragData : public QMimeData {
  Q_OBJECT

 public:
  // The format the series tree's drags carry (without any text of their own).
  inline static const QString kFormat = QStringLiteral("application/x-korvel-series");

  TSeriesDragData(const QTreeWidget* source, std::vector<int> selected, int focused);

  const QTreeWidget* Source() const;
  const std::vector<int>& Selected() const { return selected_; }
  int Focused() const { return focused_; }

 private:
  QPointer<const QTreeWidget> source_;
  std::vector<int> selected_;
  int focused_;
};

// The series of one accepted drop.
struct TSeriesDrop {
  std::vector<int> Selected;  // in selection order, never empty
  int Focused = -1;           // the focused node's series; Selected.front() when none
};

// The drop that `data` makes when it comes from `seriesTree`, with indexes still naming nodes of
// it; false (and `drop` untouched) otherwise.
bool SeriesDropOf(const QMimeData* data, const QTreeWidget& seriesTree, TSeriesDrop& drop);

using TSeriesDropHandler = std::function<void(const TSeriesDrop& drop)>;

// Makes `target` a drop target of series from `seriesTree` under the contract above. For an item
// view the drops are taken on its viewport. The target keeps the contract for as long as it lives
// (also after the tree is gone: then it refuses everything).
void InstallSeriesDropTarget(QWidget& target, const QTreeWidget& seriesTree,
                             TSeriesDropHandler onDrop);
// Takes the contract off the target again (FormDestroy detaches the fragment chart's handlers).
void RemoveSeriesDropTarget(QWidget& target);
