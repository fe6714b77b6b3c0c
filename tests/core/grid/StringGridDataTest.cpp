/*
 * Tests TStringGridData, which stores a cell either as a number or as a text. Texts come back
 * unchanged and read as ParseNumberLenient would, while a number set by value reads back as its
 * 15-digit FormatGeneral text. Columns can be filled in bulk through SetColumnValues, from a
 * vector or a per-index callback, or through SetColumnCells from a prebuilt TColumnCells; either
 * way the result must match writing the values one at a time. NumericCells hands out a pointer
 * only when every cell of the range holds a number, answered from per-column counts of non-number
 * cells that every edit must keep right.
 */
#include "core/grid/StringGridData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>

#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

class StringGridDataTest : public ::testing::Test {
 protected:
  // Members are built before SetUp runs, so the separator is refreshed under the settings
  // settings_ holds.
  void SetUp() override { UpdateDecimalSeparator(); }
  ScopedFormatSettings settings_;
};

// Every cell gives back the text written and reads as ParseNumberLenient of it, whether the grid
// keeps it as a number or as a text.
TEST_F(StringGridDataTest, TextsComeBackAndReadLeniently) {
  // Several texts differ from the grid's own number text ("1e-5", "0.10", "007", "-0"), and others
  // sit at the ends of the double range; each must come back exactly as written.
  const char* texts[] = {"",
                         "Nan",
                         "+Inf",
                         "-Inf",
                         "1.5",
                         "12,5 кг",
                         "-0",
                         "1E-5",
                         "1e-5",
                         "0.10",
                         "abc",
                         "0.1",
                         "-2.5E20",
                         "007",
                         "1.79769313486232E308",
                         "4.94065645841247E-324"};
  TStringGridData grid(1, 1);
  for (const char* text : texts) {
    grid.SetCell(0, 0, text);
    EXPECT_EQ(grid.Cell(0, 0), text);
    EXPECT_TRUE(SameBits(grid.CellValue(0, 0), ParseNumberLenient(text))) << text;
  }
  // The text is stored and returned unchanged, but reading its value throws just as
  // ParseNumberLenient does.
  grid.SetCell(0, 0, "5e");
  EXPECT_THROW(grid.CellValue(0, 0), EConvertError);
  EXPECT_TRUE(grid.CellIsEmpty(0, 1));  // outside: empty, reads 0, writes ignored
  EXPECT_EQ(grid.CellValue(3, 3), 0);
  grid.SetCell(3, 3, "x");
  EXPECT_EQ(grid.Cell(3, 3), "");
}

TEST_F(StringGridDataTest, NumbersAreTheirFifteenDigitTexts) {
  // About 150,000 values have binary exponents from -133 to 127, and 2,000 more span the whole
  // double range including subnormals, on top of the special values.
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-1070, 1023);
  std::vector<double> values = {0.0, -0.0, NAN, INFINITY, -INFINITY, DBL_MAX, 4.9e-320, 0.1};
  for (int i = 0; i < 150000; ++i) values.push_back(std::ldexp(mantissa(rng), exponent(rng) / 8));
  for (int i = 0; i < 2000; ++i) values.push_back(std::ldexp(mantissa(rng), exponent(rng)));
  TStringGridData one(1, 1);
  TStringGridData column(2, static_cast<int>(values.size()));
  // Column 1 is filled through the callback in reverse, so its row i holds values[size - 1 - i].
  column.SetColumnValues(0, 0, values);
  // The same values given one by one (in reverse), as from points kept elsewhere.
  column.SetColumnValues(1, 0, values.size(),
                         [&values](std::size_t i) { return values[values.size() - 1 - i]; });
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The value read back must equal the parsed 15-digit text, not the original double.
    const std::string text = FormatGeneral(values[i], 15);
    one.SetCellValue(0, 0, values[i]);
    ASSERT_EQ(one.Cell(0, 0), text);
    ASSERT_TRUE(SameBits(one.CellValue(0, 0), ParseNumberLenient(text))) << text;
    int row = static_cast<int>(i);
    ASSERT_EQ(column.Cell(0, row), text);
    ASSERT_TRUE(SameBits(column.CellValue(0, row), one.CellValue(0, 0))) << text;
    const int mirrored = static_cast<int>(values.size() - 1 - i);
    ASSERT_EQ(column.Cell(1, mirrored), text);
    ASSERT_TRUE(SameBits(column.CellValue(1, mirrored), one.CellValue(0, 0))) << text;
  }
}

// Cells made once (many values at a time) and written from several offsets, over cells that held
// texts and numbers, give what SetColumnValues writes for the same values one at a time: texts,
// numbers and the non-number count that NumericCells reads.
TEST_F(StringGridDataTest, ColumnCellsWriteWhatTheValuesWrite) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-1074, 1023);
  std::vector<double> values;
  for (int i = 0; i < 200000; ++i) {
    // One value in 100 takes a full-range exponent and the rest stay within -16 to 15. Every
    // 5000th value from index 7 is NaN, and every 7919th from index 3 is the subnormal 4.9e-320,
    // which the grid keeps as a text.
    const double v = std::ldexp(mantissa(rng), i % 100 == 0 ? exponent(rng) : exponent(rng) / 64);
    values.push_back(i % 5000 == 7 ? NAN : i % 7919 == 3 ? 4.9e-320 : v);
  }
  const int n = static_cast<int>(values.size());
  // The cells are built once over all values with stride 1 and reused by every case.
  const TColumnCells cells(TStridedValues{values.data(), 1, values.size()});
  struct Case {
    std::size_t From;
    int FirstRow;
    std::size_t Count;
  };
  // The cases are a full write from row 0, offsets into both the values and the rows, a source
  // start of 150000 whose count would overrun, and a short run of 1000.
  for (const Case& c : {Case{0, 0, values.size()}, Case{3, 1, values.size() - 10},
                        Case{150000, 5, values.size()}, Case{17, 0, 1000}}) {
    TStringGridData literal(2, n);
    TStringGridData shared(2, n);
    // Every third row of column 1 starts as "abc" or "2.5", so the writes replace both texts and
    // numbers and the non-number counts must follow.
    for (TStringGridData* grid : {&literal, &shared})
      for (int row = 0; row < n; row += 3) grid->SetCell(1, row, row % 2 ? "abc" : "2.5");
    // Count is clamped to the values left after From and the rows left after FirstRow. For From
    // 150000 and FirstRow 5 that is min(200000, 50000, 199995) = 50000. SetColumnCells receives
    // the unclamped count, so it must clamp the same way.
    const std::size_t count =
        std::min({c.Count, values.size() - c.From, static_cast<std::size_t>(n - c.FirstRow)});
    // The literal cells converted one value at a time.
    literal.SetColumnValues(1, c.FirstRow, count,
                            [&values, &c](std::size_t i) { return values[c.From + i]; });
    shared.SetColumnCells(1, c.FirstRow, cells, c.From, c.Count);
    for (int row = 0; row < n; ++row) {
      ASSERT_EQ(shared.Cell(1, row), literal.Cell(1, row)) << row;
      ASSERT_TRUE(SameBits(shared.CellValue(1, row), literal.CellValue(1, row))) << row;
    }
    // NumericCells is asked from row 0, from the first written row and from one row after it, and
    // must agree on whether a pointer comes back.
    for (int first : {0, c.FirstRow, c.FirstRow + 1})
      EXPECT_EQ(shared.NumericCells(1, first, static_cast<int>(count)) != nullptr,
                literal.NumericCells(1, first, static_cast<int>(count)) != nullptr);
  }
}

TEST_F(StringGridDataTest, NumericCellsOnlyForRangesOfNumbers) {
  // Column 0 holds 0.5 to 3.5 by value; column 1 has "x" in row 0 and the 15-digit texts of 0.1,
  // 0.2 and 0.3 below it.
  TStringGridData grid(2, 4);
  for (int r = 0; r < 4; ++r) grid.SetCellValue(0, r, r + 0.5);
  grid.SetCell(1, 0, "x");
  for (int r = 1; r < 4; ++r) grid.SetCell(1, r, FormatGeneral(r * 0.1, 15));
  // The pointer starts at the first requested row, so numbers[2] is row 3.
  const double* numbers = grid.NumericCells(0, 1, 3);
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers[2], 3.5);
  EXPECT_NE(grid.NumericCells(1, 1, 3), nullptr);  // canonical texts are kept as numbers
  EXPECT_EQ(grid.NumericCells(1, 0, 4), nullptr);
  // Rows 2 to 4 are asked for, but the grid ends at row 3.
  EXPECT_EQ(grid.NumericCells(0, 2, 3), nullptr);  // beyond the last row
  // An empty cell is not a number, so any range over row 2 now gives nullptr.
  grid.SetCell(0, 2, "");
  EXPECT_EQ(grid.NumericCells(0, 0, 4), nullptr);

  const int columns[] = {0, 1, 5};
  // Rows 1 to 3 of each listed column are read into their own array; empty cells and column 5,
  // past the grid, read as 0.
  std::vector<TColumnNumbers> read = ReadColumnNumbers(&grid, columns, 1, 3);
  EXPECT_EQ(read[0].Data()[0], 1.5);
  EXPECT_EQ(read[0].Data()[1], 0);  // the emptied cell
  // 3 * 0.1 is not exactly 0.3, but the cell holds its 15-digit text "0.3", so the value read
  // equals 0.3.
  EXPECT_EQ(read[1].Data()[2], 0.3);
  EXPECT_EQ(read[2].Data()[0], 0);  // a column outside the grid reads as empty cells
}

// The grid counts the cells without a number per column to answer NumericCells without a scan;
// after any mix of edits the answer is the one a cell-by-cell look gives.
TEST_F(StringGridDataTest, NumericCellsStaysRightThroughEdits) {
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> op(0, 8), any(0, 1000);
  TStringGridData grid(3, 6);
  const std::vector<double> kept = {1.5, 4.9e-320, NAN, 2.25, -7};  // a text among numbers
  const TColumnCells keptCells(TStridedValues{kept.data(), 1, kept.size()});
  for (int step = 0; step < 3000; ++step) {
    int col = any(rng) % grid.ColCount();
    int row = grid.RowCount() > 0 ? any(rng) % grid.RowCount() : 0;
    // The operations mix text writes, number texts, values including NaN, row and column resizing,
    // row inserts and deletes, and both bulk writes.
    switch (op(rng)) {
      case 0:
        grid.SetCell(col, row, any(rng) % 2 ? "x" : "");
        break;
      case 1:
        grid.SetCell(col, row, FormatGeneral(any(rng) * 0.5, 15));
        break;
      case 2:
        grid.SetCellValue(col, row, any(rng) % 5 ? any(rng) * 0.25 : NAN);
        break;
      case 3:
        grid.SetRowCount(2 + any(rng) % 12);
        break;
      case 4:
        grid.DeleteRow(row);
        break;
      case 5:
        grid.InsertRow(row);
        break;
      case 6: {
        std::vector<double> v(static_cast<std::size_t>(any(rng) % 8), 1.5);
        if (!v.empty() && any(rng) % 3 == 0) v[0] = 4.9e-320;  // kept as a text
        grid.SetColumnValues(col, row, v);
        break;
      }
      case 7:
        grid.SetColumnCells(col, row, keptCells, static_cast<std::size_t>(any(rng) % 5),
                            static_cast<std::size_t>(any(rng) % 6));
        break;
      default:
        grid.SetColCount(1 + any(rng) % 4);
        break;
    }
    // Keeping at least two rows gives the range pick below rows to choose from.
    if (grid.RowCount() < 2) grid.SetRowCount(2);
    for (int c = 0; c < grid.ColCount(); ++c) {
      int first = any(rng) % grid.RowCount();
      int count = any(rng) % (grid.RowCount() - first + 1);
      bool expected = true;
      // The expected answer comes from asking for each row alone, so an empty range expects a
      // pointer.
      for (int r = first; r < first + count; ++r) expected &= grid.NumericCells(c, r, 1) != nullptr;
      ASSERT_EQ(grid.NumericCells(c, first, count) != nullptr, expected) << step;
    }
  }
}

TEST_F(StringGridDataTest, RowsAndColumnsKeepTheirCells) {
  TStringGridData grid(3, 3);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) grid.SetCell(c, r, "t" + std::to_string(c) + std::to_string(r));
  grid.SetCellValue(1, 1, 2.5);
  // Exchanging rows 0 and 2 brings t02 to the top of column 0 and t00 to the bottom.
  grid.ExchangeCells(0, 0, 2);
  EXPECT_EQ(grid.Cell(0, 0), "t02");
  EXPECT_EQ(grid.Cell(0, 2), "t00");
  // After row 0 is deleted, the number written at (1, 1) sits in row 0 and reads back as "2.5".
  grid.DeleteRow(0);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(1, 0), "2.5");
  // The inserted row is empty, and the rows after it move down by one.
  grid.InsertRow(1);
  EXPECT_EQ(grid.Cell(2, 1), "");
  EXPECT_EQ(grid.Cell(2, 2), "t22");
  // The copy is independent: shrinking and regrowing the grid clears its column 2 but leaves the
  // copy's.
  TStringGridData copy = grid;
  grid.SetColCount(1);
  grid.SetColCount(3);
  EXPECT_EQ(grid.Cell(2, 2), "");
  EXPECT_EQ(copy.Cell(2, 2), "t22");
  grid.SetCell(2, 2, "new");  // the freed text slots are reused
  EXPECT_EQ(grid.Cell(2, 2), "new");
  EXPECT_EQ(grid.Cell(0, 0), "t01");

  // A column without its own width uses DefaultColWidth, and ResetColWidth puts it back there.
  grid.DefaultColWidth = 50;
  grid.SetColWidth(1, 10);
  EXPECT_EQ(grid.ColWidth(0), 50);
  EXPECT_EQ(grid.ColWidth(1), 10);
  grid.ResetColWidth(1);
  EXPECT_EQ(grid.ColWidth(1), 50);
}

}  // namespace
