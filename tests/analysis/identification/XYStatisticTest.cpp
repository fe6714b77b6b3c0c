/*
 * Tests the X-Y line fit: TCalcXY::Calculate takes an input and an output series and whether to
 * fit a free term. On success it fills the model, the curve, copies of both series and ten
 * metrics, and Clear empties them all again. On refusal it reports one message through the
 * prompter, keeps the copies and leaves no model, curve or metrics.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/identification/classXYStatistic.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

// Takes the series by value, so the caller's series keeps its title; only the copy is renamed.
TStatisticSeries Named(TStatisticSeries s, const std::string& title) {
  s.Title = title;
  return s;
}

// Each case is checked against slope K1 and free term K0 worked out by hand. For example, the
// points (1, 5) and (3, 9) give the slope (9 - 5) / (3 - 1) = 2 and the free term 5 - 2 * 1 = 3.
TEST(CalcXY, FitsTheLineOfYOnX) {
  ScopedRecordingPrompter prompter;
  const struct {
    const char* Name;
    std::vector<double> X, Y;
    bool FreeTerm;
    double K1, K0;
  } cases[] = {
      {"two points", {1, 3}, {5, 9}, true, 2, 3},
      {"y = 3x + 2", {0, 1, 2, 3, 4}, {2, 5, 8, 11, 14}, true, 3, 2},
      // Without a free term the slope takes sum(xy) / sum(xx) = 110 / 30.
      {"y = 3x + 2, no free term", {0, 1, 2, 3, 4}, {2, 5, 8, 11, 14}, false, 110.0 / 30, 0},
  };
  for (const auto& c : cases) {
    TCalcXY xy;
    TStatisticSeries x = Named(SeriesOfY(c.X), "X");
    TStatisticSeries y = Named(SeriesOfY(c.Y), "Y");
    ASSERT_TRUE(xy.Calculate(x, y, c.FreeTerm)) << c.Name;
    const TStaticModel& m = *xy.Model;
    // The model's name is built from the two titles, input first, joined by a dash.
    EXPECT_EQ(m.Name, "X-Y") << c.Name;
    EXPECT_EQ(m.OutputName, "Y");
    EXPECT_EQ(m.InputNames, std::vector<std::string>{"X"});
    EXPECT_EQ(m.InputCount, 1);
    EXPECT_EQ(m.HasFreeTerm, c.FreeTerm);
    EXPECT_EQ(xy.WithFreeTerm, c.FreeTerm);
    // The free term adds one coefficient. Coefficients[1] is the slope and Coefficients[2] the
    // free term, and without a free term FreeTerm stays 0.
    ASSERT_EQ(m.CoefCount, c.FreeTerm ? 3 : 2) << c.Name;
    EXPECT_FLOAT_AGREE(m.Coefficients[1], c.K1, 1e-12, 1e-12) << c.Name;
    EXPECT_FLOAT_AGREE(m.FreeTerm, c.K0, 1e-12, 1e-12) << c.Name;
    ASSERT_EQ(xy.Metrics.size(), 10u);
    if (c.FreeTerm) {
      EXPECT_FLOAT_AGREE(m.Coefficients[2], c.K0, 1e-12, 1e-12);
      // All three cases lie exactly on their line, so with a free term the first metric reaches 1.
      EXPECT_FLOAT_AGREE(xy.Metrics[0], 1, 1e-12, 0) << c.Name;
    }
  }
  // An empty record means no case raised a message.
  EXPECT_TRUE(prompter->Texts().empty());
}

// The X values {3, 1, 2} are unsorted and Y = 2x + 1 exactly. The curve must keep the X order, not
// sort it, and each modelled value must match its observed Y.
TEST(CalcXY, TheCurveStandsAtTheXValuesInXOrder) {
  TCalcXY xy;
  TStatisticSeries x = Named(SeriesOfY({3, 1, 2}), "X");
  TStatisticSeries y = Named(SeriesOfY({7, 3, 5}), "Y");
  ASSERT_TRUE(xy.Calculate(x, y, true));
  EXPECT_EQ(Xs(*xy.Curve), (std::vector<double>{3, 1, 2}));
  const std::vector<double> modelled = Ys(*xy.Curve);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_AGREE(modelled[i], y.YValue(i), 1e-12, 1e-12);
  EXPECT_EQ(Xs(*xy.XCopy), Xs(x));  // the copies keep the time stamps

  // Clear must release every owned result and empty the metrics, so a second Calculate starts from
  // nothing.
  xy.Clear();
  EXPECT_FALSE(xy.Model || xy.XCopy || xy.YCopy || xy.Curve);
  EXPECT_TRUE(xy.Metrics.empty());
}

// Each case gets its own prompter, so it sees only the message its own refusal raised. The refusal
// still makes both copies, but it builds no model, no curve and no metrics.
TEST(CalcXY, RefusesTooFewPointsAndSeriesOffOneGrid) {
  const std::string tooFew =
      "Колличество точек в входном или выходном интервале меньше 2. Расчет не проведен!";
  // Time stamps count days, so one second is 1/86400. Moving the middle point of A by that much
  // puts the two series off one grid.
  const double second = 1.0 / 86400;
  const struct {
    const char* Name;
    TStatisticSeries X, Y;
    std::string Message;
  } cases[] = {
      {"one point", Named(SeriesOfY({1}), "X"), Named(SeriesOfY({1, 2}), "Y"), tooFew},
      {"one second apart", Named(SeriesOf({0, 1 + second, 2}, {1, 2, 3}), "A"),
       Named(SeriesOf({0, 1, 2}, {2, 4, 6}), "B"), "Ряды A и B не синхронизированы между собой!"},
      {"different lengths", Named(SeriesOfY({1, 2, 3}), "A"), Named(SeriesOfY({1, 2}), "B"),
       "Ряды A и B не синхронизированы между собой!"},
  };
  for (const auto& c : cases) {
    ScopedRecordingPrompter prompter;
    TCalcXY xy;
    EXPECT_FALSE(xy.Calculate(c.X, c.Y, true)) << c.Name;
    EXPECT_EQ(prompter->Texts(), std::vector<std::string>{c.Message}) << c.Name;
    EXPECT_TRUE(xy.XCopy && xy.YCopy) << c.Name;
    EXPECT_FALSE(xy.Model || xy.Curve) << c.Name;
    EXPECT_TRUE(xy.Metrics.empty()) << c.Name;
  }
}

}  // namespace
