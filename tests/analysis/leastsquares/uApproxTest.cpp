/*
 * Tests TApproxTable: column selection and its role limits, grid clearing and file loading, and
 * linear regression with and without a free term. It also covers relative error terms, report
 * lines, the correlation matrix and its grid, the plain-array routines, and the grid click and
 * draw handlers. Most tests fill a TApproxTableAutoGrid from column-wise Cells, select input and
 * output columns, run a fit, and compare fields, memo lines or grid cells. Two tests compare the
 * fit bit for bit against the literal text path and the array routines.
 */
#include "analysis/leastsquares/uApprox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/expression/UnitStringExpression.h"
#include "tests/analysis/leastsquares/ApproxTableSupport.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"

namespace {

using uMatrix::vector;

std::vector<double> Entries(const vector& v) { return {v.x.begin() + 1, v.x.begin() + 1 + v.n}; }

class ApproxTable : public ::testing::Test {
 protected:
  void SetUp() override { UpdateDecimalSeparator(); }
  ScopedFormatSettings settings_;
};

TEST_F(ApproxTable, SelectionRolesAndNames) {
  TApproxTableAutoGrid t;
  // Cells are columns: each inner list is one column from row 0 down. So column a holds its name
  // in row 0 and 1 in row 1.
  Fill(t, {{"", ""}, {"a", "1"}, {"b", "2"}, {"c", "3"}});
  t.CurrentRole = kRoleOutput;
  t.ToggleColumn(3);
  // Column 3 already holds the single output slot, so column 2 is left with role 0.
  t.ToggleColumn(2);  // a second output has no room: stays unselected
  EXPECT_EQ(t.ColumnRole(2), 0);
  t.CurrentRole = kRoleInput;
  t.ToggleColumn(1);
  t.ToggleColumn(2);
  t.CurrentRole = 3;  // roles 3..5 have no room
  t.ToggleColumn(0);
  t.CurrentRole = 0;
  t.ToggleColumn(1);  // no current role: nothing
  // Three entries remain: output 3 and inputs 1 and 2. The toggles with role 3 and role 0 added
  // nothing.
  EXPECT_EQ(t.SelCount(), 3);
  // PrepareColumns puts the output last, so the output selected first ends at position 3. Without
  // a header row the names are generated, with the output's name first in VarNames.
  t.PrepareColumns();
  EXPECT_EQ((std::vector<int>{t.SelColumns()[1], t.SelColumns()[2], t.SelColumns()[3]}),
            (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.InputCount, 2);
  EXPECT_EQ((std::vector<std::string>{t.VarNames[0], t.VarNames[1], t.VarNames[2]}),
            (std::vector<std::string>{"y", "x1", "x2"}));
  t.HeaderRow = 0;
  // With HeaderRow = 0 the names come from row 0 of each column, in the same order: output first,
  // then the inputs.
  t.PrepareColumns();
  EXPECT_EQ((std::vector<std::string>{t.VarNames[0], t.VarNames[1], t.VarNames[2]}),
            (std::vector<std::string>{"c", "a", "b"}));

  t.CurrentRole = kRoleInput;
  t.ToggleColumn(3);  // a selected column is removed whatever the current role
  EXPECT_EQ(t.FindSelected(3), 0);
  EXPECT_EQ(t.RoleCounts()[kRoleOutput], 0);
  // Neither Deselect call removes an entry here, so the count stays 2.
  t.Deselect(0);
  t.Deselect(7);
  EXPECT_EQ(t.SelCount(), 2);

  // With one output the inputs keep their selection order.
  t.Clear();
  // Inputs 3 and 1 keep that order and are followed by output 2.
  Select(t, {3, 1}, 2);
  t.PrepareColumns();
  EXPECT_EQ((std::vector<int>{t.SelColumns()[1], t.SelColumns()[2], t.SelColumns()[3]}),
            (std::vector<int>{3, 1, 2}));
}

// The selection fills at most its 100 entries: 99 inputs and one output, whatever is toggled.
TEST_F(ApproxTable, SelectionStopsAtTheRolesLimits) {
  TApproxTableAutoGrid t;
  t.CurrentRole = kRoleInput;
  for (int column = 1; column <= 150; ++column) t.ToggleColumn(column);
  // Only 99 input slots exist, so columns 100 .. 150 are not taken.
  EXPECT_EQ(t.SelCount(), 99);
  EXPECT_EQ(t.RoleCounts()[kRoleInput], 99);
  EXPECT_EQ(t.FindSelected(100), 0);
  t.CurrentRole = kRoleOutput;
  // The one output slot goes to column 200, and columns 201 .. 210 find no room.
  for (int column = 200; column <= 210; ++column) t.ToggleColumn(column);
  ASSERT_EQ(t.SelCount(), kApproxMaxColumns);
  EXPECT_EQ(t.SelColumns()[kApproxMaxColumns], 200);
  EXPECT_EQ(t.SelRoles()[kApproxMaxColumns], kRoleOutput);
  t.Deselect(1);  // the later entries move up
  EXPECT_EQ(t.SelColumns()[1], 2);
  // The freed last slot is reset to column 0 and kRoleUnused, and the input count drops to 98.
  EXPECT_EQ(t.SelColumns()[kApproxMaxColumns], 0);
  EXPECT_EQ(t.SelRoles()[kApproxMaxColumns], kRoleUnused);
  EXPECT_EQ(t.RoleCounts()[kRoleInput], 98);
}

TEST_F(ApproxTable, OnlyTheFirstClearEmptiesTheOwnGrid) {
  TApproxTableAutoGrid t;
  t.DataGrid->SetCell(1, 1, "x");
  // The first Clear resizes the table's own grid to 1 x 1 and detaches it. The second Clear finds
  // it detached and leaves cell (2, 2) alone.
  t.Clear();
  EXPECT_EQ(t.DataGrid->ColCount(), 1);
  EXPECT_EQ(t.DataGrid->RowCount(), 1);
  EXPECT_FALSE(t.DataGridAttached);
  t.DataGrid->SetColCount(3);
  t.DataGrid->SetRowCount(3);
  t.DataGrid->SetCell(2, 2, "kept");
  t.Clear();
  EXPECT_EQ(t.DataGrid->Cell(2, 2), "kept");
}

TEST_F(ApproxTable, RegressionExamples) {
  struct Case {
    const char* What;
    std::vector<std::vector<double>> Inputs;
    std::vector<double> Y;
    bool Free;
    std::vector<double> Coefficients;
  };
  // kCollinearCoefficient is what every coefficient gets when the equations are singular. With a
  // free term, Coefficients has one more entry, the free term, which is 0 in these cases. FreeTerm
  // and MeanRelError come out 0 in every case.
  const double C = kCollinearCoefficient;
  const Case cases[] = {
      {"y = 2x", {{1, 2, 3}}, {2, 4, 6}, false, {2}},
      {"y = 2x + 0", {{1, 2, 3}}, {2, 4, 6}, true, {2, 0}},
      {"identical inputs", {{1, 2, 3}, {1, 2, 3}}, {1, 5, 2}, false, {C, C}},
      {"identical inputs, free term", {{1, 2, 3}, {1, 2, 3}}, {1, 5, 2}, true, {C, C, 0}},
      {"input 1 beside the free term", {{1, 1, 1}}, {1, 5, 2}, true, {C, 0}},
      {"zero input", {{0, 0, 0}}, {1, 5, 2}, false, {C}},
      // x3 = x1 + x2 up to the rounding of the sums: no rows repeat, yet the equations are
      // singular, and a solution from them would be that rounding magnified.
      {"an input the sum of two others",
       {{0.1, 0.2, 0.7, 1.3}, {0.3, 0.9, 0.4, 2.2}, {0.1 + 0.3, 0.2 + 0.9, 0.7 + 0.4, 1.3 + 2.2}},
       {1, 5, 2, 7},
       false,
       {C, C, C}},
      {"no observations", {{}}, {}, true, {C, 0}},
  };
  for (const Case& c : cases) {
    // Column 0 starts as one empty cell and is then padded to the height of the data columns.
    Cells cells{{""}};
    std::vector<int> inputs;
    for (std::size_t i = 0; i < c.Inputs.size(); ++i) {
      cells.push_back(Texts("x", c.Inputs[i]));
      inputs.push_back(static_cast<int>(i + 1));
    }
    cells.push_back(Texts("y", c.Y));
    cells[0].resize(cells[1].size());
    TApproxTableAutoGrid t;
    Fill(t, cells);
    // The output is the column right after the inputs.
    Select(t, inputs, static_cast<int>(cells.size() - 1));
    t.LinearRegression(c.Free);
    ASSERT_EQ(t.Coefficients.n, c.Coefficients.size()) << c.What;
    for (std::size_t i = 0; i < c.Coefficients.size(); ++i)
      EXPECT_FLOAT_AGREE(t.Coefficients.x[i + 1], c.Coefficients[i], 1e-12, 1e-12) << c.What;
    EXPECT_FLOAT_AGREE(t.MeanRelError, 0, 0, 1e-12) << c.What;
    EXPECT_FLOAT_AGREE(t.FreeTerm, 0, 0, 1e-12) << c.What;
    EXPECT_EQ(t.WithFreeTerm, c.Free);
    // Every observation is counted, so the "no observations" case gives 0 rows.
    EXPECT_EQ(t.DataRowCount, static_cast<int>(c.Y.size()));
  }

  TApproxTable noGrid;  // a table without a grid has no observations
  // Selecting input 1 and output 2 without any grid still yields the single singular coefficient.
  Select(noGrid, {1}, 2);
  noGrid.LinearRegression(false);
  EXPECT_EQ(Entries(noGrid.Coefficients), (std::vector<double>{C}));

  TApproxTableAutoGrid one;  // fewer than two columns: only the free-term choice and resets
  Fill(one, {{"", "1"}});
  one.Coefficients.n = 1;
  one.Coefficients.x[1] = 7;
  one.MeanRelError = 3;
  // An empty selection leaves the old coefficient 7 in place. Yet MeanRelError is reset, and
  // WithFreeTerm follows the argument.
  Select(one, {}, 0);
  one.LinearRegression(false);
  EXPECT_EQ(one.Coefficients.x[1], 7);
  EXPECT_EQ(one.MeanRelError, 0);
  EXPECT_FALSE(one.WithFreeTerm);
}

TEST_F(ApproxTable, RelativeErrorTerms) {
  const std::tuple<double, double, double> cases[] = {{0, 5e-8, 0}, {0, 1, 1},    {-2, -1, -0.5},
                                                      {2, 1, 0.5},  {1e-7, 0, 1}, {4, 5, 0.25}};
  // For nonzero a the cases fit |a - b| / a: (4, 5) gives 0.25 and (-2, -1) gives -0.5. With a = 0
  // they give 0 for b = 5e-8 and 1 for b = 1.
  for (const auto& [a, b, e] : cases) EXPECT_EQ(RelativeError(a, b), e) << a << " " << b;
}

TEST_F(ApproxTable, CellsWithoutANumberReadAsZero) {
  TApproxTableAutoGrid t;
  // Column 0 is the input. Its texts NaN, empty, the two infinities and a lone sign all read as 0,
  // while the cell starting with 12,5 reads as 12.5.
  Fill(t, {{"", "Nan", "", "+Inf", "-Inf", "12,5 кг", "-"}, {"", "", "", "", "", "", ""}});
  Select(t, {0}, 1);
  t.PrepareColumns();
  const double expected[] = {0, 0, 0, 0, 12.5, 0};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(t.GetX(r, 1), expected[r - 1]) << r;
}

TEST_F(ApproxTable, ReportLines) {
  TApproxTableAutoGrid t;
  TReportMemo memo{"old"};
  Fill(t, {{"", "", "", ""}, Texts("", {1, 2, 3}), Texts("", {3, 5, 7.5})});
  t.AttachMemo(&memo);  // after the clear, which would empty it
  Select(t, {1}, 2);
  // The memo keeps its old line first, and the fit's report is appended after it.
  t.LinearRegression(true);
  const double k1 = t.Coefficients.x[1];
  const double k0 = t.FreeTerm;
  const std::string rule(68, '-');
  const TReportMemo expected = {"old",
                                "Файл: ",
                                "Количество строк таблицы: 3",
                                "Количество входных параметров функции: 1",
                                "Входные параметры берутся из колонок: 1",
                                "Имена входных переменных: x1",
                                "Значения функции берутся из колонки: 2 (переменная y)",
                                rule,
                                "Аппроксимация функцией вида y=k1*x1+k2*x2+...+kn*xn+k0",
                                " ",
                                "Вектор коэффициентов:",
                                "K[1] = " + FormatGeneral(k1, 15),
                                "Свободный член =" + FormatGeneral(k0, 15),
                                rule,
                                "Вид функции:",
                                "y = " + FloatToShortText(k1) + "*x1" + SignedNumberText(k0),
                                "Средняя погрешность " + FormatGeneral(t.MeanRelError, 15) + " %",
                                std::string(68, '=')};
  EXPECT_EQ(memo, expected);

  // Collinear inputs without a free term: the pair and the closing line, nothing further.
  memo.clear();
  // With the memo cleared there is no old line, so this report is ten lines long and ends in the
  // two collinearity messages.
  Fill(t, {{"", "", "", ""}, Texts("", {1, 2, 3}), Texts("", {1, 2, 3}), Texts("", {0, 0, 1e-8})});
  t.AttachMemo(&memo);
  Select(t, {1, 2}, 3);
  t.LinearRegression(false);
  ASSERT_EQ(memo.size(), 10u);
  EXPECT_EQ(memo[8], "Значения колонок 1 и 2 сильно коррелируют!");
  EXPECT_EQ(memo[9], "Из-за наличия сильно коррелирующих переменных расчет невозможен!");

  // A negligible coefficient is marked.
  memo.clear();
  Fill(t, {{"", "", "", ""}, Texts("", {1, 2, 3}), Texts("", {1e-9, 2e-9, 3e-9})});
  t.AttachMemo(&memo);
  Select(t, {1}, 2);
  t.LinearRegression(false);
  // Without the old line the K[1] entry is at index 10. A slope of 1e-9 lies below the 1e-7 mark.
  EXPECT_EQ(memo[10], "K[1] = " + FormatGeneral(t.Coefficients.x[1], 15) + " - малозначащий");

  // The mark is for magnitudes below 1e-7, of either sign, the free term's too.
  memo.clear();
  const std::vector<double> x1{1, 2, 3, 5}, x2{4, -1, 2, 2};
  std::vector<double> y;
  // The coefficient 2e-7 is not below 1e-7 and goes unmarked, while -5e-8 and the free term 3e-8
  // are marked.
  for (std::size_t c = 0; c < x1.size(); ++c) y.push_back(2e-7 * x1[c] - 5e-8 * x2[c] + 3e-8);
  Fill(t, {{"", "", "", "", ""}, Texts("", x1), Texts("", x2), Texts("", y)});
  t.AttachMemo(&memo);
  Select(t, {1, 2}, 3);
  t.LinearRegression(true);
  ASSERT_EQ(memo.size(), 18u);
  EXPECT_EQ(memo[10], "K[1] = " + FormatGeneral(t.Coefficients.x[1], 15));
  EXPECT_EQ(memo[11], "K[2] = " + FormatGeneral(t.Coefficients.x[2], 15) + " - малозначащий");
  EXPECT_EQ(memo[12], "Свободный член =" + FormatGeneral(t.FreeTerm, 15) + " - малозначащий");
}

// Without a first data row the regression starts at the grid's row 0: an empty row 0 is one
// more observation, of zeros. (The difference-equation fit starts at row 1 instead.)
TEST_F(ApproxTable, AnUnsetFirstDataRowStartsAtRowZero) {
  TApproxTableAutoGrid t;
  Fill(t, {{"", "", "", ""}, Texts("", {1, 2, 3}), Texts("", {3, 5, 7})});
  Select(t, {1}, 2, -1);
  t.LinearRegression(true);
  EXPECT_EQ(t.FirstDataRow, 0);
  EXPECT_EQ(t.DataRowCount, 4);
  // Least squares through (0, 0), (1, 3), (2, 5), (3, 7).
  ASSERT_EQ(t.Coefficients.n, 2);
  // The points are (0,0), (1,3), (2,5) and (3,7): mean x is 1.5, mean y is 3.75, Sxy is 11.5 and
  // Sxx is 5. So the slope is 2.3 and the intercept is 3.75 - 2.3 * 1.5 = 0.3.
  EXPECT_FLOAT_AGREE(t.Coefficients.x[1], 2.3, 1e-14, 0);
  EXPECT_FLOAT_AGREE(t.FreeTerm, 0.3, 1e-14, 0);

  t.FirstDataRow = 1;
  // From row 1 on, the points lie exactly on y = 2x + 1.
  t.LinearRegression(true);
  EXPECT_EQ(t.DataRowCount, 3);
  EXPECT_FLOAT_AGREE(t.Coefficients.x[1], 2, 1e-14, 0);
  EXPECT_FLOAT_AGREE(t.FreeTerm, 1, 1e-14, 0);
}

// The typed store and the kernels give the bits of the literal text path.
TEST_F(ApproxTable, MatchesTheLiteralTextPathBitForBit) {
  struct Config {
    int N, n;
    bool Rough, Duplicate;
  };
  // 26000 x 40 is big enough for the kernel to use the cores; 400 x 99 is the widest table.
  const Config configs[] = {{5, 1, false, false},    {60, 3, true, false},
                            {3000, 7, true, false},  {3000, 7, true, true},
                            {700, 20, false, false}, {26000, 40, true, false},
                            {1, 2, false, false},    {400, 99, false, false}};
  unsigned seed = 1;
  for (const Config& cfg : configs) {
    // The arguments are the input count, the row count, the roughness, the seed and whether an
    // input is duplicated.
    RandomTable data = MakeRandomTable(cfg.n, cfg.N, cfg.Rough, seed++, cfg.Duplicate);
    std::vector<int> inputs;
    for (int i = 1; i <= cfg.n; ++i) inputs.push_back(i);
    LiteralTable literal = Literal(data.Texts, inputs, cfg.n + 1);
    // The array is indexed by the free-term flag. The free fit is not computed for 99 inputs.
    LiteralRegression expected[2];
    for (bool free : {false, true})
      if (!free || cfg.n < 99) expected[free] = LiteralLinearRegression(literal, free);
    for (bool asValues : {false, true}) {
      TApproxTableAutoGrid t;
      // Text cells and typed values must give the same bits.
      if (asValues) {
        FillWithValues(t, data);
      } else {
        Fill(t, data.Texts);
      }
      Select(t, inputs, cfg.n + 1);
      for (bool free : {false, true}) {
        if (free && cfg.n == 99) continue;  // 100 unknowns at most
        // The same table is fitted twice, first without and then with a free term.
        t.LinearRegression(free);
        SCOPED_TRACE(testing::Message()
                     << cfg.N << " x " << cfg.n << " free " << free << " values " << asValues);
        const LiteralRegression& e = expected[free];
        ASSERT_EQ(t.Coefficients.n, e.Coefficients.n);
        for (int i = 1; i <= t.Coefficients.n; ++i)
          ASSERT_TRUE(SameBits(t.Coefficients.x[i], e.Coefficients.x[i])) << i;
        EXPECT_TRUE(SameBits(t.FreeTerm, e.FreeTerm));
        EXPECT_TRUE(SameBits(t.MeanRelError, e.MeanRelError));
        // One observation cannot fix two unknowns: singular, like a duplicated input.
        EXPECT_EQ(e.Collinear, cfg.Duplicate || cfg.N < cfg.n + (free ? 1 : 0));
      }
    }
  }
}

TEST_F(ApproxTable, CorrelationMatrixAndItsGrid) {
  TApproxTableAutoGrid t;
  TStringGridData view;
  Fill(t, {{"", "", "", "", ""},
           Texts("a", {1, 2, 3, 4}),
           Texts("b", {4, 3, 2, 1}),
           Texts("c", {5, 5, 5, 5}),
           Texts("y", {2, 4, 6, 8.5})});
  // The view is attached before the fit. It gets a header row and column plus one row and column
  // per variable, which is 5 x 5 for three inputs and the output.
  t.AttachCorrelationGrid(&view);
  Select(t, {1, 2, 3}, 4);
  t.HeaderRow = 0;
  t.LinearRegression(true);
  t.CorrelationMatrix();
  // a and b are exact opposites, so their correlation is -1 and their correlations with y are
  // opposite too.
  EXPECT_FLOAT_AGREE(t.CorrMatrix.a[1][2], -1, 1e-12, 0);
  EXPECT_FLOAT_AGREE(t.CorrMatrix.a[1][1], 1, 1e-12, 0);
  EXPECT_EQ(t.CorrMatrix.a[1][3], 0);  // a constant input: its sum of squares counts as 1e-7
  EXPECT_FLOAT_AGREE(t.CorrWithOutput.x[2], -t.CorrWithOutput.x[1], 1e-12, 0);
  ASSERT_EQ(view.RowCount(), 5);
  ASSERT_EQ(view.ColCount(), 5);
  // Cell takes the column first. The names run along row 0 and down column 0 with the output last,
  // and the diagonal shows 1. The correlations with y fill both the last column and the last row.
  EXPECT_EQ(view.Cell(1, 0), "a");
  EXPECT_EQ(view.Cell(0, 4), "y");
  EXPECT_EQ(view.Cell(2, 2), "1");
  EXPECT_EQ(view.Cell(4, 4), "1");
  EXPECT_EQ(view.Cell(2, 1), uMatrix::RealToStr(t.CorrMatrix.a[1][2]));
  EXPECT_EQ(view.Cell(4, 1), uMatrix::RealToStr(t.CorrWithOutput.x[1]));
  EXPECT_EQ(view.Cell(1, 4), uMatrix::RealToStr(t.CorrWithOutput.x[1]));
}

TEST_F(ApproxTable, LoadFromFile) {
  TempDir dir;
  // The file has two rows of two numbers. Loading places them from row 1 and column 1, with row
  // numbers in column 0, so (2, 2) is 4 and (0, 2) is 2.
  std::ofstream(dir / "data.txt") << "1 2\n3 4\n";
  ScopedRecordingPrompter prompter;
  TApproxTableAutoGrid t;  // attached until the first clear
  t.LoadFromFile(dir / "data.txt");
  EXPECT_TRUE(t.Loaded);
  EXPECT_EQ(t.FileName, dir / "data.txt");
  EXPECT_EQ(t.DataGrid->Cell(2, 2), "4");
  EXPECT_EQ(t.DataGrid->Cell(0, 2), "2");

  std::ofstream(dir / "data.csv") << "5 6\n";
  t.LoadFromFile(dir / "data.csv");  // another extension: the cells are emptied, nothing loaded
  EXPECT_EQ(t.FileName, dir / "data.csv");
  EXPECT_EQ(t.DataGrid->Cell(2, 2), "");

  // A missing file clears Loaded and FileName and prompts once with its path.
  t.LoadFromFile(dir / "none.txt");
  EXPECT_FALSE(t.Loaded);
  EXPECT_EQ(t.FileName, "");
  EXPECT_EQ(prompter->Texts(), (std::vector<std::string>{"Файл " + (dir / "none.txt") +
                                                         " на указанном месте не обнаружено!"}));
  t.Clear();
  t.LoadFromFile(dir / "data.txt");  // detached now: nothing
  EXPECT_EQ(t.FileName, "");
}

TEST_F(ApproxTable, ArrayRoutinesAgreeWithTheTable) {
  RandomTable data = MakeRandomTable(3, 50, false, 11, false);
  // The arrays are 1-based and read the same texts through ParseNumberLenient, so both forms see
  // the same numbers.
  TApproxTabl2 X{};
  TApproxTabl1 Y{};
  for (int r = 1; r <= 50; ++r) {
    for (int i = 1; i <= 3; ++i) X[r][i] = ParseNumberLenient(data.Texts[i][r]);
    Y[r] = ParseNumberLenient(data.Texts[4][r]);
  }
  TApproxTableAutoGrid t;
  Fill(t, data.Texts);
  Select(t, {1, 2, 3}, 4);
  vector k;
  double error = 0;
  double free = 0;
  t.LinearRegression(false);
  LinearRegressionOnArrays(X, Y, 50, 3, k, error);
  EXPECT_EQ(Entries(k), Entries(t.Coefficients));
  EXPECT_TRUE(SameBits(error, t.MeanRelError));
  t.LinearRegression(true);
  LinearRegressionOnArraysWithFreeTerm(X, Y, 50, 3, k, free, error);
  EXPECT_EQ(Entries(k), Entries(t.Coefficients));
  EXPECT_TRUE(SameBits(free, t.FreeTerm));
  EXPECT_TRUE(SameBits(error, t.MeanRelError));
  uMatrix::matrica corr;
  vector withOutput;
  t.CorrelationMatrix();
  CorrelationMatrixOnArrays(X, Y, 50, 3, corr, withOutput);
  EXPECT_TRUE(corr.Equal(t.CorrMatrix));
  EXPECT_EQ(Entries(withOutput), Entries(t.CorrWithOutput));

  // Equal rows or a singular matrix: nothing is written.
  for (int r = 1; r <= 50; ++r) X[r][2] = X[r][1];
  vector untouched;
  untouched.n = 1;
  untouched.x[1] = 42;
  k = untouched;
  error = free = 7;
  LinearRegressionOnArrays(X, Y, 50, 3, k, error);
  LinearRegressionOnArraysWithFreeTerm(X, Y, 50, 3, k, free, error);
  LinearRegressionOnArrays(X, Y, 0, 1, k, error);
  EXPECT_EQ(Entries(k), Entries(untouched));
  EXPECT_EQ(error, 7);
  EXPECT_EQ(free, 7);
  uMatrix::matrica m;
  m.n = m.m = 2;
  // The test expects rows 1 and 2 to repeat until a[1][1] is set to 1.
  EXPECT_TRUE(MatrixRowsRepeat(m));
  m.a[1][1] = 1;
  EXPECT_FALSE(MatrixRowsRepeat(m));
}

TEST_F(ApproxTable, DataGridHandlers) {
  TApproxTableAutoGrid t;
  Fill(t, {{"", "", "", "", ""}, {"", "", "", "", ""}, {"", "", "", "", ""}});
  // The table's own grid is attached, and the handlers act on that grid's Col and Row.
  t.AttachGrid(t.DataGrid);
  t.ClickMode = 1;
  t.DataGrid->Col = 1;
  t.DataGrid->Row = 3;
  // Click mode 1 makes the clicked row the header, labels its column-0 cell and returns to mode 0.
  t.DataGridClick();
  EXPECT_EQ(t.HeaderRow, 3);
  EXPECT_EQ(t.DataGrid->Cell(0, 3), "Загол.");
  EXPECT_EQ(t.ClickMode, 0);
  t.ClickMode = 1;
  t.DataGrid->Row = 2;
  t.DataGridClick();
  EXPECT_EQ(t.DataGrid->Cell(0, 3), "3");  // the old header row gets its number back
  t.ClickMode = 2;
  t.DataGrid->Row = 4;
  // Click mode 2 sets the first data row and labels it.
  t.DataGridClick();
  EXPECT_EQ(t.FirstDataRow, 4);
  EXPECT_EQ(t.DataGrid->Cell(0, 4), "Данные");
  t.ClickMode = 3;
  t.CurrentRole = kRoleOutput;
  // Click mode 3 toggles the clicked column with the current role and stays in mode 3.
  t.DataGridClick();
  EXPECT_EQ(t.ColumnRole(1), kRoleOutput);
  EXPECT_EQ(t.ClickMode, 3);

  // The draw colours differ for the output column, plain cells, column 0 and the header row. The
  // constants are compared as they stand.
  EXPECT_EQ(t.DataGridDrawCell(1, 3), 0xE0FFE0u);  // the output column
  EXPECT_EQ(t.DataGridDrawCell(2, 3), 0xFFFFFFu);
  EXPECT_EQ(t.DataGridDrawCell(0, 3), 0xD0D0D0u);
  EXPECT_EQ(t.DataGridDrawCell(1, 2), 0xB0B0FFu);  // the header row
  EXPECT_EQ(t.CorrelationGridDrawCell(0, 1), 0xD0D0D0u);
  EXPECT_EQ(t.CorrelationGridDrawCell(2, 1), 0xFFFFFFu);
}

}  // namespace
