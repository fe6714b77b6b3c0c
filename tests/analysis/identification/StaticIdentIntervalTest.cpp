/*
 * Checks the interval engine of static identification. AddIntervalModel fits one least-squares
 * model per interval and appends it to IntervalModels, or else skips the interval.
 * BuildAveragedModel averages the input coefficients of the selected models into AveragedModel,
 * weighting each input by that model's IntervalStats entry. Hand-made models pin down the
 * averaging arithmetic, and the plant fixture's intervals are compared with an independent plain
 * fit. Clear empties the model list but keeps the averaged model's object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/classStaticIdentInterval.h"
#include "tests/analysis/identification/StaticPlant.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

// NaN is the expected average when the weights sum to 0, and infinity is the expected weight of an
// input whose mean is 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An interval model with inputs x1, x2 (and a free term slot), the given input coefficients and
// weights.
std::unique_ptr<TDynamicIntervalModel> IntervalModel(const std::string& name,
                                                     std::vector<long double> k,
                                                     std::vector<double> weights, bool selected) {
  // Coefficients hold 0 at index 0, the two input coefficients at 1 and 2, and 99 in the free-term
  // slot. The averages below must not depend on that 99, since their free term stays 0.
  auto m = std::make_unique<TDynamicIntervalModel>();
  m->Name = name;
  m->OutputName = "y";
  m->InputNames = {"x1", "x2"};
  m->HasFreeTerm = true;
  m->Coefficients = {0, k[0], k[1], 99};
  m->CoefCount = 4;
  m->IntervalStats = weights;
  m->Selected = selected;
  return m;
}

TEST(StaticIdentificationInterval, AveragesTheSelectedModelsByTheirWeights) {
  const struct {
    const char* Name;
    std::vector<std::vector<long double>> K;
    std::vector<std::vector<double>> Weights;
    std::vector<bool> Selected;
    double K1, K2;
  } cases[] = {
      {"two models", {{2, 1}, {4, 3}}, {{0.1, 0.3}, {0.3, 0.1}}, {true, true}, 3.5, 1.5},
      {"one selected", {{2, 1}, {4, 3}}, {{0.1, 0.3}, {0.3, 0.1}}, {false, true}, 4, 3},
      {"weights with their sign",
       {{2, 1}, {4, 3}},
       {{-0.1, 0.3}, {0.3, 0.1}},
       {true, true},
       5,
       1.5},
      {"weights summing to 0", {{2, 1}, {4, 3}}, {{0, 0.3}, {0, 0.1}}, {true, true}, kNaN, 1.5},
      {"unselected model between",
       {{2, 1}, {9, 9}, {4, 3}},
       {{0.1, 0.3}, {5, 5}, {0.3, 0.1}},
       {true, false, true},
       3.5,
       1.5},
  };
  // For "two models", K1 = (0.1·2 + 0.3·4)/(0.1 + 0.3) = 3.5 and K2 = (0.3·1 + 0.1·3)/0.4 = 1.5.
  // Negative weights keep their sign, giving (−0.2 + 1.2)/0.2 = 5. Zero weights give 0/0, and
  // unselected models take no part.
  for (const auto& c : cases) {
    TStaticIdentificationInterval engine;
    for (std::size_t i = 0; i < c.K.size(); ++i)
      engine.IntervalModels.push_back(
          IntervalModel("I" + std::to_string(i), c.K[i], c.Weights[i], c.Selected[i]));
    ASSERT_TRUE(engine.BuildAveragedModel()) << c.Name;
    EXPECT_TRUE(engine.AveragedValid);
    const TStaticModel& a = *engine.AveragedModel;
    // The average drops the free-term slot, leaving three coefficients and no free term.
    ASSERT_EQ(a.CoefCount, 3) << c.Name;
    ASSERT_EQ(a.Coefficients.size(), 3u);
    EXPECT_FLOAT_AGREE(a.Coefficients[1], c.K1, 1e-15, 0) << c.Name;
    EXPECT_FLOAT_AGREE(a.Coefficients[2], c.K2, 1e-15, 0) << c.Name;
    EXPECT_EQ(a.FreeTerm, 0);
    EXPECT_EQ(a.Name, "y");
    EXPECT_EQ(a.OutputName, "y");
    EXPECT_EQ(a.InputNames, (std::vector<std::string>{"x1", "x2"}));
    EXPECT_EQ(a.InputCount, 0);  // the page completes the model
    EXPECT_FALSE(a.HasFreeTerm);
  }
}

TEST(StaticIdentificationInterval, NoSelectionKeepsThePreviousAverage) {
  TStaticIdentificationInterval engine;
  engine.IntervalModels.push_back(IntervalModel("A", {2, 1}, {0.1, 0.3}, true));
  ASSERT_TRUE(engine.BuildAveragedModel());
  const TStaticModel* before = engine.AveragedModel.get();
  engine.IntervalModels[0]->Selected = false;
  // With nothing selected the build fails and marks the average invalid, but the old averaged
  // model and its coefficient 2 stay.
  EXPECT_FALSE(engine.BuildAveragedModel());
  EXPECT_FALSE(engine.AveragedValid);
  EXPECT_EQ(engine.AveragedModel.get(), before);
  EXPECT_EQ(engine.AveragedModel->Coefficients[1], 2);

  // Clear removes the interval models and empties the averaged model's coefficients without
  // freeing the model, so its pointer stays usable.
  engine.Clear();
  EXPECT_EQ(engine.ModelCount(), 0);
  EXPECT_TRUE(engine.IntervalModels.empty());
  ASSERT_TRUE(engine.AveragedModel);  // cleared, not freed
  EXPECT_TRUE(engine.AveragedModel->Coefficients.empty());
}

// The plant's sub-series on one interval.
struct IntervalSeries {
  std::unique_ptr<TStatisticSeries> X1, X2, Y;
  IntervalSeries(const StaticPlant& plant, const TFragment& interval) {
    X1 = SeriesInFragments(plant.X1, {interval});
    X2 = SeriesInFragments(plant.X2, {interval});
    Y = SeriesInFragments(plant.Y, {interval});
  }
  // The pointers stay valid when IntervalSeries objects move, as when a vector of them grows,
  // because the series live behind unique_ptr.
  ArrayOfStatSeries Inputs() const { return {X1.get(), X2.get()}; }
};

TEST(StaticIdentificationInterval, ModelsPerIntervalAndTheirAverageOnThePlant) {
  ScopedRecordingPrompter prompter;
  const StaticPlant plant;
  TStaticIdentificationInterval engine;
  std::vector<IntervalSeries> parts;
  for (const TFragment& interval : plant.Intervals) {
    parts.emplace_back(plant, interval);
    // The true flag keeps a free term in each interval fit, and that term lands in
    // Coefficients[3]. 0.001L is the tolerance.
    engine.AddIntervalModel(parts.back().Inputs(), *parts.back().Y, true, interval.Name, 0.001L);
  }
  ASSERT_EQ(engine.ModelCount(), 3);
  ASSERT_EQ(engine.IntervalModels.size(), 3u);
  EXPECT_TRUE(prompter->Texts().empty());

  for (std::size_t i = 0; i < 3; ++i) {
    const TDynamicIntervalModel& m = *engine.IntervalModels[i];
    const IntervalSeries& s = parts[i];
    EXPECT_EQ(m.Name, plant.Intervals[i].Name);
    EXPECT_EQ(m.OutputName, "y");
    EXPECT_EQ(m.InputNames, (std::vector<std::string>{"x1", "x2"}));
    EXPECT_EQ(m.FreeTerm, 0);  // the interval model's free term is not kept
    const PlainFit plain = PlainFitOf({Ys(*s.X1), Ys(*s.X2)}, Ys(*s.Y));
    ASSERT_EQ(m.CoefCount, 4);
    EXPECT_FLOAT_AGREE(m.Coefficients[1], plain.K[0], 1e-9, 1e-12) << m.Name;
    EXPECT_FLOAT_AGREE(m.Coefficients[2], plain.K[1], 1e-9, 1e-12) << m.Name;
    EXPECT_FLOAT_AGREE(m.Coefficients[3], plain.K[2], 1e-9, 1e-12) << m.Name;
    EXPECT_FLOAT_AGREE(m.R2, plain.R2, 1e-8, 1e-12) << m.Name;
    EXPECT_FLOAT_AGREE(m.R2Adjusted, plain.R2Adjusted, 1e-8, 1e-12) << m.Name;
    ASSERT_EQ(m.IntervalStats.size(), 2u);
    // Each input's weight is its PlainVariation on the interval.
    EXPECT_FLOAT_AGREE(m.IntervalStats[0], PlainVariation(Ys(*s.X1)), 1e-12, 0);
    EXPECT_FLOAT_AGREE(m.IntervalStats[1], PlainVariation(Ys(*s.X2)), 1e-12, 0);
  }
  EXPECT_GT(engine.IntervalModels[0]->R2, 0.99);
  EXPECT_LT(engine.IntervalModels[1]->R2, 0.1);  // the stuck sensor explains nothing

  // The average of the two good intervals recovers the plant.
  engine.IntervalModels[0]->Selected = true;
  engine.IntervalModels[2]->Selected = true;
  ASSERT_TRUE(engine.BuildAveragedModel());
  const TStaticModel& a = *engine.AveragedModel;
  for (std::size_t d = 0; d < 2; ++d) {
    const double w0 = engine.IntervalModels[0]->IntervalStats[d];
    const double w2 = engine.IntervalModels[2]->IntervalStats[d];
    const long double k0 = engine.IntervalModels[0]->Coefficients[d + 1];
    const long double k2 = engine.IntervalModels[2]->Coefficients[d + 1];
    // Each averaged coefficient is the weighted mean of intervals 0 and 2, using the weights of
    // that same input: d = 0 for x1 and d = 1 for x2.
    EXPECT_FLOAT_AGREE(a.Coefficients[d + 1], (w0 * k0 + w2 * k2) / (w0 + w2), 1e-14, 0);
  }
  EXPECT_NEAR(static_cast<double>(a.Coefficients[1]), 1.5, 0.01);
  EXPECT_NEAR(static_cast<double>(a.Coefficients[2]), -0.7, 0.01);
}

TEST(StaticIdentificationInterval, IntervalsWithoutAModelAreSkipped) {
  const StaticPlant plant;
  IntervalSeries a(plant, plant.Intervals[0]);
  IntervalSeries c(plant, plant.Intervals[2]);
  // One point fewer in the output than in the inputs.
  TStatisticSeries shortOutput = *c.Y;
  // Dropping the last point leaves the output one point shorter than the inputs.
  shortOutput.Delete(shortOutput.Count() - 1);
  std::vector<TStatisticSeries> many(100, *a.X1);
  ArrayOfStatSeries hundred;
  for (auto& s : many) hundred.push_back(&s);

  const struct {
    const char* Name;
    ArrayOfStatSeries Inputs;
    const TStatisticSeries* Output;
    std::vector<std::string> Messages;
  } cases[] = {
      {"no input", {}, a.Y.get(), {"Нет входных рядов!"}},
      {"different lengths", c.Inputs(), &shortOutput, {}},
      {"100 inputs", hundred, a.Y.get(), {}},
  };
  // The bad interval sits between two good ones, and A and C must stay in order. Only the missing
  // input produces a message, while the other two cases are skipped silently.
  for (const auto& k : cases) {
    ScopedRecordingPrompter prompter;
    TStaticIdentificationInterval engine;
    engine.AddIntervalModel(a.Inputs(), *a.Y, true, "A", 0.001L);
    engine.AddIntervalModel(k.Inputs, *k.Output, true, "bad", 0.001L);
    engine.AddIntervalModel(c.Inputs(), *c.Y, true, "C", 0.001L);
    ASSERT_EQ(engine.ModelCount(), 2) << k.Name;
    EXPECT_EQ(engine.IntervalModels[0]->Name, "A");
    EXPECT_EQ(engine.IntervalModels[1]->Name, "C");
    EXPECT_EQ(prompter->Texts(), k.Messages) << k.Name;
  }
}

TEST(StaticIdentificationInterval, AWeightFromAMeanOf0IsInfinite) {
  TStaticIdentificationInterval engine;
  TStatisticSeries x1 = SeriesOfY({-1, 1, -2, 2, 0});  // mean 0
  TStatisticSeries x2 = SeriesOfY({1, 2, 4, 3, 5});
  TStatisticSeries x3 = SeriesOfY({-1, -1, -2, -3, -1});  // negative mean
  x1.Title = "x1";
  x2.Title = "x2";
  TStatisticSeries y = SeriesOfY({3, 5, 6, 9, 8});
  engine.AddIntervalModel({&x1, &x2, &x3}, y, true, "I", 0.001L);
  ASSERT_EQ(engine.ModelCount(), 1);
  const std::vector<double>& w = engine.IntervalModels[0]->IntervalStats;
  ASSERT_EQ(w.size(), 3u);
  // x1 has mean 0, so its weight is infinite rather than an error.
  EXPECT_EQ(w[0], kInf);
  EXPECT_FLOAT_AGREE(w[1], PlainVariation(Ys(x2)), 1e-12, 0);
  // A negative mean gives a negative weight, which is kept with its sign.
  EXPECT_LT(w[2], 0);
  EXPECT_FLOAT_AGREE(w[2], PlainVariation(Ys(x3)), 1e-12, 0);
}

}  // namespace
