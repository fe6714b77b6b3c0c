#pragma once
// The editable grid: a string grid in which only chosen columns, rows and single cells can be
// edited, through an edit box of its own placed over the cell, and in which the owner may veto
// every write before it reaches the cell.
//
// Selecting an editable cell while editing is on shows the editor over it with the cell's text;
// the editor does not take the focus by itself. Enter in the editor asks OnWriteValue and writes
// the text into the current cell unless refused, then hides the editor and focuses the grid.
// Escape leaves the editor open. Losing the focus to another widget, a pop-up menu or another
// window hides the editor without writing (its own context menu keeps it open). Enter and Escape in
// the editor never reach a dialog around the grid. Selecting a cell that is not editable hides an
// editor still shown, so that a write never lands in such a cell. The editor follows its cell when
// the grid scrolls or a column is resized.

#include <QLineEdit>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/widgets/StringGrid.h"

class editingStringGrid;

using integerArray = std::vector<std::int32_t>;
using pointarray = std::vector<QPoint>;  // X is the column, Y the row
// Asked before a value is written into (Acol, Arow); setting canWrite to false refuses the write.
using TWriteValueEvent = std::function<void(editingStringGrid* sender, int Acol, int Arow,
                                            const QString& value, bool& canWrite)>;
// Told when an editable cell has been selected.
using TSelectCellsEvent = std::function<void(editingStringGrid* sender, int Acol, int Arow)>;

// The in-place editor: Enter and Escape are its own; losing the focus is reported, unless the
// editor's own context menu takes it.
class TCellEditor final : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCellEditor(QWidget* parent) : QLineEdit(parent) {}

 Q_SIGNALS:
  void EnterPressed();
  void FocusLost();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class editingStringGrid : public TStringGrid {
  Q_OBJECT

 public:
  // The editor's left and top edges lie this far inside the cell's (its size is the cell's).
  static constexpr int kEditorInset = 2;

  explicit editingStringGrid(QWidget* owner = nullptr);
  ~editingStringGrid() override;

  int EditableColCount() const { return static_cast<int>(editableCols_.size()); }
  int EditableRowCount() const { return static_cast<int>(editableRows_.size()); }
  int EditableCellCount() const { return static_cast<int>(editableCells_.size()); }
  const integerArray& EditableCols() const { return editableCols_; }
  const integerArray& EditableRows() const { return editableRows_; }
  const pointarray& EditableCells() const { return editableCells_; }
  QLineEdit* Editor() const { return editor_; }

  TWriteValueEvent OnWriteValue;
  TSelectCellsEvent OnSelectCells;

  // Off after creation. Like the lists, it takes effect at the next cell selection.
  bool EditingEnabled() const { return editingEnabled_; }
  void SetEditingEnabled(bool on) { editingEnabled_ = on; }

  // Each appends the number or cell unless it is already listed.
  void AddEditableCol(int col);
  void AddEditableRow(int row);
  void AddEditableCols(const integerArray& cols);
  void AddEditableRows(const integerArray& rows);
  void AddEditableCell(int col, int row);
  // Each removes the first matching entry, keeping the order of the others.
  void RemoveEditableCol(int col);
  void RemoveEditableRow(int row);
  void RemoveEditableCell(int col, int row);
  void ClearEditable();

  // Editing is on and the column, the row or the cell is listed.
  bool IsCellEditable(int col, int row) const;

  // Whether the editor's text may be written into the current cell: OnWriteValue's answer, true
  // when it is not set.
  virtual bool DoWriteValue();
  // Calls OnSelectCells with the grid itself as the sender.
  virtual void DoSelectCells(QObject* sender, int col, int row);

 protected:
  void CellSelected(int col, int row) override;

 private:
  void GridSelectCell(int col, int row);
  void ShowEditor(int col, int row);
  void PlaceEditor();
  void EditorKeyPress();
  void EditorExit();

  static bool ContainsInt(const integerArray& list, int value);
  static bool ContainsCell(const pointarray& list, int col, int row);
  static void DeleteIntAt(integerArray& list, int value);
  static void DeleteCellAt(pointarray& list, int col, int row);

  QPointer<TCellEditor> editor_;
  integerArray editableCols_;
  integerArray editableRows_;
  pointarray editableCells_;
  bool editingEnabled_ = false;
  int editorCol_ = -1;
  int editorRow_ = -1;
};
