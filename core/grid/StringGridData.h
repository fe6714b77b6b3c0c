#pragma once
// A plain in-memory grid of text cells: the table behind the least-squares kernel, the result
// tables of the fits and the sorted grid utilities. No widget; a view draws it when one is needed.
//
// Every cell holds a text. Numbers are kept typed: a cell written with SetCellValue, or with a
// text that is exactly the 15-digit general format of its number, stores that number (8 bytes)
// and renders the text when a text is asked for; reading its number gives exactly what
// ParseNumberLenient gives for the text. Other texts are stored as they are.
//
// Columns and rows are numbered from 0. Reading a cell outside the grid gives an empty text;
// writing one is ignored. Not thread-safe for writing; concurrent reads are safe.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/UnwrittenAllocator.h"

class TStringGridData;

// Values kept at a fixed distance from each other: value i is First[i * Stride], i < Count (the
// values of series points {X, Y} have stride 2, a plain array stride 1).
struct TStridedValues {
  const double* First = nullptr;
  std::size_t Stride = 1;
  std::size_t Count = 0;
  double operator()(std::size_t i) const { return First[i * Stride]; }
};

// The cells a column of numbers becomes, made once to be written into several grids or ranges
// (TStringGridData::SetColumnCells): cell i is what SetCellValue stores for value i.
class TColumnCells {
 public:
  TColumnCells() = default;
  // The cells of value(i), i < count; `value` is called from several threads at once.
  TColumnCells(std::size_t count, const std::function<double(std::size_t)>& value);
  // The cells of the strided values (faster: their conversion runs many values at a time).
  explicit TColumnCells(TStridedValues values);
  std::size_t Size() const { return cells_.size(); }

 private:
  friend class TStringGridData;
  // A number, the tag of a non-finite value, or empty for a value kept as a text (texts_).
  std::vector<double> cells_;
  std::vector<std::pair<std::size_t, double>> texts_;  // (index, value), ascending indexes
  std::size_t nonNumbers_ = 0;                         // cells that do not hold a number
};

class TStringGridData {
 public:
  static constexpr int kDefaultColCount = 5;
  static constexpr int kDefaultRowCount = 5;
  static constexpr int kDefaultColWidth = 64;

  TStringGridData() : TStringGridData(kDefaultColCount, kDefaultRowCount) {}
  TStringGridData(int colCount, int rowCount);

  int ColCount() const { return static_cast<int>(columns_.size()); }
  int RowCount() const { return rowCount_; }
  // New cells are empty; cells cut off are dropped. Negative counts count as 0.
  void SetColCount(int count);
  void SetRowCount(int count);

  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);
  // Writes the 15-digit general-format text of `value` (kept as a number).
  void SetCellValue(int col, int row, double value);
  // ParseNumberLenient of the cell's text (throws EConvertError as it does); fast for numbers.
  double CellValue(int col, int row) const;
  bool CellIsEmpty(int col, int row) const;

  // SetCellValue for `values.size()` consecutive rows from `firstRow`, spread over the cores.
  void SetColumnValues(int col, int firstRow, std::span<const double> values);
  // The same with the value of row firstRow + i given by value(i), i < count (values kept
  // elsewhere, such as a series' points); `value` is called from several threads at once.
  void SetColumnValues(int col, int firstRow, std::size_t count,
                       const std::function<double(std::size_t)>& value);
  // The same for strided values (faster: their conversion runs many values at a time).
  void SetColumnValues(int col, int firstRow, TStridedValues values);
  // Rows firstRow .. firstRow + count - 1 of a column := cells from .. from + count - 1 of
  // `cells` (as far as both reach): what SetColumnValues writes for the values they were made of.
  void SetColumnCells(int col, int firstRow, const TColumnCells& cells, std::size_t from,
                      std::size_t count);
  // The numbers of rows firstRow .. firstRow + count - 1 of a column as one array, when every one
  // of those cells holds a number; nullptr otherwise (also for a range outside the grid). The
  // pointer is valid until the grid changes.
  const double* NumericCells(int col, int firstRow, int count) const;
  // CellValue of rows firstRow .. firstRow + count - 1 into `out` (0 outside the grid).
  void ReadCellValues(int col, int firstRow, int count, double* out) const;

  // Exchanges the cells of two rows in one column.
  void ExchangeCells(int col, int rowA, int rowB);
  // Removes a row (the rows below move up) / inserts an empty row before `row` (row may be the
  // row count, which appends). Nothing for a row outside that range.
  void DeleteRow(int row);
  void InsertRow(int row);

  // Column widths in pixels; a column whose width was never set (or was reset) follows
  // DefaultColWidth.
  int DefaultColWidth = kDefaultColWidth;
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);
  void ResetColWidth(int col);

  // The fixed (header) rows and columns a view shows apart, and the current cell.
  int FixedCols = 1;
  int FixedRows = 1;
  int Col = 1;
  int Row = 1;

 private:
  // New cells are first written where they are filled (on the cores, see FillEmpty) instead of
  // one after the other in the vector.
  using TCells = std::vector<double, TUnwrittenAllocator<double>>;
  struct Column {
    TCells Cells;
    std::size_t NonNumbers = 0;  // cells that do not hold a number
    std::size_t Texts = 0;       // cells that hold a stored text (among the NonNumbers)
  };

  bool Inside(int col, int row) const;
  double SlotValue(int col, int row) const { return columns_[Index(col)].Cells[Index(row)]; }
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  // Drops a slot's text, if it has one, and its share of the column's count.
  void Release(Column& column, double slot);
  // Releases the slots of rows first .. first + count - 1.
  void ReleaseRange(Column& column, std::size_t first, std::size_t count);
  // Cells from `first` to the end of the column := empty, on the cores for many of them.
  static void FillEmpty(TCells& cells, std::size_t first);
  // Replaces a cell's slot.
  void Put(int col, int row, double slot);
  double StoreText(std::string_view text);
  double StoreValue(double value);
  template <class Value>
  void PutColumnValues(int col, int firstRow, std::size_t size, const Value& value);
  // Stores the texts of the values at `indexes` (relative to `cells`) in their cells.
  template <class Value>
  void StoreValueTexts(Column& column, double* cells, std::span<const std::size_t> indexes,
                       const Value& value);
  std::string SlotText(double slot) const;
  double SlotNumber(double slot) const;

  std::vector<Column> columns_;
  std::vector<int> widths_;  // -1: the default width
  int rowCount_ = 0;
  std::vector<std::string> texts_;  // the texts of cells that do not hold a number
  std::vector<std::uint64_t> freeTexts_;
};

// What a fit reads from rows firstRow .. firstRow + count - 1 of one grid column: every cell's
// CellValue, in row order. A view of the grid's own numbers when all of those cells hold numbers,
// otherwise a copy read cell by cell. Valid while the grid does not change.
class TColumnNumbers {
 public:
  TColumnNumbers() = default;
  TColumnNumbers(const TStringGridData* grid, int col, int firstRow, int count);
  const double* Data() const { return view_ != nullptr ? view_ : copy_.data(); }

 private:
  const double* view_ = nullptr;
  std::vector<double> copy_;
};

// TColumnNumbers of several columns (a missing grid reads as empty cells). Throws EConvertError
// for a cell whose text ParseNumberLenient rejects.
std::vector<TColumnNumbers> ReadColumnNumbers(const TStringGridData* grid,
                                              std::span<const int> columns, int firstRow,
                                              int count);
