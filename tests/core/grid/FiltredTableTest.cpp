/*
 * Tests TFiltredTable, which holds a source TStringTable and shows a view of it: row 0 carries the
 * captions, and the data rows are those passing the ticked TFilter conditions of the filterable
 * columns, optionally sorted. Conditions are set one column at a time, by choosing it with
 * SetFilterColumn and then calling SetColumnFilters, and while filtering is on each change updates
 * the view. A sort request is kept and applied by the next filtering. The view carries each row's
 * object along with its cells, which the fixture checks through tags, and a randomized test
 * compares the whole view with a literal row-deleting walk and sort.
 */
#include "core/grid/FiltredTable.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text/NumberText.h"
#include "tests/support/LiteralFiltredTable.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

// A source table: captions in row 0, then one row per entry of `column2`, column 1 holding the
// row's number and column 2 the given text; each row's object is the address of its number.
struct Fixture {
  TFiltredTable Table;
  // Tags[r] holds r, so each row's object points at its own number; the 32 slots allow at most 31
  // data rows.
  int Tags[32] = {};

  explicit Fixture(const std::vector<std::string>& column2) {
    TStringTable& s = Table.SourceGrid();
    // Three columns, where column 0 stays empty, plus one caption row above the data rows.
    s.SetSize(3, static_cast<std::int32_t>(column2.size()) + 1);
    s.SetCell(1, 0, "Имя");
    s.SetCell(2, 0, "R");
    for (std::size_t i = 0; i < column2.size(); ++i) {
      const auto r = static_cast<std::int32_t>(i) + 1;
      s.SetCell(1, r, std::to_string(r));
      s.SetCell(2, r, column2[i]);
      Tags[r] = r;
      s.SetObject(r, &Tags[r]);
    }
    // Only column 2 can be filtered, and filtering starts switched on.
    Table.SetFilterableCols({2});
    Table.SetFiltered(true);
  }

  // Column 1 of the shown rows, checking that every row kept its own object.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    // The walk starts at row 1 because row 0 holds the captions.
    for (std::int32_t r = 1; r < Table.RowCount(); ++r) {
      names.push_back(Table.Cell(1, r));
      const int* tag = static_cast<const int*>(Table.Object(r));
      // A row without an object must show an empty column 1, as the single empty row left after
      // rejecting everything does.
      EXPECT_EQ(tag == nullptr ? "" : std::to_string(*tag), Table.Cell(1, r));
    }
    return names;
  }
};

using Names = std::vector<std::string>;

// kEqual takes "0.10" as equal to 0.1 but "0.50001" as different from 0.5. Empty and text cells
// fail even kNotEqual, blanks around a number are allowed, and kinds 6 and 255 accept nothing.
// Under default settings "0,5" is not read as a number, so kNotEqual rejects it too.
TEST(TFilter, AcceptsByKind) {
  ScopedFormatSettings settings;
  struct Case {
    std::uint8_t Kind;
    long double Value;
    const char* Cell;
    bool Accepted;
  } const cases[] = {
      {TFilter::kEqual, 0.5L, "0.50001", false},
      {TFilter::kEqual, 0.1L, "0.10", true},
      {TFilter::kLess, 1, "0.999", true},
      {TFilter::kLess, 1, "1", false},
      {TFilter::kGreater, 1, "1", false},
      {TFilter::kGreater, 1, "1E1", true},
      {TFilter::kLessOrEqual, 1, "1", true},
      {TFilter::kGreaterOrEqual, 1, "0.5", false},
      {TFilter::kNotEqual, 1, "2", true},
      {TFilter::kNotEqual, 1, "1", false},
      {TFilter::kNotEqual, 1, "", false},
      {TFilter::kNotEqual, 1, "abc", false},
      {TFilter::kGreaterOrEqual, -5, " 3 ", true},
      {TFilter::kNotEqual, 1, "0,5", false},
      {6, 1, "0", false},
      {255, 1, "2", false},
  };
  // The second constructor argument ticks the condition; every case here is ticked.
  for (const Case& c : cases)
    EXPECT_EQ(TFilter(c.Kind, true, c.Value).Accepts(c.Cell), c.Accepted)
        << int(c.Kind) << " " << c.Cell;

  // With a comma separator only "0,5" reads as 0.5 and "0.5" no longer matches. Unlike
  // ParseNumberLenient, acceptance follows the system separator alone.
  ScopedFormatSettings comma([] {
    TFormatSettings s;
    s.DecimalSeparator = ',';
    return s;
  }());
  EXPECT_TRUE(TFilter(TFilter::kEqual, true, 0.5L).Accepts("0,5"));
  EXPECT_FALSE(TFilter(TFilter::kEqual, true, 0.5L).Accepts("0.5"));
}

// The kind's sign comes first and then the value: plain decimals where they are short, otherwise
// an exponent of at least four digits with its sign, as 123456789 gives "1.2345679E0008". An
// unknown kind writes no sign, leaving " 1".
TEST(TFilter, Text) {
  ScopedFormatSettings settings;
  const struct {
    std::uint8_t Kind;
    long double Value;
    const char* Text;
  } cases[] = {
      {TFilter::kLessOrEqual, 0.9L, "≤ 0.9"},
      {TFilter::kNotEqual, -2, "≠ -2"},
      {TFilter::kGreater, 123456789, "> 1.2345679E0008"},
      {TFilter::kLess, 1e-9L, "< 1E-0009"},
      {TFilter::kEqual, -1.5e-12L, "= -1.5E-0012"},
      {TFilter::kGreaterOrEqual, 2e123L, "≥ 2E0123"},
      {TFilter::kGreaterOrEqual, 1e1234L, "≥ 1E1234"},
      {TFilter::kLess, 0.00001L, "< 0.00001"},
      {7, 1, " 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(TFilter(c.Kind, true, c.Value).GetText(), c.Text);
}

TEST(TFiltredTable, ConditionsOfOneColumnAndTheirTicks) {
  // Rows 1 to 7 hold 0.5, 0.6, 0.9, 0.95, empty, abc and 0.7. Together "> 0.5" and "≤ 0.9" keep
  // 0.6, 0.9 and 0.7, which are rows 2, 3 and 7.
  Fixture f({"0.5", "0.6", "0.9", "0.95", "", "abc", "0.7"});
  f.Table.SetFilterColumn(2);
  f.Table.SetColumnFilters(
      {TFilter(TFilter::kGreater, true, 0.5L), TFilter(TFilter::kLessOrEqual, true, 0.9L)});
  EXPECT_EQ(f.Shown(), (Names{"2", "3", "7"}));
  // A column counts as filtered only while it has a ticked condition.
  EXPECT_TRUE(f.Table.ColumnFiltered(2));
  EXPECT_FALSE(f.Table.ColumnFiltered(1));

  // With the first unticked only "≤ 0.9" applies; empty and text cells still disappear.
  f.Table.SetColumnFilters(
      {TFilter(TFilter::kGreater, false, 0.5L), TFilter(TFilter::kLessOrEqual, true, 0.9L)});
  EXPECT_EQ(f.Shown(), (Names{"1", "2", "3", "7"}));

  // Only inactive conditions: nothing is filtered and the column is not marked.
  f.Table.SetColumnFilters({TFilter(TFilter::kGreater, false, 0.5L)});
  EXPECT_EQ(f.Shown(), (Names{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_FALSE(f.Table.ColumnFiltered(2));
  EXPECT_EQ(f.Table.Cell(2, 0), "R");
}

// When no row passes, the view keeps the caption row and one empty row that has no object and
// source row -1, so RowCount is 2.
TEST(TFiltredTable, RejectingEveryRowLeavesOneEmptyRowAndLosesNothing) {
  Fixture f({"1", "2", "3"});
  f.Table.SetSortingEnabled(true);
  f.Table.SetSort(2, false);
  f.Table.SetFilterColumn(2);
  f.Table.SetColumnFilters({TFilter(TFilter::kGreater, true, 10)});
  ASSERT_EQ(f.Table.RowCount(), 2);
  EXPECT_EQ(f.Table.Cell(1, 1), "");
  EXPECT_EQ(f.Table.Cell(2, 1), "");
  EXPECT_EQ(f.Table.Object(1), nullptr);
  EXPECT_EQ(f.Table.SourceRow(1), -1);
  EXPECT_EQ(f.Table.Cell(2, 0), "R");  // the captions stay

  // Clearing brings back all source rows and reapplies the kept descending sort on column 2,
  // giving 3, 2, 1.
  f.Table.ClearFilters();
  EXPECT_EQ(f.Shown(), (Names{"3", "2", "1"}));  // all rows back, sorted again
  EXPECT_FALSE(f.Table.ColumnFiltered(2));
}

TEST(TFiltredTable, FilteringOffShowsEveryRowUntilSwitchedOn) {
  Fixture f({"1", "2", "3"});
  // Conditions set while filtering is off are stored but not applied until SetFiltered(true).
  f.Table.SetFiltered(false);
  f.Table.SetFilterColumn(2);
  f.Table.SetColumnFilters({TFilter(TFilter::kLess, true, 3)});
  EXPECT_EQ(f.Shown(), (Names{"1", "2", "3"}));
  f.Table.SetFiltered(true);
  EXPECT_EQ(f.Shown(), (Names{"1", "2"}));
}

TEST(TFiltredTable, SortPutsTextJustAboveZeroAndNanLast) {
  // The column 2 values are 3, abc, -1, Nan, 0, 2, empty and 1E-300. Descending, the order is 3,
  // 2, 1E-300, abc, empty, 0, -1, Nan. Text and empty cells sit just above zero and below 1E-300,
  // abc stays ahead of the empty cell in both directions, and Nan is last either way.
  Fixture f({"3", "abc", "-1", "Nan", "0", "2", "", "1E-300"});
  f.Table.SetSortingEnabled(true);
  f.Table.SetSort(2, false);
  EXPECT_EQ(f.Shown(), (Names{"1", "6", "8", "2", "7", "5", "3", "4"}));
  f.Table.SetSort(2, true);
  EXPECT_EQ(f.Shown(), (Names{"3", "5", "2", "7", "8", "6", "1", "4"}));
  EXPECT_EQ(f.Table.Cell(1, 0), "Имя");
}

TEST(TFiltredTable, SortRequestWhileDisabledIsAppliedByTheNextFiltering) {
  // Values are 1, 3, 2; the sort requested before enabling only takes effect at ApplyFilters,
  // ordering them 3, 2, 1 as rows 2, 3, 1.
  Fixture f({"1", "3", "2"});
  f.Table.SetSort(2, false);
  EXPECT_EQ(f.Shown(), (Names{"1", "2", "3"}));
  f.Table.SetSortingEnabled(true);
  EXPECT_EQ(f.Shown(), (Names{"1", "2", "3"}));  // enabling alone reorders nothing
  f.Table.ApplyFilters();
  EXPECT_EQ(f.Shown(), (Names{"2", "3", "1"}));
}

// A table that shrank keeps the remembered filterable, sort and filter columns; none of them may
// reach past its end, and the lists of the remaining columns survive.
TEST(TFiltredTable, ShrunkTableIgnoresColumnsBeyondItsEnd) {
  Fixture f({"1", "2", "3"});
  TStringTable& s = f.Table.SourceGrid();
  s.SetColCount(6);
  // Column 5 holds 10, 20 and 30, so "> 1" on column 2 together with "< 30" on column 5 leaves
  // only row 2.
  for (std::int32_t r = 1; r < 4; ++r) s.SetCell(5, r, std::to_string(10 * r));
  // Columns 9 and -1 lie outside the table.
  f.Table.SetFilterableCols({2, 5, 9, -1});
  f.Table.SetSortingEnabled(true);
  f.Table.SetSort(5, false);
  f.Table.SetFilterColumn(2);
  f.Table.SetColumnFilters({TFilter(TFilter::kGreater, true, 1)});
  f.Table.SetFilterColumn(5);
  f.Table.SetColumnFilters({TFilter(TFilter::kLess, true, 30)});
  EXPECT_EQ(f.Shown(), (Names{"2"}));

  // With three columns, the column 5 condition no longer restricts the view, so rows 2 and 3 pass
  // while column 2 keeps its single condition.
  s.SetColCount(3);
  f.Table.SetFilterColumn(5);
  f.Table.SetColumnFilters({TFilter(TFilter::kLess, true, 0)});  // no such column: ignored
  EXPECT_EQ(f.Shown(), (Names{"2", "3"}));
  EXPECT_EQ(f.Table.ColumnFilters(2).size(), 1u);
  EXPECT_TRUE(f.Table.ColumnFilters(5).empty());
  EXPECT_EQ(f.Table.Cell(5, 1), "");

  s.SetColCount(6);  // the dropped column comes back without its conditions
  f.Table.ApplyFilters();
  EXPECT_TRUE(f.Table.ColumnFilters(5).empty());
  EXPECT_EQ(f.Shown(), (Names{"2", "3"}));
}

// An empty source shows no rows. A source with only a caption row shows that row alone, and a
// ticked condition still marks the column.
TEST(TFiltredTable, SourceWithoutDataRows) {
  TFiltredTable table;
  EXPECT_EQ(table.RowCount(), 0);
  table.SourceGrid().SetSize(2, 1);
  table.SetFilterableCols({1});
  table.SetFiltered(true);
  table.SetFilterColumn(1);
  table.SetColumnFilters({TFilter(TFilter::kGreater, true, 0)});
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_TRUE(table.ColumnFiltered(1));
}

// Random tables and conditions against the literal row-deleting walk and the literal comparison.
TEST(TFiltredTable, AgreesWithTheLiteralWalkOnRandomTables) {
  ScopedFormatSettings settings;
  // A fixed seed makes every trial repeatable.
  std::mt19937 rng(7);
  // About one cell in five takes one of these texts; the rest hold numbers from -1 to 1 in steps
  // of 0.1.
  const char* texts[] = {"", "abc", "0", "-0", "1E-5", "+Inf", "-Inf"};
  // Rows never exceed 60, so 200 object slots cover every row index.
  int objects[200];
  for (int trial = 0; trial < 300; ++trial) {
    TFiltredTable table;
    TStringTable& s = table.SourceGrid();
    const int rows = 1 + static_cast<int>(rng() % 60);
    const int cols = 2 + static_cast<int>(rng() % 5);
    s.SetSize(cols, rows + 1);
    for (int r = 1; r <= rows; ++r) {
      s.SetObject(r, &objects[r]);
      for (int c = 0; c < cols; ++c) {
        const unsigned pick = rng() % 10;
        s.SetCell(c, r,
                  pick < 2 ? texts[rng() % 7]
                           : FormatGeneral(static_cast<double>(rng() % 21) / 10.0 - 1.0, 15));
      }
    }
    std::vector<std::int32_t> filterable;
    // Column 0 is never filterable.
    for (int c = 1; c < cols; ++c)
      if (rng() % 2) filterable.push_back(c);
    std::vector<TFilterArray> filters(static_cast<std::size_t>(cols));
    table.SetFiltered(true);
    table.SetFilterableCols(filterable);
    for (int c = 0; c < cols; ++c) {
      // Each column gets up to two conditions of kinds 0 to 6, ticked three times in four, with
      // values from -1 to 1 in steps of 0.1. Every column receives its conditions, filterable or
      // not.
      for (unsigned k = rng() % 3; k > 0; --k)
        filters[static_cast<std::size_t>(c)].push_back(
            TFilter(static_cast<std::uint8_t>(rng() % 7), rng() % 4 != 0,
                    static_cast<long double>(static_cast<int>(rng() % 21) - 10) / 10.0L));
      table.SetFilterColumn(c);
      table.SetColumnFilters(filters[static_cast<std::size_t>(c)]);
    }
    const std::int32_t sortColumn = static_cast<std::int32_t>(rng() % static_cast<unsigned>(cols));
    const bool ascending = rng() % 2;
    table.SetSortingEnabled(true);
    table.SetSort(sortColumn, ascending);

    LiteralGrid literal = LiteralCopy(s);
    if (LiteralFilter(literal, filterable, filters)) LiteralSort(literal, sortColumn, ascending);
    ASSERT_EQ(static_cast<std::size_t>(table.RowCount()), literal.Rows.size()) << trial;
    for (std::int32_t r = 0; r < table.RowCount(); ++r) {
      // Objects are compared row by row, row 0 included, so rows must move with their objects.
      EXPECT_EQ(table.Object(r), literal.Objects[static_cast<std::size_t>(r)]) << trial;
      for (std::int32_t c = 0; c < cols; ++c)
        ASSERT_EQ(table.Cell(c, r),
                  literal.Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
            << trial << " " << c << "," << r;
    }
  }
}

// Growing keeps cells and objects, and shrinking drops columns past the new count. Reads and
// writes outside the table give an empty text or nullptr and are otherwise ignored, and a negative
// column count becomes 0.
TEST(TStringTable, ResizeKeepsCellsAndOutsideIsHarmless) {
  TStringTable t(2, 2);
  t.SetCell(1, 1, "x");
  t.SetObject(1, &t);
  t.SetSize(3, 3);
  EXPECT_EQ(t.Cell(1, 1), "x");
  EXPECT_EQ(t.Object(1), &t);
  t.SetSize(1, 3);
  EXPECT_EQ(t.Cell(1, 1), "");
  t.SetCell(5, 5, "y");
  t.SetObject(-1, &t);
  EXPECT_EQ(t.Cell(5, 5), "");
  EXPECT_EQ(t.Object(7), nullptr);
  t.SetSize(-2, 4);
  EXPECT_EQ(t.ColCount(), 0);
  EXPECT_EQ(t.RowCount(), 4);
}

}  // namespace
