#include "core/xlsx/SheetCells.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// Against a map of strings: single writes in row order, rewrites, out-of-order writes, empty texts,
// and runs taken over whole (or cell by cell where they do not extend their column), on random
// data.
TEST(SheetCells, AgreesWithAMapOfStrings) {
  std::mt19937 rng(7);
  TSheetCells cells;
  std::map<std::pair<int, int>, std::string> reference;
  std::vector<int> nextRow(20, 0);
  for (int i = 0; i < 50000; ++i) {
    int column = static_cast<int>(rng() % 20);
    int row = 0;
    if (rng() % 10 < 8) {
      row = nextRow[column] + static_cast<int>(rng() % 3);  // mostly in order, with gaps
    } else {
      row = static_cast<int>(rng() % (nextRow[column] + 1));  // a rewrite or an earlier row
    }
    nextRow[column] = std::max(nextRow[column], row + 1);
    auto textFor = [&](int k) {
      std::string text(rng() % 12, static_cast<char>('a' + rng() % 26));
      if (!text.empty()) text[0] = static_cast<char>('0' + k % 10);
      return text;
    };
    if (rng() % 10 == 0) {
      TCellRun run;
      for (int k = 0, r = row; k < 1 + static_cast<int>(rng() % 40);
           ++k, r += 1 + static_cast<int>(rng() % 2)) {
        std::string text = textFor(k);
        run.Add(static_cast<std::uint32_t>(r), text);
        reference[{column, r}] = text;
        nextRow[column] = std::max(nextRow[column], r + 1);
      }
      cells.AppendRun(column, std::move(run));
    } else {
      std::string text = textFor(i);
      cells.Set(column, row, text);
      reference[{column, row}] = text;
    }
  }
  for (int column = 0; column < 21; ++column)
    for (int row = 0; row <= nextRow[column % 20] + 1; ++row) {
      auto it = reference.find({column, row});
      ASSERT_EQ(cells.Get(column, row), it == reference.end() ? "" : it->second)
          << column << "/" << row;
    }
  EXPECT_EQ(cells.Get(-1, 0), "");
  EXPECT_EQ(cells.Get(0, -1), "");
}

// Runs written into slabs (as the reader seals them), among them one too large for a slab, read
// back intact after the slabs that placed them are gone, and are freed with the cells (the leak
// check of the sanitized build sees a slab that is never freed).
TEST(SheetCells, RunsPlacedInSlabsOutliveTheirSlabs) {
  std::mt19937 rng(3);
  TSheetCells cells;
  std::map<std::pair<int, int>, std::string> reference;
  auto slabs = std::make_unique<TCellRunSlabs>();
  std::vector<std::uint32_t> nextRow(8, 0);
  for (int i = 0; i < 3000; ++i) {
    if (i % 500 == 0) slabs = std::make_unique<TCellRunSlabs>();
    const int column = static_cast<int>(rng() % 8);
    TCellRun run;
    {
      TCellRunSlabs::TScope placed(*slabs);
      for (int k = 0; k < 1 + static_cast<int>(rng() % 300); ++k) {
        std::string text(i == 1234 && k == 0 ? 5 << 20 : rng() % 20,
                         static_cast<char>('a' + rng() % 26));
        reference[{column, static_cast<int>(nextRow[column])}] = text;
        run.Add(nextRow[column]++, text);
      }
    }
    cells.AppendRun(column, std::move(run));
  }
  slabs.reset();
  for (const auto& [place, text] : reference)
    ASSERT_EQ(cells.Get(place.first, place.second), text) << place.first << "/" << place.second;
  cells.Clear();
}

TEST(SheetCells, FarAwayCellAndClear) {
  TSheetCells cells;
  cells.Set(16383, 1048575, "far");
  EXPECT_EQ(cells.Get(16383, 1048575), "far");
  EXPECT_EQ(cells.Get(16383, 1048574), "");
  EXPECT_EQ(cells.Get(0, 0), "");
  cells.Clear();
  EXPECT_EQ(cells.Get(16383, 1048575), "");
}

}  // namespace
