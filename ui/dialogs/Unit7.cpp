#include "ui/dialogs/Unit7.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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
  layout->addWidget(GroupBox1, 1);

  grid_->SetColCount(kSize);
  grid_->SetRowCount(kSize);
  for (int i = 0; i < kSize; ++i) {
    grid_->SetCells(0, i, QString::number(i));
    grid_->SetCells(i, 0, QString::number(i));
  }
  grid_->SetEditingEnabled(true);
  grid_->OnWriteValue = ShowChangedCell;

  connect(Button1, &QPushButton::clicked, this, [this] {
    grid_->AddEditableCell(10, 11);
    grid_->AddEditableCell(10, 13);
  });
  connect(Button6, &QPushButton::clicked, this, [this] {
    grid_->AddEditableCols({1, 7, 5, 3, 7});
  });
  connect(Button7, &QPushButton::clicked, this, [this] {
    grid_->AddEditableRows({2, 3, 4, 3, 3});
  });
  connect(Button8, &QPushButton::clicked, this, [this] { grid_->RemoveEditableCol(7); });
  connect(Button9, &QPushButton::clicked, this, [this] { grid_->RemoveEditableRow(3); });
  connect(Button10, &QPushButton::clicked, this,
          [this] { grid_->SetEditingEnabled(!grid_->EditingEnabled()); });
  resize(700, 500);
}
