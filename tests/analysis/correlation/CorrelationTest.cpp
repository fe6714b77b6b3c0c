#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The textbook two-pass Pearson coefficient of equally long value lists, in extended precision:
// the covariance of the deviations over the product of the deviations' norms.
long double ReferencePearson(const std::vector<double>& a, const std::vector<double>& b) {
  const long double n = static_cast<long double>(a.size());
  long double meanA = 0, meanB = 0;
  for (std::size_t t = 0; t < a.size(); ++t) {
    meanA += a[t];
    meanB += b[t];
  }
  meanA /= n;
  meanB /= n;
  long double cov = 0, va = 0, vb = 0;
  for (std::size_t t = 0; t < a.size(); ++t) {
    cov += (a[t] - meanA) * (b[t] - meanB);
    va += (a[t] - meanA) * (a[t] - meanA);
    vb += (b[t] - meanB) * (b[t] - meanB);
  }
  return cov / std::sqrt(va * vb);
}

std::vector<double> Slice(const std::vector<double>& v, std::size_t first, std::size_t count) {
  return {v.begin() + static_cast<std::ptrdiff_t>(first),
          v.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// A random walk around `level` and a second series that follows it `lag` points later, scaled,
// with noise of its own.
struct LaggedPair {
  std::vector<double> A, B;
  LaggedPair(std::size_t n, std::size_t lag, double level, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> noise(0, 1);
    double walk = 0;
    for (std::size_t t = 0; t < n; ++t) {
      walk = 0.95 * walk + noise(rng);
      A.push_back(level + walk);
    }
    for (std::size_t t = 0; t < n; ++t)
      B.push_back(-3 * (t >= lag ? A[t - lag] : level) + 0.3 * noise(rng) + 2 * level);
  }
};

TEST(Correlation, SmallCases) {
  ScopedRecordingPrompter prompter;
  const double tiny = 2e-14;  // deviations of 1e-14, below the flat threshold
  const struct {
    const char* Name;
    std::vector<double> A, B;
    double Expected;
  } cases[] = {
      // The 3 points pair with the last 3 of the longer, whichever is longer; the first 3 of the
      // longer would give a negative coefficient.
      {"5 and 3 points", {9, -4, 1, 2, 3}, {10, 20, 30}, 1},
      {"3 and 5 points", {10, 20, 30}, {9, -4, 1, 2, 3}, 1},
      {"two constants", {4, 4, 4}, {7, 7, 7}, 1},
      {"constant and varying", {4, 4, 4}, {1, 2, 3}, 0},
      {"varying and constant", {1, 2, 3}, {4, 4, 4}, 0},
      {"y = 2x + 1", {0, 1, 2, 3, 4}, {1, 3, 5, 7, 9}, 1},
      {"y = -x", {0, 1, 2, 3, 4}, {0, -1, -2, -3, -4}, -1},
      {"a gap among the pairs", {1, kNaN, 3}, {1, 2, 3}, 0},
      {"a gap before the pairs", {kNaN, 1, 2, 3}, {2, 4, 6}, 1},
      {"no points", {}, {1, 2, 3}, 0},
      {"both without points", {}, {}, 0},
      {"one point each", {3}, {5}, 1},
      {"one deviation below 1e-13", {1, 1 + tiny}, {1, 2}, 0},
      {"both deviations below 1e-13", {1, 1 + tiny}, {5, 5 + 4 * tiny}, 1},
  };
  for (const auto& c : cases) {
    const double r = TKorvel::Correlation(SeriesOfY(c.A), SeriesOfY(c.B));
    EXPECT_FLOAT_AGREE(r, c.Expected, 1e-15, 1e-15) << c.Name;
  }
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST(Correlation, TimeStampsAreNotCompared) {
  const TStatisticSeries a = SeriesOf({100, 50, 7}, {1, 2, 3});
  const TStatisticSeries b = SeriesOf({0, 1, 2}, {2, 4, 7});
  EXPECT_TRUE(SameBits(TKorvel::Correlation(a, b),
                       TKorvel::Correlation(SeriesOfY({1, 2, 3}), SeriesOfY({2, 4, 7}))));
}

TEST(Correlation, AgreesWithTwoPassPearsonOnRandomData) {
  const struct {
    double Level;
    std::size_t Lag;
  } cases[] = {{0, 0}, {0, 25}, {1000, 3}, {-800, 60}, {1e6, 7}};
  for (const auto& c : cases) {
    const LaggedPair p(20000, c.Lag, c.Level, 11);
    const std::size_t n = p.A.size() - c.Lag;
    // B shifted back by the lag against the end-aligned A ...
    const double r =
        TKorvel::Correlation(SeriesOfY(Slice(p.A, 0, n)), SeriesOfY(Slice(p.B, c.Lag, n)));
    const long double expected = ReferencePearson(Slice(p.A, 0, n), Slice(p.B, c.Lag, n));
    EXPECT_GE(DigitsOfAgreement(r, expected), 12) << c.Level << " " << c.Lag;
    EXPECT_LT(r, -0.99) << c.Level << " " << c.Lag;
    // ... and the whole of B against the last n points of A: the longer aligned at its end.
    const double aligned = TKorvel::Correlation(SeriesOfY(p.A), SeriesOfY(Slice(p.B, 0, n)));
    EXPECT_GE(DigitsOfAgreement(aligned, ReferencePearson(Slice(p.A, c.Lag, n), Slice(p.B, 0, n))),
              12);
  }
}

// A long constant series whose values do not sum exactly (its mean summed from zero would round,
// and so would its deviation, beyond 1e-13 at these levels) is flat everywhere: against a varying
// series 0, against another flat series 1.
TEST(Correlation, LongConstantSeriesAreFlat) {
  std::mt19937_64 rng(9);
  std::normal_distribution<double> noise(50, 10);
  std::vector<double> varying(100000);
  for (double& v : varying) v = noise(rng);
  TStatisticSeries low = SeriesOfY(std::vector<double>(100000, 1000.1));
  TStatisticSeries high = SeriesOfY(std::vector<double>(100000, 1e6 + 0.1));
  TStatisticSeries other = SeriesOfY(varying);
  const struct {
    const TStatisticSeries *A, *B;
    double Expected;
  } cases[] = {{&low, &other, 0}, {&other, &high, 0}, {&low, &high, 1}, {&high, &high, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(TKorvel::Correlation(*c.A, *c.B), c.Expected);
    for (const TBar& bar : TKorvel::CrossCorrelation(5, *c.A, *c.B)) EXPECT_EQ(bar.Y, c.Expected);
  }
  const TCorrelationMatrix m = TKorvel::CorrelationMatrix({&low, &other, &high});
  EXPECT_EQ(m.At(0, 1), 0);
  EXPECT_EQ(m.At(1, 2), 0);
  EXPECT_EQ(m.At(0, 2), 1);
}

TEST(CrossCorrelation, OneBarPerLag) {
  const std::vector<double> a = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
  const std::vector<double> b = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8};

  TBarList bars = TKorvel::CrossCorrelation(0, SeriesOfY(a), SeriesOfY(b));
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].X, 1);
  EXPECT_EQ(bars[0].Label, "0");
  EXPECT_EQ(bars[0].Color, clDefault);
  EXPECT_TRUE(SameBits(bars[0].Y, TKorvel::Correlation(SeriesOfY(a), SeriesOfY(b))));

  // Bar k pairs the first 10 - k points of a with the last 10 - k of b.
  bars = TKorvel::CrossCorrelation(3, SeriesOfY(a), SeriesOfY(b));
  ASSERT_EQ(bars.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(bars[k].X, static_cast<double>(k + 1));
    EXPECT_EQ(bars[k].Label, std::to_string(k));
    const double pairs =
        TKorvel::Correlation(SeriesOfY(Slice(a, 0, 10 - k)), SeriesOfY(Slice(b, k, 10 - k)));
    EXPECT_TRUE(SameBits(bars[k].Y, pairs)) << k;
  }

  // A lag equal to the count leaves no pair: the last bar is 0.
  bars = TKorvel::CrossCorrelation(10, SeriesOfY(a), SeriesOfY(b));
  ASSERT_EQ(bars.size(), 11u);
  EXPECT_EQ(bars[10].Y, 0);
  EXPECT_EQ(bars[10].Label, "10");

  EXPECT_TRUE(TKorvel::CrossCorrelation(-1, SeriesOfY(a), SeriesOfY(b)).empty());
}

// Outside the page's precondition (a shorter second series, a lag beyond the count) the series
// are taken on their common length and lags without pairs give 0, never values past a series.
TEST(CrossCorrelation, WorksOnTheCommonLength) {
  const std::vector<double> a = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
  const std::vector<double> b = {2, 7, 1, 8, 2, 8};
  const TBarList bars = TKorvel::CrossCorrelation(8, SeriesOfY(a), SeriesOfY(b));
  ASSERT_EQ(bars.size(), 9u);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    EXPECT_EQ(bars[k].X, static_cast<double>(k + 1));
    const double expected =
        k < 6 ? TKorvel::Correlation(SeriesOfY(Slice(a, 0, 6 - k)), SeriesOfY(Slice(b, k, 6 - k)))
              : 0;
    EXPECT_TRUE(SameBits(bars[k].Y, expected)) << k;
  }
  // A series without points: every bar 0.
  for (const TBar& bar : TKorvel::CrossCorrelation(2, SeriesOfY(a), SeriesOfY({})))
    EXPECT_EQ(bar.Y, 0);
}

// Long enough that the lags are shared among the cores.
TEST(CrossCorrelation, AgreesWithTwoPassPearsonAndPeaksAtTheLag) {
  const std::size_t lag = 17;
  const LaggedPair p(40000, lag, 250, 5);
  const TBarList bars = TKorvel::CrossCorrelation(60, SeriesOfY(p.A), SeriesOfY(p.B));
  ASSERT_EQ(bars.size(), 61u);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const std::size_t n = p.A.size() - k;
    const long double expected = ReferencePearson(Slice(p.A, 0, n), Slice(p.B, k, n));
    EXPECT_GE(DigitsOfAgreement(bars[k].Y, expected), 12) << k;
  }
  const auto strongest = std::min_element(bars.begin(), bars.end(),
                                          [](const TBar& x, const TBar& y) { return x.Y < y.Y; });
  EXPECT_EQ(strongest->Label, std::to_string(lag));
}

// Sizes and lags taken directly and by transform, levels far from zero, a gap: every bar is the
// coefficient of its lag's pairs (SeriesCorrelation of them) to 1e-12, and exactly 0 where the
// pairs hold the gap or there are none.
TEST(CrossCorrelation, EveryBarIsTheCorrelationOfItsPairs) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  const struct {
    std::size_t N;
    int MaxLag;
    double Level;
    std::size_t GapInB;
  } cases[] = {
      {10, 9, 0, kNone},        {200, 30, 3, kNone},      {1000, 1000, 0, kNone},
      {3000, 2999, 1e6, kNone}, {30000, 400, 1e6, kNone}, {20000, 300, -50, 150},
      {3000, 3000, 7, 2990},
  };
  for (const auto& c : cases) {
    LaggedPair p(c.N, 17, c.Level, static_cast<unsigned>(c.N));
    if (c.GapInB != kNone) p.B[c.GapInB] = kNaN;
    const TBarList bars = TKorvel::CrossCorrelation(c.MaxLag, SeriesOfY(p.A), SeriesOfY(p.B));
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(c.MaxLag) + 1);
    for (std::size_t k = 0; k < bars.size(); ++k) {
      const std::size_t n = c.N - std::min(k, c.N);
      if (n == 0 || (c.GapInB != kNone && k <= c.GapInB)) {
        EXPECT_EQ(bars[k].Y, 0) << c.N << " lag " << k;
        continue;
      }
      const double expected =
          TKorvel::Correlation(SeriesOfY(Slice(p.A, 0, n)), SeriesOfY(Slice(p.B, k, n)));
      EXPECT_FLOAT_AGREE(bars[k].Y, expected, 0, 1e-12) << c.N << " lag " << k;
    }
  }
}

// A list covering the special cases of the coefficient and of the pairing: several point counts
// (pairs of different counts align at the end), counts beyond one chunk of the shared buffer and
// more series than one tile, a constant series, a gap, a series without points.
std::vector<std::unique_ptr<TStatisticSeries>> MixedList() {
  std::mt19937_64 rng(3);
  std::normal_distribution<double> noise(0, 1);
  const std::size_t counts[] = {12000, 12000, 12000, 8000,  12000, 12000, 12000,
                                12000, 12000, 8000,  12000, 12000, 1,     12000,
                                12000, 12000, 12000, 12000, 0,     11999};
  std::vector<std::unique_ptr<TStatisticSeries>> list;
  for (std::size_t i = 0; i < std::size(counts); ++i) {
    std::vector<double> y;
    for (std::size_t t = 0; t < counts[i]; ++t)
      y.push_back(i == 4 ? 7.5
                         : 500 + 50.0 * i + std::sin(t * 0.001 * (1 + i % 5)) + 0.1 * noise(rng));
    if (i == 6) y[4321] = kNaN;
    list.push_back(std::make_unique<TStatisticSeries>(SeriesOfY(y)));
  }
  return list;
}

TEST(CorrelationMatrix, EqualsCorrelationPairByPairToTheBit) {
  const auto owned = MixedList();
  ArrayOfStatSeries list;
  for (const auto& s : owned) list.push_back(s.get());

  const TCorrelationMatrix m = TKorvel::CorrelationMatrix(list);
  ASSERT_EQ(m.Count, static_cast<int>(list.size()));
  ASSERT_EQ(m.Values.size(), list.size() * list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    for (std::size_t j = 0; j < list.size(); ++j) {
      const double r = TKorvel::Correlation(*list[i], *list[j]);
      EXPECT_TRUE(SameBits(m.At(static_cast<int>(i), static_cast<int>(j)), r))
          << i << " " << j << ": " << m.At(static_cast<int>(i), static_cast<int>(j)) << " " << r;
    }
  EXPECT_EQ(m.At(4, 4), 1);  // the constant series with itself
  EXPECT_EQ(m.At(4, 0), 0);
  EXPECT_EQ(m.At(6, 0), 0);  // the gap

  EXPECT_EQ(TKorvel::CorrelationMatrix({}).Count, 0);
}

}  // namespace
