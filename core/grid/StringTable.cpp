/*
 * Implements resizing and bounds-checked access for the table: SetSize rebuilds the row-major cell
 * array and the per-row objects, and every other accessor checks Contains first, so coordinates
 * outside the table read kEmpty or write nothing.
 */
#include "core/grid/StringTable.h"

#include <algorithm>

namespace {
// Cell returns this by reference for coordinates outside the table, so it has to outlive every
// caller's reference.
const std::string kEmpty;
}  // namespace

TStringTable::TStringTable(std::int32_t colCount, std::int32_t rowCount) {
  SetSize(colCount, rowCount);
}

void TStringTable::SetSize(std::int32_t colCount, std::int32_t rowCount) {
  colCount = std::max<std::int32_t>(colCount, 0);
  rowCount = std::max<std::int32_t>(rowCount, 0);
  // With an unchanged column count the row stride stays the same, so resize keeps every kept cell
  // in place: 3x2 to 3x4 appends 6 empty cells.
  if (colCount == cols_) {
    cells_.resize(static_cast<std::size_t>(colCount) * static_cast<std::size_t>(rowCount));
  } else {
    // A new column count changes the row stride, so kept cells move: with 3 columns, cell (1, 1)
    // sits at 1*3+1 = 4; with 2 columns it goes to 1*2+1 = 3.
    std::vector<std::string> cells(static_cast<std::size_t>(colCount) *
                                   static_cast<std::size_t>(rowCount));
    const std::int32_t keptCols = std::min(cols_, colCount);
    const std::int32_t keptRows = std::min(rows_, rowCount);
    for (std::int32_t r = 0; r < keptRows; ++r)
      for (std::int32_t c = 0; c < keptCols; ++c)
        cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(colCount) +
              static_cast<std::size_t>(c)] = std::move(cells_[Index(c, r)]);
    cells_ = std::move(cells);
  }
  objects_.resize(static_cast<std::size_t>(rowCount), nullptr);
  // cols_ changes only after the copy, because Index reads the old stride from it.
  cols_ = colCount;
  rows_ = rowCount;
}

const std::string& TStringTable::Cell(std::int32_t col, std::int32_t row) const {
  return Contains(col, row) ? cells_[Index(col, row)] : kEmpty;
}

void TStringTable::SetCell(std::int32_t col, std::int32_t row, std::string text) {
  if (Contains(col, row)) cells_[Index(col, row)] = std::move(text);
}

void* TStringTable::Object(std::int32_t row) const {
  return row >= 0 && row < rows_ ? objects_[static_cast<std::size_t>(row)] : nullptr;
}

void TStringTable::SetObject(std::int32_t row, void* object) {
  if (row >= 0 && row < rows_) objects_[static_cast<std::size_t>(row)] = object;
}

void TStringTable::ClearCells() {
  for (std::string& cell : cells_) cell.clear();
  std::fill(objects_.begin(), objects_.end(), nullptr);
}
