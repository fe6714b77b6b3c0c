#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/series/classFilteringObject.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Time stamps one minute apart.
double T(int i) { return 45000.0 + i / 1440.0; }
std::vector<double> Ts(int first, int count) {
  std::vector<double> t;
  for (int i = first; i < first + count; ++i) t.push_back(T(i));
  return t;
}

// The values as the series holds them, NaN equal to NaN.
::testing::AssertionResult SameValues(const std::vector<double>& actual,
                                      const std::vector<double>& expected) {
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) same = SameBits(actual[i], expected[i]);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " instead of "
                                       << ::testing::PrintToString(expected);
}

// A pipeline after Reset whose source holds the values at T(0), T(1), ...
TPrepareSeries PipelineWith(const std::vector<double>& ys) {
  TPrepareSeries p;
  p.Reset();
  for (std::size_t i = 0; i < ys.size(); ++i) p.Source.AddXY(T(static_cast<int>(i)), ys[i]);
  return p;
}

TEST(PrepareSeries, OutlierBecomesGapAndEachFillerFillsIt) {
  TPrepareSeries p = PipelineWith({1, 20, 3});
  p.SetLimits(-10, 10);
  EXPECT_TRUE(SameValues(Xs(p.Filtered), {T(0), kNaN, T(2)}));
  EXPECT_TRUE(SameValues(Ys(p.Filtered), {1, kNaN, 3}));
  EXPECT_EQ(p.Filtered.PointColor(1), clNone);
  EXPECT_EQ(p.Filtered.PointColor(0), clDefault);
  EXPECT_EQ(p.Mean, 2);
  EXPECT_EQ(p.Median, 2);
  EXPECT_EQ(p.Filled.Count(), 0);  // later stages are rebuilt only when asked

  p.FillGapsWithValue(p.Mean);
  EXPECT_TRUE(SameValues(Xs(p.Filled), Ts(0, 3)));
  EXPECT_TRUE(SameValues(Ys(p.Filled), {1, 2, 3}));
  EXPECT_EQ(p.Filled.PointColor(1), clDefault);

  p.FillGapsWithPrevious();
  EXPECT_TRUE(SameValues(Xs(p.Filled), Ts(0, 3)));
  EXPECT_TRUE(SameValues(Ys(p.Filled), {1, 1, 3}));
}

TEST(PrepareSeries, LimitsKeepValuesEqualToThem) {
  const double up = std::nextafter(0.1, 1.0);
  const double below = std::nextafter(0.3, 0.0);
  struct Case {
    std::vector<double> Source;
    long double Lower, Upper;
    std::vector<double> Filtered;
  };
  const Case cases[] = {
      {{-10, -10.5, 3, 10, 10.5, kNaN}, -10, 10, {-10, kNaN, 3, 10, kNaN, kNaN}},
      {{-10, -10.5, 3, 10, 10.5}, 3, 3, {kNaN, kNaN, 3, kNaN, kNaN}},
      // Limits typed as text: the value read from the same text stays although the extended
      // limit lies just below (0.1) or above (0.3) it; the next double goes.
      {{0.1, up, 0.05}, 0, 0.1L, {0.1, kNaN, 0.05}},
      {{0.3, below, 0.5}, 0.3L, 1, {0.3, kNaN, 0.5}},
      {{0.1, 0.3}, -1e4000L, 1e4000L, {0.1, 0.3}},  // limits beyond the range of a double
  };
  for (const Case& c : cases) {
    TPrepareSeries p = PipelineWith(c.Source);
    p.SetLimits(c.Lower, c.Upper);
    EXPECT_TRUE(SameValues(Ys(p.Filtered), c.Filtered)) << static_cast<double>(c.Lower);
    // A removed value loses its time stamp too; a gap of the source keeps its own.
    std::vector<double> xs;
    for (std::size_t i = 0; i < c.Source.size(); ++i)
      xs.push_back(!std::isnan(c.Source[i]) && std::isnan(c.Filtered[i]) ? kNaN : T(int(i)));
    EXPECT_TRUE(SameValues(Xs(p.Filtered), xs)) << static_cast<double>(c.Lower);
    EXPECT_EQ(p.LowerLimit, c.Lower);
    EXPECT_EQ(p.UpperLimit, c.Upper);
  }
}

TEST(PrepareSeries, EachGapFillingMode) {
  enum class Mode { Mean, Median, Previous };
  struct Case {
    std::vector<double> Source;
    Mode How;
    std::vector<double> Filled;
  };
  const Case cases[] = {
      {{1, kNaN, 2, 10, 50}, Mode::Mean, {1, 13.0 / 3, 2, 10, 13.0 / 3}},
      {{1, kNaN, 2, 10, 50}, Mode::Median, {1, 2, 2, 10, 2}},          // odd count: the middle one
      {{4, kNaN, 1, 3, 2, 99}, Mode::Median, {4, 2.5, 1, 3, 2, 2.5}},  // even: mean of two
      // A run of gaps repeats the last value before it; a gap at point 0 takes 0.
      {{kNaN, 7, kNaN, kNaN, kNaN, 2}, Mode::Previous, {0, 7, 7, 7, 7, 2}},
      {{50, 7, 20, 5}, Mode::Previous, {0, 7, 7, 5}},
  };
  for (const Case& c : cases) {
    TPrepareSeries p = PipelineWith(c.Source);
    p.SetLimits(-10, 10);
    switch (c.How) {
      case Mode::Mean:
        p.FillGapsWithValue(p.Mean);
        break;
      case Mode::Median:
        p.FillGapsWithValue(p.Median);
        break;
      case Mode::Previous:
        p.FillGapsWithPrevious();
        break;
    }
    const int n = static_cast<int>(c.Source.size());
    EXPECT_TRUE(SameValues(Ys(p.Filled), c.Filled)) << static_cast<int>(c.How);
    // Every filled gap stands at its own time stamp again, also one the filter blanked.
    EXPECT_TRUE(SameValues(Xs(p.Filled), Ts(0, n))) << static_cast<int>(c.How);
  }
}

TEST(PrepareSeries, MeanIsSummedInExtendedPrecision) {
  // In doubles 1e16 + 1 is 1e16 again and the mean would be 0.
  TPrepareSeries p = PipelineWith({1e16, 1, -1e16});
  p.SetLimits(-1e17L, 1e17L);
  EXPECT_EQ(p.Mean, 1.0L / 3.0L);
  EXPECT_EQ(p.Median, 1);
}

TEST(PrepareSeries, AllGapColumnFailsTheFilter) {
  struct Case {
    std::vector<double> Source;
    long double Lower, Upper;
  };
  const Case cases[] = {
      {{kNaN, kNaN, kNaN}, -10, 10},
      {{1, 2, 3}, 5, -5},  // a lower limit above the upper one empties every point
      {{}, -10, 10},
  };
  for (const Case& c : cases) {
    TPrepareSeries p = PipelineWith(c.Source);
    p.Median = 42;  // left from an earlier column
    EXPECT_THROW(p.SetLimits(c.Lower, c.Upper), ENoValuesLeftError);
    EXPECT_EQ(p.Filtered.Count(), static_cast<int>(c.Source.size()));  // keeps its new points
    EXPECT_TRUE(std::isnan(p.Mean));
    EXPECT_TRUE(std::isnan(p.Median));
    EXPECT_THROW(p.GetMedian(), ENoValuesLeftError);
  }
}

TEST(PrepareSeries, SmoothingWindows) {
  struct Case {
    int Window;
    std::vector<double> FinalY;
    int FirstStamp;
    bool Message;
  };
  const Case cases[] = {
      {3, {2, 3, 4}, 2, false}, {5, {3}, 4, false}, {2, {1.5, 2.5, 3.5, 4.5}, 1, false},
      {6, {}, 0, true},         {1, {}, 0, false},  {0, {}, 0, false},
      {-3, {}, 0, false},
  };
  for (const Case& c : cases) {
    ScopedRecordingPrompter prompter;
    TPrepareSeries p = PipelineWith({1, 2, 3, 4, 5});
    p.SetLimits(-10, 10);
    p.FillGapsWithPrevious();
    p.SetSmoothWindow(4);  // an earlier result, which every run replaces
    ASSERT_TRUE(p.Smoothed);

    p.SetSmoothWindow(c.Window);
    EXPECT_EQ(p.SmoothWindow, c.Window);
    EXPECT_TRUE(SameValues(Ys(p.Final), c.FinalY)) << c.Window;
    const int n = static_cast<int>(c.FinalY.size());
    EXPECT_TRUE(SameValues(Xs(p.Final), Ts(c.FirstStamp, n))) << c.Window;
    EXPECT_EQ(p.Smoothed, n > 0) << c.Window;
    const std::vector<std::string> expected =
        c.Message ? std::vector<std::string>{kSmoothWindowTooLongText} : std::vector<std::string>{};
    EXPECT_EQ(prompter->Texts(), expected) << c.Window;
  }
}

TEST(PrepareSeries, SmoothingTooLongForAnEmptyFilledStage) {
  ScopedRecordingPrompter prompter;
  TPrepareSeries p;
  p.Smooth();  // window 5, nothing filled yet
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{kSmoothWindowTooLongText});
  EXPECT_FALSE(p.Smoothed);
}

TEST(PrepareSeries, LoaderRunKeepsTheStagesOnSourceTimeStamps) {
  ScopedRecordingPrompter prompter;
  TPrepareSeries p;
  p.Reset();
  p.SeriesName = "T1";
  const std::vector<double> ys = {1, 2, 50, 4, kNaN, 8};
  for (int i = 0; i < 6; ++i) p.Source.AddXY(T(i), ys[i]);
  p.SetLimits(-10, 10);
  p.FillGapsWithPrevious();
  p.SetSmoothWindow(3);

  EXPECT_EQ(p.Filtered.Count(), p.Source.Count());
  EXPECT_TRUE(SameValues(Ys(p.Filled), {1, 2, 2, 4, 4, 8}));
  EXPECT_TRUE(SameValues(Xs(p.Filled), Ts(0, 6)));
  // The point the filter removed (index 2) keeps its time stamp in the final stage too.
  EXPECT_TRUE(SameValues(Xs(p.Final), Ts(2, 4)));
  EXPECT_TRUE(SameValues(Ys(p.Final), {5.0 / 3, 8.0 / 3, 10.0 / 3, 16.0 / 3}));
  EXPECT_TRUE(p.Smoothed);
  EXPECT_EQ(p.SeriesName, "T1");
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST(PrepareSeries, ResetRenewsTheStagesAndKeepsTheNameAndTheFormula) {
  TPrepareSeries p;
  // Before the first Reset: initial values and untitled stages.
  EXPECT_EQ(p.UpperLimit, 10);
  EXPECT_EQ(p.LowerLimit, -10);
  EXPECT_EQ(p.SmoothWindow, 5);
  EXPECT_EQ(p.Source.Title, "");
  EXPECT_EQ(p.Final.Appearance, TSeriesAppearance());
  EXPECT_FALSE(p.Expression.Valid());

  p = PipelineWith({1, 2, 3, 4, 5, 6});
  p.SeriesName = "Расход";
  p.SourceLoaded = true;
  p.SetLimits(0, 5);
  p.FillGapsWithPrevious();
  p.SetSmoothWindow(2);
  p.Filled.Title = "T1 без сглаживания";
  p.Filled.IsLab = true;
  std::string message;
  p.Expression.Check(message, "2+3", TLoadData());
  const TStatisticSeries* stages[] = {&p.Source, &p.Filtered, &p.Filled, &p.Final};

  p.Reset();
  EXPECT_EQ(p.SeriesName, "Расход");
  EXPECT_TRUE(p.Expression.Valid());
  EXPECT_EQ(p.Expression.Text(), "2+3");
  EXPECT_EQ(p.UpperLimit, 10);
  EXPECT_EQ(p.LowerLimit, -10);
  EXPECT_EQ(p.SmoothWindow, 5);
  EXPECT_FALSE(p.Smoothed);
  EXPECT_FALSE(p.SourceLoaded);
  EXPECT_TRUE(p.SortedValues.empty());

  struct Stage {
    const TStatisticSeries& Series;
    std::string Title;
    TColor Color;
  };
  const Stage expected[] = {{p.Source, "Исходный ряд", 0x00808080},
                            {p.Filtered, "Фильтрованный ряд", 0x8000000D},
                            {p.Filled, "Заполненный ряд", 0x00800080},
                            {p.Final, "Окончательный ряд", 0x000000FF}};
  for (int k = 0; k < 4; ++k) {
    const Stage& s = expected[k];
    EXPECT_EQ(&s.Series, stages[k]);  // renewed in place: a chart's reference stays valid
    EXPECT_EQ(s.Series.Count(), 0) << s.Title;
    EXPECT_EQ(s.Series.Title, s.Title);
    EXPECT_FALSE(s.Series.IsLab) << s.Title;
    TSeriesAppearance look;
    look.SeriesColor = s.Color;
    look.ShowPoints = true;
    look.PointerHorizSize = 2;
    look.PointerVertSize = 2;
    look.LineWidth = 2;
    EXPECT_EQ(s.Series.Appearance, look) << s.Title;
  }
}

}  // namespace
