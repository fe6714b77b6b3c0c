#pragma once
// Compact storage of the text cells of one worksheet.
//
// Designed for sheets of 10M cells: a column is a list of runs, each holding the texts of cells of
// increasing rows back to back with two 32-bit numbers per cell (its row and the end of its text),
// instead of one string object per cell. A reader hands over whole runs (moved, not copied), so
// filling the table costs no per-cell work. Cells never set read as "", so a sheet with one
// far-away cell costs one cell. A write that does not extend its column (a cell written twice,
// rows out of order, an edit) is held apart in a small map that takes precedence.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/xlsx/CellRunMemory.h"

// Cells of one column in increasing rows: cell i has row Rows[i] and the text
// Text[Ends[i - 1] ... Ends[i]) (from 0 for the first).
// The texts of cells back to back.
using TCellText = std::basic_string<char, std::char_traits<char>, TCellRunAllocator<char>>;

struct TCellRun {
  std::vector<std::uint32_t, TCellRunAllocator<std::uint32_t>> Rows;
  std::vector<std::uint32_t, TCellRunAllocator<std::uint32_t>> Ends;
  TCellText Text;

  bool Empty() const { return Rows.empty(); }
  // Appends a cell; its row must lie above Rows.back().
  void Add(std::uint32_t row, std::string_view text) {
    Text += text;
    Rows.push_back(row);
    Ends.push_back(static_cast<std::uint32_t>(Text.size()));
  }
  std::string_view TextOf(std::size_t i) const {
    std::size_t begin = i == 0 ? 0 : Ends[i - 1];
    return std::string_view(Text).substr(begin, Ends[i] - begin);
  }
};

// One number for a cell position (column, row), both from 0: a key for maps of cells.
inline std::uint64_t CellKey(int column, int row) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32 |
         static_cast<std::uint32_t>(row);
}

class TSheetCells {
 public:
  // Largest text of one run and of one cell (the run's ends are 32-bit).
  static constexpr std::size_t kMaxRunBytes = std::size_t{1} << 30;

  TSheetCells() = default;
  TSheetCells(TSheetCells&&) noexcept = default;
  TSheetCells& operator=(TSheetCells&&) noexcept = default;
  TSheetCells(const TSheetCells&) = delete;
  TSheetCells& operator=(const TSheetCells&) = delete;

  // Sets the text of cell (column, row), both counted from 0 and not negative.
  void Set(int column, int row, std::string_view text);
  // Takes over a run of cells of `column`; cells that do not extend the column are set one by one.
  void AppendRun(int column, TCellRun&& run);
  // The text of cell (column, row); "" for a cell never set. The view stays valid until the next
  // change of this object.
  std::string_view Get(int column, int row) const;

  void Clear();

 private:
  struct Column {
    std::vector<TCellRun> Runs;  // in increasing rows
    std::uint32_t LastRow() const { return Runs.back().Rows.back(); }
    bool Extends(std::uint32_t row) const { return Runs.empty() || row > LastRow(); }
    std::string_view Find(std::uint32_t row) const;
  };

  Column& ColumnAt(int column);

  std::vector<Column> columns_;
  std::unordered_map<std::uint64_t, std::string> apart_;
};
