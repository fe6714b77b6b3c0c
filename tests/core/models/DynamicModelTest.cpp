#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/models/classDynamicModel.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A model with the difference equation b, a (a[0] included).
TDynamicModel Equation(const arrayOfExtended& b, const arrayOfExtended& a) {
  TDynamicModel m;
  m.OrderX = static_cast<int>(b.size()) - 1;
  m.OrderY = static_cast<int>(a.size()) - 1;
  m.CoefX = b;
  m.CoefY = a;
  return m;
}

// A model with the transfer function gain * numerator / denominator.
TDynamicModel Transfer(long double gain, const arrayOfExtended& numerator,
                       const arrayOfExtended& denominator) {
  TDynamicModel m =
      Equation(arrayOfExtended(numerator.size()), arrayOfExtended(denominator.size()));
  m.Gain = gain;
  m.Numerator = numerator;
  m.Denominator = denominator;
  return m;
}

TEST(DynamicModel, FirstOrderRunFromTheMeasuredOutput) {
  // y[i] = 0.2 x[i] + 0.8 y[i-1], started from the measured output's first value.
  const TDynamicModel m = Equation({0.2L}, {0, -0.8L});
  TStatisticSeries x = SeriesOf({5, 6, 7, 8, 9}, {1, 2, 0, 4, 3});
  TStatisticSeries measured = SeriesOfY({10, -50, -50, -50, -50});
  const std::unique_ptr<TStatisticSeries> run = m.SimulateFromOutput({&x}, measured);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(Xs(*run), Xs(x));
  std::vector<double> expected{10};
  for (int i = 1; i < 5; ++i) expected.push_back(0.2 * x.YValue(i) + 0.8 * expected.back());
  const std::vector<double> ys = Ys(*run);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_AGREE(ys[i], expected[i], 1e-15L, 0) << i;

  // The free run starts from 0.
  const std::unique_ptr<TStatisticSeries> free = m.Simulate({&x});
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->YValue(0), 0);
  EXPECT_FLOAT_AGREE(free->YValue(1), 0.4L, 1e-15L, 0);

  // With the free term y0 and a second order, the first max(orders) points are starting values.
  TDynamicModel second = Equation({1, 1}, {0, 0, -1});
  second.HasFreeTerm = true;
  second.EquationFreeTerm = 0.5L;
  const std::unique_ptr<TStatisticSeries> run2 = second.SimulateFromOutput({&x}, measured);
  // y2 = x2 + x1 + y0_run + 0.5 = 0 + 2 + 10 + 0.5; y3 = 4 + 0 - 50 + 0.5.
  EXPECT_EQ(Ys(*run2), (std::vector<double>{10, -50, 12.5, -45.5, 7 + 12.5 + 0.5}));
}

TEST(DynamicModel, SimulateFromOutputStoresOverflowAsZeroAndKeepsGaps) {
  const TDynamicModel m = Equation({0x1p1000L}, {0, -1});
  TStatisticSeries x = SeriesOfY({0, 0x1p1000, 0x1p-1000, kInf, 0x1p-1000, kNaN, 0x1p-1000});
  TStatisticSeries measured = SeriesOfY({1, 0, 0, 0, 0, 0, 0});
  const std::unique_ptr<TStatisticSeries> run = m.SimulateFromOutput({&x}, measured);
  ASSERT_NE(run, nullptr);
  const std::vector<double> ys = Ys(*run);
  EXPECT_EQ(ys[1], 0);  // 2^2000 lies beyond the double range
  EXPECT_EQ(ys[2], 1);  // the run goes on from that 0
  EXPECT_EQ(ys[3], 0);  // infinite
  EXPECT_EQ(ys[4], 1);
  EXPECT_TRUE(std::isnan(ys[5]));  // a gap stays a gap
  EXPECT_TRUE(std::isnan(ys[6]));  // and carries on through the recursion

  // The free run keeps what it computes.
  EXPECT_EQ(m.Simulate({&x})->YValue(1), kInf);
}

TEST(DynamicModel, EvaluateHandCheckedMetrics) {
  // m[i] = x[i] + m[i-1] from m[0] = y[0]: m = 1, 2, 3, 6 against y = 1, 2, 4, 5.
  const TDynamicModel m = Equation({1}, {0, -1});
  TStatisticSeries x = SeriesOfY({9, 1, 1, 3});
  TStatisticSeries y = SeriesOfY({1, 2, 4, 5});
  arrayOfExtended metrics;
  const std::unique_ptr<TStatisticSeries> out = m.Evaluate({&x}, y, metrics);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Ys(*out), (std::vector<double>{1, 2, 3, 6}));
  // Sxy = 11, Syy = 10, Smm = 14; N - OrderX - OrderY - 2 = 1; e = 0, 0, 1, -1.
  const long double expected[kDynamicMetricCount] = {121.0L / 140, 83.0L / 140, std::sqrt(0.5L),
                                                     0.5L, 1};
  ASSERT_EQ(metrics.size(), static_cast<std::size_t>(kDynamicMetricCount));
  for (int i = 0; i < kDynamicMetricCount; ++i)
    EXPECT_FLOAT_AGREE(metrics[i], expected[i], 1e-17L, 0) << "metric " << i;
}

// Long series take the paths that run steps side by side: the run and the metrics are those of
// the plain definitions, and messages still come from the caller's thread.
TEST(DynamicModel, LongSeriesGiveTheRunAndMetricsOfTheDefinitions) {
  std::mt19937_64 rng(13);
  std::normal_distribution<double> value(10, 2);
  const int n = 70001;
  TStatisticSeries x, y;
  for (int i = 0; i < n; ++i) x.AddXY(i, value(rng));
  for (int i = 0; i < n; ++i) y.AddXY(i, value(rng) * 4);
  TDynamicModel m = Equation({0.02L, 0.03L, 0.01L}, {0, -1.5L, 0.56L});
  m.HasFreeTerm = true;
  m.EquationFreeTerm = 0.1L;
  arrayOfExtended metrics;
  const std::unique_ptr<TStatisticSeries> out = m.Evaluate({&x}, y, metrics);
  ASSERT_NE(out, nullptr);

  std::vector<double> run{y.YValue(0), y.YValue(1)};
  for (int i = 2; i < n; ++i) {
    long double s = 0;
    for (int k = 0; k <= 2; ++k) s += m.CoefX[k] * x.YValue(i - k);
    for (int k = 1; k <= 2; ++k) s -= m.CoefY[k] * run[i - k];
    run.push_back(static_cast<double>(s + m.EquationFreeTerm));
  }
  ASSERT_EQ(Ys(*out), run);

  long double sxy = 0, smm = 0, syy = 0, se2 = 0, sae = 0;
  double largest = 0;
  for (int i = 0; i < n; ++i) {
    sxy += (run[i] - out->Mean) * (y.YValue(i) - y.Mean);
    smm += (run[i] - out->Mean) * (run[i] - out->Mean);
    syy += (y.YValue(i) - y.Mean) * (y.YValue(i) - y.Mean);
    const double e = y.YValue(i) - run[i];
    se2 += static_cast<long double>(e) * e;
    sae += std::fabs(e);
    largest = std::max(largest, std::fabs(e));
  }
  const long double r2 = sxy * sxy / (syy * smm);
  const arrayOfExtended expected{r2, 1 - (n - 1) * (1 - r2) / (n - 6.0L), std::sqrt(se2 / n),
                                 sae / n, largest};
  for (int i = 0; i < kDynamicMetricCount; ++i) EXPECT_EQ(metrics[i], expected[i]) << i;

  x.SetYValue(3, kNaN);
  y.SetYValue(9, kNaN);
  ScopedRecordingPrompter prompter;
  m.Evaluate({&x}, y, metrics);
  const std::vector<RecordingPrompter::Entry> shown = prompter->Entries();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& entry : shown) EXPECT_EQ(entry.Thread, std::this_thread::get_id());
}

TEST(DynamicModel, NotComputableMetricsAndTheLargestErrorRule) {
  ScopedRecordingPrompter prompter;
  const long double nc = NotComputable;
  const struct {
    const char* What;
    TDynamicModel Model;
    std::vector<double> X, Y;
    std::vector<long double> Expected;  // all five
  } cases[] = {
      {"model output without spread",
       Equation({0}, {0, 0}),
       {1, 2, 3, 4, 5},
       {0, 1, 0, 1, 0},
       {nc, nc, std::sqrt(2.0L / 5), 0.4L, 1}},
      {"no degree of freedom left",
       Equation({1, 0}, {0, 0}),
       {1, 2, 3, 5},
       {1, 2, 3, 4},
       {169.0L / 175, nc, 0.5L, 0.25L, 1}},
      // |e| = 1, NaN, 0.5: the NaN replaces 1, then 0.5 replaces the NaN.
      {"a gap", Equation({1}, {0}), {1, 2, 3}, {2, kNaN, 3.5}, {kNaN, kNaN, kNaN, kNaN, 0.5L}},
  };
  for (const auto& c : cases) {
    TStatisticSeries x = SeriesOfY(c.X);
    TStatisticSeries y = SeriesOfY(c.Y);
    arrayOfExtended metrics;
    ASSERT_NE(c.Model.Evaluate({&x}, y, metrics), nullptr) << c.What;
    for (int i = 0; i < kDynamicMetricCount; ++i)
      EXPECT_FLOAT_AGREE(metrics[i], c.Expected[i], 1e-17L, 0) << c.What << ", metric " << i;
  }
}

// Inputs that do not fit the model, or a model whose arrays do not fit its orders, give no series
// and leave every metric not computable.
// The run written into a kept array (longer, then shorter than the new one) is the run of a new
// series, and the mean of its values is the one CalcSeriesMean gives it, gaps and the narrowing
// pass of long series included.
TEST(DynamicModel, RunIntoKeptMemoryAndItsMeanAreThoseOfANewSeries) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> value(-50, 50);
  std::vector<TSeriesPoint> kept(300000, TSeriesPoint{7, 7});
  for (std::size_t n : {std::size_t{200000}, std::size_t{70000}, std::size_t{250000},
                        std::size_t{12}, std::size_t{0}}) {
    SCOPED_TRACE(n);
    std::vector<double> xs(n), ys(n);
    for (std::size_t i = 0; i < n; ++i) {
      xs[i] = value(rng);
      ys[i] = value(rng);
    }
    if (n == 70000) xs[40000] = kNaN;  // a gap carries on through the whole run
    TStatisticSeries x = SeriesOfY(xs);
    TStatisticSeries y = SeriesOfY(ys);
    const TDynamicModel m = Equation({0.02L, 0.03L, 0.01L}, {1, -1.5L, 0.56L});
    std::unique_ptr<TStatisticSeries> literal = m.SimulateFromOutput({&x}, y);
    ASSERT_EQ(m.SimulateFromOutputInto({&x}, y, kept), literal != nullptr);
    if (!literal) continue;
    const std::span<const TSeriesPoint> expected = literal->Points();
    ASSERT_EQ(kept.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_TRUE(SameBits(kept[i].X, expected[i].X)) << i;
      ASSERT_TRUE(SameBits(kept[i].Y, expected[i].Y)) << i;
    }
    ScopedRecordingPrompter prompter;
    CalcSeriesMean(*literal);
    std::size_t values = 0;
    EXPECT_EQ(MeanOfValues(kept, values), literal->Mean);
    EXPECT_EQ(values < n, !prompter->Entries().empty());  // "Пустое значение!"
  }
}

// The run as the recursion reads, one point after the other from the stored outputs: the literal
// reference of the runs with orders known when compiled.
std::vector<TSeriesPoint> LiteralRun(const TDynamicModel& m, const TStatisticSeries& x,
                                     const TStatisticSeries* start) {
  const std::size_t n = static_cast<std::size_t>(x.Count());
  const std::size_t h = static_cast<std::size_t>(std::max(m.OrderX, m.OrderY));
  std::vector<TSeriesPoint> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int at = static_cast<int>(i);
    if (i < h) {
      out[i] = {x.XValue(at), start != nullptr ? start->YValue(at) : 0.0};
      continue;
    }
    long double s = 0;
    for (std::size_t k = 0; k <= static_cast<std::size_t>(m.OrderX); ++k)
      s += m.CoefX[k] * x.YValue(at - static_cast<int>(k));
    for (std::size_t k = 1; k <= static_cast<std::size_t>(m.OrderY); ++k)
      s -= m.CoefY[k] * out[i - k].Y;
    if (m.HasFreeTerm) s += m.EquationFreeTerm;
    double y = static_cast<double>(s);
    if (start != nullptr && std::isinf(y)) y = 0;
    out[i] = {x.XValue(at), y};
  }
  return out;
}

// Random models of every order the pages offer and a few beyond, with and without a free term,
// on runs with gaps and with values beyond the double range: the runs of the literal recursion,
// and the sum SimulateFromOutputInto totals is MeanOfValues's.
TEST(DynamicModel, RunsAreThoseOfTheLiteralRecursion) {
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> value(-50, 50);
  std::uniform_real_distribution<double> coefficient(-0.6, 0.6);
  for (int orderX = 0; orderX <= 3; ++orderX)
    for (int orderY = 0; orderY <= 5; ++orderY)
      for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(testing::Message() << orderX << " " << orderY << " " << variant);
        // Variant 2: no more points than the starting ones.
        const std::size_t n =
            variant == 2 ? static_cast<std::size_t>(std::max({1, orderX, orderY})) : 3000;
        std::vector<double> xs(n), ys(n);
        for (std::size_t i = 0; i < n; ++i) {
          xs[i] = value(rng);
          ys[i] = value(rng);
        }
        if (n > 100) {
          xs[50] = kNaN;       // a gap that carries on through the recursion
          xs[n - 40] = 1e308;  // beyond the double range, then 0 with a measured start
          ys[0] = kNaN;
        }
        TStatisticSeries x = SeriesOfY(xs);
        TStatisticSeries y = SeriesOfY(ys);
        arrayOfExtended b(static_cast<std::size_t>(orderX) + 1),
            a(static_cast<std::size_t>(orderY) + 1);
        for (auto& c : b) c = coefficient(rng);
        for (auto& c : a) c = coefficient(rng) / (orderY + 1);
        if (variant == 1 && n > 100) b[0] = 1e300L;  // every run beyond the range
        TDynamicModel m = Equation(b, a);
        m.HasFreeTerm = variant != 1;
        m.EquationFreeTerm = 0.3L;
        std::vector<TSeriesPoint> run{{1, 1}};
        TRunTotal total;
        ASSERT_TRUE(m.SimulateFromOutputInto({&x}, y, run, &total));
        const std::vector<TSeriesPoint> literal = LiteralRun(m, x, &y);
        ASSERT_EQ(run.size(), literal.size());
        for (std::size_t i = 0; i < n; ++i) {
          ASSERT_TRUE(SameBits(run[i].X, literal[i].X)) << i;
          ASSERT_TRUE(SameBits(run[i].Y, literal[i].Y)) << i;
        }
        std::size_t values = 0;
        const long double mean = MeanOfValues(literal, values);
        EXPECT_EQ(total.Count, values);
        EXPECT_TRUE(SameBitsExtended(values == 0 ? 0.0L : total.Sum / values, mean));
        const std::unique_ptr<TStatisticSeries> free = m.Simulate({&x});
        ASSERT_NE(free, nullptr);
        const std::vector<TSeriesPoint> literalFree = LiteralRun(m, x, nullptr);
        for (std::size_t i = 0; i < n; ++i)
          ASSERT_TRUE(SameBits(free->YValue(static_cast<int>(i)), literalFree[i].Y)) << i;
      }
}

TEST(DynamicModel, WhatDoesNotFitGivesNoSeries) {
  TStatisticSeries x = SeriesOfY({1, 2, 3});
  TStatisticSeries y = SeriesOfY({1, 2, 3});
  TStatisticSeries shortY = SeriesOfY({1, 2});
  TStatisticSeries none;
  const TDynamicModel model = Equation({1, 2}, {0, 0.5L});
  TDynamicModel shortCoefX = model;
  shortCoefX.CoefX.resize(1);
  TDynamicModel negativeOrder = model;
  negativeOrder.OrderY = -1;
  const struct {
    const char* What;
    TDynamicModel Model;
    ArrayOfStatSeries Inputs;
    TStatisticSeries* Actual;
  } cases[] = {
      {"no inputs", model, {}, &y},
      {"a missing input", model, {nullptr}, &y},
      {"no points", model, {&none}, &none},
      {"measured output of another length", model, {&x}, &shortY},
      {"CoefX shorter than its order", shortCoefX, {&x}, &y},
      {"a negative order", negativeOrder, {&x}, &y},
  };
  for (const auto& c : cases) {
    arrayOfExtended metrics;
    EXPECT_EQ(c.Model.SimulateFromOutput(c.Inputs, *c.Actual), nullptr) << c.What;
    std::vector<TSeriesPoint> kept{{1, 2}};
    EXPECT_FALSE(c.Model.SimulateFromOutputInto(c.Inputs, *c.Actual, kept)) << c.What;
    EXPECT_EQ(kept.size(), 1u) << c.What;
    EXPECT_EQ(c.Model.Evaluate(c.Inputs, *c.Actual, metrics), nullptr) << c.What;
    EXPECT_EQ(metrics, arrayOfExtended(kDynamicMetricCount, NotComputable)) << c.What;
  }
  EXPECT_NE(model.Simulate({&x}), nullptr);  // the free run needs no measured output

  // Fewer points than the orders: every point is a starting value.
  TStatisticSeries two = SeriesOfY({7, 8});
  const std::unique_ptr<TStatisticSeries> run =
      Equation({1, 1, 1}, {0}).SimulateFromOutput({&two}, two);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(Ys(*run), (std::vector<double>{7, 8}));
}

TEST(DynamicModel, DifferenceEquationTexts) {
  ScopedFormatSettings dot;
  TDynamicModel withFreeTerm = Equation({2}, {1, -0.9L});
  withFreeTerm.HasFreeTerm = true;
  withFreeTerm.EquationFreeTerm = 0.1L;
  TDynamicModel shortArrays = Equation({1, 2, 3}, {1, 0.5L, 0.25L});
  shortArrays.CoefX.resize(2);
  shortArrays.CoefY.resize(1);
  const struct {
    TDynamicModel Model;
    const char* Text;
  } cases[] = {
      {Equation({0.5L, 0.25L}, {1, 0.8L}), "y[i]=0.5*x[i] + 0.25*x[i-1]-0.8*y[i-1]"},
      {Equation({2}, {1, -1.5L, 0.6L}), "y[i]=2*x[i] + 1.5*y[i-1]-0.6*y[i-2]"},
      {withFreeTerm, "y[i]=2*x[i] + 0.9*y[i-1] + 0.1"},
      // A NaN b_k keeps only the rest of its term.
      {Equation({1, kNaN}, {0}), "y[i]=1*x[i]*x[i-1]"},
      {shortArrays, "y[i]=1*x[i] + 2*x[i-1]"},
      {Equation({}, {}), "y[i]=0*x[i]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Model.GetDifferenceEquation(), c.Text);
}

TEST(DynamicModel, TransferFunctionTexts) {
  ScopedFormatSettings dot;
  TDynamicModel shortArrays = Transfer(1, {1, 2, 3}, {1, 2, 3});
  shortArrays.Numerator.resize(2);
  shortArrays.Denominator.resize(1);
  const struct {
    TDynamicModel Model;
    const char *Numerator, *Denominator;
    bool Result;
  } cases[] = {
      {Transfer(2.5L, {1, 0.5L}, {1, 3, 2}), "2.5*(0.5*s^1 + 1)", "2*s^2 + 3*s^1 + 1", true},
      {Transfer(1.2L, {1}, {1, -3, 2}), "1.2*(1)", "2*s^2 - 3*s^1 + 1", false},
      {Transfer(4, {1, -2}, {1, 5}), "4*(-2*s^1 + 1)", "5*s^1 + 1", true},
      {Transfer(1, {1, 0, 3}, {-1, 2}), "1*(3*s^2 + 1)", "2*s^1 - 1", false},
      {Transfer(1, {0, 2}, {1, 0, -4}), "1*(2*s^1)", "-4*s^2 + 1", false},
      // Elements beyond the arrays read as 0.
      {shortArrays, "1*( + 2*s^1 + 1)", " + 1", true},
  };
  for (const auto& c : cases) {
    std::string numerator, denominator;
    EXPECT_EQ(c.Model.GetTransferFunction(numerator, denominator), c.Result) << c.Numerator;
    EXPECT_EQ(numerator, c.Numerator);
    EXPECT_EQ(denominator, c.Denominator);
  }
}

TEST(DynamicModel, CopyKeepsTheDestinationsOwnFields) {
  TDynamicModel source = Transfer(2, {1, 0.5L}, {1, 3, 2});
  source.Name = "A-B";
  source.InputName = "A";
  source.OutputName = "B";
  source.CoefX = {0.1L, 0.2L, 0.3L};  // longer than the order: the array's length counts
  source.CoefY = {1, -0.5L, 0.1L};
  source.DeadTime = 5;
  source.SampleTime = 1;
  source.EquationFreeTerm = 0.25L;
  source.HasFreeTerm = true;
  source.R2 = 0.9;
  source.R2Adjusted = 0.85;
  source.IntegratorOrder = 1;
  source.Offset = 7;
  source.InputCount = 3;

  TDynamicModel dest;
  CopyDynamicModel(dest, source);
  EXPECT_EQ(dest.Name, "A-B");
  EXPECT_EQ(dest.OrderX, 1);
  EXPECT_EQ(dest.OrderY, 2);
  EXPECT_EQ(dest.Numerator, source.Numerator);
  EXPECT_EQ(dest.Denominator, source.Denominator);
  EXPECT_EQ(dest.CoefX, source.CoefX);
  EXPECT_EQ(dest.CoefY, source.CoefY);
  EXPECT_EQ(dest.Gain, 2);
  EXPECT_EQ(dest.DeadTime, 5);
  EXPECT_EQ(dest.SampleTime, 1);
  EXPECT_EQ(dest.InputName, "A");
  EXPECT_EQ(dest.OutputName, "B");
  EXPECT_EQ(dest.R2, 0.9);
  EXPECT_EQ(dest.R2Adjusted, 0.85);
  EXPECT_TRUE(dest.HasFreeTerm);
  EXPECT_EQ(dest.EquationFreeTerm, 0.25L);
  EXPECT_EQ(dest.IntegratorOrder, 0);
  EXPECT_EQ(dest.Offset, 0);
  EXPECT_EQ(dest.InputCount, 1);
  EXPECT_EQ(dest.OutputCount, 1);
}

TEST(DynamicModel, DiscretisationWithKnownCoefficients) {
  // 2.5 (1 + 0.5 s) / (1 + 3 s + 2 s^2) with T = 0.5: B = 1 + 6 + 8 = 15.
  TDynamicModel m = Transfer(2.5L, {1, 0.5L}, {1, 3, 2});
  m.SampleTime = 0.5;
  m.Offset = 3;
  TransferFunctionToDifferenceEquation(m);
  const arrayOfExtended b{1.0L / 3, -1.0L / 6};
  const arrayOfExtended a{1, -22.0L / 15, 8.0L / 15};
  ASSERT_EQ(m.CoefX.size(), b.size());
  ASSERT_EQ(m.CoefY.size(), a.size());
  for (std::size_t t = 0; t < b.size(); ++t) EXPECT_FLOAT_AGREE(m.CoefX[t], b[t], 1e-15L, 0) << t;
  for (std::size_t t = 0; t < a.size(); ++t) EXPECT_FLOAT_AGREE(m.CoefY[t], a[t], 1e-15L, 0) << t;
  EXPECT_FLOAT_AGREE(m.EquationFreeTerm, 0.2L, 1e-14L, 0);  // (1 + a1 + a2) * Offset
  EXPECT_FALSE(m.HasFreeTerm);
  EXPECT_EQ(m.Gain, 2.5L);  // the transfer function is not touched
  EXPECT_EQ(m.Numerator, (arrayOfExtended{1, 0.5L}));

  // OrderX 2 with OrderY 1: the denominator is read to its own order only.
  TDynamicModel wide = Transfer(2, {1, 1, 1}, {1, 3});
  wide.SampleTime = 1;
  TransferFunctionToDifferenceEquation(wide);
  // B = 4; b_t = 2 (1, 1, 1) (rows of (1 - 1/z)^k) / 4 summed over k; a = (1, -3/4).
  EXPECT_EQ(wide.CoefX, (arrayOfExtended{1.5L, -1.5L, 0.5L}));
  EXPECT_EQ(wide.CoefY, (arrayOfExtended{1, -0.75L}));
}

TEST(DynamicModel, DiscretisationThatCannotRunChangesNothing) {
  TDynamicModel noStep = Transfer(2, {1}, {1, 3});
  TDynamicModel zeroB = Transfer(2, {1}, {1, -1});
  zeroB.SampleTime = 1;
  TDynamicModel shortDenominator = Transfer(2, {1}, {1, 3});
  shortDenominator.SampleTime = 1;
  shortDenominator.Denominator.resize(1);
  for (TDynamicModel* m : {&noStep, &zeroB, &shortDenominator}) {
    m->CoefX = {9};
    m->CoefY = {8, 7};
    m->Offset = 1;
    m->EquationFreeTerm = 6;
    TransferFunctionToDifferenceEquation(*m);
    EXPECT_EQ(m->CoefX, (arrayOfExtended{9}));
    EXPECT_EQ(m->CoefY, (arrayOfExtended{8, 7}));
    EXPECT_EQ(m->EquationFreeTerm, 6);
  }
}

// The conversion as written: the full table M of (1 - 1/z)^r, products rounded to double.
void LiteralDiscretisation(TDynamicModel& m) {
  const double t = m.SampleTime;
  const int h = std::max(m.OrderX, m.OrderY);
  std::vector<std::vector<long double>> table(h + 1, std::vector<long double>(h + 1, 0));
  for (int r = 0; r <= h; ++r) table[r][0] = 1;
  for (int r = 1; r <= h; ++r)
    for (int c = 1; c <= h; ++c) table[r][c] = table[r - 1][c] - table[r - 1][c - 1];
  std::vector<double> p(h + 1, 1);
  for (int k = 1; k <= h; ++k) p[k] = p[k - 1] * t;
  double b = 0;
  for (int k = 0; k <= m.OrderY; ++k) b = static_cast<double>(b + m.Denominator[k] / p[k]);
  m.CoefX.assign(m.OrderX + 1, 0);
  m.CoefY.assign(m.OrderY + 1, 0);
  for (int c = 0; c <= m.OrderX; ++c)
    for (int k = 0; k <= m.OrderX; ++k)
      m.CoefX[c] += static_cast<double>(m.Gain * m.Numerator[k] / p[k] * table[k][c] / b);
  for (int c = 0; c <= m.OrderY; ++c)
    for (int k = 0; k <= m.OrderY; ++k)
      m.CoefY[c] += static_cast<double>(m.Denominator[k] / p[k] * table[k][c] / b);
  long double sum = 1;
  for (int k = 1; k <= m.OrderY; ++k) sum += m.CoefY[k];
  m.EquationFreeTerm = sum * m.Offset;
}

TEST(DynamicModel, DiscretisationAgreesWithTheLiteralTableOnRandomModels) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> value(-3, 3);
  std::uniform_int_distribution<int> order(0, 10);
  for (int trial = 0; trial < 300; ++trial) {
    const int orderX = order(rng), orderY = order(rng);
    arrayOfExtended numerator(orderX + 1), denominator(orderY + 1);
    for (auto& v : numerator) v = value(rng);
    for (auto& v : denominator) v = value(rng);
    TDynamicModel ours = Transfer(value(rng), numerator, denominator);
    ours.SampleTime = std::fabs(value(rng)) + 0.01;
    ours.Offset = value(rng);
    TDynamicModel literal = ours;
    TransferFunctionToDifferenceEquation(ours);
    LiteralDiscretisation(literal);
    ASSERT_EQ(ours.CoefX, literal.CoefX) << trial;
    ASSERT_EQ(ours.CoefY, literal.CoefY) << trial;
    ASSERT_EQ(ours.EquationFreeTerm, literal.EquationFreeTerm) << trial;
  }
}

}  // namespace
