/*
 * Tests the factor-significance result of TApproxTable. Every column is fitted with the output
 * last, and a result grid lists each factor's name, coefficient, significance share and dP value,
 * sorted by coefficient magnitude. Run fills the table, toggles the columns, sets the header and
 * data rows and calls FactorSignificance, and RowsOf turns the result grid into rows for
 * comparison. A failing fit must leave the previous grid in place. Random tables must match the
 * literal text path bit for bit, FactorErrorWithout included.
 */
#include <gtest/gtest.h>

#include "analysis/leastsquares/uApprox.h"
#include "core/expression/UnitStringExpression.h"
#include "tests/analysis/leastsquares/ApproxTableSupport.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;  // [row][column]

Grid RowsOf(const TStringGridData& g) {
  // Cell takes the column first, so the rows are gathered as [row][column].
  Grid rows(static_cast<std::size_t>(g.RowCount()));
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c)
      rows[static_cast<std::size_t>(r)].push_back(g.Cell(c, r));
  return rows;
}

class FactorSignificance : public ::testing::Test {
 protected:
  void SetUp() override { UpdateDecimalSeparator(); }

  // The factor page's protocol: every column from 1 on toggled as an input, the output last, the
  // names in row 0, the data from row 1.
  void Run(const Cells& cells) {
    Fill(table_, cells);
    table_.CurrentRole = kRoleInput;
    for (std::size_t c = 1; c < cells.size(); ++c) table_.ToggleColumn(static_cast<int>(c));
    table_.HeaderRow = 0;
    table_.FirstDataRow = 1;
    table_.FactorSignificance();
  }

  ScopedFormatSettings settings_;
  TApproxTableAutoGrid table_;
};

// Orthogonal factors with range 2 and mean 0 standardise to themselves, so the coefficients are
// exact.
const std::vector<double> kF1 = {1, -1, 1, -1, 0, 0};
const std::vector<double> kF2 = {1, 1, -1, -1, 0, 0};

TEST_F(FactorSignificance, ComponentsSortedByMagnitude) {
  // The shares are the coefficient magnitudes over their total. 0.25, 0.5 and 1 sum to 1.75,
  // giving 14.3, 28.6 and 57.1, which are shown as 14, 29 and 57.
  Run({{""}, Texts("f1", kF1), Texts("f2", kF2), Texts("out", {0.25, -0.75, 0.75, -0.25, 1, -1})});
  ASSERT_TRUE(table_.ResultGrid);
  EXPECT_EQ(RowsOf(*table_.ResultGrid),
            (Grid{{"Фактор", "СВ", "Значимость,%", "dP,%"},
                  {"f2", "0.25", "14", FloatToShortText(table_.FactorErrorWithout(2))},
                  {"f1", "-0.5", "29", FloatToShortText(table_.FactorErrorWithout(1))},
                  {"out", "1", "57", "100"}}));
  EXPECT_EQ(table_.InputCount, 3);  // put back after the run
  TStringGridData copy(1, 1);
  table_.CopyResultGrid(copy);
  EXPECT_EQ(RowsOf(copy), RowsOf(*table_.ResultGrid));
}

TEST_F(FactorSignificance, SignificanceHalvesRoundToEven) {
  // Here the shares are 12.5, 37.5 and 50. The halves go to the even neighbour, giving 12 and 38.
  Run({{""}, Texts("f1", kF1), Texts("f2", kF2), Texts("out", {1, 0.5, -0.5, -1, 0, 0})});
  ASSERT_TRUE(table_.ResultGrid);
  const Grid rows = RowsOf(*table_.ResultGrid);
  EXPECT_EQ(rows[1][2], "12");  // 12.5
  EXPECT_EQ(rows[2][2], "38");  // 37.5
  EXPECT_EQ(rows[3][2], "50");
}

TEST_F(FactorSignificance, AComponentAboveOneSortsAfterTheOutput) {
  // f1's coefficient magnitude of 1.2 exceeds the output's 1, so the output row comes first. f1's
  // share is 1.2 / 2.2, about 54.5, shown as 55.
  Run({{""}, Texts("f1", {1, -1, 0.5, -0.5, 0, 0}), Texts("out", {1, -1, 1, -1, 0, 0})});
  ASSERT_TRUE(table_.ResultGrid);
  const Grid rows = RowsOf(*table_.ResultGrid);
  EXPECT_EQ(rows[1][0], "out");
  EXPECT_EQ(rows[1][3], FloatToShortText(table_.FactorErrorWithout(2)));  // the full model
  EXPECT_EQ(rows[2], (std::vector<std::string>{"f1", "-1.2", "55", "100"}));
}

TEST_F(FactorSignificance, NoResultWhenTheModelCannotBeFitted) {
  Run({{""}, Texts("f1", kF1), Texts("f2", kF2), Texts("out", {1, 0.5, -0.5, -1, 0, 0})});
  // The grid from a good run is kept so that each failing run can be checked to leave it
  // untouched.
  const Grid made = RowsOf(*table_.ResultGrid);
  const Cells failing[] = {
      {{""}, Texts("f1", kF1), Texts("same", kF1), Texts("out", kF2)},                  // collinear
      {{""}, Texts("f1", kF1), Texts("const", {3, 3, 3, 3, 3, 3}), Texts("out", kF2)},  // singular
      {{""}, Texts("out", kF2)},  // one column
  };
  for (const Cells& cells : failing) {
    Run(cells);
    ASSERT_TRUE(table_.ResultGrid);
    EXPECT_EQ(RowsOf(*table_.ResultGrid), made);  // the previous result stays
  }
}

TEST_F(FactorSignificance, MatchesTheLiteralTextPathBitForBit) {
  struct Config {
    int N, n;
    bool Rough;
  };
  // 5000 x 20 shares the left-out factors over the cores, 26000 x 40 also the sums.
  const Config configs[] = {{7, 1, false}, {200, 3, true}, {5000, 20, true}, {26000, 40, false}};
  unsigned seed = 100;
  for (const Config& cfg : configs) {
    RandomTable data = MakeRandomTable(cfg.n, cfg.N, cfg.Rough, seed++, false);
    std::vector<int> inputs;
    for (int i = 1; i <= cfg.n; ++i) inputs.push_back(i);
    LiteralFactorResult expected =
        LiteralFactorSignificance(Literal(data.Texts, inputs, cfg.n + 1));
    ASSERT_TRUE(expected.Made);
    // Resetting the grid first ensures the rows compared come from this run.
    table_.ResultGrid.reset();
    Run(data.Texts);
    SCOPED_TRACE(testing::Message() << cfg.N << " x " << cfg.n);
    ASSERT_TRUE(table_.ResultGrid);
    EXPECT_EQ(RowsOf(*table_.ResultGrid), expected.Grid);
    for (int f = 1; f <= cfg.n + 1; ++f)
      EXPECT_TRUE(SameBits(table_.FactorErrorWithout(f), expected.ErrorsWithout[f - 1])) << f;
  }
}

}  // namespace
