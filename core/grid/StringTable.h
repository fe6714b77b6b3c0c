#pragma once
// A table of text cells addressed as (column, row), the storage behind the program's grids, with
// one object per row: a non-owning pointer the owner attaches to column 0 of a row.
//
// Cells are one contiguous row-major array of UTF-8 texts; reads and writes outside the table are
// harmless (an empty text, nothing written), so a caller holding stale coordinates after the table
// shrank never reaches past its end.

#include <cstdint>
#include <string>
#include <vector>

class TStringTable {
 public:
  TStringTable() = default;
  TStringTable(std::int32_t colCount, std::int32_t rowCount);

  std::int32_t ColCount() const { return cols_; }
  std::int32_t RowCount() const { return rows_; }
  // Negative counts count as 0. Cells inside both the old and the new size keep their text, new
  // cells are empty and new rows carry no object.
  void SetSize(std::int32_t colCount, std::int32_t rowCount);
  void SetColCount(std::int32_t colCount) { SetSize(colCount, rows_); }
  void SetRowCount(std::int32_t rowCount) { SetSize(cols_, rowCount); }

  bool Contains(std::int32_t col, std::int32_t row) const {
    return col >= 0 && col < cols_ && row >= 0 && row < rows_;
  }
  // The empty text outside the table.
  const std::string& Cell(std::int32_t col, std::int32_t row) const;
  // Nothing happens outside the table.
  void SetCell(std::int32_t col, std::int32_t row, std::string text);

  // The row's object (nullptr outside the table). The table never dereferences or frees it: the
  // owner keeps it alive while the table holds it.
  void* Object(std::int32_t row) const;
  void SetObject(std::int32_t row, void* object);

  // Empties every cell and drops every object; the size stays.
  void ClearCells();

 private:
  std::size_t Index(std::int32_t col, std::int32_t row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }

  std::int32_t cols_ = 0;
  std::int32_t rows_ = 0;
  std::vector<std::string> cells_;
  std::vector<void*> objects_;
};
