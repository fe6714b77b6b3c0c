#include "core/grid/SortedStringGrid.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <random>

#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::vector<std::string>> Rows(const TStringGridData& g) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < g.RowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < g.ColCount(); ++c) row.push_back(g.Cell(c, r));
    rows.push_back(row);
  }
  return rows;
}

TStringGridData GridOf(const std::vector<std::vector<std::string>>& rows) {
  TStringGridData g(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      g.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
  return g;
}

// The exchange sort as it reads: compare the two cells, swap the two rows' cells 0..last.
void LiteralSort(std::vector<std::vector<std::string>>& rows, int first, int last, int column,
                 int mode, int order) {
  auto less = [&](const std::string& a, const std::string& b) {
    return mode == 0 ? TextToInteger(a) < TextToInteger(b) : a < b;
  };
  for (std::size_t i = first; i + 1 < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      const std::string& a = rows[i][column];
      const std::string& b = rows[j][column];
      if (order == 0 ? less(b, a) : less(a, b))
        for (int c = 0; c <= last; ++c) std::swap(rows[i][c], rows[j][c]);
    }
}

TEST(SortedStringGrid, SortsAsTheExchangeSortDoes) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> key(-5, 5);  // many equal keys: their order matters
  const char* words[] = {"b", "a", "c", "ab", "ba", "a"};
  for (int mode = 0; mode <= 1; ++mode)
    for (int order = 0; order <= 1; ++order) {
      std::vector<std::vector<std::string>> rows = {{"head", "k", "w", "fixed"}};
      for (int r = 1; r <= 40; ++r)
        rows.push_back(
            {std::to_string(r), IntegerToText(key(rng)), words[r % 6], "f" + std::to_string(r)});
      TStringGridData grid = GridOf(rows);
      TSortedStringGrid sorted;
      sorted.Init(&grid, 2, 1);  // column 3 stays where it is
      int column = mode == 0 ? 1 : 2;
      sorted.Sort(column, mode, order);
      LiteralSort(rows, 1, 2, column, mode, order);
      EXPECT_EQ(Rows(grid), rows) << mode << order;
    }
}

TEST(SortedStringGrid, NumericSortOfATextThrowsAndChangesNothing) {
  TStringGridData grid = GridOf({{"h"}, {"3"}, {"x"}, {"1"}});
  auto before = Rows(grid);
  TSortedStringGrid sorted;
  sorted.Init(&grid, 0, 1);
  EXPECT_THROW(sorted.Sort(0, 0, 0), EConvertError);
  EXPECT_EQ(Rows(grid), before);
  TStringGridData single = GridOf({{"h"}, {"x"}});
  sorted.Init(&single, 0, 1);
  sorted.Sort(0, 0, 0);  // one data row: nothing to compare
}

TEST(SortedStringGrid, FilterKeepsMatchingRowsAndRestoreBringsTheRestBack) {
  TStringGridData grid =
      GridOf({{"h", "key"}, {"1", "a"}, {"2", "b"}, {"3", "a"}, {"4", "c"}, {"5", "a"}});
  const auto all = Rows(grid);
  TSortedStringGrid sorted;
  sorted.Init(&grid, 1, 1);
  sorted.FilterRows(1, "a");
  EXPECT_TRUE(sorted.Filtered);
  EXPECT_EQ(sorted.SavedRowCount, 6);
  EXPECT_EQ(Rows(grid), (std::vector<std::vector<std::string>>{
                            {"h", "key"}, {"1", "a"}, {"3", "a"}, {"5", "a"}}));
  sorted.FilterRows(0, "3");
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(0, 1), "3");
  sorted.Restore();
  EXPECT_FALSE(sorted.Filtered);
  ASSERT_EQ(grid.RowCount(), 6);
  auto restored = Rows(grid);
  std::sort(restored.begin() + 1, restored.end());
  EXPECT_EQ(restored, all);  // every row is back with its cells
  grid.SetRowCount(3);
  sorted.Restore();  // unfiltered: the current count becomes the one to come back to
  EXPECT_EQ(sorted.SavedRowCount, 3);
}

TEST(SortedStringGrid, RowAndColumnUtilities) {
  TStringGridData grid = GridOf({{"a0", "b0"}, {"a1", "b1"}, {"a2", "b2"}});
  DeleteGridRow(&grid, 0);
  EXPECT_EQ(Rows(grid), (std::vector<std::vector<std::string>>{{"a1", "b1"}, {"a2", "b2"}}));
  InsertGridRow(grid, 0);
  EXPECT_EQ(Rows(grid),
            (std::vector<std::vector<std::string>>{{"", ""}, {"a1", "b1"}, {"a2", "b2"}}));
  InsertGridRow(&grid, 2);  // at the last row the empty row comes after it
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(0, 2), "a2");
  EXPECT_EQ(grid.Cell(0, 3), "");
  EXPECT_EQ(grid.Row, 2);
  DeleteGridRow(grid, 9);  // outside: nothing
  EXPECT_EQ(grid.RowCount(), 4);

  grid.DefaultColWidth = 64;
  HideGridColumn(&grid, 0);
  EXPECT_EQ(grid.ColWidth(0), 0);
  ResetGridColumn(grid, 0);
  EXPECT_EQ(grid.ColWidth(0), 64);
  ScaleGridColumn(&grid, 1, 0.5078125);  // 32.5 rounds half to even
  EXPECT_EQ(grid.ColWidth(1), 32);
  ScaleGridColumn(&grid, 1, 1.5);
  EXPECT_EQ(grid.ColWidth(1), 96);
}

class TextTableLoaders : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  TempDir dir_;
};

TEST_F(TextTableLoaders, BlankSeparatedFileWithNumberedHeaders) {
  // 41 bytes: cut to 29, since the 30th byte starts a two-byte letter.
  const std::string longField = "xабвгдеёжзийклмнопрст";
  std::string path = Write("t.txt", "1 2\t3\r\n  4  " + longField + "\n\n5 -\n\n\n");
  TStringGridData grid(2, 2);
  ASSERT_TRUE(LoadGridFromTextFile(path, grid));
  EXPECT_EQ(grid.ColCount(), 4);  // three fields + the header column
  EXPECT_EQ(grid.RowCount(), 5);  // cut after the fourth line, the last with a field
  EXPECT_EQ(Rows(grid), (std::vector<std::vector<std::string>>{{"", "1", "2", "3"},
                                                               {"1", "1", "2", "3"},
                                                               {"2", "4", "xабвгдеёжзийклм", ""},
                                                               {"3", "", "", ""},
                                                               {"4", "5", "", ""}}));
  EXPECT_THROW(LoadGridFromTextFile(dir_ / "missing.txt", grid), std::runtime_error);
}

TEST_F(TextTableLoaders, SeparatedFileWithAndWithoutHeaders) {
  std::string path = Write("t.csv", "a;b;c\n1;;2\n\n");
  TStringGridData grid(6, 6);
  grid.SetCell(5, 5, "old");
  ASSERT_TRUE(LoadGridFromTextFileSep(path, ";", false, grid));
  EXPECT_EQ(grid.FixedRows, 0);
  EXPECT_EQ(Rows(grid), (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"1", "2", ""}}));
  ASSERT_TRUE(LoadGridFromTextFileSep(path, ";", true, grid));
  EXPECT_EQ(Rows(grid), (std::vector<std::vector<std::string>>{
                            {"", "1", "2", "3"}, {"1", "a", "b", "c"}, {"2", "1", "2", ""}}));
}

// The loaders hold what the lines hold: a file of 200,000 empty lines and a few fields costs a
// few megabytes at the peak, not kilobytes per line (the process's peak resident size grows by
// less than 64 MB; a per-line vector of 101 field texts would take 640 MB).
TEST_F(TextTableLoaders, MemoryFollowsWhatTheLinesHold) {
  std::string text(200'000, '\n');
  text += "a b c\n";
  std::string path = Write("empty.txt", text);
  auto peakKilobytes = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before = peakKilobytes();
  TStringGridData grid(1, 1);
  ASSERT_TRUE(LoadGridFromTextFile(path, grid));
  EXPECT_EQ(grid.RowCount(), 200'002);
  EXPECT_EQ(grid.Cell(3, 200'001), "c");
  ASSERT_TRUE(LoadGridFromTextFileSep(path, " ", false, grid));
  EXPECT_EQ(grid.RowCount(), 200'001);
  EXPECT_EQ(grid.Cell(1, 200'000), "b");
  EXPECT_LT(peakKilobytes() - before, 64 * 1024);
}

}  // namespace
