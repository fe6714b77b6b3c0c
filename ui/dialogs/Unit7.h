#pragma once
// A test window for the editable grid (the program never creates it): a 15 x 15 grid with 3 px
// grid lines, numbered along its fixed row and column, with buttons that change its editable
// columns, rows and cells and switch editing. Every write is reported in a message and allowed.

#include <QWidget>

class QGroupBox;
class QPushButton;
class editingStringGrid;

class TForm7 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm7(QWidget* parent = nullptr);

  editingStringGrid* Grid() const { return grid_; }

  static constexpr int kGridLineWidth = 3;

  void FormCreate();
  void Button1Click();   // cells (10, 11) and (10, 13) editable
  void Button6Click();   // columns 1, 7, 5, 3, 7
  void Button7Click();   // rows 2, 3, 4, 3, 3
  void Button8Click();   // column 7 no longer editable
  void Button9Click();   // row 3 no longer editable
  void Button10Click();  // editing on or off
  // A cell-selection handler that no component uses: the grid's own in-cell editing on exactly
  // when column 1 is selected, then the grid focused; the selection is allowed.
  void StringGrid1SelectCell(int col, int row, bool& canSelect);

  QPushButton* Button1;   // "Cells": cells (10, 11) and (10, 13)
  QPushButton* Button6;   // "Col": columns 1, 7, 5, 3, 7
  QPushButton* Button7;   // "Row": rows 2, 3, 4, 3, 3
  QPushButton* Button8;   // "RemoveCol": column 7
  QPushButton* Button9;   // "RemoveRow": row 3
  QPushButton* Button10;  // "changeOn": editing on or off
  QGroupBox* GroupBox1;

 private:
  editingStringGrid* grid_;
};
