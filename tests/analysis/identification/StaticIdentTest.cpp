/*
 * Checks whole-series static identification. Identify merges the training fragments and cuts the
 * inputs and output to them, keeping those cuts as InputCopies and OutputCopy and the full sources
 * as Inputs and Output. It then fits one least-squares model, which is rated by its own
 * simulation. Test evaluates that model on other fragments into a metrics array; its prepared
 * series go to Data and the fitted copies are left alone. A failed Identify clears the flags and
 * the fitted output, and Clear drops the model and the copies but keeps the sources.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/identification/classStaticIdent.h"
#include "tests/analysis/identification/StaticPlant.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The titles become the model's input and output names.
TStatisticSeries Named(TStatisticSeries s, const std::string& title) {
  s.Title = title;
  return s;
}

TEST(StaticIdentificationAll, RecoversThePlantOnTheGoodIntervals) {
  ScopedRecordingPrompter prompter;
  StaticPlant plant;
  const ArrayOfFragment training = {plant.Intervals[0], plant.Intervals[2]};
  TStaticIdentificationAll ident;
  // true asks for a free term and 0.001L is the tolerance. Intervals 0 and 2 are the two good
  // ones, while interval 1 holds the stuck sensor.
  ident.Identify(training, plant.Inputs(), plant.Y, true, 0.001L);
  ASSERT_TRUE(ident.Identified);
  EXPECT_FALSE(ident.Tested);
  EXPECT_TRUE(prompter->Texts().empty());

  const TStaticModel& m = ident.Model;
  EXPECT_EQ(m.Name, "y");
  EXPECT_EQ(m.OutputName, "y");
  EXPECT_EQ(m.InputNames, (std::vector<std::string>{"x1", "x2"}));
  EXPECT_EQ(m.InputCount, 2);
  EXPECT_EQ(m.OutputCount, 1);
  EXPECT_TRUE(m.HasFreeTerm);
  ASSERT_EQ(m.CoefCount, 4);
  ASSERT_EQ(m.Coefficients.size(), 4u);
  // To the noise level ...
  EXPECT_NEAR(static_cast<double>(m.Coefficients[1]), 1.5, 0.01);
  EXPECT_NEAR(static_cast<double>(m.Coefficients[2]), -0.7, 0.01);
  EXPECT_NEAR(m.FreeTerm, 2, 0.05);
  // The free term is kept both in the last coefficient and in FreeTerm.
  EXPECT_EQ(static_cast<double>(m.Coefficients[3]), m.FreeTerm);

  // ... and to the digit of a plain fit on the same 400 points.
  const PlainFit plain = PlainFitOf({ValuesIn(plant.X1, training), ValuesIn(plant.X2, training)},
                                    ValuesIn(plant.Y, training));
  EXPECT_FLOAT_AGREE(m.Coefficients[1], plain.K[0], 1e-10, 0);
  EXPECT_FLOAT_AGREE(m.Coefficients[2], plain.K[1], 1e-10, 0);
  EXPECT_FLOAT_AGREE(m.FreeTerm, plain.K[2], 1e-10, 0);
  EXPECT_FLOAT_AGREE(m.R2, plain.R2, 1e-10, 0);
  EXPECT_FLOAT_AGREE(m.R2Adjusted, plain.R2Adjusted, 1e-10, 0);
  EXPECT_GT(m.R2, 0.99);

  // The fitted copies hold the 400 training points; Inputs are the whole series.
  ASSERT_EQ(ident.InputCopies.size(), 2u);
  // Two intervals of 200 points each give the 400 training points.
  EXPECT_EQ(ident.InputCopies[1]->Count(), 400);
  EXPECT_EQ(ident.OutputCopy->Count(), 400);
  ASSERT_EQ(ident.Inputs.size(), 2u);
  EXPECT_EQ(Ys(*ident.Inputs[1]), Ys(plant.X2));
  EXPECT_EQ(Ys(*ident.Output), Ys(plant.Y));
  EXPECT_TRUE(ident.Data.AllSynchronized);

  // The output the fit was rated by is the model's simulation on the fitted copies.
  const TStatisticSeries* fitted = ident.FittedOutput();
  ASSERT_NE(fitted, nullptr);
  // The fitted output matches a fresh simulation point by point, in both stamps and values.
  const std::unique_ptr<TStatisticSeries> simulated = m.Simulate(SeriesList(ident.InputCopies));
  EXPECT_EQ(Xs(*fitted), Xs(*simulated));
  EXPECT_EQ(Ys(*fitted), Ys(*simulated));
}

TEST(StaticIdentificationAll, TestsOnOtherIntervalsFromItsOwnCopies) {
  ScopedRecordingPrompter prompter;
  TStaticIdentificationAll ident;
  {
    // The caller's series go away after the identification (a project reset frees them).
    auto plant = std::make_unique<StaticPlant>();
    // The plant is destroyed at the end of this block, so the later Test calls can work only from
    // series the identification holds itself.
    ident.Identify({plant->Intervals[0], plant->Intervals[2]}, plant->Inputs(), plant->Y, true,
                   0.001L);
    ASSERT_TRUE(ident.Identified);
  }
  const StaticPlant plant;  // the same data again, for the checks
  const struct {
    const char* Name;
    int Interval;
    bool Good;
  } cases[] = {{"good", 0, true}, {"bad", 1, false}};
  for (const auto& c : cases) {
    arrayOfExtended metrics;
    // Test takes the identification's own Inputs and Output with tolerance 0.01L and cuts them to
    // the one interval given.
    auto result = ident.Test({plant.Intervals[static_cast<std::size_t>(c.Interval)]},
                             SeriesList(ident.Inputs), *ident.Output, metrics, 0.01L);
    ASSERT_TRUE(result) << c.Name;
    EXPECT_EQ(result->Count(), 200) << c.Name;
    // Ten metrics are returned. The good interval is judged by determination and the stuck
    // sensor's by its root mean square error.
    ASSERT_EQ(metrics.size(), 10u);
    if (c.Good)
      EXPECT_GT(metrics[smDetermination], 0.99) << c.Name;
    else
      EXPECT_GT(metrics[smRootMeanSquareError], 10) << c.Name;  // the stuck sensor is far off
    // The test's measured output is the data's output copy.
    EXPECT_EQ(ident.Data.OutputCopy->Count(), 200);
  }
  // The fitted copies are untouched by the tests.
  EXPECT_EQ(ident.OutputCopy->Count(), 400);
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST(StaticIdentificationAll, OverlappingIntervalsAreMergedAndGapsCut) {
  TStaticIdentificationAll ident;
  TStatisticSeries x = Named(SeriesOfY({1, 3, 2, 5, 4, 7, 6, 9, 8, 10}), "x");
  TStatisticSeries y = Named(SeriesOfY({2, 7, 3, 11, 9, 13, 14, 20, 15, 21}), "y");
  // The ranges [1,3] and [2,4] overlap and merge into [1,4], while [7,8] stays apart. The copies
  // therefore hold 1, 2, 3, 4, 7, 8 in two fragments, and 5 and 6 are cut.
  ident.Identify(
      {TFragment::CreateRange(1, 3), TFragment::CreateRange(2, 4), TFragment::CreateRange(7, 8)},
      {&x}, y, true, 0.001L);
  ASSERT_TRUE(ident.Identified);
  EXPECT_EQ(Xs(*ident.OutputCopy), (std::vector<double>{1, 2, 3, 4, 7, 8}));
  EXPECT_EQ(Xs(*ident.InputCopies[0]), (std::vector<double>{1, 2, 3, 4, 7, 8}));
  EXPECT_EQ(ident.Data.Fragments.size(), 2u);
}

TEST(StaticIdentificationAll, DeterminationOfSmallAndDegenerateFits) {
  const struct {
    const char* Name;
    std::vector<double> X, Y;
    double R2, R2Adjusted;
    std::vector<std::string> Messages;
  } cases[] = {
      {"two points, exact", {1, 2}, {3, 5}, 1, NotComputable, {}},
      {"constant output", {1, 2, 3, 4}, {5, 5, 5, 5}, kNaN, kNaN, {}},
      // The gap counts as 0 in the fit; the model output is empty there, so its statistics
      // report it and R2 is not a number.
      {"gap in an input", {1, kNaN, 3, 4, 6}, {2, 1, 7, 9, 13}, kNaN, kNaN, {"Пустое значение!"}},
  };
  // Two points fit one slope and a free term exactly, leaving nothing for the adjusted value. A
  // constant output has no spread, so its R2 is NaN.
  for (const auto& c : cases) {
    ScopedRecordingPrompter prompter;
    TStaticIdentificationAll ident;
    TStatisticSeries x = Named(SeriesOfY(c.X), "x");
    TStatisticSeries y = Named(SeriesOfY(c.Y), "y");
    // The range 0 to 100 covers every point of these short series.
    ident.Identify({TFragment::CreateRange(0, 100)}, {&x}, y, true, 0.001L);
    ASSERT_TRUE(ident.Identified) << c.Name;
    EXPECT_FLOAT_AGREE(ident.Model.R2, c.R2, 1e-12, 1e-12) << c.Name;
    EXPECT_FLOAT_AGREE(ident.Model.R2Adjusted, c.R2Adjusted, 1e-12, 1e-12) << c.Name;
    EXPECT_EQ(prompter->Texts(), c.Messages) << c.Name;
  }

  // The gap's fit is the fit with 0 in its place.
  TStatisticSeries x = Named(SeriesOfY({1, kNaN, 3, 4, 6}), "x");
  TStatisticSeries y = Named(SeriesOfY({2, 1, 7, 9, 13}), "y");
  ScopedRecordingPrompter prompter;
  TStaticIdentificationAll ident;
  ident.Identify({TFragment::CreateRange(0, 100)}, {&x}, y, true, 0.001L);
  // The reference fit puts 0 in the gap's place, with the free term last in k.
  const std::vector<double> k = PlainLeastSquares({{1, 0, 3, 4, 6}}, {2, 1, 7, 9, 13}, true);
  EXPECT_FLOAT_AGREE(ident.Model.Coefficients[1], k[0], 1e-12, 0);
  EXPECT_FLOAT_AGREE(ident.Model.FreeTerm, k[1], 1e-12, 0);
}

TEST(StaticIdentificationAll, StopsWithoutAModel) {
  StaticPlant plant;
  TStatisticSeries offGrid = plant.X1;
  // Every stamp moves by 0.01, beyond the 0.001 tolerance, so the only input is excluded.
  for (TSeriesPoint& p : offGrid.MutablePoints()) p.X += 0.01;
  offGrid.Title = "off";
  std::vector<TStatisticSeries> many(100, plant.X1);
  ArrayOfStatSeries hundred;
  for (auto& s : many) hundred.push_back(&s);

  const std::string tooFew =
      "Колличество точек выходного ряда на данных интервалах меньше 2. Расчет не проведен.";
  const struct {
    const char* Name;
    ArrayOfFragment Fragments;
    ArrayOfStatSeries Inputs;
    std::size_t CopiesLeft;
    std::vector<std::string> Messages;
  } cases[] = {
      {"one output point",
       {TFragment::CreateRange(StaticPlant::Time(5), StaticPlant::Time(5))},
       {&plant.X1},
       1,
       {tooFew}},
      {"every input off the grid",
       plant.Intervals,
       {&offGrid},
       0,
       {"Для ряда (off) не выполнена полная синхронизация точек. Ряд исключен."}},
      // The least-squares table takes 99 inputs; with 100 no model, and the page reports it.
      {"100 inputs", plant.Intervals, hundred, 100, {}},
  };
  for (const auto& c : cases) {
    ScopedRecordingPrompter prompter;
    TStaticIdentificationAll ident;
    // Each case starts from a successful fit marked as tested, so the checks show that a failed
    // Identify clears both flags and the earlier fitted output. The prompter is cleared so that
    // only the failing run's messages count.
    ident.Identify({plant.Intervals[0]}, plant.Inputs(), plant.Y, true, 0.001L);
    ASSERT_TRUE(ident.Identified);
    ident.Tested = true;
    prompter->Clear();
    ident.Identify(c.Fragments, c.Inputs, plant.Y, true, 0.001L);
    EXPECT_FALSE(ident.Identified) << c.Name;
    EXPECT_FALSE(ident.Tested) << c.Name;
    EXPECT_EQ(ident.FittedOutput(), nullptr) << c.Name;  // not the good run's
    // One output point keeps the single input's copy, and the excluded off-grid input leaves none.
    // The 100 inputs keep all their copies even though no model is fitted.
    EXPECT_EQ(ident.Data.InputCopies().size(), c.CopiesLeft) << c.Name;
    EXPECT_EQ(prompter->Texts(), c.Messages) << c.Name;
  }
}

// The most inputs the least-squares table takes, 99, are fitted with the free term (100
// unknowns), each coefficient paired with its own input.
TEST(StaticIdentificationAll, FitsTheMostInputsTheTableTakes) {
  // 300 points are enough for 100 unknowns, and the data has no noise, so the fit must recover
  // each coefficient to 1e-9.
  constexpr int kInputs = 99;
  constexpr int kPoints = 300;
  // A fixed seed gives the same inputs on every run.
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<TStatisticSeries> xs(kInputs);
  ArrayOfStatSeries inputs;
  for (int j = 0; j < kInputs; ++j) {
    xs[j].Title = "x" + std::to_string(j + 1);
    inputs.push_back(&xs[j]);
  }
  // The coefficient of input j runs from 0.5 for x1 to 0.5 + 0.25·98 = 25 for x99. Distinct values
  // catch a coefficient paired with the wrong input.
  const auto k = [](int j) { return 0.5 + 0.25 * j; };
  TStatisticSeries y;
  y.Title = "y";
  for (int t = 0; t < kPoints; ++t) {
    double sum = 3;
    for (int j = 0; j < kInputs; ++j) {
      const double x = u(rng);
      xs[j].AddXY(t, x);
      sum += k(j) * x;
    }
    y.AddXY(t, sum);
  }
  ScopedRecordingPrompter prompter;
  TStaticIdentificationAll ident;
  ident.Identify({TFragment::CreateRange(0, kPoints)}, inputs, y, true, 0.001L);
  ASSERT_TRUE(ident.Identified);
  EXPECT_TRUE(prompter->Texts().empty());
  ASSERT_EQ(ident.Model.InputCount, kInputs);
  for (int j = 0; j < kInputs; ++j)
    EXPECT_NEAR(static_cast<double>(ident.Model.Coefficients[j + 1]), k(j), 1e-9) << j;
  EXPECT_NEAR(ident.Model.FreeTerm, 3, 1e-9);
}

TEST(StaticIdentificationAll, TestWithoutEnoughPointsOrWithADroppedInput) {
  StaticPlant plant;
  TStatisticSeries shifted = plant.X2;
  // Shifting x2 by 0.02, beyond the test tolerance 0.01, takes it off y's time grid.
  for (TSeriesPoint& p : shifted.MutablePoints()) p.X += 0.02;
  const struct {
    const char* Name;
    ArrayOfFragment Fragments;
    ArrayOfStatSeries Inputs;
    std::string Message;
  } cases[] = {
      {"one output point",
       {TFragment::CreateRange(StaticPlant::Time(5), StaticPlant::Time(5))},
       {&plant.X1, &plant.X2},
       "Ошибка расчета! Недостаточно точек на выбранных интервалах!"},
      // Evaluating with fewer inputs than the model has would pair coefficients with the wrong
      // series: the test refuses.
      {"x2 off the grid",
       {plant.Intervals[2]},
       {&plant.X1, &shifted},
       "Ряды x2 и y не синхронизированы между собой!"},
  };
  for (const auto& c : cases) {
    ScopedRecordingPrompter prompter;
    TStaticIdentificationAll ident;
    ident.Identify({plant.Intervals[0]}, plant.Inputs(), plant.Y, true, 0.001L);
    ASSERT_TRUE(ident.Identified);
    // The metrics hold a marker value, so the check below shows that a failed test leaves them
    // untouched.
    arrayOfExtended metrics = {42};
    EXPECT_FALSE(ident.Test(c.Fragments, c.Inputs, plant.Y, metrics, 0.01L)) << c.Name;
    EXPECT_EQ(prompter->Texts(), std::vector<std::string>{c.Message}) << c.Name;
    EXPECT_EQ(metrics, arrayOfExtended{42}) << c.Name;
    // A failed test keeps the identification.
    EXPECT_TRUE(ident.Identified);
  }
}

TEST(StaticIdentificationAll, ClearForgetsTheModelAndTheFittedCopies) {
  StaticPlant plant;
  TStaticIdentificationAll ident;
  // false fits without a free term, so the model has one coefficient fewer: 3 instead of 4.
  ident.Identify(plant.Intervals, plant.Inputs(), plant.Y, false, 0.001L);
  ASSERT_TRUE(ident.Identified);
  EXPECT_FALSE(ident.Model.HasFreeTerm);
  EXPECT_EQ(ident.Model.CoefCount, 3);
  ident.Tested = true;
  // Clear resets the flags, the model, the fitted copies and the data's copies in one call.
  ident.Clear();
  EXPECT_FALSE(ident.Identified || ident.Tested);
  EXPECT_EQ(ident.FittedOutput(), nullptr);
  EXPECT_TRUE(ident.InputCopies.empty());
  EXPECT_FALSE(ident.OutputCopy);
  EXPECT_TRUE(ident.Data.InputCopies().empty());
  EXPECT_TRUE(ident.Model.InputNames.empty());
  EXPECT_EQ(ident.Inputs.size(), 2u);  // the sources of the last identification stay
}

}  // namespace
