#pragma once
// The view of the import table: a table view over TLoadData without copying its cells.
//
// The table's row 0 and column 0 (the numbers of the sheet's rows and columns) are the view's
// column and row headers and stay in place while the cells scroll; cell (column, row) of the
// table is the view's cell (column - 1, row - 1). Cells are painted with the table's colours
// (TLoadData::DrawCellColor), the text in black at the cell's top left corner. The user may edit
// any cell (double click, F2 or typing); the text goes into the table (TLoadData::SetCells). A
// right click on a cell makes it current when the table's rule says so
// (TLoadData::GridMouseDownSelects), before the pop-up menu opens. The view takes the table's
// change (OnChange, before the table's followers) and repaint events for as long as it is
// attached; a change that keeps the table's size keeps the scroll position and the current cell.
// A new table's columns are widened to their texts (WidenColumnsToTexts).

#include <QTableView>

class TLoadData;
class TLoadDataModel;

class TLoadDataGrid : public QTableView {
  Q_OBJECT

 public:
  TLoadDataGrid(TLoadData& data, QWidget* parent = nullptr);
  ~TLoadDataGrid() override;

  TLoadData& Data() const { return data_; }

  void SetDefaultColWidth(int width);
  // Column 0 is the row header.
  void SetColWidth(int col, int width);
  int ColWidth(int col) const;
  // The rows measured for a column's width: those in view and their neighbours, this many in
  // all, fewer where the table has so many columns that the cells measured would pass
  // kMeasuredCells, so that the measure stays small for a sheet of millions of cells.
  static constexpr int kMeasuredRows = 200;
  static constexpr int kMeasuredCells = 20000;
  // Every column widened, where it is narrower, to the texts of its measured rows and of its
  // header, and the row header to the rows' numbers (never narrowed): done when a new table is
  // taken (a reset), so that the sheet's time stamps and values are shown whole; the user may
  // still resize the columns.
  void WidenColumnsToTexts();

  // The table's current cell (-1 while there is none), in the table's coordinates.
  int Col() const;
  int Row() const;
  void SetCurrentCell(int col, int row);

  // Gives the table's events back: the view no longer follows it.
  void Detach();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TLoadData& data_;
  TLoadDataModel* model_;  // owned through the Qt parent
  bool attached_ = true;
};
