/*
 * A string grid that opens a line editor over cells marked editable by whole column, whole row or
 * single cell. Selecting an editable cell shows the editor over that cell, and the editor follows
 * the cell as the grid scrolls or its sections are resized. Enter asks OnWriteValue whether to
 * store the text, stores it in the current cell and gives the focus back to the grid. Losing the
 * focus hides the editor without storing anything. TCellEditor claims Enter and Escape so that a
 * surrounding dialog does not act on them.
 */
#include "ui/widgets/classEditingStringGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Both the main Return key and the keypad Enter count.
bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

// ---- the editor -------------------------------------------------------------------------------

// A dialog's default button and Escape act through shortcuts and key presses the editor does not
// accept; claiming both keys here keeps them inside the editor.
bool TCellEditor::event(QEvent* event) {
  // Accepting ShortcutOverride makes Qt deliver the key as an ordinary key press to the editor
  // instead of firing a shortcut.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnter(key) || key->key() == Qt::Key_Escape) {
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TCellEditor::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event)) {
    event->accept();
    Q_EMIT EnterPressed();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // the editor stays open
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TCellEditor::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The editor's own context menu (cut, copy, paste) is part of the editing; the focus going to
  // any other widget, pop-up or window ends it.
  const QWidget* popup = QApplication::activePopupWidget();
  // The pop-up's parent being the editor identifies the editor's own context menu.
  if (event->reason() == Qt::PopupFocusReason && popup != nullptr && popup->parentWidget() == this)
    return;
  Q_EMIT FocusLost();
}

// ---- the grid ---------------------------------------------------------------------------------

editingStringGrid::editingStringGrid(QWidget* owner)
    : TStringGrid(owner), editor_(new TCellEditor(this)) {
  // Hidden until an editable cell is selected.
  editor_->hide();
  connect(editor_, &TCellEditor::EnterPressed, this, &editingStringGrid::EditorKeyPress);
  connect(editor_, &TCellEditor::FocusLost, this, &editingStringGrid::EditorExit);
  // A click on the current cell does not change the selection; it still opens a hidden editor.
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index == currentIndex() && !editor_->isVisible()) CellSelected(index.column(), index.row());
  });
  // The editor is only moved while it is shown; a hidden one is placed again by ShowEditor.
  auto follow = [this] {
    if (editor_->isVisible()) PlaceEditor();
  };
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, follow);
  connect(verticalHeader(), &QHeaderView::sectionResized, this, follow);
}

// The editor may live in the grid's parent; it goes with the grid.
editingStringGrid::~editingStringGrid() { delete editor_.data(); }

// Linear searches; the editable lists are plain vectors.
bool editingStringGrid::ContainsInt(const integerArray& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool editingStringGrid::ContainsCell(const pointarray& list, int col, int row) {
  return std::find(list.begin(), list.end(), QPoint(col, row)) != list.end();
}

void editingStringGrid::DeleteIntAt(integerArray& list, int value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

void editingStringGrid::DeleteCellAt(pointarray& list, int col, int row) {
  auto it = std::find(list.begin(), list.end(), QPoint(col, row));
  if (it != list.end()) list.erase(it);
}

void editingStringGrid::AddEditableCol(int col) {
  // Duplicates are ignored, so one RemoveEditableCol removes the column.
  if (!ContainsInt(editableCols_, col)) editableCols_.push_back(col);
}

void editingStringGrid::AddEditableRow(int row) {
  if (!ContainsInt(editableRows_, row)) editableRows_.push_back(row);
}

void editingStringGrid::AddEditableCols(const integerArray& cols) {
  for (int col : cols) AddEditableCol(col);
}

void editingStringGrid::AddEditableRows(const integerArray& rows) {
  for (int row : rows) AddEditableRow(row);
}

void editingStringGrid::AddEditableCell(int col, int row) {
  if (!ContainsCell(editableCells_, col, row)) editableCells_.emplace_back(col, row);
}

void editingStringGrid::RemoveEditableCol(int col) { DeleteIntAt(editableCols_, col); }
void editingStringGrid::RemoveEditableRow(int row) { DeleteIntAt(editableRows_, row); }
void editingStringGrid::RemoveEditableCell(int col, int row) {
  DeleteCellAt(editableCells_, col, row);
}

void editingStringGrid::ClearEditable() {
  editableCols_.clear();
  editableRows_.clear();
  editableCells_.clear();
}

bool editingStringGrid::IsCellEditable(int col, int row) const {
  // editingEnabled_ gates everything else. With editableCols_ {2}, every cell of column 2 is
  // editable; cell (1, 5) is editable only if row 5 or the cell itself is listed.
  return editingEnabled_ && (ContainsInt(editableCols_, col) || ContainsInt(editableRows_, row) ||
                             ContainsCell(editableCells_, col, row));
}

bool editingStringGrid::DoWriteValue() {
  bool canWrite = true;
  // canWrite starts true, so without a handler the text is always written; a handler can set it to
  // false to veto the write.
  if (OnWriteValue) OnWriteValue(this, Col(), Row(), editor_->text(), canWrite);
  return canWrite;
}

void editingStringGrid::DoSelectCells(QObject*, int col, int row) {
  if (OnSelectCells) OnSelectCells(this, col, row);
}

void editingStringGrid::CellSelected(int col, int row) { GridSelectCell(col, row); }

void editingStringGrid::GridSelectCell(int col, int row) {
  // With editing disabled, a shown editor is left as it is.
  if (!editingEnabled_) return;
  if (IsCellEditable(col, row)) {
    ShowEditor(col, row);
    DoSelectCells(this, col, row);
  } else if (editor_->isVisible() && !editor_->hasFocus()) {
    editor_->hide();
  }
}

void editingStringGrid::ShowEditor(int col, int row) {
  QWidget* host = parentWidget() != nullptr ? parentWidget() : this;
  // setParent hides the widget, so the show() below is needed after a reparent.
  if (editor_->parentWidget() != host) editor_->setParent(host);
  editorCol_ = col;
  editorRow_ = row;
  editor_->setText(Cells(col, row));
  PlaceEditor();
  editor_->show();
  editor_->raise();
}

// The cell's size, its left and top edges kEditorInset px inside the cell's, in the coordinates
// of the editor's parent.
void editingStringGrid::PlaceEditor() {
  const QRect cell = CellRect(editorCol_, editorRow_);
  const QPoint inset(kEditorInset, kEditorInset);
  // CellRect is taken in viewport coordinates and mapped into the editor's parent. A cell at (40,
  // 20) in a viewport at (1, 1) of a grid at (10, 30) lands at (51, 51), plus the inset.
  editor_->setGeometry(
      QRect(viewport()->mapTo(editor_->parentWidget(), cell.topLeft()) + inset, cell.size()));
}

void editingStringGrid::EditorKeyPress() {
  // The text is stored in the grid's current cell (Col, Row).
  if (DoWriteValue()) SetCells(Col(), Row(), editor_->text());
  editor_->hide();
  // The focus goes back only if the grid can take it.
  if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus();
}

// Leaving the editor discards its text; only Enter writes.
void editingStringGrid::EditorExit() { editor_->hide(); }
