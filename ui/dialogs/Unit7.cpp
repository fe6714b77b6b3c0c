/*
 * Builds a test window around one editingStringGrid: six buttons in a row above a group box that
 * holds the grid. Each button calls a handler that changes the grid's editable cells, columns or
 * rows, or switches editing. FormCreate runs at the end of construction; it sizes and numbers the
 * grid and hooks up the write report, so the buttons always act on a grid that is already filled.
 */
#include "ui/dialogs/Unit7.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "core/base/Messages.h"
#include "ui/widgets/classEditingStringGrid.h"

namespace {

constexpr int kSize = 15;

// "Поменялась ячейка:" column "-" row ". Значение:" value; the write happens.
void ShowChangedCell(editingStringGrid*, int col, int row, const QString& value, bool&) {
  ShowMessage("Поменялась ячейка:" + std::to_string(col) + "-" + std::to_string(row) +
              ". Значение:" + value.toStdString());
}

}  // namespace

// The grid's parent is GroupBox1, which already exists here because GroupBox1 is declared before
// grid_ and members are initialised in declaration order.
TForm7::TForm7(QWidget* parent)
    : QWidget(parent),
      Button1(new QPushButton(QStringLiteral("Cells"), this)),
      Button6(new QPushButton(QStringLiteral("Col"), this)),
      Button7(new QPushButton(QStringLiteral("Row"), this)),
      Button8(new QPushButton(QStringLiteral("RemoveCol"), this)),
      Button9(new QPushButton(QStringLiteral("RemoveRow"), this)),
      Button10(new QPushButton(QStringLiteral("changeOn"), this)),
      GroupBox1(new QGroupBox(this)),
      grid_(new editingStringGrid(GroupBox1)) {
  setWindowTitle(QStringLiteral("Form7"));
  auto* inGroup = new QVBoxLayout(GroupBox1);
  inGroup->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Button1, Button6, Button7, Button8, Button9, Button10})
    buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  // Stretch factor 1 gives the group box, and so the grid, all spare height, while the button row
  // keeps its own height.
  layout->addWidget(GroupBox1, 1);

  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  const std::pair<QPushButton*, const char*> names[] = {
      {Button1, "Button1"}, {Button6, "Button6"}, {Button7, "Button7"},
      {Button8, "Button8"}, {Button9, "Button9"}, {Button10, "Button10"}};
  // Each widget's object name matches its member name, so findChild can find it.
  for (const auto& [button, name] : names) button->setObjectName(QString::fromLatin1(name));
  connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
  connect(Button6, &QPushButton::clicked, this, &TForm7::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &TForm7::Button7Click);
  connect(Button8, &QPushButton::clicked, this, &TForm7::Button8Click);
  connect(Button9, &QPushButton::clicked, this, &TForm7::Button9Click);
  connect(Button10, &QPushButton::clicked, this, &TForm7::Button10Click);
  FormCreate();
  resize(700, 500);
}

void TForm7::FormCreate() {
  grid_->SetEditingEnabled(true);
  grid_->SetGridLineWidth(kGridLineWidth);
  grid_->SetRowCount(kSize);
  grid_->SetColCount(kSize);
  for (int i = 0; i < kSize; ++i) {
    // For i from 0 to 14 the first row and the first column both get the text of i, so cell (0, 0)
    // is written twice with "0".
    grid_->SetCells(0, i, QString::number(i));
    grid_->SetCells(i, 0, QString::number(i));
  }
  grid_->OnWriteValue = ShowChangedCell;
}

void TForm7::Button1Click() {
  grid_->AddEditableCell(10, 11);
  grid_->AddEditableCell(10, 13);
}

void TForm7::Button6Click() { grid_->AddEditableCols({1, 7, 5, 3, 7}); }
void TForm7::Button7Click() { grid_->AddEditableRows({2, 3, 4, 3, 3}); }
void TForm7::Button8Click() { grid_->RemoveEditableCol(7); }
void TForm7::Button9Click() { grid_->RemoveEditableRow(3); }
void TForm7::Button10Click() { grid_->SetEditingEnabled(!grid_->EditingEnabled()); }

void TForm7::StringGrid1SelectCell(int col, int, bool& canSelect) {
  // Only column 1 opens the grid's own editor. Selecting, say, column 2 turns in-cell editing off
  // until column 1 is selected again.
  grid_->setEditTriggers(col == 1 ? QAbstractItemView::AllEditTriggers
                                  : QAbstractItemView::NoEditTriggers);
  grid_->setFocus();
  canSelect = true;
}
