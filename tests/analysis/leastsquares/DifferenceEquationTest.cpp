// The difference-equation fit of the least-squares table, its transfer-function conversions and
// reports, and the plain-array forms.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "analysis/leastsquares/uApprox.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"
#include "tests/analysis/leastsquares/ApproxTableSupport.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

using uMatrix::vector;

// uMatrix vectors are 1-based: the n entries sit in x[1] .. x[n], and x[0] is skipped.
std::vector<double> Entries(const vector& v) { return {v.x.begin() + 1, v.x.begin() + 1 + v.n}; }

// x in column 1, y in column 2, observations in rows 1..N; x selected as input, y as output.
Cells PairCells(const std::vector<double>& x, const std::vector<double>& y) {
  return {{""}, Texts("x", x), Texts("y", y)};
}

void FillPair(TApproxTable& t, const std::vector<double>& x, const std::vector<double>& y) {
  Fill(t, PairCells(x, y));
  // A first data row of -1 leaves it unset. The difference-equation fit then starts at row 1, as
  // FitsTheFirstOrderExampleAndConvertsIt checks.
  Select(t, {1}, 2, -1);
}

// y[t] = 0.5 * y[t-1] + 2 * x[t] + 1 exactly, from y[1] = 1.
struct FirstOrderExample {
  std::vector<double> x{1, 3, -2, 0.5, 4, 2};
  std::vector<double> y;
  FirstOrderExample() {
    y.push_back(1);
    // Each y depends only on the previous y and the current x. For example, y[1] = 0.5 * 1 + 2 * 3
    // + 1 = 7.5 and y[2] = 0.5 * 7.5 + 2 * (-2) + 1 = 0.75, while x[0] never enters.
    for (std::size_t t = 1; t < x.size(); ++t) y.push_back(0.5 * y[t - 1] + 2 * x[t] + 1);
  }
};

class DifferenceEquation : public ::testing::Test {
 protected:
  // settings_ is constructed before SetUp runs, so the separator is refreshed under the scoped
  // format settings.
  void SetUp() override { UpdateDecimalSeparator(); }
  ScopedFormatSettings settings_;
};

TEST_F(DifferenceEquation, FitsTheFirstOrderExampleAndConvertsIt) {
  FirstOrderExample e;
  TApproxTableAutoGrid t;
  FillPair(t, e.x, e.y);
  // The arguments are x order m = 0, y order n = 1, a free term and sample step 1. The unknowns
  // come out in the order a1, b0, free term, giving 0.5, 2 and 1, because the data follow the
  // example exactly.
  t.IdentifyDifferenceEquation(0, 1, true, 1);
  EXPECT_EQ(t.FirstDataRow, 1);
  EXPECT_EQ(t.DataRowCount, 6);
  EXPECT_EQ(t.ParamCount, 3);
  ASSERT_EQ(t.Coefficients.n, 3);
  const std::vector<double> theta{0.5, 2, 1};
  for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_AGREE(t.Coefficients.x[p], theta[p - 1], 1e-12, 1e-12);
  // DiffCoefY holds the negated y coefficients from index 1 and the free term at index n + 1.
  // DiffCoefX holds b0 .. bm.
  EXPECT_FLOAT_AGREE(t.DiffCoefY[1], -0.5, 1e-12, 1e-12);
  EXPECT_FLOAT_AGREE(t.DiffCoefX[0], 2, 1e-12, 1e-12);
  EXPECT_FLOAT_AGREE(t.DiffCoefY[2], 1, 1e-12, 1e-12);
  EXPECT_EQ(t.DiffCoefY[0], 0);
  EXPECT_LT(t.MeanRelError, 1e-10);
  // These are the transfer function of the first-order example: gain 2 / (1 - 0.5) = 4, s term T *
  // 0.5 / (1 - 0.5) = 1, and offset 1 / (1 - 0.5) = 2, which also becomes FreeTerm.
  EXPECT_FLOAT_AGREE(t.TFDenominator[0], 1, 1e-12, 1e-12);
  EXPECT_FLOAT_AGREE(t.TFDenominator[1], 1, 1e-12, 1e-12);
  EXPECT_FLOAT_AGREE(t.TFNumerator[0], 4, 1e-12, 1e-12);
  EXPECT_FLOAT_AGREE(t.TFDenominator[2], 2, 1e-12, 1e-12);
  EXPECT_EQ(t.FreeTerm, t.TFDenominator[2]);

  // Refitting with step 2 doubles only the s term, to 2 * 0.5 / 0.5 = 2. The gain and the offset
  // do not depend on the step.
  t.IdentifyDifferenceEquation(0, 1, true, 2);
  EXPECT_EQ(t.SampleStep, 2);
  EXPECT_FLOAT_AGREE(t.TFDenominator[1], 2, 1e-12, 1e-12);
  EXPECT_FLOAT_AGREE(t.TFNumerator[0], 4, 1e-12, 1e-12);
  EXPECT_FLOAT_AGREE(t.FreeTerm, 2, 1e-12, 1e-12);
}

TEST_F(DifferenceEquation, PairsEachUnknownWithItsLag) {
  // m = 2, n = 1: b0 with x[t], b2 with x[t-2], a1 with y[t-1]; equations from t = 3.
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> x(40), y(40);
  for (double& v : x) v = u(rng);
  // The recursion holds exactly from index 2 on, which is where the fit's equations start, so the
  // generating coefficients come back within 1e-9.
  y[0] = 0.2;
  y[1] = -0.4;
  for (std::size_t t = 2; t < x.size(); ++t)
    y[t] = 0.3 * y[t - 1] + 1.0 * x[t] + 2.0 * x[t - 1] - 0.5 * x[t - 2];
  y[0] = 1e6;  // y at t = 1 enters no equation: they start at t = 3
  TApproxTableAutoGrid t;
  FillPair(t, x, y);
  // With no free term the unknowns are a1, b0, b1 and b2, so theta lists a1 first and then b0 ..
  // bm.
  t.IdentifyDifferenceEquation(2, 1, false, 1);
  const std::vector<double> theta{0.3, 1.0, 2.0, -0.5};
  ASSERT_EQ(t.Coefficients.n, 4);
  for (int p = 1; p <= 4; ++p) EXPECT_FLOAT_AGREE(t.Coefficients.x[p], theta[p - 1], 1e-9, 1e-9);
  EXPECT_FLOAT_AGREE(t.DiffCoefX[2], -0.5, 1e-9, 1e-9);
  EXPECT_EQ(t.DiffCoefY[2], 0);  // no free term
}

TEST_F(DifferenceEquation, GivesTheBitsOfTheLiteralFit) {
  struct Case {
    int m, n;
    bool freeTerm;
    bool rough;
    int firstDataRow;
  };
  // The cases cover orders up to m = 5 and n = 4, including n = 0 with no lag of y. They run with
  // and without a free term, on rough and smooth data, with the first data row unset (-1) or set
  // to 1, 2 or 3.
  const Case cases[] = {{0, 1, true, false, -1}, {2, 2, true, true, 1}, {3, 1, false, true, 2},
                        {1, 4, true, false, 3},  {0, 0, true, true, 1}, {5, 3, false, false, -1}};
  unsigned seed = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m << " " << c.n << " " << c.freeTerm << " " << c.rough);
    RandomTable r = MakeRandomTable(1, 300, c.rough, seed++, false);
    TApproxTableAutoGrid t;
    FillWithValues(t, r);
    Select(t, {1}, 2, c.firstDataRow);
    // The literal reference reads the same texts with the same first data row, so both fits see
    // the same observations.
    LiteralTable literal = Literal(r.Texts, {1}, 2);
    literal.FirstDataRow = c.firstDataRow;
    const LiteralDifference expected = LiteralDifferenceEquation(literal, c.m, c.n, c.freeTerm);
    ASSERT_FALSE(expected.Singular);
    // Entries the fit does not write keep what they held.
    constexpr double kStale = 123.25;
    // Filling every array with kStale shows which entries the fit writes. DiffCoefX and
    // TFNumerator are written at 0 .. m and TFDenominator at 0 .. n + 1. DiffCoefY is written at 1
    // .. n + 1, and its index 0 keeps kStale here, whereas a fresh table holds 0 there.
    for (TCoefficientArray* a : {&t.DiffCoefX, &t.DiffCoefY, &t.TFNumerator, &t.TFDenominator})
      a->fill(kStale);
    const std::optional<TDifferenceEquationFit> fit =
        t.IdentifyDifferenceEquation(c.m, c.n, c.freeTerm, 1);
    ASSERT_TRUE(fit.has_value());
    ASSERT_EQ(t.Coefficients.n, expected.Theta.n);
    for (int p = 1; p <= expected.Theta.n; ++p)
      EXPECT_TRUE(SameBits(t.Coefficients.x[p], expected.Theta.x[p])) << p;
    EXPECT_TRUE(SameBits(t.MeanRelError, expected.MeanRelError));

    // The table's fields are the returned fit's.
    EXPECT_EQ(Entries(fit->Coefficients), Entries(t.Coefficients));
    EXPECT_TRUE(SameBits(fit->MeanRelError, t.MeanRelError));
    EXPECT_TRUE(SameBits(fit->Offset, t.FreeTerm));
    for (int k = 0; k <= kApproxMaxColumns; ++k) {
      SCOPED_TRACE(k);
      const auto i = static_cast<std::size_t>(k);
      EXPECT_EQ(t.DiffCoefX[i], k <= c.m ? fit->B[i] : kStale);
      EXPECT_EQ(t.DiffCoefY[i], k >= 1 && k <= c.n + 1 ? fit->A[i] : kStale);
      EXPECT_EQ(t.TFNumerator[i], k <= c.m ? fit->Numerator[i] : kStale);
      // The denominator is compared by bits because its offset entry can be infinite or NaN, as
      // the a1 = -1 conversions show.
      EXPECT_TRUE(SameBits(t.TFDenominator[i], k <= c.n + 1 ? fit->Denominator[i] : kStale));
    }
  }
}

TEST_F(DifferenceEquation, SingularOrUnusableFitsThrowAndWriteNoResults) {
  FirstOrderExample e;
  struct Case {
    const char* what;
    std::vector<double> x;
    std::vector<double> y;
    int m, n;
    bool writesProtocol;  // the orders and N are written before the solve fails
  };
  // The last case has the unknowns b0 .. b50, a1 .. a49 and the free term: 51 + 49 + 1 = 101. The
  // first two cases fail in the solve, after the orders and the step have been stored. The other
  // two are refused before anything is written.
  const Case cases[] = {
      {"no equations: N = max(m, n)", {1, 2}, {3, 4}, 1, 2, true},
      {"an input that is 0 throughout", {0, 0, 0, 0, 0, 0}, e.y, 0, 1, true},
      {"a negative order", e.x, e.y, -1, 1, false},
      {"more than 100 unknowns", e.x, e.y, 50, 49, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TApproxTableAutoGrid t;
    FillPair(t, c.x, c.y);
    // The sentinels 7, 8 and 9 show that a failed fit leaves the earlier results in place.
    t.DiffCoefX[0] = 7;
    t.TFNumerator[0] = 8;
    t.Coefficients.n = 9;
    EXPECT_THROW(t.IdentifyDifferenceEquation(c.m, c.n, true, 5), EDifferenceEquationError);
    EXPECT_EQ(t.DiffCoefX[0], 7);
    EXPECT_EQ(t.TFNumerator[0], 8);
    EXPECT_EQ(t.Coefficients.n, 9);
    EXPECT_EQ(t.OrderX, c.writesProtocol ? c.m : 0);
    EXPECT_EQ(t.SampleStep, c.writesProtocol ? 5 : 1);
  }

  TApproxTableAutoGrid t;  // fewer than two selected columns: nothing at all
  Fill(t, PairCells(e.x, e.y));
  t.CurrentRole = kRoleInput;
  t.ToggleColumn(1);
  // Only one column is selected, so the fit returns no value without throwing. The step keeps its
  // default of 1 rather than the 3 passed.
  EXPECT_FALSE(t.IdentifyDifferenceEquation(0, 1, false, 3).has_value());
  EXPECT_EQ(t.SampleStep, 1);
  EXPECT_EQ(t.Coefficients.n, 0);
}

// The values fill the leading entries in order, and the rest stay zero from the value
// initialisation.
TCoefficientArray Array(std::initializer_list<double> values) {
  TCoefficientArray a{};
  std::size_t i = 0;
  for (double v : values) a[i++] = v;
  return a;
}

TEST_F(DifferenceEquation, ConvertsToTheTransferFunction) {
  const double inf = INFINITY;
  struct Case {
    const char* what;
    int m, n;
    int integrators;  // -1: the automatic count
    TCoefficientArray B, A;
    double T;
    std::vector<double> num, den;  // Den[0..n + 1], the offset last
  };
  // Each den is A(1 - w) = 1 + A[1] (1 - w) + ... + A[n] (1 - w)^n, with w^k scaled by T^k and
  // divided by its lowest nonzero coefficient. num is B(1 - w) treated the same way. The last den
  // entry is A[n + 1] over the constant term of A(1 - w). That gives 1 / 0 = inf or 0 / 0 = NaN
  // when the constant term is 0.
  const Case cases[] = {
      {"the first-order example", 0, 1, -1, Array({2}), Array({0, -0.5, 1}), 1, {4}, {1, 1, 2}},
      {"the same with T = 2", 0, 1, -1, Array({2}), Array({0, -0.5, 1}), 2, {4}, {1, 2, 2}},
      {"a1 = -1: one integrator", 0, 1, -1, Array({3}), Array({0, -1, 1}), 1, {3}, {0, 1, inf}},
      {"a1 = -1 with T = 2", 1, 1, -1, Array({3, 1}), Array({0, -1, 0}), 2, {4, -2}, {0, 2, NAN}},
      // A(1 - w) = 0.75 + 0 w + 0.25 w^2: the interior zero is no integrator.
      {"n = 2, R[2] = 0",
       0,
       2,
       -1,
       Array({1.5}),
       Array({0, -0.5, 0.25, 0.75}),
       2,
       {2},
       {1, 0, 4.0 / 3, 1}},
      // B(1 - w) = (b0 + b1 + b2) - (b1 + 2 b2) w + b2 w^2, over D = 0.5.
      {"m = 2", 2, 1, -1, Array({1, 2, 3}), Array({0, -0.5, 0}), 1, {12, -16, 6}, {1, 1, 0}},
      {"one integrator imposed on n = 1",
       0,
       1,
       1,
       Array({2}),
       Array({0, -0.5, 1}),
       1,
       {4},
       {0, 1, 7}},
      {"imposed with T = 2", 0, 1, 1, Array({2}), Array({0, -0.5, 1}), 2, {4}, {0, 2, 7}},
      {"no integrator imposed", 0, 1, 0, Array({2}), Array({0, -0.5, 1}), 2, {4}, {1, 2, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCoefficientArray num{};
    TCoefficientArray den{};
    den[static_cast<std::size_t>(c.n + 1)] = 7;  // what the integrator form keeps
    if (c.integrators < 0) {
      DifferenceToTransferFunction(c.m, c.n, c.B, c.A, num, den, c.T);
    } else {
      // The integrator form takes the integrator count before B and A, and T before den. It leaves
      // the offset slot den[n + 1] as it was, which is why the imposed cases expect 7 there.
      DifferenceToTransferFunctionWithIntegrator(c.m, c.n, c.integrators, c.B, c.A, num, c.T, den);
    }
    for (std::size_t i = 0; i < c.num.size(); ++i)
      EXPECT_FLOAT_AGREE(num[i], c.num[i], 1e-14, 1e-14) << "Num " << i;
    for (std::size_t i = 0; i < c.den.size(); ++i)
      EXPECT_FLOAT_AGREE(den[i], c.den[i], 1e-14, 1e-14) << "Den " << i;
  }
}

TEST_F(DifferenceEquation, RefusesIntegratorsBeyondTheDenominatorAndOrdersBeyondTheArrays) {
  const TCoefficientArray B = Array({2});
  const TCoefficientArray A = Array({0, -0.5, 1});
  TCoefficientArray num = Array({5});
  TCoefficientArray den = Array({6, 6, 6});
  // Two integrators exceed n = 1, and a negative count is refused. n = 100 and m = -1 fall outside
  // the arrays. n = -1 is refused by the inverse conversion even with num and den passed as its
  // outputs.
  EXPECT_THROW(DifferenceToTransferFunctionWithIntegrator(0, 1, 2, B, A, num, 1, den),
               EDifferenceEquationError);
  EXPECT_THROW(DifferenceToTransferFunctionWithIntegrator(0, 1, -1, B, A, num, 1, den),
               EDifferenceEquationError);
  EXPECT_THROW(DifferenceToTransferFunction(0, 100, B, A, num, den, 1), EDifferenceEquationError);
  EXPECT_THROW(DifferenceToTransferFunction(-1, 1, B, A, num, den, 1), EDifferenceEquationError);
  EXPECT_THROW(TransferToDifferenceCoefficients(0, -1, num, den, 1, num, den),
               EDifferenceEquationError);
  // None of the refused calls writes to num or den.
  EXPECT_EQ(num, Array({5}));
  EXPECT_EQ(den, Array({6, 6, 6}));
}

TEST_F(DifferenceEquation, InverseConversionGivesTheDifferenceEquationBack) {
  const TCoefficientArray B = Array({0.02, 0.03, 0.01});
  const TCoefficientArray A = Array({1, -1.5, 0.56, 0.3});
  TCoefficientArray num{};
  TCoefficientArray den{};
  // This is a round trip at T = 5 with m = n = 2. b and a come back within the tolerances, with
  // a[0] as 1 and a[3] as the free term.
  DifferenceToTransferFunction(2, 2, B, A, num, den, 5);
  TCoefficientArray b{};
  TCoefficientArray a{};
  TransferToDifferenceCoefficients(2, 2, num, den, 5, b, a);
  for (std::size_t i = 0; i <= 2; ++i) EXPECT_FLOAT_AGREE(b[i], B[i], 1e-12, 1e-14) << i;
  for (std::size_t i = 0; i <= 3; ++i) EXPECT_FLOAT_AGREE(a[i], A[i], 1e-12, 1e-14) << i;
}

TEST_F(DifferenceEquation, ArrayFormsAgreeWithTheTableFit) {
  std::mt19937_64 rng(5);
  std::normal_distribution<double> u(0, 1);
  std::vector<double> x(200), y(200);
  for (std::size_t t = 0; t < x.size(); ++t) {
    // Values that their 15-digit texts give back exactly, so the table reads the same numbers.
    x[t] = ParseNumberLenient(FormatGeneral(u(rng), 15));
    y[t] = ParseNumberLenient(
        FormatGeneral((t > 0 ? 0.7 * y[t - 1] : 0) + 0.4 * x[t] + 1 + 0.05 * u(rng), 15));
  }
  y[100] = 0;  // the table form divides by it
  TApproxTableAutoGrid t;
  FillPair(t, x, y);
  t.IdentifyDifferenceEquation(1, 1, true, 1);
  // With m = n = 1 and a free term, the unknowns are a1, b0, b1 and the free term. So the offset
  // is k4 / (1 - k1), as 1 / (1 - 0.5) = 2 in the first-order example.
  const TDifferenceEquationFit withFree = DifferenceEquationOnArrays(x, y, 1, 1);
  EXPECT_EQ(Entries(withFree.Coefficients), Entries(t.Coefficients));
  EXPECT_TRUE(SameBits(withFree.MeanRelError, t.MeanRelError));
  EXPECT_EQ(withFree.A[1], t.DiffCoefY[1]);
  EXPECT_EQ(withFree.B[1], t.DiffCoefX[1]);
  const vector& k = withFree.Coefficients;
  EXPECT_EQ(withFree.Offset, k.x[4] / (1 - k.x[1]));

  FillPair(t, x, y);
  t.IdentifyDifferenceEquation(1, 1, false, 1);
  // The table fit and DifferenceEquationOnTable agree on the coefficients. Yet only the table's
  // mean relative error is finite with y[100] = 0 in the data.
  const TDifferenceEquationFit plain = DifferenceEquationOnTable(x, y, 1, 1);
  EXPECT_EQ(Entries(plain.Coefficients), Entries(t.Coefficients));
  EXPECT_TRUE(std::isfinite(t.MeanRelError));
  EXPECT_FALSE(std::isfinite(plain.MeanRelError));
  // One observation with n = 1 gives no equation, so the array form throws.
  EXPECT_THROW(DifferenceEquationOnArrays(std::vector<double>{1}, std::vector<double>{2}, 0, 1),
               EDifferenceEquationError);
}

TEST_F(DifferenceEquation, ReportsTheFitAndItsTransferFunction) {
  FirstOrderExample e;
  TApproxTableAutoGrid t;
  TReportMemo memo{"old"};
  FillPair(t, e.x, e.y);
  // The memo is attached after the fill, and its earlier line stays first in the report.
  t.AttachMemo(&memo);
  t.IdentifyDifferenceEquation(0, 1, true, 1);
  const vector& k = t.Coefficients;
  const std::string rule(68, '-');
  // The equation line prints a1 as 0.5 and the x and free terms through SignedNumberText. An x
  // with lag 0 is written as x[i-0].
  const std::vector<std::string> expected{
      "old",
      "Файл: ",
      "Количество строк таблицы: 6",
      "Входные параметры берутся из колонки: 1, выходные - из колонки 2",
      "Степень по Х: 0. Степень по Y: 1",
      rule,
      "Аппроксимация функцией вида y[i]=a1*y[i-1]+a2*y[i-2]+...+an*y[i-n] + "
      "b0*x[i]+...+bm*x[i-m] + y0",
      " ",
      "Вектор коэффициентов (вектор К):",
      FormatGeneral(k.x[1], 15),
      FormatGeneral(k.x[2], 15),
      FormatGeneral(k.x[3], 15),
      rule,
      "Вид разностного уравнения:",
      "y[i] = 0.5*y[i-1]" + SignedNumberText(k.x[2]) + "*x[i-0]" + SignedNumberText(k.x[3]),
      "Средняя погрешность " + FormatGeneral(t.MeanRelError, 15) + " %"};
  EXPECT_EQ(memo, expected);

  memo.clear();
  // The transfer-function report reads TFNumerator, TFDenominator, OrderX, OrderY and FreeTerm as
  // set here, and lists the powers from the highest. So num {4, -1.5} with OrderX = 1 prints
  // -1.5*s^1 + 4.
  t.TFNumerator = Array({4, -1.5});
  t.TFDenominator = Array({1, 2.5, 0.25});
  t.OrderX = 1;
  t.OrderY = 2;
  t.FreeTerm = 2;
  t.ReportTransferFunction();
  EXPECT_EQ(memo, (std::vector<std::string>{"Передаточная функция:", "Числитель:   -1.5*s^1 + 4",
                                            "Знаменатель: 0.25*s^2 + 2.5*s^1 + 1", "Смещение: 2"}));

  // Without a lag of y the line starts with the first x term.
  memo.clear();
  t.Coefficients.n = 2;
  t.Coefficients.x[1] = 2;
  t.Coefficients.x[2] = -1;
  t.OrderX = 0;
  t.OrderY = 0;
  // With OrderX = OrderY = 0, the two coefficients are printed as b0 = 2 and the free term -1.
  t.ReportEquationText();
  EXPECT_EQ(memo.back(), "y[i] = 2*x[i-0] - 1");
}

}  // namespace
