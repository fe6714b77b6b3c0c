// Synchronisation and cutting against literal transcriptions of their definitions (a scan of the
// whole series for every reference time stamp; point-by-point deletion), on random data made to
// hit the hard cases: duplicated time stamps, equal distances on both sides of a time stamp, NaN X,
// NaN Y, unsorted X, tolerance 0.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "core/series/uCompHelper.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool LiteralSyncSeriesInPlace(TStatisticSeries& series, const TStatisticSeries& reference,
                              TSyncMode mode, long double tolerance) {
  if (mode == TSyncMode::smCombined) CalcSeriesStatistics(series);
  if (reference.Count() == 0) {
    series.Clear();
    return true;
  }
  TStatisticSeries temp;
  const long double w = std::fabs(tolerance);
  for (int i = 0; i < reference.Count(); ++i) {
    const double t = reference.XValue(i);
    long double best = w > 0 ? 3 * w : 1.0L;
    bool found = false;
    double value = 0;
    for (int j = 0; j < series.Count(); ++j) {
      const long double x = series.XValue(j);
      if (x >= t - w && x <= t + w && std::fabs(x - t) < best) {
        found = true;
        best = std::fabs(x - t);
        value = series.YValue(j);
      }
      if (found && best == 0) break;
    }
    if (found) {
      temp.AddXY(t, value);
    } else if (mode == TSyncMode::smHard) {
      return false;
    } else if (mode == TSyncMode::smCombined) {
      temp.AddXY(t, static_cast<double>(series.Mean));
    }
  }
  CopySeriesPoints(series, temp);
  return true;
}

void LiteralCutSeriesToFragments(TStatisticSeries& series, const ArrayOfFragment& fragments) {
  int i = 0;
  while (i < series.Count()) {
    bool inside = false;
    for (const TFragment& f : fragments) {
      const long double x = series.XValue(i);
      if (f.StartTime <= x && x <= f.EndTime) {
        inside = true;
        break;
      }
    }
    if (inside)
      ++i;
    else
      series.Delete(i);
  }
}

void ExpectSamePoints(const TStatisticSeries& a, const TStatisticSeries& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int i = 0; i < a.Count(); ++i) {
    ASSERT_TRUE(SameBits(a.XValue(i), b.XValue(i))) << i;
    ASSERT_TRUE(SameBits(a.YValue(i), b.YValue(i))) << i;
  }
}

// Time stamps on a grid of quarter days (exact in binary, so distances tie exactly), some off the
// grid, some NaN; values distinct so that the chosen point shows.
class RandomSeries {
 public:
  explicit RandomSeries(unsigned seed) : rng_(seed) {}

  double Time(bool allowNaN) {
    const int kind = Uniform(0, 19);
    if (allowNaN && kind == 0) return kNaN;
    if (kind < 4) return 100 + std::uniform_real_distribution<double>(0, 10)(rng_);
    return 100 + 0.25 * Uniform(0, 40);
  }

  TStatisticSeries Make(int count, bool sorted, bool allowNaN) {
    std::vector<double> xs;
    for (int i = 0; i < count; ++i) xs.push_back(Time(allowNaN));
    if (sorted) std::sort(xs.begin(), xs.end());
    TStatisticSeries s;
    for (int i = 0; i < count; ++i) s.AddXY(xs[i], Uniform(0, 30) == 0 ? kNaN : i + 0.5);
    return s;
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

TEST(SeriesLiteralComparison, SynchronisationEqualsTheFullScan) {
  ScopedRecordingPrompter recorder;  // combined mode reports gaps
  RandomSeries random(20240611);
  const long double tolerances[] = {0, 0.125, 0.25, 0.3, 1.0, -0.25, 1e-9, 100};
  const TSyncMode modes[] = {TSyncMode::smHard, TSyncMode::smSoft, TSyncMode::smCombined};
  int matches = 0;
  for (int round = 0; round < 400; ++round) {
    const bool sortedSeries = round % 2 == 0;
    const bool sortedReference = round % 3 != 0;
    const TStatisticSeries series = random.Make(random.Uniform(0, 60), sortedSeries, true);
    const TStatisticSeries reference =
        random.Make(random.Uniform(0, 40), sortedReference, round % 4 == 0);
    const long double tolerance = tolerances[round % std::size(tolerances)];
    for (TSyncMode mode : modes) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " mode " << int(mode));
      TStatisticSeries ours, literal;
      CopyStatisticSeries(ours, series);
      CopyStatisticSeries(literal, series);
      const bool ok = SyncSeriesInPlace(ours, reference, mode, tolerance);
      ASSERT_EQ(ok, LiteralSyncSeriesInPlace(literal, reference, mode, tolerance));
      ExpectSamePoints(ours, literal);
      if (ok && mode == TSyncMode::smSoft) matches += ours.Count();
    }
  }
  EXPECT_GT(matches, 1000);  // the data exercises matching, not only misses
}

TEST(SeriesLiteralComparison, CuttingEqualsPointByPointDeletion) {
  RandomSeries random(7);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const TStatisticSeries series = random.Make(random.Uniform(0, 80), round % 2 == 0, true);
    ArrayOfFragment fragments;
    // Sometimes many, so that the cut's lookup along sorted time stamps makes long jumps.
    const int count = random.Uniform(0, round % 3 == 0 ? 40 : 8);
    for (int f = 0; f < count; ++f) {
      // Ends on the grid, so that points sit exactly on them; some reversed, some NaN.
      long double a = random.Time(round % 5 == 0), b = random.Time(false);
      if (random.Uniform(0, 3) != 0 && a > b) std::swap(a, b);
      fragments.push_back(TFragment(static_cast<std::uint8_t>(f % 2), f % 3 == 0, a, b));
    }
    TStatisticSeries ours, literal;
    CopyStatisticSeries(ours, series);
    CopyStatisticSeries(literal, series);
    CutSeriesToFragments(ours, fragments);
    LiteralCutSeriesToFragments(literal, fragments);
    ExpectSamePoints(ours, literal);
  }
}

}  // namespace
