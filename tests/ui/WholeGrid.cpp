/*
 * Checks that a string grid shows every cell whole: each cell's text within its column and row,
 * then no working scroll bar and a viewport as large as both headers' lengths; `cut` names the
 * first failure.
 */
#include "tests/ui/WholeGrid.h"

#include <QHeaderView>
#include <QScrollBar>

#include "ui/widgets/StringGrid.h"

// A visible bar with an empty range cannot move, so it hides nothing.
bool Scrolls(const QScrollBar& bar) { return bar.isVisible() && bar.maximum() > bar.minimum(); }

bool ShowsEveryCellWhole(const TStringGrid& grid, QString& cut) {
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      const QSize text = grid.CellTextSize(col, row);
      if (text.width() > grid.ColWidth(col) || text.height() > grid.RowHeight(row)) {
        cut = grid.Cells(col, row);
        return false;
      }
    }
  if (Scrolls(*grid.verticalScrollBar()) || Scrolls(*grid.horizontalScrollBar()) ||
      grid.viewport()->width() < grid.horizontalHeader()->length() ||
      grid.viewport()->height() < grid.verticalHeader()->length()) {
    cut = QStringLiteral("scroll bar");
    return false;
  }
  return true;
}
