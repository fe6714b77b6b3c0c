#include "core/series/classTimeSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/series/uCompHelper.h"
#include "core/series/unitStatisticFunction.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/SmallStack.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr long double kMaxExtended = std::numeric_limits<long double>::max();

TEST(TimeSeries, PointListKeepsOrderAndColoursFollowTheirPoints) {
  TStatisticSeries s;
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.Mean, 0);
  EXPECT_FALSE(s.IsLab);
  const double xs[] = {3, 1, 2, 5, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.AddXY(xs[i], xs[i] * 10), i);
  s.SetXValue(0, 9.0);  // changing X does not move the point
  EXPECT_EQ(Xs(s), (std::vector<double>{9, 1, 2, 5, 4}));

  EXPECT_EQ(s.PointColor(2), clDefault);
  s.SetPointColor(2, clNone);
  s.Delete(0);  // later points and their colours move down by one
  EXPECT_EQ(Xs(s), (std::vector<double>{1, 2, 5, 4}));
  EXPECT_EQ(s.PointColor(1), clNone);
  EXPECT_EQ(s.PointColor(0), clDefault);
  s.AddXY(6, 60);
  EXPECT_EQ(s.PointColor(4), clDefault);

  s.KeepPointsWhere([](const TSeriesPoint& p) { return p.X != 1; });
  EXPECT_EQ(Xs(s), (std::vector<double>{2, 5, 4, 6}));
  EXPECT_EQ(s.PointColor(0), clNone);
  s.DeleteRange(1, 2);
  EXPECT_EQ(Xs(s), (std::vector<double>{2, 6}));
  EXPECT_EQ(s.YValue(1), 60);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  s.AddXY(1, 1);
  EXPECT_EQ(s.PointColor(0), clDefault);
}

struct StatisticsCase {
  std::vector<double> Y;
  long double Mean, Median, Variance, StdDeviation, Variation;
  std::size_t Messages;
};

TEST(TimeSeries, StatisticsTable) {
  const long double nan = kNaN;
  const StatisticsCase cases[] = {
      {{}, 0, 0, 0, 0, kMaxExtended, 0},
      {{1, 2, 3, 4}, 2.5, 2.5, 1.25, 1.118033988749895, 0.447213595499958, 0},
      {{5, 1, 4, 2, 3}, 3, 3, 2, 1.4142135623730950488L, 0.4714045207910316829L, 0},
      {{2, 4, 4, 4, 5, 5, 7, 9}, 5, 4.5, 4, 2, 0.4, 0},
      {{1, kNaN, 3}, 2, 2, nan, nan, nan, 1},
      {{-1, 1}, 0, 0, 1, 1, kMaxExtended, 0},
      {{-2, -4}, -3, -3, 1, 1, -1.0L / 3, 0},
      // However many gaps, one message per computation.
      {{kNaN, kNaN, kNaN}, 0, 0, nan, nan, kMaxExtended, 1},
  };
  for (const StatisticsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Y));
    ScopedRecordingPrompter recorder;
    TStatisticSeries s = SeriesOfY(c.Y);
    CalcSeriesStatistics(s);
    EXPECT_FLOAT_AGREE(s.Mean, c.Mean, 1e-18L, 0);
    EXPECT_FLOAT_AGREE(s.Median, c.Median, 1e-18L, 0);
    EXPECT_FLOAT_AGREE(s.Variance, c.Variance, 1e-18L, 0);
    EXPECT_FLOAT_AGREE(s.StdDeviation, c.StdDeviation, 1e-15L, 0);
    EXPECT_FLOAT_AGREE(s.Variation, c.Variation, 1e-15L, 0);
    EXPECT_EQ(recorder->Texts(), std::vector<std::string>(c.Messages, "Пустое значение!"));

    // The mean alone: the same bits and the same message, the other statistics untouched.
    ScopedRecordingPrompter meanRecorder;
    TStatisticSeries m = SeriesOfY(c.Y);
    m.Median = m.Variance = m.StdDeviation = m.Variation = 7;
    CalcSeriesMean(m);
    EXPECT_TRUE(SameBitsExtended(m.Mean, s.Mean));
    EXPECT_EQ(m.Median, 7);
    EXPECT_EQ(m.Variation, 7);
    EXPECT_EQ(meanRecorder->Texts(), recorder->Texts());
  }
}

// The median beside a full sort, and the mean and variance beside plain sums in point order:
// columns with many equal values and gaps, and long columns of shapes that the selection of the
// median among values near a sample's median may misjudge (sorted, reversed, few distinct values,
// values repeating with the sample's stride, one value, mostly gaps).
TEST(TimeSeries, StatisticsAgreeWithSortAndPlainSums) {
  std::mt19937_64 rng(5);
  std::normal_distribution<double> normal(50, 10);
  const struct {
    const char* Shape;
    std::function<double(int)> Value;
  } shapes[] = {
      {"gaps and equal values", [](int i) { return i % 7 == 0 ? kNaN : (i * 37) % 101; }},
      {"normal with gaps", [&](int i) { return i % 5 == 0 ? kNaN : normal(rng); }},
      {"sorted", [](int i) { return i * 0.5; }},
      {"reversed", [](int i) { return -i * 0.25; }},
      {"three values", [&](int) { return 0.1 + 0.6 * static_cast<double>(rng() % 3); }},
      {"period of the sample stride", [](int i) { return i % 32 == 0 ? 1e9 : (i % 13) - 6.0; }},
      {"one value", [](int) { return 3.0; }},
      {"mostly gaps", [&](int i) { return i % 3 == 0 ? normal(rng) : kNaN; }},
  };
  for (const auto& shape : shapes)
    for (int n : {1000, 1001, 131072, 131073, 400001}) {
      TStatisticSeries s;
      for (int i = 0; i < n; ++i) s.AddXY(i, shape.Value(i));
      ScopedRecordingPrompter recorder;
      CalcSeriesStatistics(s);

      extendedArray sorted;
      SortedSeriesValues(s, sorted);
      const std::size_t m = sorted.size();
      const long double median =
          m % 2 == 1 ? sorted[m / 2] : (sorted[m / 2] + sorted[m / 2 - 1]) * 0.5L;
      EXPECT_EQ(s.Median, median) << shape.Shape << ", " << n;

      long double sum = 0, squares = 0;
      for (const TSeriesPoint& p : s.Points())
        if (!std::isnan(p.Y)) sum += p.Y;
      const long double mean = sum / static_cast<long double>(m);
      for (const TSeriesPoint& p : s.Points()) squares += (p.Y - mean) * (p.Y - mean);
      EXPECT_EQ(s.Mean, mean) << shape.Shape << ", " << n;
      EXPECT_TRUE(std::isnan(squares) ? std::isnan(s.Variance) : s.Variance == squares / n)
          << shape.Shape << ", " << n;
    }
}

// Project loading computes statistics on a worker thread with a 4 MiB stack; a sorted column of a
// million points must finish there.
TEST(TimeSeries, StatisticsOfAMillionSortedPointsOnASmallStack) {
  TStatisticSeries series;
  const int n = 1'000'000;
  series.Reserve(n);
  for (int i = 0; i < n; ++i) series.AddXY(i, i);

  RunOnStack(kJobStackBytes, [&series] { CalcSeriesStatistics(series); });

  EXPECT_EQ(series.Mean, 499999.5L);
  EXPECT_EQ(series.Median, 499999.5L);
  // Population variance of 0 ... n - 1 is (n^2 - 1) / 12.
  EXPECT_FLOAT_AGREE(series.Variance, (1e12L - 1) / 12, 1e-15L, 0);
}

TEST(TimeSeries, CopyReplacesPointsAndCarriesEverythingButPointColours) {
  TStatisticSeries source = SeriesOfY({4, 5, 6});
  source.Title = "T1";
  source.IsLab = true;
  source.Appearance.LineWidth = 2;
  source.Appearance.ShowPoints = true;
  SetSeriesColor(source, clRed);
  {
    ScopedRecordingPrompter recorder;
    CalcSeriesStatistics(source);
  }
  SetPointEmpty(source, 1, false);  // false changes nothing
  EXPECT_EQ(source.YValue(1), 5);
  SetPointEmpty(source, 1, true);
  EXPECT_EQ(source.PointColor(1), clNone);
  EXPECT_TRUE(std::isnan(source.XValue(1)) && IsEmptyPoint(source, 1) && IsNaNPoint(source, 1));

  TStatisticSeries dest = SeriesOfY({1, 2, 3, 4, 5});
  dest.SetPointColor(0, clNone);
  CopyStatisticSeries(dest, source);
  ASSERT_EQ(dest.Count(), 3);
  EXPECT_EQ(dest.XValue(0), 0);
  EXPECT_EQ(dest.YValue(2), 6);
  EXPECT_TRUE(std::isnan(dest.XValue(1)) && std::isnan(dest.YValue(1)));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dest.PointColor(i), clDefault);
  EXPECT_EQ(dest.Title, "T1");
  EXPECT_TRUE(dest.IsLab);
  EXPECT_EQ(dest.Appearance, source.Appearance);
  EXPECT_EQ(SeriesColor(dest), clRed);
  EXPECT_EQ(dest.Mean, source.Mean);
  EXPECT_EQ(dest.Variation, source.Variation);

  CopySeries(dest, dest);  // copying a series onto itself keeps its points
  EXPECT_EQ(dest.Count(), 3);
  dest.SetPointColor(2, clRed);
  dest.CopyPoints(dest.Points().subspan(1));  // and a part of its own points
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_TRUE(std::isnan(dest.YValue(0)));
  EXPECT_EQ(dest.YValue(1), 6);
  EXPECT_EQ(dest.PointColor(1), clDefault);
}

// Points filled side by side are those FillPoints writes, whatever the count against the shares
// (none, fewer than one share, several with a remainder), onto a series of more, fewer or as many
// points, with point colours or without; the room the series has is kept.
TEST(TimeSeries, PointsFilledSideBySideAreThoseFilledInOrder) {
  const auto point = [](std::size_t i) {
    return TSeriesPoint{static_cast<double>(i), std::sin(static_cast<double>(i))};
  };
  for (const std::size_t count : {std::size_t{0}, std::size_t{5}, 3 * kSmallWork + 7}) {
    for (const std::size_t before : {std::size_t{0}, count, count + 3}) {
      TStatisticSeries plain;
      for (std::size_t i = 0; i < before; ++i) plain.AddXY(-1, -1);
      if (before > 0) plain.SetPointColor(0, clRed);
      TStatisticSeries sideBySide = plain;
      sideBySide.Reserve(static_cast<int>(before + 3));
      const TSeriesPoint* room = sideBySide.Points().data();
      plain.FillPoints(count, point);
      sideBySide.FillPointsSideBySide(count, point);
      ASSERT_EQ(sideBySide.Count(), plain.Count());
      EXPECT_TRUE(std::equal(
          plain.Points().begin(), plain.Points().end(), sideBySide.Points().begin(),
          [](const TSeriesPoint& a, const TSeriesPoint& b) { return a.X == b.X && a.Y == b.Y; }));
      EXPECT_FALSE(sideBySide.HasPointColors());
      if (count <= before + 3) {
        EXPECT_EQ(sideBySide.Points().data(), room);
      }
    }
  }
}

TEST(TimeSeries, SortedValuesSkipGapsAndSortingPutsNaNLast) {
  extendedArray values{7};
  SortedSeriesValues(SeriesOfY({3, kNaN, 1, 2, kNaN}), values);
  EXPECT_EQ(values, (extendedArray{1, 2, 3}));

  extendedArray mixed;
  for (int i = 0; i < 200; ++i) mixed.push_back(i % 3 == 0 ? kNaN : (i * 53) % 97);
  SortExtendedArray(mixed);
  const auto firstNaN =
      std::find_if(mixed.begin(), mixed.end(), [](long double v) { return std::isnan(v); });
  EXPECT_TRUE(std::is_sorted(mixed.begin(), firstNaN));
  EXPECT_TRUE(std::all_of(firstNaN, mixed.end(), [](long double v) { return std::isnan(v); }));
  EXPECT_EQ(mixed.end() - firstNaN, 67);
}

}  // namespace
