#pragma once
// A test window for the editable grid (the program never creates it): a 15 x 15 grid numbered
// along its fixed row and column, with buttons that change its editable columns, rows and cells
// and switch editing. Every write is reported in a message and allowed.

#include <QWidget>

class QGroupBox;
class QPushButton;
class editingStringGrid;

class TForm7 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm7(QWidget* parent = nullptr);

  editingStringGrid* Grid() const { return grid_; }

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
