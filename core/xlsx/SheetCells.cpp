/*
 * Stores a sheet's cell texts column by column. Each column holds runs of cells in ascending rows;
 * a cell set at or above its column's last row goes to the apart_ map instead, which Get consults
 * first. Set and AppendRun add to the end of a column. Find locates a row by binary search over
 * the run starts, then within the run.
 */
#include "core/xlsx/SheetCells.h"

#include <algorithm>
#include <stdexcept>

std::string_view TSheetCells::Column::Find(std::uint32_t row) const {
  if (Runs.empty() || row > LastRow()) return {};
  auto run =
      std::upper_bound(Runs.begin(), Runs.end(), row,
                       [](std::uint32_t r, const TCellRun& x) { return r < x.Rows.front(); });
  if (run == Runs.begin()) return {};
  --run;
  const auto& rows = run->Rows;
  // Dense runs (every row stored) find the cell at once; others search.
  std::size_t index = row - rows.front();
  if (index >= rows.size() || rows[index] != row) {
    auto it = std::lower_bound(rows.begin(), rows.end(), row);
    if (it == rows.end() || *it != row) return {};
    index = static_cast<std::size_t>(it - rows.begin());
  }
  return run->TextOf(index);
}

TSheetCells::Column& TSheetCells::ColumnAt(int column) {
  auto c = static_cast<std::size_t>(column);
  if (c >= columns_.size()) columns_.resize(c + 1);
  return columns_[c];
}

void TSheetCells::Set(int column, int row, std::string_view text) {
  auto r = static_cast<std::uint32_t>(row);
  auto c = static_cast<std::size_t>(column);
  // A cell at or above the last row of its column is held apart; rows only grow, so a cell that
  // extends its column never has an entry apart.
  if (c < columns_.size() && !columns_[c].Extends(r)) {
    // The text is stored even when empty, so an empty text hides an older cell in a run, since Get
    // looks here first.
    apart_[CellKey(column, row)] = std::string(text);
    return;
  }
  if (text.empty()) return;
  if (text.size() > kMaxRunBytes) throw std::length_error("cell text too long");
  Column& col = ColumnAt(column);
  // A new run starts when the text would push the last run past kMaxRunBytes.
  if (col.Runs.empty() || col.Runs.back().Text.size() + text.size() > kMaxRunBytes)
    col.Runs.emplace_back();
  col.Runs.back().Add(r, text);
}

void TSheetCells::AppendRun(int column, TCellRun&& run) {
  if (run.Empty()) return;
  Column& col = ColumnAt(column);
  if (col.Extends(run.Rows.front())) {
    col.Runs.push_back(std::move(run));
    return;
  }
  for (std::size_t i = 0; i < run.Rows.size(); ++i)
    Set(column, static_cast<int>(run.Rows[i]), run.TextOf(i));
}

std::string_view TSheetCells::Get(int column, int row) const {
  if (column < 0 || row < 0) return {};
  if (!apart_.empty()) {
    auto it = apart_.find(CellKey(column, row));
    if (it != apart_.end()) return it->second;
  }
  auto c = static_cast<std::size_t>(column);
  if (c >= columns_.size()) return {};
  return columns_[c].Find(static_cast<std::uint32_t>(row));
}

void TSheetCells::Clear() {
  columns_.clear();
  apart_.clear();
}
