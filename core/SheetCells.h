#pragma once
// Compact storage of the text cells of one worksheet.
//
// Designed for sheets of 10M cells: each column keeps its texts back to back in blocks of bytes,
// with two 32-bit numbers per stored cell (its row and the end of its text in its block), instead
// of one string object per cell. Empty texts are not stored, so a sheet with one far-away cell
// costs one cell. Cells written in increasing row order within their column (the order in which a
// worksheet lists them) are appended; any other write (a cell written twice, rows out of order, an
// edit) is held apart in a small map that takes precedence.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TSheetCells {
 public:
  // Largest text one cell can hold.
  static constexpr std::size_t kMaxTextBytes = 0xFFFFFFFFu;

  TSheetCells() = default;
  TSheetCells(TSheetCells&&) noexcept = default;
  TSheetCells& operator=(TSheetCells&&) noexcept = default;
  TSheetCells(const TSheetCells&) = delete;
  TSheetCells& operator=(const TSheetCells&) = delete;

  // Sets the text of cell (column, row), both counted from 0 and not negative. Throws
  // std::length_error for a text longer than kMaxTextBytes.
  void Set(int column, int row, std::string_view text);
  // The text of cell (column, row); "" for a cell never set or outside the stored range. The view
  // stays valid until the next change of this object.
  std::string_view Get(int column, int row) const;

  void Clear();
  // Returns the unused capacity of the columns to the allocator (once the sheet is complete).
  void ShrinkToFit();

 private:
  struct Column {
    std::vector<std::uint32_t> Rows;  // ascending
    std::vector<std::uint32_t> Ends;  // end of each text within its block
    std::vector<std::unique_ptr<char[]>> Blocks;
    std::vector<std::uint32_t> BlockFirstCell;  // index of the first cell of each block
    std::size_t BlockUsed = 0;
    std::size_t BlockSize = 0;
    std::size_t NextBlockSize = 256;

    void Append(std::uint32_t row, std::string_view text);
    std::string_view Find(std::uint32_t row) const;
  };

  static std::uint64_t Key(int column, int row) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32 |
           static_cast<std::uint32_t>(row);
  }

  std::vector<Column> columns_;
  std::unordered_map<std::uint64_t, std::string> apart_;
};
