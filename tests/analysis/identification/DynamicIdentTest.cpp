// The one-channel dynamic identification on synthetic plants, its checks of the series and its
// identification with a delay.

#include "analysis/identification/classDynamicIdent.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>

#include "analysis/identification/classDynamicMIMO.h"
#include "core/expression/UnitStringExpression.h"
#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "tests/analysis/identification/DynamicPlants.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"

namespace {

std::vector<long double> Ext(std::initializer_list<long double> v) { return v; }

void ExpectCoefficients(const arrayOfExtended& actual, const std::vector<long double>& expected,
                        double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_FLOAT_AGREE(actual[i], expected[i], tolerance, tolerance) << i;
}

class DynamicIdent : public ::testing::Test {
 protected:
  void SetUp() override { UpdateDecimalSeparator(); }
  ScopedFormatSettings settings_;
  ScopedRecordingPrompter recorder_;
  TApproxTableAutoGrid table_;
};

TEST_F(DynamicIdent, RecoversAFirstOrderPlantWithDeadTime) {
  const double a = 0.8;
  const double b = 0.5;
  const int d = 3;
  const std::vector<double> x = Steps(200, 1);
  const TStatisticSeries input = Series("X", x, 2);
  const TStatisticSeries output = Series("Y", Plant(x, {a}, {b}, 0, d), 2);
  TDynamicIdent ident;
  const TDelayedIdentification run = ident.IdentifyWithDelay(input, output, d, 0, 1, 0, table_);
  ASSERT_EQ(run.Pair, TDelayedPair::Ready);
  ASSERT_TRUE(run.Identified);
  EXPECT_EQ(run.Input.Count(), 197);
  const TDynamicModel& m = ident.Model;
  EXPECT_TRUE(ident.Identified);
  // Exactly 2 minutes, whatever the rounding of time stamps of about 45000 days.
  EXPECT_EQ(m.SampleTime, 2);
  ExpectCoefficients(m.CoefY, Ext({0, -a}), 1e-9);
  ExpectCoefficients(m.CoefX, Ext({b}), 1e-9);
  EXPECT_FLOAT_AGREE(m.EquationFreeTerm, 0, 0, 1e-9);
  EXPECT_FLOAT_AGREE(m.Gain, b / (1 - a), 1e-9, 0);
  // Time constant a / (1 - a) samples of 2 minutes.
  ExpectCoefficients(m.Denominator, Ext({1, a / (1 - a) * m.SampleTime}), 1e-8);
  ExpectCoefficients(m.Numerator, Ext({1}), 1e-12);
  EXPECT_FLOAT_AGREE(m.R2, 1, 1e-9, 0);
  EXPECT_FLOAT_AGREE(m.R2Adjusted, 1, 1e-9, 0);
  EXPECT_EQ(m.DeadTime, 6);  // 3 samples of 2 minutes
  EXPECT_EQ(m.OrderX, 0);
  EXPECT_EQ(m.OrderY, 1);
  EXPECT_TRUE(m.HasFreeTerm);
  EXPECT_EQ(m.Name, "X-Y");
  EXPECT_EQ(Ys(*ident.InputCopy), Ys(run.Input));
  EXPECT_EQ(Xs(*ident.OutputCopy), Xs(run.Output));
  EXPECT_TRUE(recorder_->Texts().empty());
  EXPECT_EQ(table_.SelCount(), 0);  // left cleared
}

TEST_F(DynamicIdent, RecoversASecondOrderPlantWithOffset) {
  const std::vector<double> x = Steps(400, 2, 5);
  const TStatisticSeries input = Series("X", x);
  TStatisticSeries output = Series("Y", Plant(x, {1.5, -0.56}, {0.02, 0.03, 0.01}, 0.1, 0));
  TDynamicIdent ident;
  ident.Model.DeadTime = 99;
  ASSERT_TRUE(ident.Identify(input, output, 2, 2, 0, table_));
  const TDynamicModel& m = ident.Model;
  EXPECT_EQ(m.DeadTime, 99);  // the delay is IdentifyWithDelay's
  ExpectCoefficients(m.CoefY, Ext({0, -1.5, 0.56}), 1e-7);
  ExpectCoefficients(m.CoefX, Ext({0.02, 0.03, 0.01}), 1e-7);
  EXPECT_FLOAT_AGREE(m.EquationFreeTerm, 0.1, 1e-7, 0);
  // A(1 - w) = 0.06 + 0.38 w + 0.56 w^2, B(1 - w) = 0.06 - 0.05 w + 0.01 w^2, w = s T.
  const long double T = m.SampleTime;
  EXPECT_FLOAT_AGREE(m.Gain, 1, 1e-7, 0);
  ExpectCoefficients(m.Numerator, Ext({1, -0.05L / 0.06L * T, 0.01L / 0.06L * T * T}), 1e-6);
  ExpectCoefficients(m.Denominator, Ext({1, 0.38L / 0.06L * T, 0.56L / 0.06L * T * T}), 1e-6);
  EXPECT_FLOAT_AGREE(m.Offset, 0.1L / 0.06L, 1e-6, 0);
  long double sum = 0;
  for (double v : Ys(output)) sum += v;
  EXPECT_FLOAT_AGREE(output.Mean, sum / output.Count(), 1e-15, 0);  // refreshed
}

TEST_F(DynamicIdent, ImposesAnIntegratorOnAnIntegratingPlant) {
  const std::vector<double> x = Steps(300, 3);
  const TStatisticSeries input = Series("X", x);
  TStatisticSeries output = Series("Y", Plant(x, {1.0}, {0.2}, 0, 0));
  TDynamicIdent ident;
  ASSERT_TRUE(ident.Identify(input, output, 0, 1, 1, table_));
  const TDynamicModel& m = ident.Model;
  EXPECT_EQ(m.IntegratorOrder, 1);
  ExpectCoefficients(m.CoefY, Ext({0, -1}), 1e-9);
  EXPECT_FLOAT_AGREE(m.Gain, 0.2, 1e-8, 0);
  ExpectCoefficients(m.Denominator, Ext({0, m.SampleTime}), 1e-12);

  // More integrators than the denominator's order: a failed identification, the model kept.
  const arrayOfExtended kept = m.Denominator;
  EXPECT_FALSE(ident.Identify(input, output, 0, 1, 2, table_));
  EXPECT_EQ(m.Denominator, kept);
  EXPECT_EQ(m.IntegratorOrder, 1);
  EXPECT_TRUE(recorder_->Texts().empty());
}

// A first-order plant with a numerator and a denominator of one order more than it has: its
// regressors y[t-1] - 0.8 y[t-2] - 0.4 x[t-1] cancel, the normal equations are singular and the
// identification fails instead of giving a model fitted to rounding. One order more in the
// numerator alone is no dependence: the plant itself, with b1 = 0.
TEST_F(DynamicIdent, AnOverParameterisedFitFailsInsteadOfGivingAWrongModel) {
  const std::vector<double> x = Steps(1000, 5);
  const TStatisticSeries input = Series("X", x);
  TStatisticSeries output = Series("Y", Plant(x, {0.8}, {0.4}, 0, 0));
  TDynamicIdent ident;
  ASSERT_TRUE(ident.Identify(input, output, 1, 1, 0, table_));
  EXPECT_FLOAT_AGREE(ident.Model.Gain, 2, 1e-12, 0);
  ExpectCoefficients(ident.Model.CoefX, Ext({0.4, 0}), 1e-12);
  ExpectCoefficients(ident.Model.CoefY, Ext({0, -0.8}), 1e-12);

  EXPECT_FALSE(ident.Identify(input, output, 1, 2, 0, table_));
  EXPECT_EQ(ident.Model.OrderY, 1);  // the last model kept
  EXPECT_FLOAT_AGREE(ident.Model.Gain, 2, 1e-12, 0);
  EXPECT_EQ(table_.SelCount(), 0);
  EXPECT_TRUE(recorder_->Texts().empty());
}

// Modified Gram-Schmidt least squares in extended precision, independent of the table.
std::vector<long double> OrdinaryLeastSquares(std::vector<std::vector<long double>> columns,
                                              const std::vector<long double>& target) {
  const std::size_t p = columns.size();
  std::vector<std::vector<long double>> R(p, std::vector<long double>(p, 0));
  std::vector<long double> qy = target;
  for (std::size_t j = 0; j < p; ++j) {
    long double norm = 0;
    for (long double v : columns[j]) norm += v * v;
    R[j][j] = std::sqrt(norm);
    for (long double& v : columns[j]) v /= R[j][j];
    for (std::size_t k = j + 1; k < p; ++k) {
      long double dot = 0;
      for (std::size_t i = 0; i < target.size(); ++i) dot += columns[j][i] * columns[k][i];
      R[j][k] = dot;
      for (std::size_t i = 0; i < target.size(); ++i) columns[k][i] -= dot * columns[j][i];
    }
  }
  std::vector<long double> c(p);
  for (std::size_t j = 0; j < p; ++j) {
    long double dot = 0;
    for (std::size_t i = 0; i < target.size(); ++i) dot += columns[j][i] * qy[i];
    c[j] = dot;
  }
  std::vector<long double> theta(p);
  for (std::size_t j = p; j-- > 0;) {
    long double v = c[j];
    for (std::size_t k = j + 1; k < p; ++k) v -= R[j][k] * theta[k];
    theta[j] = v / R[j][j];
  }
  return theta;
}

TEST_F(DynamicIdent, NoisyFitIsTheOrdinaryLeastSquaresFitOfTheSameRegressors) {
  const std::vector<double> x = Steps(500, 4, 2);
  const std::vector<double> y = Plant(x, {0.7}, {0.9}, 0.3, 0, 0.2, 9);
  const TStatisticSeries input = Series("X", x);
  TStatisticSeries output = Series("Y", y);
  TDynamicIdent ident;
  ASSERT_TRUE(ident.Identify(input, output, 0, 1, 0, table_));
  // Regressors y[t-1], x[t], 1 of the equations t = 2..N.
  std::vector<std::vector<long double>> columns(3);
  std::vector<long double> target;
  for (std::size_t t = 1; t < y.size(); ++t) {
    columns[0].push_back(y[t - 1]);
    columns[1].push_back(x[t]);
    columns[2].push_back(1);
    target.push_back(y[t]);
  }
  const std::vector<long double> theta = OrdinaryLeastSquares(columns, target);
  const TDynamicModel& m = ident.Model;
  EXPECT_FLOAT_AGREE(-m.CoefY[1], theta[0], 1e-10, 0);
  EXPECT_FLOAT_AGREE(m.CoefX[0], theta[1], 1e-10, 0);
  EXPECT_FLOAT_AGREE(m.EquationFreeTerm, theta[2], 1e-10, 0);

  // R² of the model run from the first measured output, against the measurement.
  std::vector<long double> sim(y.size());
  sim[0] = y[0];
  for (std::size_t t = 1; t < y.size(); ++t)
    sim[t] = static_cast<double>(m.CoefX[0] * x[t] - m.CoefY[1] * sim[t - 1] + m.EquationFreeTerm);
  long double my = 0;
  long double ms = 0;
  for (std::size_t t = 0; t < y.size(); ++t) {
    my += y[t];
    ms += sim[t];
  }
  my /= y.size();
  ms /= y.size();
  long double sab = 0, saa = 0, sbb = 0;
  for (std::size_t t = 0; t < y.size(); ++t) {
    sab += (y[t] - my) * (sim[t] - ms);
    saa += (y[t] - my) * (y[t] - my);
    sbb += (sim[t] - ms) * (sim[t] - ms);
  }
  const long double r2 = sab * sab / (saa * sbb);
  EXPECT_FLOAT_AGREE(m.R2, r2, 1e-12, 0);
  EXPECT_LT(m.R2, 0.9999);
  const long double N = static_cast<long double>(y.size());
  EXPECT_FLOAT_AGREE(m.R2Adjusted, 1 - (N - 1) * (1 - r2) / (N - 3), 1e-12, 0);
}

TEST_F(DynamicIdent, ChecksTheSamplingAndTheTimeStamps) {
  const std::vector<double> values{1, 4, 2, 8, 5, 7};
  struct Case {
    const char* what;
    std::vector<double> outputStamps;
    std::vector<double> inputStamps;  // empty: the output's
    bool identified;
    std::string message;
    double T = 0;  // minutes, when identified
  };
  const double second = 1.0 / 86400;
  const Case cases[] = {
      {"a step of exactly twice the first passes", {0, 1, 2, 4}, {}, true, "", 1440},
      {"a longer one is rejected at its first point",
       {0, 1, 2, 5},
       {},
       false,
       "Ошибка! Загружен неоднородный выходной ряд.2"},
      {"a negative step is rejected",
       {0, 1, 0.5, 2},
       {},
       false,
       "Ошибка! Загружен неоднородный выходной ряд.1"},
      {"a repeated time stamp passes", {0, 1, 1, 2}, {}, true, "", 1440},
      {"sampled every half day", {0, 0.5, 1, 1.5, 2}, {}, true, "", 720},
      {"an input one second off",
       {0, 1, 2, 3},
       {0, 1, 2 + second, 3},
       false,
       "Ошибка! Входной ряд не синхронизирован с выходным."},
      {"an input with a point less",
       {0, 1, 2, 3},
       {0, 1, 2},
       false,
       "Ошибка! Входной ряд не синхронизирован с выходным."},
      {"a time stamp that is not a number",
       {0, 1, NAN, 3},
       {},
       false,
       "Ошибка! Входной ряд не синхронизирован с выходным."},
      {"a single output point", {0}, {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_->Clear();
    const std::vector<double> ys(values.begin(), values.begin() + c.outputStamps.size());
    TStatisticSeries output = SeriesOf(c.outputStamps, ys);
    const std::vector<double>& inStamps = c.inputStamps.empty() ? c.outputStamps : c.inputStamps;
    const TStatisticSeries input =
        SeriesOf(inStamps, std::vector<double>(values.rbegin(), values.rend()));
    TDynamicIdent ident;
    EXPECT_EQ(ident.Identify(input, output, 0, 0, 0, table_), c.identified);
    EXPECT_EQ(ident.Identified, c.identified);
    EXPECT_EQ(recorder_->Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    if (c.identified) {
      EXPECT_FLOAT_AGREE(ident.Model.SampleTime, c.T, 1e-12, 0);
    }
  }

  // Every minute: T = 1. Fewer points than the orders need: no message.
  recorder_->Clear();
  const std::vector<double> x = Steps(20, 5);
  TStatisticSeries output = Series("Y", Plant(x, {0.5}, {1}, 0, 0, 0.01));
  TDynamicIdent ident;
  ASSERT_TRUE(ident.Identify(Series("X", x), output, 0, 1, 0, table_));
  EXPECT_FLOAT_AGREE(ident.Model.SampleTime, 1, 1e-7, 0);
  TStatisticSeries three = Series("Y", {1, 2, 3});
  EXPECT_FALSE(ident.Identify(Series("X", {3, 1, 2}), three, 3, 1, 0, table_));
  EXPECT_TRUE(recorder_->Texts().empty());
}

// The checks of long series: the first irregular step, and the first input stamp off the
// output's, wherever they lie; NaN steps pass, NaN stamps never match.
TEST_F(DynamicIdent, LongSeriesAreCheckedAsPointByPoint) {
  constexpr std::size_t kN = 1200;
  std::vector<double> stamps(kN);
  for (std::size_t i = 0; i < kN; ++i) stamps[i] = static_cast<double>(i);
  const std::vector<double> values = Steps(kN, 9);
  for (std::size_t at : {1u, 2u, 255u, 256u, 257u, 511u, 512u, 1000u, 1198u}) {
    SCOPED_TRACE(at);
    for (int kind = 0; kind < 4; ++kind) {
      std::vector<double> out = stamps, in = stamps;
      std::string expected;
      switch (kind) {
        case 0:  // a step back from point `at`
          out[at + 1] = out[at] - 0.5;
          expected =
              "Ошибка! Загружен неоднородный выходной ряд." + IntegerToText(static_cast<int>(at));
          break;
        case 1:  // a NaN stamp: its steps pass, the stamps do not match
          out[at] = NAN;
          in[at] = NAN;
          expected = "Ошибка! Входной ряд не синхронизирован с выходным.";
          break;
        case 2:  // a step of more than twice the first, and an input stamp off before it
          for (std::size_t i = at + 1; i < kN; ++i) out[i] += 2;
          in = out;
          in[at / 2] += 0.25;
          expected =
              "Ошибка! Загружен неоднородный выходной ряд." + IntegerToText(static_cast<int>(at));
          break;
        default:  // an input stamp a little off
          in[at] = std::nextafter(in[at], 1e9);
          expected = "Ошибка! Входной ряд не синхронизирован с выходным.";
      }
      recorder_->Clear();
      TStatisticSeries output = SeriesOf(out, values);
      TDynamicIdent ident;
      EXPECT_FALSE(ident.Identify(SeriesOf(in, values), output, 0, 1, 0, table_));
      EXPECT_EQ(recorder_->Texts(), std::vector<std::string>{expected}) << kind;
    }
  }
}

TEST_F(DynamicIdent, AFailedIdentificationKeepsTheLastResult) {
  const std::vector<double> x = Steps(30, 6);
  const TStatisticSeries input = Series("X", x);
  TStatisticSeries output = Series("Y", Plant(x, {0.5}, {1}, 0, 0, 0.01));
  TDynamicIdent ident;
  ASSERT_TRUE(ident.Identify(input, output, 0, 1, 0, table_));
  const arrayOfExtended coefX = ident.Model.CoefX;
  const TStatisticSeries* copy = ident.InputCopy.get();

  // An input that is 0 throughout makes the normal matrix singular.
  const TStatisticSeries zero = Series("Z", std::vector<double>(30, 0.0));
  EXPECT_FALSE(ident.Identify(zero, output, 0, 1, 0, table_));
  EXPECT_TRUE(ident.Identified);
  EXPECT_EQ(ident.Model.CoefX, coefX);
  EXPECT_EQ(ident.Model.InputName, "X");
  EXPECT_EQ(ident.InputCopy.get(), copy);
  EXPECT_EQ(Ys(*copy), x);
  EXPECT_EQ(table_.SelCount(), 0);
  EXPECT_EQ(table_.CurrentRole, 0);
  EXPECT_TRUE(recorder_->Texts().empty());

  ident.Clear();
  EXPECT_FALSE(ident.Identified);
  EXPECT_EQ(ident.InputCopy, nullptr);
  EXPECT_EQ(ident.OutputCopy, nullptr);
  EXPECT_EQ(ident.Model.CoefX, coefX);

  // Later identifications write their copies into the memory of the copies they replaced: the
  // results of a new engine, the kept copies the same objects.
  const std::vector<double> x2 = Steps(40, 7);
  const TStatisticSeries input2 = Series("X2", x2);
  TStatisticSeries output2 = Series("Y2", Plant(x2, {0.3}, {2}, 0, 0, 0.01));
  ASSERT_TRUE(ident.Identify(input, output, 0, 1, 0, table_));
  const TStatisticSeries* kept = ident.InputCopy.get();
  for (int run = 0; run < 3; ++run) {
    if (run % 2 == 0) {
      ASSERT_TRUE(ident.Identify(input2, output2, 0, 1, 0, table_));
    } else {
      ASSERT_TRUE(ident.Identify(input, output, 0, 1, 0, table_));
    }
  }
  EXPECT_EQ(ident.InputCopy.get(), kept);
  TDynamicIdent fresh;
  ASSERT_TRUE(fresh.Identify(input2, output2, 0, 1, 0, table_));
  EXPECT_EQ(ident.Model.CoefX, fresh.Model.CoefX);
  EXPECT_EQ(ident.Model.CoefY, fresh.Model.CoefY);
  EXPECT_TRUE(SameBits(ident.Model.R2, fresh.Model.R2));
  for (auto [copied, expected] : {std::pair{ident.InputCopy.get(), fresh.InputCopy.get()},
                                  std::pair{ident.OutputCopy.get(), fresh.OutputCopy.get()}}) {
    EXPECT_EQ(Xs(*copied), Xs(*expected));
    EXPECT_EQ(Ys(*copied), Ys(*expected));
    EXPECT_EQ(copied->Title, expected->Title);
    EXPECT_TRUE(SameBitsExtended(copied->Mean, expected->Mean));
  }
}

// An identification of series whose points its copies already hold takes over only their
// attributes (the output's statistics before this identification refreshed them), for short and
// long pairs; a failed one leaves the copies as they were.
TEST_F(DynamicIdent, CopiesOfTheSamePointsTakeOverOnlyTheAttributes) {
  for (std::size_t n : {300u, 70000u}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = Steps(n, 12);
    TStatisticSeries input = Series("X", x);
    TStatisticSeries output = Series("Y", Plant(x, {0.6}, {1}, 0, 0, 0.01));
    TDynamicIdent ident;
    ASSERT_TRUE(ident.Identify(input, output, 0, 1, 0, table_));
    const TStatisticSeries* keptOutput = ident.OutputCopy.get();
    const TSeriesPoint* points = keptOutput->Points().data();
    const long double refreshed = output.Mean;
    input.Title = "X2";
    output.Median = 42;
    ASSERT_TRUE(ident.Identify(input, output, 0, 1, 0, table_));
    EXPECT_EQ(ident.OutputCopy.get(), keptOutput);
    EXPECT_EQ(keptOutput->Points().data(), points);
    EXPECT_EQ(Ys(*keptOutput), Ys(output));
    EXPECT_TRUE(SameBitsExtended(keptOutput->Mean, refreshed));
    EXPECT_EQ(keptOutput->Median, 42);
    EXPECT_EQ(ident.InputCopy->Title, "X2");
    EXPECT_EQ(ident.Model.InputName, "X2");

    // A singular fit on the same output: nothing of the copies changes.
    output.Median = 43;
    const TStatisticSeries zero = Series("Z", std::vector<double>(n, 0.0));
    EXPECT_FALSE(ident.Identify(zero, output, 0, 1, 0, table_));
    EXPECT_EQ(keptOutput->Median, 42);
    EXPECT_EQ(ident.InputCopy->Title, "X2");
    EXPECT_EQ(Ys(*ident.InputCopy), x);
  }
}

TEST_F(DynamicIdent, AdjustedDeterminationAndGaps) {
  // N = OrderX + OrderY + 2: no degrees of freedom left.
  TStatisticSeries two = Series("Y", {1, 3});
  TDynamicIdent ident;
  ASSERT_TRUE(ident.Identify(Series("X", {2, 5}), two, 0, 0, 0, table_));
  EXPECT_EQ(ident.Model.R2Adjusted, NotComputable);

  // A gap in the output's first point: read as 0 by the fit; the run starts from it, so both the
  // run's statistics and the output's report a gap.
  const std::vector<double> x = Steps(30, 7);
  std::vector<double> y = Plant(x, {0.5}, {1}, 0, 0, 0.01);
  y[0] = NAN;
  TStatisticSeries output = Series("Y", y);
  ASSERT_TRUE(ident.Identify(Series("X", x), output, 0, 1, 0, table_));
  EXPECT_TRUE(std::isnan(ident.Model.R2));
  EXPECT_EQ(recorder_->Texts(), (std::vector<std::string>{"Пустое значение!", "Пустое значение!"}));
}

TEST_F(DynamicIdent, TheOutputsCopyKeepsTheStatisticsTheOutputHadBefore) {
  // Short series and long ones (whose copies are made beside the fit).
  for (std::size_t n : {200u, 70000u}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = Steps(n, 8);
    std::vector<double> y = Plant(x, {0.5}, {1}, 0, 0, 0.01);
    y[0] = NAN;
    const TStatisticSeries input = Series("X", x);
    TStatisticSeries output = Series("Y", y);
    output.Mean = 123;
    output.Median = 7;
    recorder_->Clear();
    TDynamicIdent ident;
    ASSERT_TRUE(ident.Identify(input, output, 0, 1, 0, table_));
    EXPECT_EQ(ident.OutputCopy->Mean, 123);
    EXPECT_EQ(ident.OutputCopy->Median, 7);
    long double sum = 0;
    for (std::size_t i = 1; i < n; ++i) sum += y[i];
    EXPECT_FLOAT_AGREE(output.Mean, sum / (n - 1), 1e-15, 0);
    EXPECT_EQ(Ys(*ident.InputCopy), x);
    EXPECT_EQ(ident.OutputCopy->Count(), static_cast<int>(n));
    EXPECT_EQ(recorder_->Texts(),
              (std::vector<std::string>{"Пустое значение!", "Пустое значение!"}));
  }
}

// The delay's two halves around the identification: the shift of the copies with the 10-point
// check before it, the dead time after it.
TEST_F(DynamicIdent, IdentifiesWithADelayOnlyWhatTheShiftLeavesEnoughPointsFor) {
  const std::vector<double> x = Steps(12, 3);
  const TStatisticSeries input = Series("X", x, 5);
  const TStatisticSeries output = Series("Y", Plant(x, {0.5}, {1}, 0, 0, 0.01), 5);
  struct Case {
    int delay;
    TDelayedPair expected;
    int inputPoints;
    double firstInput;
  };
  const Case cases[] = {{2, TDelayedPair::Ready, 10, x[0]},
                        {-2, TDelayedPair::Ready, 10, x[2]},
                        {3, TDelayedPair::TooFewInputPoints, 9, x[0]},
                        {12, TDelayedPair::TooFewInputPoints, 12, x[0]},  // refused: unshifted
                        {INT_MIN, TDelayedPair::TooFewInputPoints, 12, x[0]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    TDynamicIdent ident;
    ident.Model.DeadTime = 99;
    const TDelayedIdentification run =
        ident.IdentifyWithDelay(input, output, c.delay, 0, 1, 0, table_);
    EXPECT_EQ(run.Pair, c.expected);
    EXPECT_EQ(run.Input.Count(), c.inputPoints);
    EXPECT_EQ(run.Input.YValue(0), c.firstInput);
    EXPECT_EQ(run.Input.Title, "X");
    const bool ready = c.expected == TDelayedPair::Ready;
    EXPECT_EQ(run.Identified, ready);
    EXPECT_EQ(ident.Identified, ready);
    EXPECT_EQ(ident.Model.DeadTime,
              ready ? static_cast<long double>(c.delay) * ident.Model.SampleTime : 99);
  }
  EXPECT_TRUE(recorder_->Texts().empty());

  // Different time grids are not shifted; the counts are checked, the input's first.
  TDynamicIdent ident;
  const TStatisticSeries shortOutput = Series("Y", std::vector<double>(9, 0.5));
  const TDelayedIdentification run =
      ident.IdentifyWithDelay(input, shortOutput, 1, 0, 1, 0, table_);
  EXPECT_EQ(run.Pair, TDelayedPair::TooFewOutputPoints);
  EXPECT_EQ(run.Input.Count(), 12);
  EXPECT_FALSE(run.Identified);

  // A pair that passes the check but that the identification rejects keeps no dead time.
  std::vector<double> stamps = Xs(output);
  stamps[5] += 1.0 / 86400;
  const TStatisticSeries offGrid = SeriesOf(stamps, Ys(output));
  ident.Model.DeadTime = 99;
  const TDelayedIdentification rejected =
      ident.IdentifyWithDelay(input, offGrid, 0, 0, 1, 0, table_);
  EXPECT_EQ(rejected.Pair, TDelayedPair::Ready);
  EXPECT_FALSE(rejected.Identified);
  EXPECT_EQ(ident.Model.DeadTime, 99);
  EXPECT_EQ(recorder_->Texts(),
            (std::vector<std::string>{"Ошибка! Входной ряд не синхронизирован с выходным."}));
}

// The sampling step and the dead time are whole milliseconds of the stamps, however the stamps
// held in days round them: a minute is exactly 1, nine seconds 0.15, and 3 samples of 9 s 0.45,
// in the 8-digit texts of the page, the viewers and the report, in the 15-digit texts of the model
// files and in the transfer function, whose time constant is a multiple of the step. One channel
// and a channel of the matrix alike. The plant: y = 0.5 y[t-1] + x[t-delay] + 0.2, so the
// transfer function is 2*(1) over step*s^1 + 1.
TEST_F(DynamicIdent, TheSamplingStepAndTheDeadTimeAreWholeMilliseconds) {
  constexpr int kPoints = 80;
  const auto every = [](double days) {
    return [days](int i) { return dynamicplants::kStart + i * days; };
  };
  // Stamps as a project's series file gives them: each read from its text.
  const auto readFromTexts = [](int seconds) {
    return [seconds](int i) {
      const int t = 10 * 3600 + i * seconds;
      char text[32];
      std::snprintf(text, sizeof text, "15.03.2024 %02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
      return TTimeStampReader(TFormatSettings()).Parse(text);
    };
  };
  struct Case {
    const char* what;
    std::function<double(int)> stamp;  // of point i, days
    int delay;
    const char* step;      // FormatValue, as shown
    const char* stepFile;  // 15 digits, as the model files write it
    const char* dead;      // FormatValue
    const char* deadFile;  // 15 digits
    const char* denominator;
  };
  const Case cases[] = {
      {"one minute", every(1.0 / 1440), 3, "1", "1", "3", "3", "1*s^1 + 1"},
      {"nine seconds", every(9.0 / 86400), 3, "0.15", "0.15", "0.45", "0.45", "0.15*s^1 + 1"},
      {"nine seconds, two samples late", every(9.0 / 86400), 2, "0.15", "0.15", "0.3", "0.3",
       "0.15*s^1 + 1"},
      {"nine seconds ahead", every(9.0 / 86400), -2, "0.15", "0.15", "-0.3", "-0.3",
       "0.15*s^1 + 1"},
      {"a tenth of a second", every(0.1 / 86400), 3, "0.0016666667", "0.00166666666666667", "0.005",
       "0.005", "0.0016666667*s^1 + 1"},
      {"one hour", every(1.0 / 24), 3, "60", "60", "180", "180", "60*s^1 + 1"},
      {"nine seconds read from stamp texts", readFromTexts(9), 3, "0.15", "0.15", "0.45", "0.45",
       "0.15*s^1 + 1"},
      {"no delay", every(9.0 / 86400), 0, "0.15", "0.15", "0", "0", "0.15*s^1 + 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> stamps;
    for (int i = 0; i < kPoints; ++i) stamps.push_back(c.stamp(i));
    const std::vector<double> x = Steps(kPoints, 4);
    TStatisticSeries input = SeriesOf(stamps, x);
    TStatisticSeries output = SeriesOf(stamps, Plant(x, {0.5}, {1}, 0.2, c.delay));
    input.Title = "X";
    output.Title = "Y";

    TDynamicIdent one;
    ASSERT_TRUE(one.IdentifyWithDelay(input, output, c.delay, 0, 1, 0, table_).Identified);
    TDynMIMOIdentification matrix;
    matrix.SetInputCount(1);
    matrix.SetOutputCount(1);
    matrix.SetChannel(0, 0, c.delay, 0, 1, 0);
    ASSERT_TRUE(matrix.Identify({&input}, {&output}));
    ASSERT_NE(matrix.Channels()[0][0]->Ident, nullptr);
    for (const TDynamicModel* m : {&one.Model, &matrix.Channels()[0][0]->Ident->Model}) {
      EXPECT_EQ(FormatValue(m->SampleTime), c.step);
      EXPECT_EQ(FormatGeneral(m->SampleTime, 15, '.'), c.stepFile);
      EXPECT_EQ(FormatValue(m->DeadTime), c.dead);
      EXPECT_EQ(FormatGeneralExtended(m->DeadTime, 15, '.'), c.deadFile);
      EXPECT_EQ(FormatValue(static_cast<double>(m->DeadTime)), c.dead);  // the report's
      std::string numerator;
      std::string denominator;
      EXPECT_TRUE(m->GetTransferFunction(numerator, denominator));
      EXPECT_EQ(numerator, "2*(1)");
      EXPECT_EQ(denominator, c.denominator);
    }
  }
  EXPECT_TRUE(recorder_->Texts().empty());
}

// Steps are compared in whole milliseconds: on a nine-second grid from about day 45000, whose
// steps in days differ by their rounding, a step of exactly twice the first passes, and one a
// millisecond longer or a millisecond back is rejected at its first point.
TEST_F(DynamicIdent, TheSamplingCheckComparesWholeMilliseconds) {
  const double second = 1.0 / 86400;
  const double ms = second / 1000;
  const auto onGrid = [second](double sample) {
    return dynamicplants::kStart + sample * 9 * second;
  };
  struct Case {
    const char* what;
    double fourthStampOff;  // days added to the fourth stamp
    bool identified;
  };
  const Case cases[] = {
      {"eighteen seconds", 0, true},
      {"eighteen seconds and a millisecond", ms, false},
      {"a millisecond back", -18 * second - ms, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_->Clear();
    std::vector<double> stamps{onGrid(1), onGrid(2), onGrid(3), onGrid(5), onGrid(6)};
    stamps[3] += c.fourthStampOff;
    TStatisticSeries output = SeriesOf(stamps, {1, 4, 2, 8, 5});
    const TStatisticSeries input = SeriesOf(stamps, {5, 8, 2, 4, 1});
    TDynamicIdent ident;
    EXPECT_EQ(ident.Identify(input, output, 0, 0, 0, table_), c.identified);
    EXPECT_EQ(recorder_->Texts(),
              c.identified
                  ? std::vector<std::string>{}
                  : std::vector<std::string>{"Ошибка! Загружен неоднородный выходной ряд.2"});
  }
}

}  // namespace
