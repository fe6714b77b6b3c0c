// The identification pages' requests without a window: the first failing check of each, and what
// a run gives against an independent computation on a small fixture.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/AveragedModelIdentification.h"
#include "analysis/identification/DynamicIdentification.h"
#include "analysis/identification/FactorAnalysis.h"
#include "analysis/identification/RegressionIdentification.h"
#include "tests/analysis/identification/StaticPlant.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"

namespace {

// The message Validate gives, "" when it accepts.
template <class Request>
std::string Refusal(const Request& request) {
  // Seeding the message with "(accepted)" makes a refusal that leaves the message untouched show
  // up as that text, so it cannot pass for the empty string an accepted request returns. A refusal
  // that writes "" still yields "", and the factor table's null entry relies on this.
  std::string error = "(accepted)";
  return request.Validate(&error) ? std::string() : error;
}

// A check case: a name, the change to a valid request, the message it gives ("" accepted).
template <class Request>
struct TCase {
  const char* Name;
  // Applied to a fresh copy of the valid request, so each case differs from the valid one only by
  // its own change.
  std::function<void(Request&)> Change;
  std::string Message;
};

// Runs every case against its own copy of the valid request and compares the refusal text. The
// case name is streamed into any failure so a broken case can be told apart.
template <class Request>
void ExpectRefusals(const Request& valid, const std::vector<TCase<Request>>& cases) {
  for (const TCase<Request>& c : cases) {
    Request request = valid;
    c.Change(request);
    EXPECT_EQ(Refusal(request), c.Message) << c.Name;
  }
}

}  // namespace

TEST(OneChannelRequest, ChecksTheFieldsInThePagesOrder) {
  const TStatisticSeries input = SeriesOfY({1, 2, 3});
  const TStatisticSeries output = SeriesOfY({2, 3, 4});
  TOneChannelRequest valid;
  valid.Input = 0;
  valid.Output = 1;
  valid.Interval = 0;
  valid.NumeratorChoice = 1;
  valid.DenominatorChoice = 1;  // order 2
  // The integrator is off here, so the order text "1" is not checked, and the delay "-2" shows
  // that a negative delay passes.
  valid.IntegratorOrder = "1";
  valid.Delay = "-2";
  valid.InputPart = &input;
  valid.OutputPart = &output;
  using C = TCase<TOneChannelRequest>;
  const std::string fill = kFillAllFieldsText;
  // Builds a change that switches the integrator on with the given order text. The literal's
  // pointer is captured by value, and a string literal lives for the whole program.
  const auto integrator = [](const char* order) {
    return [order](TOneChannelRequest& r) {
      r.WithIntegrator = true;
      r.IntegratorOrder = order;
    };
  };
  // Each field is emptied alone, then the pairs show which check runs first: the input before the
  // delay, the integrator order against the denominator before the sub-series, and the sub-series
  // before the delay. Two edge cases are accepted: an order equal to the denominator's 2, and any
  // order text while the integrator is off.
  ExpectRefusals(
      valid,
      {
          C{"valid", [](TOneChannelRequest&) {}, ""},
          {"no interval", [](TOneChannelRequest& r) { r.Interval = -1; }, fill},
          {"no output", [](TOneChannelRequest& r) { r.Output = -1; }, fill},
          {"no input", [](TOneChannelRequest& r) { r.Input = -1; }, fill},
          {"no numerator order", [](TOneChannelRequest& r) { r.NumeratorChoice = -1; }, fill},
          {"no denominator order", [](TOneChannelRequest& r) { r.DenominatorChoice = -1; }, fill},
          {"empty integrator order, integrator off",
           [](TOneChannelRequest& r) { r.IntegratorOrder.clear(); }, fill},
          {"integrator order ignored while off",
           [](TOneChannelRequest& r) { r.IntegratorOrder = "x"; }, ""},
          {"integrator order no integer", integrator("x"), kIntegratorOrderText},
          {"negative integrator order", integrator("-1"), kIntegratorOrderText},
          {"integrator above the denominator", integrator("3"), kIntegratorAboveDenominatorText},
          {"integrator equal to the denominator", integrator("2"), ""},
          {"integrator 0", integrator("0"), kIntegratorZeroText},
          {"no input sub-series", [](TOneChannelRequest& r) { r.InputPart = nullptr; }, fill},
          {"no output sub-series", [](TOneChannelRequest& r) { r.OutputPart = nullptr; }, fill},
          {"delay no integer", [](TOneChannelRequest& r) { r.Delay = "1.5"; },
           kDelayNotIntegerText},
          {"empty delay", [](TOneChannelRequest& r) { r.Delay.clear(); }, kDelayNotIntegerText},
          // The first failing check is named.
          {"no choice and a bad delay",
           [](TOneChannelRequest& r) {
             r.Input = -1;
             r.Delay = "x";
           },
           fill},
          {"integrator above and no sub-series",
           [&](TOneChannelRequest& r) {
             // Applies the helper's change in place. Order 9 exceeds the denominator order 2, and
             // that message wins over the missing output sub-series.
             integrator("9")(r);
             r.OutputPart = nullptr;
           },
           kIntegratorAboveDenominatorText},
          {"no sub-series and a bad delay",
           [](TOneChannelRequest& r) {
             r.InputPart = nullptr;
             r.Delay = "x";
           },
           fill},
      });
}

TEST(OneChannelRequest, GivesTheRunOfValidFields) {
  const TStatisticSeries input = SeriesOfY({1, 2, 3});
  const TStatisticSeries output = SeriesOfY({2, 3, 4});
  TOneChannelRequest request;
  request.Input = 3;
  request.Output = 4;
  request.Interval = 1;
  request.NumeratorChoice = 2;
  request.DenominatorChoice = 3;
  request.WithIntegrator = true;
  request.IntegratorOrder = "4";
  request.Delay = "-7";
  request.InputPart = &input;
  request.OutputPart = &output;
  // Run turns the choices and texts into numbers. The run's Input and Output are the sub-series
  // pointers, not the indices 3 and 4.
  const std::optional<TOneChannelRun> run = request.Run();
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->Input, &input);
  EXPECT_EQ(run->Output, &output);
  EXPECT_EQ(run->Delay, -7);
  // Traced from the choices: NumeratorChoice 2 gives OrderX 2 and DenominatorChoice 3 gives OrderY
  // 4, so the integrator order 4 equals the denominator order and is kept.
  EXPECT_EQ(run->OrderX, 2);
  EXPECT_EQ(run->OrderY, 4);
  EXPECT_EQ(run->IntegratorOrder, 4);
  request.WithIntegrator = false;
  // With the integrator off, the order text "4" is ignored and the run carries 0.
  EXPECT_EQ(request.Run()->IntegratorOrder, 0);
  request.Delay = "x";
  // A delay that does not parse as an integer makes Run return no value, so a caller must validate
  // first or check the optional.
  EXPECT_FALSE(request.Run().has_value());
}

TEST(MultiChannelRequest, NeedsEveryListedSeriesOnTheInterval) {
  TStatisticSeries a = SeriesOfY({1, 2});
  TStatisticSeries b = SeriesOfY({3, 4});
  TMultiChannelRequest valid;
  // b is both an input and the only output, and listing one series in both lists is accepted.
  valid.Inputs = {&a, &b};
  valid.Outputs = {&b};
  using C = TCase<TMultiChannelRequest>;
  const std::string fill = kFillAllFieldsText;
  ExpectRefusals(
      valid, {C{"valid", [](TMultiChannelRequest&) {}, ""},
              {"no input", [](TMultiChannelRequest& r) { r.Inputs.clear(); }, fill},
              {"no output", [](TMultiChannelRequest& r) { r.Outputs.clear(); }, fill},
              {"an input gone", [](TMultiChannelRequest& r) { r.Inputs[1] = nullptr; }, fill},
              {"an output gone", [](TMultiChannelRequest& r) { r.Outputs[0] = nullptr; }, fill}});
}

TEST(RegressionRequest, TheLastFailingListIsNamedThenAnEmptyOutput) {
  TStatisticSeries x = SeriesOfY({1, 2, 3});
  TStatisticSeries y = SeriesOfY({2, 4, 6});
  const TStatisticSeries empty;
  TRegressionRequest valid;
  valid.Fragments = {TFragment(TFragment::kGood, true, 0, 2)};
  valid.Inputs = {&x};
  valid.Output = &y;
  using C = TCase<TRegressionRequest>;
  // Builds a change that empties any of the three lists, with the flags captured by value.
  const auto without = [](bool fragments, bool output, bool inputs) {
    return [=](TRegressionRequest& r) {
      if (fragments) r.Fragments.clear();
      if (output) r.Output = nullptr;
      if (inputs) r.Inputs.clear();
    };
  };
  // When several lists are missing, the message is that of the last one in the order interval,
  // output, inputs. No interval and no output gives the output message, and nothing at all gives
  // the input message. The empty-output check comes after all three lists, so with no interval as
  // well the interval message is given.
  ExpectRefusals(
      valid, {C{"valid", [](TRegressionRequest&) {}, ""},
              {"no interval", without(true, false, false), kNoTrainingIntervalText},
              {"no output", without(false, true, false), kNoOutputSeriesText},
              {"no input", without(false, false, true), kNoInputSeriesListedText},
              {"no interval, no output", without(true, true, false), kNoOutputSeriesText},
              {"nothing at all", without(true, true, true), kNoInputSeriesListedText},
              {"empty output", [&](TRegressionRequest& r) { r.Output = &empty; }, kEmptyOutputText},
              {"empty output, no interval",
               [&](TRegressionRequest& r) {
                 r.Output = &empty;
                 r.Fragments.clear();
               },
               kNoTrainingIntervalText}});
}

namespace {

// The plant's sub-series on its three intervals, as the project makes them.
struct TPlantIntervals {
  StaticPlant Plant;
  std::vector<std::unique_ptr<TStatisticSeries>> Parts;  // x1, x2, y per interval

  // Cuts each of the plant's three series to each interval in turn, giving Parts in the order x1,
  // x2, y for interval 0, then for interval 1, and so on.
  TPlantIntervals() {
    for (const TFragment& interval : Plant.Intervals)
      for (const TStatisticSeries* series : {&Plant.X1, &Plant.X2, &Plant.Y})
        Parts.push_back(SeriesInFragments(*series, {interval}));
  }
  TIntervalModelData Interval(int k) const {
    // Interval k's series sit at 3k, 3k+1 and 3k+2, so for k = 2 they are Parts[6] (x1), Parts[7]
    // (x2) and Parts[8] (y). Parts keeps ownership, so the returned data is valid only while this
    // object lives.
    const auto part = [this, k](int s) { return Parts[static_cast<std::size_t>(3 * k + s)].get(); };
    return {Plant.Intervals[static_cast<std::size_t>(k)].Name, {part(0), part(1)}, part(2)};
  }
  TIntervalModelsRequest Request() {
    TIntervalModelsRequest request;
    // The request's lists are the whole plant series, while each interval entry carries its own
    // cut sub-series.
    request.Inputs = Plant.Inputs();
    request.Output = &Plant.Y;
    for (int k = 0; k < 3; ++k) request.Intervals.push_back(Interval(k));
    return request;
  }
};

}  // namespace

TEST(IntervalModelsRequest, ChecksTheListsAndTheirTimeGrid) {
  TPlantIntervals plant;
  const TIntervalModelsRequest valid = plant.Request();
  using C = TCase<TIntervalModelsRequest>;
  // Every missing series, input or output, gives the same not-found message.
  const std::string notFound = kNoInputSeriesText;
  ExpectRefusals(
      valid, {C{"valid", [](TIntervalModelsRequest&) {}, ""},
              {"no input", [](TIntervalModelsRequest& r) { r.Inputs.clear(); }, notFound},
              {"an input gone", [](TIntervalModelsRequest& r) { r.Inputs[1] = nullptr; }, notFound},
              {"no output", [](TIntervalModelsRequest& r) { r.Output = nullptr; }, notFound}});

  // Synchronized compares the time stamps of the listed series, and moving a single stamp of one
  // input is enough to fail it.
  EXPECT_TRUE(valid.Synchronized());
  TStatisticSeries late = plant.Plant.X2;
  late.SetXValue(5, late.XValue(5) + 0.002);  // beyond the 0.001 day the stamps may differ
  TIntervalModelsRequest off = valid;
  off.Inputs[1] = &late;
  EXPECT_FALSE(off.Synchronized());
}

TEST(IntervalModelsRequest, GivesTheModelsTheEngineGivesIntervalByInterval) {
  ScopedRecordingPrompter prompter;
  TPlantIntervals plant;
  TIntervalModelsRequest request = plant.Request();
  // Interval "B" with an output of one point and "D" without an input's sub-series are skipped.
  const TStatisticSeries onePoint = SeriesOf({StaticPlant::Time(450)}, {40});
  // Interval 1 ("B") now has a one-point output and is skipped.
  request.Intervals[1].Output = &onePoint;
  TIntervalModelData missing = plant.Interval(2);
  missing.Name = "D";
  // A copy of interval 2, renamed "D" and with its first input removed, is appended as a fourth
  // interval and is skipped as well.
  missing.Inputs[0] = nullptr;
  request.Intervals.push_back(missing);
  // SkippedIntervals returns the messages in interval order instead of showing them, as the empty
  // prompter below confirms.
  EXPECT_EQ(request.SkippedIntervals(),
            (std::vector<std::string>{"На интервале (B) недостаточно точек, интервал пропущен!",
                                      "На интервале (D) недостаточно точек, интервал пропущен!"}));

  TStaticIdentificationInterval engine;
  TProgressToken token;
  // Of the four intervals only A and C give models, so Run returns 2 and the progress reaches 1.
  EXPECT_EQ(request.Run(engine, &token), 2);
  EXPECT_EQ(token.Fraction(), 1);
  // The reference calls the engine method directly on intervals 0 and 2 with
  // kIntervalModelTolerance. The exact equality below holds only if Run passes the same series,
  // flag and tolerance in the same order.
  TStaticIdentificationInterval alone;
  for (int k : {0, 2}) {
    const TIntervalModelData part = plant.Interval(k);
    alone.AddIntervalModel(part.Inputs, *part.Output, true, part.Name, kIntervalModelTolerance);
  }
  ASSERT_EQ(alone.ModelCount(), 2);
  for (std::size_t i = 0; i < 2; ++i) {
    const TDynamicIntervalModel& got = *engine.IntervalModels[i];
    const TDynamicIntervalModel& want = *alone.IntervalModels[i];
    EXPECT_EQ(got.Name, want.Name);
    EXPECT_EQ(got.Coefficients, want.Coefficients);
    EXPECT_EQ(got.IntervalStats, want.IntervalStats);
    EXPECT_EQ(got.R2, want.R2);
  }
  EXPECT_TRUE(prompter->Texts().empty());

  // A cancel leaves no interval model, not even those of an earlier run.
  token.RequestCancel();
  // Cancelling before the run throws ECancelled. Afterwards the engine's list is empty, although
  // it held two models from the run above.
  EXPECT_THROW(request.Run(engine, &token), ECancelled);
  EXPECT_EQ(engine.ModelCount(), 0);
}

TEST(AveragedModelRequest, TheFreeTermMatchesTheMeansOverTheWholeSeries) {
  TPlantIntervals plant;
  TStaticIdentificationInterval engine;
  // A null progress token is accepted, and all three plant intervals give models.
  ASSERT_EQ(plant.Request().Run(engine, nullptr), 3);
  // Intervals 0 and 2 are selected for the average, which leaves out interval 1.
  engine.IntervalModels[0]->Selected = true;
  engine.IntervalModels[2]->Selected = true;
  ASSERT_TRUE(engine.BuildAveragedModel());

  TAveragedModelRequest request;
  request.Inputs = plant.Plant.Inputs();
  request.Output = &plant.Plant.Y;
  TAveragedModelRequest fewer = request;
  fewer.Inputs.pop_back();
  // With one input fewer than the averaged model's two, NameModel refuses.
  EXPECT_FALSE(fewer.NameModel(engine));  // named, not rated
  ASSERT_TRUE(request.NameModel(engine));
  // BuildAveragedModel leaves the counts unset, and NameModel fills the counts and names from the
  // request's series.
  TStaticModel& averaged = *engine.AveragedModel;
  EXPECT_EQ(averaged.InputCount, 2);
  EXPECT_EQ(averaged.OutputCount, 1);
  EXPECT_EQ(averaged.InputNames, (std::vector<std::string>{"x1", "x2"}));
  EXPECT_EQ(averaged.OutputName, "y");

  // Rate computes the free term over the whole series, not the intervals, and simulates the model
  // output with it.
  const TAveragedModelRating rating = request.Rate(averaged);
  ASSERT_NE(rating.ModelOutput, nullptr);
  EXPECT_TRUE(averaged.HasFreeTerm);
  // Independently: b = mean(y) - mean(k1*x1 + k2*x2), and the output k1*x1 + k2*x2 + b.
  const std::vector<double> x1 = Ys(plant.Plant.X1), x2 = Ys(plant.Plant.X2), y = Ys(plant.Plant.Y);
  // Coefficients[1] and [2] pair with x1 and x2.
  const double k1 = static_cast<double>(averaged.Coefficients[1]);
  const double k2 = static_cast<double>(averaged.Coefficients[2]);
  double sumY = 0, sumModel = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    sumY += y[i];
    sumModel += k1 * x1[i] + k2 * x2[i];
  }
  // The free term is the mean residual, so with it the model summed over all points equals the sum
  // of y.
  const double freeTerm = (sumY - sumModel) / static_cast<double>(y.size());
  EXPECT_FLOAT_AGREE(averaged.FreeTerm, freeTerm, 1e-12, 1e-12);
  const std::vector<double> modelled = Ys(*rating.ModelOutput);
  ASSERT_EQ(modelled.size(), y.size());
  for (std::size_t i = 0; i < y.size(); ++i)
    EXPECT_FLOAT_AGREE(modelled[i], k1 * x1[i] + k2 * x2[i] + freeTerm, 1e-12, 1e-12);
  // This follows from the free term above: the mean of the model output equals the mean of the
  // actual output.
  EXPECT_FLOAT_AGREE(rating.Metrics[smMeanModel], rating.Metrics[smMeanActual], 1e-12, 1e-12);
  // Rate also stores the determination and its adjusted form in the model.
  EXPECT_EQ(averaged.R2, static_cast<double>(rating.Metrics[smDetermination]));
  EXPECT_EQ(averaged.R2Adjusted, static_cast<double>(rating.Metrics[smDeterminationAdjusted]));
}

TEST(FactorTableRequest, ChecksTheListAndComputesTheTable) {
  // Holds the format settings for the test's duration, as the table cells below are compared as
  // text.
  ScopedFormatSettings settings;
  TStatisticSeries f1 = SeriesOfY({1, 1, -1, -1, 0, 0});
  TStatisticSeries f2 = SeriesOfY({1, -1, 1, -1, 0, 0});
  TStatisticSeries y = SeriesOfY({0.25, 0.75, -0.75, -0.25, 1, -1});
  TStatisticSeries shortOne = SeriesOfY({1, 2, 3});
  f1.Title = "f1";
  f2.Title = "f2";
  y.Title = "y";
  shortOne.Title = "short";
  TFactorTableRequest valid;
  valid.Series = {&f1, &f2, &y};
  // One series more than kMaxFactorSeries, all of them copies of f1.
  std::vector<TStatisticSeries> many(kMaxFactorSeries + 1, f1);
  using C = TCase<TFactorTableRequest>;
  ExpectRefusals(
      valid,
      {C{"valid", [](TFactorTableRequest&) {}, ""},
       {"no series", [](TFactorTableRequest& r) { r.Series.clear(); }, kFactorNoSeriesText},
       {"one series", [](TFactorTableRequest& r) { r.Series.resize(1); }, kFactorNoInputText},
       {"100 series",
        [&](TFactorTableRequest& r) {
          r.Series.clear();
          for (TStatisticSeries& s : many) r.Series.push_back(&s);
        },
        kFactorTooManySeriesText},
       {"one series gone: refused silently", [](TFactorTableRequest& r) { r.Series[1] = nullptr; },
        ""},
       {"one series gone and one listed", [](TFactorTableRequest& r) { r.Series = {nullptr}; },
        kFactorNoInputText},
       {"a series shorter than the first factor",
        [&](TFactorTableRequest& r) { r.Series.push_back(&shortOne); },
        "В ряде (short) меньше точек, чем в первом факторе!"},
       {"the first factor shorter", [&](TFactorTableRequest& r) { r.Series[0] = &shortOne; }, ""}});
  TFactorTableRequest gone = valid;
  gone.Series[1] = nullptr;
  std::string error = "unchanged";
  EXPECT_FALSE(gone.Validate(&error));
  // Validate writes the empty message over "unchanged", so the silent refusal clears the text.
  EXPECT_EQ(error, "");

  // The components 0.5 and -0.25 of the standardised model, by magnitude, the output last.
  const TStringGridData table = valid.Run();
  // The table has one header row plus one row per series, and four columns. Cell takes the column
  // first, then the row.
  ASSERT_EQ(table.RowCount(), 4);
  ASSERT_EQ(table.ColCount(), 4);
  EXPECT_EQ(table.Cell(0, 0), "Фактор");
  // The rows ascend by magnitude 0.25, 0.5, 1, whose sum is 1.75. The percent column gives
  // 0.25/1.75 ≈ 14, 0.5/1.75 ≈ 29 and 1/1.75 ≈ 57, which add up to the 100 in the last row's
  // fourth cell.
  const char* rows[][3] = {{"f2", "0.25", "14"}, {"f1", "-0.5", "29"}, {"y", "1", "57"}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(table.Cell(c, r), rows[r - 1][c]) << r << "," << c;
  EXPECT_EQ(table.Cell(3, 3), "100");
}
