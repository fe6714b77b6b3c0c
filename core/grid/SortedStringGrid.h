#pragma once
// String-grid utilities: sorting and filtering the rows of a grid, row and column editing, and
// the loaders that fill a grid from a text file.

#include <string>
#include <string_view>
#include <vector>

#include "core/grid/StringGridData.h"

// A reference to a grid variable, taken by the first form of the row and column utilities.
using TPStringGrid = TStringGridData*;

// Sorts and filters the rows FirstRow.. of one grid (not owned). Columns 0..LastColumn move with
// a row; the others stay where they are.
struct TSortedStringGrid {
  TStringGridData* Grid = nullptr;
  int SavedRowCount = 0;  // the row count before the first filter
  bool Filtered = false;
  int LastColumn = 0;
  int FirstRow = 0;

  void Init(TStringGridData* grid, int lastColumn, int firstRow);
  // Shows every row again after filters (their cells included), or, unfiltered, takes the current
  // row count as the one to come back to.
  void Restore();
  void SwapRows(int a, int b);
  // Exchange sort of rows FirstRow.. by one column: mode 0 compares the cells as integers (a cell
  // that is not one throws EConvertError, and the grid is left unchanged), mode 1 as texts in the
  // order of the user's locale; order 0 ascending, 1 descending. Rows with equal cells end up in
  // the order this exchange gives them.
  void Sort(int column, int mode, int order);
  // Moves the rows whose cell in `column` equals `text` up to FirstRow.. and cuts the row count
  // after them. The rows taken off keep their cells here until Restore.
  void FilterRows(int column, std::string_view text);

 private:
  int MovingColumns() const;
  // The cells of the rows the filters took off, in the order they followed the visible rows.
  std::vector<std::vector<std::string>> hiddenRows_;
};

void DeleteGridRow(TPStringGrid grid, int row);
void DeleteGridRow(TStringGridData& grid, int row);
// Inserts an empty row at `row`; at the last row it adds the empty row after it.
void InsertGridRow(TPStringGrid grid, int row);
void InsertGridRow(TStringGridData& grid, int row);
void HideGridColumn(TPStringGrid grid, int column);
void HideGridColumn(TStringGridData& grid, int column);
// Width := the default column width times `factor`, rounded half to even.
void ScaleGridColumn(TPStringGrid grid, int column, double factor);
void ResetGridColumn(TStringGridData& grid, int column);

// Fills the grid from a text file of blank- or tab-separated fields (each cut to 30 bytes at a
// character boundary): field k of line i goes to cell (k + 1, i + 1), the column count grows to
// the most fields + 1, the rows end after the last line with a field, and row 0 and column 0
// are numbered 1, 2, ... True; a file that cannot be read throws std::runtime_error.
bool LoadGridFromTextFile(const std::string& fileName, TStringGridData& grid);
// The same with any of `separators` between fields, and no fixed rows. Without headers field k of
// line i goes to cell (k, i) and the column count is the most fields.
bool LoadGridFromTextFileSep(const std::string& fileName, std::string_view separators,
                             bool withHeaders, TStringGridData& grid);
