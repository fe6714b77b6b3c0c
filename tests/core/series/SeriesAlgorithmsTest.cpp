#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "core/series/uCompHelper.h"
#include "tests/core/series/LagReference.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SeriesAlgorithms, SameTimeGridTable) {
  struct Case {
    std::vector<double> A, B;
    long double Tolerance;
    bool Same;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3, 4}, 1, false},
      {{1.0, 2.0}, {1.0005, 2.0}, 0.001, true},
      {{1.0, 2.0}, {1.0005, 2.0}, 0.0001, false},
      {{1.0, 2.0}, {0.9995, 2.0}, 0.001, true},
      {{1.0, kNaN}, {1.0, 7.0}, 0, true},  // a comparison with a NaN never fails
      {{1.0}, {1.0}, -0.5, false},         // a negative tolerance matches only NaN time stamps
      {{kNaN}, {1.0}, -0.5, true},
      {{}, {}, 0, true},
  };
  for (const Case& c : cases) {
    const std::vector<double> ya(c.A.size(), 0), yb(c.B.size(), 0);
    EXPECT_EQ(SameTimeGrid(SeriesOf(c.A, ya), SeriesOf(c.B, yb), c.Tolerance), c.Same)
        << ::testing::PrintToString(c.A) << " " << ::testing::PrintToString(c.B) << " "
        << static_cast<double>(c.Tolerance);
  }
}

// The literal test of the same grid with tolerance 0, one extended comparison after the other.
bool LiteralSameGrid(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const long double xa = a[i], xb = b[i];
    if (xb - 0.0L > xa || xb + 0.0L < xa) return false;
  }
  return true;
}

// Exact grids (tolerance 0) are compared many stamps at a time: the answers of the literal test,
// for grids that differ at one stamp anywhere, by NaN stamps, signed zeros and infinities.
TEST(SeriesAlgorithms, ExactGridsAreThoseOfTheLiteralComparison) {
  std::mt19937_64 rng(21);
  std::uniform_int_distribution<std::size_t> size(0, 1300);
  std::uniform_int_distribution<int> what(0, 6);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<double> a(size(rng));
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = 45000 + static_cast<double>(i) / 1440;
    std::vector<double> b = a;
    if (!a.empty()) {
      std::uniform_int_distribution<std::size_t> at(0, a.size() - 1);
      const std::size_t i = at(rng);
      switch (what(rng)) {
        case 0:
          b[i] = std::nextafter(b[i], 1e300);
          break;
        case 1:
          b[i] = kNaN;
          break;
        case 2:
          a[i] = kNaN;
          break;
        case 3:
          a[i] = 0.0;
          b[i] = -0.0;
          break;
        case 4:
          a[i] = b[i] = INFINITY;
          break;
        case 5:
          b[i] = -INFINITY;
          break;
        default:
          break;  // the same grid
      }
    }
    const std::vector<double> ya(a.size(), 1), yb(b.size(), 2);
    ASSERT_EQ(SameTimeGrid(SeriesOf(a, ya), SeriesOf(b, yb), 0), LiteralSameGrid(a, b)) << trial;
  }
}

TEST(SeriesAlgorithms, ShiftSeriesPairMovesInputValuesAndTrimsBoth) {
  const std::vector<double> t = {0.5, 1.5, 2.5, 3.5, 4.5};
  struct Case {
    int Lag;
    std::vector<double> InputX, InputY, OutputY;
  };
  const Case cases[] = {
      {2, {2.5, 3.5, 4.5}, {1, 2, 3}, {30, 40, 50}},
      {-2, {0.5, 1.5, 2.5}, {3, 4, 5}, {10, 20, 30}},
      {0, t, {1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}},
  };
  for (const Case& c : cases) {
    TStatisticSeries input = SeriesOf(t, {1, 2, 3, 4, 5});
    TStatisticSeries output = SeriesOf(t, {10, 20, 30, 40, 50});
    ASSERT_TRUE(TStatisticSeries::ShiftSeriesPair(input, output, c.Lag)) << c.Lag;
    EXPECT_EQ(Xs(input), c.InputX) << c.Lag;
    EXPECT_EQ(Ys(input), c.InputY) << c.Lag;
    EXPECT_EQ(Xs(output), c.InputX) << c.Lag;
    EXPECT_EQ(Ys(output), c.OutputY) << c.Lag;
  }

  for (int lag : {5, -5, INT_MAX, INT_MIN}) {
    TStatisticSeries input = SeriesOf(t, {1, 2, 3, 4, 5});
    TStatisticSeries output = SeriesOf(t, {10, 20, 30, 40, 50});
    EXPECT_FALSE(TStatisticSeries::ShiftSeriesPair(input, output, lag)) << lag;
    EXPECT_EQ(Ys(input), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(output.Count(), 5);
  }
  TStatisticSeries input = SeriesOf(t, {1, 2, 3, 4, 5});
  TStatisticSeries other = SeriesOf({0.5, 1.5, 2.5, 3.5, 4.75}, {1, 2, 3, 4, 5});
  EXPECT_FALSE(TStatisticSeries::ShiftSeriesPair(input, other, 1));
  EXPECT_EQ(input.Count(), 5);
}

// CopyShiftedPair writes in one pass what copying the pair and shifting the copies gives: the
// same points, attributes and result, onto copies of another size that held coloured points.
TEST(SeriesAlgorithms, CopyShiftedPairIsTheCopiesShifted) {
  const std::vector<double> t = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5};
  const std::vector<double> other = {0.5, 1.5, 2.5, 3.5, 4.5, 5.75};
  struct Case {
    int Lag;
    const std::vector<double>* OutputX;
  };
  const Case cases[] = {{2, &t},  {-3, &t},      {0, &t},       {5, &t},     {-5, &t},   {6, &t},
                        {-6, &t}, {INT_MAX, &t}, {INT_MIN, &t}, {1, &other}, {0, &other}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lag);
    TStatisticSeries input = SeriesOf(t, {1, 2, kNaN, 4, 5, 6});
    input.Title = "in";
    input.Mean = 3.5;
    input.IsLab = true;
    input.SetPointColor(1, clRed);
    TStatisticSeries output = SeriesOf(*c.OutputX, {10, 20, 30, 40, 50, 60});
    output.Title = "out";
    output.Median = 35;
    output.Appearance.LineWidth = 3;

    TStatisticSeries literalInput, literalOutput;
    CopyStatisticSeries(literalInput, input);
    CopyStatisticSeries(literalOutput, output);
    const bool literal = TStatisticSeries::ShiftSeriesPair(literalInput, literalOutput, c.Lag);

    TStatisticSeries inputCopy = SeriesOf({9, 8, 7, 6, 5, 4, 3, 2}, {1, 1, 1, 1, 1, 1, 1, 1});
    inputCopy.SetPointColor(0, clBlue);
    TStatisticSeries outputCopy = SeriesOf({9}, {1});
    EXPECT_EQ(CopyShiftedPair(input, output, c.Lag, inputCopy, outputCopy), literal);
    for (auto [copy, expected] :
         {std::pair{&inputCopy, &literalInput}, std::pair{&outputCopy, &literalOutput}}) {
      EXPECT_EQ(Xs(*copy), Xs(*expected));
      const std::vector<double> ys = Ys(*copy), expectedYs = Ys(*expected);
      ASSERT_EQ(ys.size(), expectedYs.size());
      for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_TRUE(SameBits(ys[i], expectedYs[i])) << i;
      EXPECT_EQ(copy->Title, expected->Title);
      EXPECT_EQ(copy->Mean, expected->Mean);
      EXPECT_EQ(copy->Median, expected->Median);
      EXPECT_EQ(copy->IsLab, expected->IsLab);
      EXPECT_EQ(copy->Appearance, expected->Appearance);
      for (int i = 0; i < copy->Count(); ++i) EXPECT_EQ(copy->PointColor(i), clDefault);
    }
    // What a pair's copies hold is told apart from anything else, to the bit.
    const TShiftedPair pair(input, output, c.Lag);
    EXPECT_EQ(pair.Shifted(), literal);
    EXPECT_TRUE(pair.InputIs(inputCopy));
    EXPECT_TRUE(pair.OutputIs(outputCopy));
    EXPECT_EQ(pair.InputIs(outputCopy), false);
    const std::vector<std::function<void(TStatisticSeries&)>> changes = {
        [](TStatisticSeries& s) { s.SetYValue(s.Count() - 1, s.YValue(s.Count() - 1) + 1e-13); },
        [](TStatisticSeries& s) { s.SetXValue(0, -s.XValue(0)); },
        [](TStatisticSeries& s) { s.SetPointColor(0, clDefault); },  // no colour, yet one stored
        [](TStatisticSeries& s) { s.SetPointColor(0, clRed); },
        [](TStatisticSeries& s) { s.Variance = -s.Variance; },
        [](TStatisticSeries& s) { s.Title += " "; },
        [](TStatisticSeries& s) { s.IsLab = !s.IsLab; },
        [](TStatisticSeries& s) { s.Appearance.ShowPoints = !s.Appearance.ShowPoints; },
        [](TStatisticSeries& s) { s.AddXY(1, 1); }};
    for (std::size_t k = 0; k < changes.size(); ++k) {
      TStatisticSeries changedInput = inputCopy, changedOutput = outputCopy;
      changes[k](changedInput);
      changes[k](changedOutput);
      EXPECT_EQ(pair.InputIs(changedInput), k == 2) << k;  // a default colour changes no point
      EXPECT_EQ(pair.OutputIs(changedOutput), k == 2) << k;
    }
  }
}

// r_k as the definition reads, in one thread.
long double ReferenceCoefficient(const std::vector<double>& y, std::size_t k) {
  const std::size_t n = y.size() - k;
  long double ma = 0, mb = 0, s = 0;
  for (std::size_t t = 0; t < n; ++t) {
    ma += y[t];
    mb += y[t + k];
    s += static_cast<long double>(y[t]) * y[t + k];
  }
  ma /= n;
  mb /= n;
  s /= n;
  long double va = 0, vb = 0;
  for (std::size_t t = 0; t < n; ++t) {
    va += (y[t] - ma) * (y[t] - ma);
    vb += (y[t + k] - mb) * (y[t + k] - mb);
  }
  const long double sigmas = std::sqrt(va / n) * std::sqrt(vb / n);
  return sigmas == 0 ? 0 : (s - ma * mb) / sigmas;
}

TEST(SeriesAlgorithms, AutoCorrelationSmallCases) {
  TBarList bars = AutoCorrelation(SeriesOfY({1, 3, 2, 5}), 0);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].X, 1);
  EXPECT_FLOAT_AGREE(bars[0].Y, 1.0, 1e-15, 0);
  EXPECT_EQ(bars[0].Label, "0");
  EXPECT_EQ(bars[0].Color, clBlue);

  bars = AutoCorrelation(SeriesOfY({4, 4, 4, 4}), 2);  // a constant series
  ASSERT_EQ(bars.size(), 3u);
  for (const TBar& b : bars) EXPECT_EQ(b.Y, 0);
  EXPECT_EQ(bars[2].X, 3);
  EXPECT_EQ(bars[2].Label, "2");

  EXPECT_TRUE(AutoCorrelation(SeriesOfY({1, 2, 3}), -1).empty());
  EXPECT_TRUE(AutoCorrelation(SeriesOfY({}), 5).empty());
  // A lag of count or more has no pairs: the bars stop at count - 1 (one value, so 0).
  bars = AutoCorrelation(SeriesOfY({1, 2, 3}), INT_MAX);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[2].Y, 0);
  EXPECT_FLOAT_AGREE(bars[1].Y, 1.0, 1e-15, 0);  // (1, 2) against (2, 3)

  bars = AutoCorrelation(SeriesOfY({1, kNaN, 3, 4}), 1);
  EXPECT_TRUE(std::isnan(bars[0].Y));
}

// Long enough that the work is shared among threads (and taken by transform): every bar equals
// the one-thread value of the definition.
TEST(SeriesAlgorithms, AutoCorrelationOnManyThreadsEqualsTheDefinition) {
  std::vector<double> y;
  for (int i = 0; i < 20000; ++i) y.push_back(std::sin(i * 0.01) * 100 + (i * 7919 % 13) * 0.1);
  const TBarList bars = AutoCorrelation(SeriesOfY(y), 120);
  ASSERT_EQ(bars.size(), 121u);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    EXPECT_FLOAT_AGREE(bars[k].Y, ReferenceCoefficient(y, k), 0, 1e-12) << k;
    EXPECT_EQ(bars[k].Label, std::to_string(k));
  }
}

// Long series, taken by transform, with what the definition makes of them: a level of 1e6 over a
// deviation of 1 (where S - m_a m_b summed as it reads would lose five digits), a constant that
// sums with rounding (a flat series: 0, never the rounding over the rounding), and a gap, which
// makes every lag whose pairs hold it NaN.
TEST(SeriesAlgorithms, AutoCorrelationOfLongSeries) {
  std::mt19937_64 rng(7);
  std::normal_distribution<double> noise(0, 1);
  std::vector<double> level(100000), constant(100000, 0.1), gap(20000);
  for (double& v : level) v = 1e6 + noise(rng);
  for (double& v : gap) v = noise(rng);
  gap[2] = kNaN;

  const TBarList levelBars = AutoCorrelation(SeriesOfY(level), 1000);
  ASSERT_EQ(levelBars.size(), 1001u);
  for (std::size_t k = 0; k < levelBars.size(); ++k) {
    // The definition summed as the mean of the products of the deviations from the means.
    const TLagMoments m = ReferenceLag(level, level, k);
    EXPECT_FLOAT_AGREE(levelBars[k].Y, m.Covariance / (m.DeviationA * m.DeviationB), 0, 1e-12) << k;
  }

  for (const TBar& bar : AutoCorrelation(SeriesOfY(constant), 300)) EXPECT_EQ(bar.Y, 0);

  // Lag k pairs Y(0 ... n - k - 1) with Y(k ... n - 1): the gap at 2 is in both but for the last
  // two lags.
  const TBarList gapBars = AutoCorrelation(SeriesOfY(gap), 19999);
  ASSERT_EQ(gapBars.size(), 20000u);
  for (std::size_t k = 0; k < 19998; ++k) EXPECT_TRUE(std::isnan(gapBars[k].Y)) << k;
  // Two pairs, (Y0, Y19998) and (Y1, Y19999): +1 or -1 as the two steps agree in sign.
  const double steps = (gap[1] - gap[0]) * (gap[19999] - gap[19998]);
  EXPECT_FLOAT_AGREE(gapBars[19998].Y, steps > 0 ? 1.0 : -1.0, 1e-15, 0);
  EXPECT_EQ(gapBars[19999].Y, 0);  // one pair: flat
}

TEST(SeriesAlgorithms, CutKeepsPointsOnFragmentEnds) {
  const std::vector<double> xs = {0, 1, 2, 3, 4, 5, 6, kNaN, 8, 9};
  struct Case {
    ArrayOfFragment Fragments;
    std::vector<double> Kept;
  };
  TFragment disabledBad = TFragment::CreateKind(0, 8, 9);  // kind and enabled flag are ignored
  const Case cases[] = {
      {{TFragment(1, true, 2, 4)}, {2, 3, 4}},
      {{TFragment(1, true, 5, 6), TFragment(1, true, 1, 1), disabledBad}, {1, 5, 6, 8, 9}},
      {{TFragment(1, true, 1, 3), TFragment(1, true, 2, 5)}, {1, 2, 3, 4, 5}},  // overlapping
      {{TFragment(1, true, 4, 2)}, {}},  // start after end keeps nothing
      {{}, {}},
      {{TFragment::CreateRange(-HUGE_VALL, HUGE_VALL)}, {0, 1, 2, 3, 4, 5, 6, 8, 9}},  // NaN X goes
  };
  for (const Case& c : cases) {
    TStatisticSeries s = SeriesOf(xs, xs);
    s.Title = "A";
    CutSeriesToFragments(s, c.Fragments);
    EXPECT_EQ(Xs(s), c.Kept);
    EXPECT_EQ(Ys(s), c.Kept);
    EXPECT_EQ(s.Title, "A");
  }
}

TEST(SeriesAlgorithms, SeriesInFragmentsCutsACopy) {
  TStatisticSeries s = SeriesOfY({1, 2, 3, 4});
  s.Title = "T";
  s.IsLab = true;
  {
    ScopedRecordingPrompter recorder;
    CalcSeriesStatistics(s);
  }
  const std::unique_ptr<TStatisticSeries> cut = SeriesInFragments(s, {TFragment(1, true, 1, 2)});
  EXPECT_EQ(Ys(*cut), (std::vector<double>{2, 3}));
  EXPECT_EQ(cut->Title, "T");
  EXPECT_TRUE(cut->IsLab);
  EXPECT_EQ(cut->Mean, 2.5L);  // the copied statistics are not recomputed
  EXPECT_EQ(s.Count(), 4);
}

TEST(SeriesAlgorithms, MovingAverage) {
  const std::vector<double> t = {10, 11, 12, 13, 14};
  TStatisticSeries s = SeriesOf(t, {1, 2, 3, 4, 5});
  ASSERT_TRUE(MovingAverage(s, 3));
  EXPECT_EQ(Xs(s), (std::vector<double>{12, 13, 14}));
  EXPECT_EQ(Ys(s), (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(s.Mean, 3);  // statistics recomputed

  for (int window : {0, -1, 6}) {
    TStatisticSeries unchanged = SeriesOf(t, {1, 2, 3, 4, 5});
    EXPECT_FALSE(MovingAverage(unchanged, window)) << window;
    EXPECT_EQ(unchanged.Count(), 5);
  }

  ScopedRecordingPrompter recorder;
  TStatisticSeries gappy = SeriesOf(t, {1, kNaN, 3, 4, 5});
  gappy.Title = "G";
  std::unique_ptr<TStatisticSeries> dest = std::make_unique<TStatisticSeries>();
  ASSERT_TRUE(MovingAverageTo(gappy, 2, dest));
  EXPECT_EQ(Xs(*dest), (std::vector<double>{11, 12, 13, 14}));
  const std::vector<double> ys = Ys(*dest);
  EXPECT_TRUE(std::isnan(ys[0]) && std::isnan(ys[1]));
  EXPECT_EQ(ys[2], 3.5);
  EXPECT_EQ(dest->Title, "G");
  EXPECT_EQ(dest->Mean, 4);  // of its own points
  EXPECT_EQ(gappy.Count(), 5);

  TStatisticSeries* before = dest.get();
  EXPECT_FALSE(MovingAverageTo(gappy, 6, dest));
  EXPECT_EQ(dest.get(), before);
}

// The synchronisation fixture: reference at 10.0 and 12.0, tolerance 0.5.
class Synchronisation : public ::testing::Test {
 protected:
  TStatisticSeries Reference = SeriesOf({10.0, 12.0}, {0, 0});
  TStatisticSeries Series = SeriesOf({9.75, 10.25, 13.0}, {1, 2, 6});
  ScopedRecordingPrompter Recorder;
  void SetUp() override {
    Series.Title = "S";
    Series.IsLab = true;
  }
};

TEST_F(Synchronisation, ModesOnTimeStampWithoutMatch) {
  struct Case {
    TSyncMode Mode;
    bool Ok;
    std::vector<double> X, Y;
  };
  const Case cases[] = {
      {TSyncMode::smHard, false, {9.75, 10.25, 13.0}, {1, 2, 6}},  // unchanged
      {TSyncMode::smSoft, true, {10.0}, {1}},                      // the earlier of two equal ones
      {TSyncMode::smCombined, true, {10.0, 12.0}, {1, 3}},         // the mean of the series
  };
  for (const Case& c : cases) {
    TStatisticSeries s;
    CopyStatisticSeries(s, Series);
    EXPECT_EQ(SyncSeriesInPlace(s, Reference, c.Mode, 0.5), c.Ok);
    EXPECT_EQ(Xs(s), c.X);
    EXPECT_EQ(Ys(s), c.Y);
    EXPECT_EQ(s.Title, "S");
    EXPECT_TRUE(s.IsLab);

    std::unique_ptr<TStatisticSeries> result = std::make_unique<TStatisticSeries>();
    EXPECT_EQ(SyncSeries(Series, Reference, result, c.Mode, -0.5), c.Ok);  // |tolerance|
    if (c.Ok) {
      ASSERT_TRUE(result);
      EXPECT_EQ(Ys(*result), c.Y);
      EXPECT_EQ(result->Title, "S");
    } else {
      EXPECT_FALSE(result);
    }
  }
  EXPECT_EQ(Series.Count(), 3);
}

TEST_F(Synchronisation, NearerPointWinsAndToleranceZeroMatchesExactly) {
  Series.AddXY(10.125, 7);
  Series.AddXY(12.0, 8);
  ASSERT_TRUE(SyncSeriesInPlace(Series, Reference, TSyncMode::smHard, 0.5));
  EXPECT_EQ(Ys(Series), (std::vector<double>{7, 8}));

  TStatisticSeries exact = SeriesOf({10.0 + 1e-9, 12.0, 12.0}, {1, 2, 3});
  ASSERT_TRUE(SyncSeriesInPlace(exact, Reference, TSyncMode::smSoft, 0));
  EXPECT_EQ(Xs(exact), (std::vector<double>{12.0}));
  EXPECT_EQ(Ys(exact), (std::vector<double>{2}));
}

TEST_F(Synchronisation, OntoAnEmptyReferenceLeavesNoPoints) {
  for (TSyncMode mode : {TSyncMode::smHard, TSyncMode::smSoft, TSyncMode::smCombined}) {
    TStatisticSeries s;
    CopyStatisticSeries(s, Series);
    EXPECT_TRUE(SyncSeriesInPlace(s, TStatisticSeries(), mode, 0.5));
    EXPECT_EQ(s.Count(), 0);
  }
}

TEST_F(Synchronisation, ResultMayReplaceTheSeriesItHolds) {
  std::unique_ptr<TStatisticSeries> result = std::make_unique<TStatisticSeries>();
  CopyStatisticSeries(*result, Series);
  ASSERT_TRUE(SyncSeries(*result, Reference, result, TSyncMode::smSoft, 0.5));
  EXPECT_EQ(Ys(*result), (std::vector<double>{1}));
}

}  // namespace
