#include "core/SheetCells.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Blocks start small (a sheet may have thousands of sparse columns) and grow up to this size, so
// that the unused tail of a column stays below one block.
constexpr std::size_t kMaxBlockSize = std::size_t{1} << 20;

}  // namespace

void TSheetCells::Column::Append(std::uint32_t row, std::string_view text) {
  if (Blocks.empty() || BlockSize - BlockUsed < text.size()) {
    std::size_t size = std::max(NextBlockSize, text.size());
    Blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    BlockFirstCell.push_back(static_cast<std::uint32_t>(Rows.size()));
    BlockSize = size;
    BlockUsed = 0;
    NextBlockSize = std::min(NextBlockSize * 2, kMaxBlockSize);
  }
  std::memcpy(Blocks.back().get() + BlockUsed, text.data(), text.size());
  BlockUsed += text.size();
  Rows.push_back(row);
  Ends.push_back(static_cast<std::uint32_t>(BlockUsed));
}

std::string_view TSheetCells::Column::Find(std::uint32_t row) const {
  if (Rows.empty() || row < Rows.front() || row > Rows.back()) return {};
  // Dense columns (every row stored) find the cell at once; others search.
  std::size_t index = row - Rows.front();
  if (index >= Rows.size() || Rows[index] != row) {
    auto it = std::lower_bound(Rows.begin(), Rows.end(), row);
    if (it == Rows.end() || *it != row) return {};
    index = static_cast<std::size_t>(it - Rows.begin());
  }
  auto block = std::upper_bound(BlockFirstCell.begin(), BlockFirstCell.end(),
                                static_cast<std::uint32_t>(index)) -
               1;
  std::size_t begin = index == *block ? 0 : Ends[index - 1];
  const char* data = Blocks[static_cast<std::size_t>(block - BlockFirstCell.begin())].get();
  return std::string_view(data + begin, Ends[index] - begin);
}

void TSheetCells::Set(int column, int row, std::string_view text) {
  if (text.size() > kMaxTextBytes) throw std::length_error("cell text too long");
  auto c = static_cast<std::size_t>(column);
  auto r = static_cast<std::uint32_t>(row);
  // A cell at or above the last stored row of its column is held apart; rows only grow, so a cell
  // that appends never has an entry apart.
  if (c < columns_.size() && !columns_[c].Rows.empty() && r <= columns_[c].Rows.back()) {
    apart_[Key(column, row)] = std::string(text);
    return;
  }
  if (text.empty()) return;
  if (c >= columns_.size()) columns_.resize(c + 1);
  columns_[c].Append(r, text);
}

std::string_view TSheetCells::Get(int column, int row) const {
  if (column < 0 || row < 0) return {};
  if (!apart_.empty()) {
    auto it = apart_.find(Key(column, row));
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

void TSheetCells::ShrinkToFit() {
  for (Column& col : columns_) {
    col.Rows.shrink_to_fit();
    col.Ends.shrink_to_fit();
  }
}
