// The multi-channel identification: the channel matrix and its defaults, per-channel structure
// and status, and the channels run on the cores.

#include "analysis/identification/classDynamicMIMO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "core/concurrency/ProgressToken.h"
#include "core/expression/UnitStringExpression.h"
#include "tests/analysis/identification/DynamicPlants.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

struct Structure {
  int Delay, NumOrder, DenOrder, IntegratorOrder;
  bool operator==(const Structure&) const = default;
};

Structure Of(const TDynIdentificationParam& c) {
  return {c.Delay, c.NumOrder, c.DenOrder, c.IntegratorOrder};
}

class DynamicMIMO : public ::testing::Test {
 protected:
  void SetUp() override { UpdateDecimalSeparator(); }
  ScopedFormatSettings settings_;
  ScopedRecordingPrompter recorder_;
};

TEST_F(DynamicMIMO, KeepsTheChannelMatrixAndItsDefaults) {
  TDynMIMOIdentification mimo;
  EXPECT_EQ((Structure{mimo.DefaultDelay, mimo.DefaultNumOrder, mimo.DefaultDenOrder,
                       mimo.DefaultIntegratorOrder}),
            (Structure{0, 0, 1, 0}));
  mimo.SetInputCount(3);
  mimo.SetOutputCount(1);
  ASSERT_EQ(mimo.Channels().size(), 1u);
  ASSERT_EQ(mimo.Channels()[0].size(), 3u);
  EXPECT_EQ(Of(*mimo.Channels()[0][2]), (Structure{0, 0, 1, 0}));
  EXPECT_EQ(mimo.InputNames(), std::vector<std::string>(3));

  mimo.SetDefaults(2, 1, 2, 1);  // existing channels keep theirs
  EXPECT_EQ(Of(*mimo.Channels()[0][0]), (Structure{0, 0, 1, 0}));
  mimo.SetOutputCount(2);  // a new row starts from the defaults
  EXPECT_EQ(Of(*mimo.Channels()[1][1]), (Structure{2, 1, 2, 1}));
  mimo.ApplyDefaultsToAll();
  for (const auto& row : mimo.Channels())
    for (const auto& c : row) EXPECT_EQ(Of(*c), (Structure{2, 1, 2, 1}));

  mimo.SetChannel(1, 0, 5, 0, 3, 0);
  mimo.SetChannel(0, 2, 9, 9, 9, 9);   // output index = OutputCount
  mimo.SetChannel(-1, 0, 9, 9, 9, 9);  // negative input index
  mimo.SetChannel(3, 1, 9, 9, 9, 9);   // input index = InputCount
  EXPECT_EQ(Of(*mimo.Channels()[0][1]), (Structure{5, 0, 3, 0}));
  for (const auto& row : mimo.Channels())
    for (const auto& c : row) EXPECT_NE(c->Delay, 9);

  // Removing the middle of three inputs keeps the first and the third, in that order.
  mimo.SetInputName(0, "a");
  mimo.SetInputName(1, "b");
  mimo.SetInputName(2, "c");
  mimo.SetInputName(3, "past the end");
  const TDynIdentificationParam* first = mimo.Channels()[0][0].get();
  const TDynIdentificationParam* third = mimo.Channels()[0][2].get();
  mimo.DeleteInput(1);
  mimo.DeleteInput(-1);
  mimo.DeleteInput(2);
  EXPECT_EQ(mimo.InputCount(), 2);
  EXPECT_EQ(mimo.InputNames(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(mimo.Channels()[0][0].get(), first);
  EXPECT_EQ(mimo.Channels()[0][1].get(), third);
  EXPECT_EQ(mimo.Channels()[1].size(), 2u);

  mimo.SetOutputName(0, "y");
  mimo.SetOutputName(1, "z");
  mimo.SetOutputName(-1, "before the start");
  const TDynIdentificationParam* kept = mimo.Channels()[1][0].get();
  mimo.DeleteOutput(0);
  mimo.DeleteOutput(-1);
  mimo.DeleteOutput(1);
  EXPECT_EQ(mimo.OutputCount(), 1);
  EXPECT_EQ(mimo.OutputNames(), (std::vector<std::string>{"z"}));
  EXPECT_EQ(mimo.Channels()[0][0].get(), kept);
  mimo.SetInputCount(1);  // shrinking keeps the channels that stay
  EXPECT_EQ(mimo.Channels()[0][0].get(), kept);
  EXPECT_EQ(mimo.InputNames(), (std::vector<std::string>{"a"}));

  mimo.Clear();
  EXPECT_EQ(mimo.InputCount(), 0);
  EXPECT_EQ(mimo.OutputCount(), 0);
  EXPECT_TRUE(mimo.Channels().empty());
  EXPECT_TRUE(mimo.InputNames().empty() && mimo.OutputNames().empty());
  EXPECT_EQ(mimo.DefaultDenOrder, 2);
}

// The counts are set through their setters in any order, shrunk and grown again: the matrix always
// has a channel for every pair, so that the identification reaches each one.
TEST_F(DynamicMIMO, CountsSetInAnyOrderKeepEveryChannelForTheIdentification) {
  const std::vector<double> x = Steps(60, 4);
  TStatisticSeries input = Series("X", x);
  TStatisticSeries output = Series("Y", Plant(x, {0.5}, {1}, 0, 0, 0.01));
  struct Step {
    bool Input;
    int Count;
  };
  const std::vector<std::vector<Step>> orders{
      {{false, 3}, {true, 2}},                                    // the rows before their columns
      {{true, 2}, {false, 3}},                                    // the columns first
      {{true, 5}, {false, 1}, {true, 0}, {false, 3}, {true, 2}},  // emptied, then grown
      {{false, 3}, {true, -4}, {true, 2}}};                       // a negative count counts as 0
  for (std::size_t k = 0; k < orders.size(); ++k) {
    SCOPED_TRACE(k);
    TDynMIMOIdentification mimo;
    for (const Step& step : orders[k]) {
      if (step.Input) {
        mimo.SetInputCount(step.Count);
      } else {
        mimo.SetOutputCount(step.Count);
      }
    }
    ASSERT_EQ(mimo.InputCount(), 2);
    ASSERT_EQ(mimo.OutputCount(), 3);
    EXPECT_EQ(mimo.InputNames().size(), 2u);
    EXPECT_EQ(mimo.OutputNames().size(), 3u);
    ASSERT_EQ(mimo.Channels().size(), 3u);
    for (const auto& row : mimo.Channels()) {
      ASSERT_EQ(row.size(), 2u);
      for (const auto& channel : row) ASSERT_NE(channel, nullptr);
    }
    ASSERT_TRUE(mimo.Identify({&input, &input}, {&output, &output, &output}));
    for (const auto& row : mimo.Channels())
      for (const auto& channel : row) EXPECT_EQ(channel->Status, kChannelIdentified);
  }
}

TEST_F(DynamicMIMO, IdentifiesATwoByTwoMatrixChannelByChannel) {
  // Sampled every 5 minutes: y1 follows x1 four samples late, y2 follows x2 with a = -0.5 (a
  // negative denominator coefficient).
  const std::vector<double> x1 = Steps(300, 1);
  const std::vector<double> x2 = Steps(300, 2);
  TStatisticSeries in1 = Series("X1", x1, 5);
  TStatisticSeries in2 = Series("X2", x2, 5);
  TStatisticSeries out1 = Series("Y1", Plant(x1, {0.8}, {0.5}, 0, 4), 5);
  TStatisticSeries out2 = Series("Y2", Plant(x2, {-0.5}, {1.0}, 0, 0, 0.01), 5);
  TDynMIMOIdentification mimo;
  mimo.SetInputCount(2);
  mimo.SetOutputCount(2);
  mimo.SetChannel(0, 0, 4, 0, 1, 0);  // its own structure
  const ArrayOfStatSeries inputs{&in1, &in2};
  const ArrayOfStatSeries outputs{&out1, &out2};

  ASSERT_TRUE(mimo.Identify(inputs, outputs));
  const TDynIdentificationParam& own = *mimo.Channels()[0][0];
  ASSERT_NE(own.Ident, nullptr);
  EXPECT_EQ(own.Status, kChannelIdentified);
  const TDynamicModel& m = own.Ident->Model;
  EXPECT_FLOAT_AGREE(m.CoefY[1], -0.8, 1e-9, 0);
  EXPECT_EQ(m.SampleTime, 5);
  EXPECT_EQ(m.DeadTime, 20);  // 4 samples of 5 minutes
  EXPECT_EQ(own.Ident->InputCopy->Count(), 296);
  EXPECT_EQ(mimo.Channels()[1][1]->Status, kChannelNegativeDenominator);
  EXPECT_EQ(mimo.Channels()[1][1]->Ident->Model.DeadTime, 0);
  EXPECT_NE(mimo.Channels()[0][1]->Ident, nullptr);  // a cross channel: a poor model, but a model

  // The cross channel, identified before, now asks for a delay the series cannot take.
  mimo.SetChannel(1, 0, 300, 0, 1, 0);
  ASSERT_TRUE(mimo.Identify(inputs, outputs));
  EXPECT_EQ(mimo.Channels()[0][1]->Status, kChannelNoResult);
  EXPECT_EQ(mimo.Channels()[0][1]->Ident, nullptr);
  EXPECT_EQ(mimo.Channels()[0][0]->Status, kChannelIdentified);
  EXPECT_TRUE(recorder_->Texts().empty());

  // The wrong number of series: nothing done.
  EXPECT_FALSE(mimo.Identify({&in1}, outputs));
  EXPECT_FALSE(mimo.Identify(inputs, {&out1, &out2, &out2}));
  EXPECT_NE(mimo.Channels()[0][0]->Ident, nullptr);
}

// A channel's status: identified, or identified with a negative denominator coefficient, the
// leading one included; an integrator's zero is not negative.
TEST_F(DynamicMIMO, TheStatusMarksANegativeDenominatorCoefficient) {
  const std::vector<double> x = Steps(400, 6);
  struct Case {
    const char* what;
    std::vector<double> a;  // y[t] = a1 y[t-1] + a2 y[t-2] + x[t-3]
    int denOrder, integrators;
    std::uint8_t status;
  };
  // Den = (1, (a1 + 2 a2) T / R0, -a2 T^2 / R0) with R0 = 1 - a1 - a2 (positive in each case).
  const Case cases[] = {
      {"all positive", {1.5, -0.56}, 2, 0, kChannelIdentified},
      {"only the leading one negative", {0.2, 0.1}, 2, 0, kChannelNegativeDenominator},
      {"a middle one negative", {-0.5, -0.3}, 2, 0, kChannelNegativeDenominator},
      {"first order, negative", {-0.5}, 1, 0, kChannelNegativeDenominator},
      {"an integrator's zero", {1.0}, 1, 1, kChannelIdentified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStatisticSeries input = Series("X", x, 5);
    TStatisticSeries output = Series("Y", Plant(x, c.a, {1}, 0, 3), 5);
    TDynMIMOIdentification mimo;
    mimo.SetInputCount(1);
    mimo.SetOutputCount(1);
    mimo.SetChannel(0, 0, 3, 0, c.denOrder, c.integrators);
    ASSERT_TRUE(mimo.Identify({&input}, {&output}));
    const TDynIdentificationParam& channel = *mimo.Channels()[0][0];
    EXPECT_EQ(channel.Status, c.status);
    ASSERT_NE(channel.Ident, nullptr);
    const TDynamicModel& m = channel.Ident->Model;
    if (c.denOrder == 2) {
      const bool leadingNegative = m.Denominator[2] < 0;
      const bool middleNegative = m.Denominator[1] < 0;
      EXPECT_EQ(leadingNegative, c.a[1] > 0);
      EXPECT_EQ(middleNegative, c.a[0] + 2 * c.a[1] < 0);
    }
    EXPECT_EQ(m.DeadTime, 3 * m.SampleTime);
  }
}

TEST_F(DynamicMIMO, AChannelNeedsTenPointsAfterItsDelayAndTheInputsTimeStamps) {
  const std::vector<double> x = Steps(12, 3);
  TStatisticSeries input = Series("X", x);
  TStatisticSeries output = Series("Y", Plant(x, {0.5}, {1}, 0, 0, 0.01));
  std::vector<double> stamps = Xs(output);
  stamps[5] += 1.0 / 86400;
  TStatisticSeries offGrid = SeriesOf(stamps, Ys(output));
  struct Case {
    int delay;
    TStatisticSeries* output;
    std::uint8_t status;
  };
  const Case cases[] = {{2, &output, kChannelIdentified},
                        {-2, &output, kChannelIdentified},
                        {3, &output, kChannelNoResult},
                        {12, &output, kChannelNoResult},
                        {0, &offGrid, kChannelNoResult}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    TDynMIMOIdentification mimo;
    mimo.SetInputCount(1);
    mimo.SetOutputCount(1);
    mimo.SetChannel(0, 0, c.delay, 0, 1, 0);
    ASSERT_TRUE(mimo.Identify({&input}, {c.output}));
    EXPECT_EQ(mimo.Channels()[0][0]->Status, c.status);
    EXPECT_EQ(mimo.Channels()[0][0]->Ident != nullptr, c.status != kChannelNoResult);
  }
  EXPECT_TRUE(recorder_->Texts().empty());
}

TEST_F(DynamicMIMO, ChannelsOnTheCoresGiveTheResultsAndMessagesOfOneByOne) {
  constexpr std::size_t kPoints = 30000;
  std::vector<std::vector<double>> x;
  std::vector<TStatisticSeries> in;
  for (unsigned i = 0; i < 3; ++i) {
    x.push_back(Steps(kPoints, 10 + i));
    in.push_back(Series("X" + std::to_string(i), x.back()));
  }
  // An input and an output on a grid of their own with one long step: only their channel passes
  // the time-grid test, and the identification rejects its sampling.
  std::vector<double> irregular = Xs(in[2]);
  for (std::size_t i = 100; i < kPoints; ++i) irregular[i] += 3.0 / 1440;
  in[2] = SeriesOf(irregular, x[2]);
  std::vector<TStatisticSeries> out;
  for (unsigned j = 0; j < 4; ++j)
    out.push_back(Series("Y" + std::to_string(j),
                         Plant(x[j % 2], {0.6 + 0.1 * j}, {1.0, 0.5}, 0.2, j, 0.05, 20 + j)));
  // A gap where the runs (delay 1, then two measured starting values) start: the statistics of
  // both the run and the output report it.
  out[1].SetYValue(2, NAN);
  out[3] = SeriesOf(irregular, Ys(out[3]));

  TDynMIMOIdentification mimo;
  mimo.SetDefaults(1, 1, 2, 0);
  mimo.SetInputCount(3);
  mimo.SetOutputCount(4);
  mimo.SetChannel(1, 2, 3, 2, 1, 1);
  mimo.SetChannel(0, 2, -2, 1, 1, 0);  // the input lags behind the output
  ArrayOfStatSeries inputs;
  ArrayOfStatSeries outputs;
  for (auto& s : in) inputs.push_back(&s);
  for (auto& s : out) outputs.push_back(&s);
  ASSERT_TRUE(mimo.Identify(inputs, outputs));
  const std::vector<RecordingPrompter::Entry> shown = recorder_->Entries();

  // The same channels one by one, in the order of the identification, on one table.
  recorder_->Clear();
  TApproxTableAutoGrid table;
  int identified = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE(testing::Message() << i << " " << j);
      const TDynIdentificationParam& c =
          *mimo.Channels()[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
      TDynIdentificationParam alone(c.Delay, c.NumOrder, c.DenOrder, c.IntegratorOrder);
      if (SameTimeGrid(in[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(j)], 0))
        alone.Identify(in[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(j)], table);
      ASSERT_EQ(c.Status, alone.Status);
      ASSERT_EQ(c.Ident == nullptr, alone.Ident == nullptr);
      if (!alone.Ident) continue;
      ++identified;
      const TDynamicModel& a = c.Ident->Model;
      const TDynamicModel& b = alone.Ident->Model;
      EXPECT_EQ(a.CoefX, b.CoefX);
      EXPECT_EQ(a.CoefY, b.CoefY);
      EXPECT_EQ(a.Denominator, b.Denominator);
      EXPECT_TRUE(SameBits(a.R2, b.R2));
      EXPECT_TRUE(SameBits(a.R2Adjusted, b.R2Adjusted));
      EXPECT_EQ(a.DeadTime, b.DeadTime);
    }
  EXPECT_EQ(identified, 6);
  EXPECT_EQ(recorder_->Texts().size(), 5u);  // two gaps in each of two channels, one sampling
  ASSERT_EQ(shown.size(), recorder_->Texts().size());
  for (std::size_t k = 0; k < shown.size(); ++k) {
    EXPECT_EQ(shown[k].Text, recorder_->Texts()[k]);
    EXPECT_EQ(shown[k].Thread, std::this_thread::get_id());
  }
  EXPECT_EQ(shown.back().Text, "Ошибка! Загружен неоднородный выходной ряд.98");
}

// Runs with a token stage every channel apart (so that a cancel keeps the last results): the
// results are those of a run without a token. A staged channel reads the copies of its last
// result that are already what it would write, which then come over with the new result (so the
// copies of later runs lie where those of the first did), and writes the others anew: after one
// input changed, its channels' copies are those of the changed series.
TEST_F(DynamicMIMO, RunsWithATokenGiveThePlainResultsOnTheLastResultsMemory) {
  constexpr std::size_t kPoints = 40000;
  std::vector<TStatisticSeries> in;
  std::vector<TStatisticSeries> out;
  for (unsigned k = 0; k < 2; ++k) {
    const std::vector<double> x = Steps(kPoints, 30 + k);
    in.push_back(Series("X" + std::to_string(k), x));
    out.push_back(Series("Y" + std::to_string(k), Plant(x, {0.7}, {1.0}, 0.1, k, 0.05, 40 + k)));
  }
  const ArrayOfStatSeries inputs{&in[0], &in[1]};
  const ArrayOfStatSeries outputs{&out[0], &out[1]};
  const auto sized = [](TDynMIMOIdentification& m) {
    m.SetDefaults(1, 0, 1, 0);
    m.SetInputCount(2);
    m.SetOutputCount(2);
  };
  TDynMIMOIdentification staged;
  sized(staged);
  std::vector<const TSeriesPoint*> firstMemory;
  for (int run = 1; run <= 4; ++run) {
    SCOPED_TRACE(run);
    if (run == 4) in[0].SetYValue(7, in[0].YValue(7) + 0.5);  // input 0 changes
    TDynMIMOIdentification plain;
    sized(plain);
    ASSERT_TRUE(plain.Identify(inputs, outputs));
    TProgressToken token;
    ASSERT_TRUE(staged.Identify(inputs, outputs, &token));
    for (std::size_t j = 0; j < 2; ++j)
      for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << j << " " << i);
        const TDynIdentificationParam& a = *plain.Channels()[j][i];
        const TDynIdentificationParam& b = *staged.Channels()[j][i];
        ASSERT_TRUE(a.Ident && b.Ident);
        EXPECT_EQ(a.Status, b.Status);
        EXPECT_EQ(a.Ident->Model.CoefX, b.Ident->Model.CoefX);
        EXPECT_EQ(a.Ident->Model.CoefY, b.Ident->Model.CoefY);
        EXPECT_TRUE(SameBits(a.Ident->Model.R2, b.Ident->Model.R2));
        ASSERT_TRUE(b.Ident->InputCopy && b.Ident->OutputCopy);
        EXPECT_EQ(Ys(*a.Ident->OutputCopy), Ys(*b.Ident->OutputCopy));
        EXPECT_EQ(Ys(*a.Ident->InputCopy), Ys(*b.Ident->InputCopy));
        EXPECT_EQ(Xs(*a.Ident->InputCopy), Xs(*b.Ident->InputCopy));
        const TSeriesPoint* memory = b.Ident->OutputCopy->Points().data();
        if (run == 1) firstMemory.push_back(memory);
        if (run > 1) {
          EXPECT_EQ(memory, firstMemory[j * 2 + i]);
        }
      }
  }
}

// The channels of one input (output) and delay keep one copy of the shifted series between them,
// which holds what a channel identified alone keeps; a channel with a delay of its own has copies
// of its own. Identified again on the same series the channels keep the same copies; after one
// input changed, its channels' copies are those of the changed series, the other copies stay.
TEST_F(DynamicMIMO, ChannelsOfOneSeriesAndDelayShareItsShiftedCopy) {
  std::vector<std::vector<double>> x;
  std::vector<TStatisticSeries> in;
  std::vector<TStatisticSeries> out;
  for (unsigned k = 0; k < 2; ++k) {
    x.push_back(Steps(3000, 50 + k));
    in.push_back(Series("X" + std::to_string(k), x.back()));
  }
  for (unsigned k = 0; k < 3; ++k)
    out.push_back(Series("Y" + std::to_string(k), Plant(x[k % 2], {0.7}, {1.0}, 0.1, 1, 0.05, k)));
  out[1].Mean = 7;  // statistics the copies take over
  const ArrayOfStatSeries inputs{&in[0], &in[1]};
  const ArrayOfStatSeries outputs{&out[0], &out[1], &out[2]};
  TDynMIMOIdentification mimo;
  mimo.SetDefaults(1, 0, 1, 0);
  mimo.SetInputCount(2);
  mimo.SetOutputCount(3);
  mimo.SetChannel(1, 2, 3, 0, 1, 0);  // input 1 to output 2 with a delay of its own
  const auto copies = [&mimo] {
    std::vector<std::pair<const TStatisticSeries*, const TStatisticSeries*>> kept;
    for (const auto& row : mimo.Channels())
      for (const auto& c : row)
        kept.emplace_back(c->Ident->InputCopy.get(), c->Ident->OutputCopy.get());
    return kept;  // [output * 2 + input]
  };
  const auto same = [](const TStatisticSeries& a, const TStatisticSeries& b) {
    return Xs(a) == Xs(b) && Ys(a) == Ys(b) && a.Title == b.Title && a.Mean == b.Mean &&
           a.Median == b.Median;
  };
  std::vector<std::pair<const TStatisticSeries*, const TStatisticSeries*>> first;
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    if (run == 3) in[0].SetYValue(7, in[0].YValue(7) + 0.5);  // input 0 changes
    TProgressToken token;
    ASSERT_TRUE(mimo.Identify(inputs, outputs, run == 2 ? &token : nullptr));
    const auto kept = copies();
    for (std::size_t j = 0; j < 3; ++j)
      for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << j << " " << i);
        const TDynIdentificationParam& c = *mimo.Channels()[j][i];
        TDynIdentificationParam alone(c.Delay, c.NumOrder, c.DenOrder, c.IntegratorOrder);
        TApproxTableAutoGrid table;
        ASSERT_TRUE(alone.Identify(in[i], out[j], table));
        EXPECT_TRUE(same(*c.Ident->InputCopy, *alone.Ident->InputCopy));
        EXPECT_TRUE(same(*c.Ident->OutputCopy, *alone.Ident->OutputCopy));
        EXPECT_EQ(c.Ident->Model.CoefY, alone.Ident->Model.CoefY);
      }
    EXPECT_EQ(kept[0].first, kept[2].first);    // input 0, delay 1, outputs 0 and 1
    EXPECT_EQ(kept[1].first, kept[3].first);    // input 1, delay 1
    EXPECT_NE(kept[1].first, kept[5].first);    // input 1, delay 3
    EXPECT_EQ(kept[0].second, kept[1].second);  // output 0, delay 1, inputs 0 and 1
    EXPECT_NE(kept[4].second, kept[5].second);  // output 2, delays 1 and 3
    if (run == 1) first = kept;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const bool changed = run == 3 && k % 2 == 0;  // the copies of input 0
      if (run > 1) {
        EXPECT_EQ(kept[k].first == first[k].first, !changed) << k;
        EXPECT_EQ(kept[k].second, first[k].second) << k;
      }
    }
  }
}

// A channel identifies on the shifted pair itself, kept as its copies: the results, copies and
// messages of the one-channel identification with the delay, which copies the shifted pair once
// more, for short and long pairs (copies beside the fit), failures among them, and on channels
// whose last result's copies are written over.
TEST_F(DynamicMIMO, AChannelOnTheShiftedCopiesGivesWhatCopyingThemGives) {
  const auto same = [](const TStatisticSeries& a, const TStatisticSeries& b) {
    const std::vector<double> ya = Ys(a), yb = Ys(b);
    bool bits = ya.size() == yb.size();
    for (std::size_t i = 0; bits && i < ya.size(); ++i) bits = SameBits(ya[i], yb[i]);
    return bits && Xs(a) == Xs(b) && a.Title == b.Title && SameBitsExtended(a.Mean, b.Mean) &&
           SameBitsExtended(a.Median, b.Median) && SameBitsExtended(a.Variance, b.Variance);
  };
  TApproxTableAutoGrid table;
  TDynamicIdent literal;
  TDynIdentificationParam channel(0, 1, 1, 0);
  for (std::size_t n : {300u, 70000u}) {
    const std::vector<double> x = Steps(n, 11);
    std::vector<double> y = Plant(x, {0.6}, {1, 0.4}, 0.2, 2, 0.02, 5);
    y[n / 2] = NAN;  // both the run and the output report the gap
    const TStatisticSeries input = Series("X", x);
    TStatisticSeries output = Series("Y", y);
    output.Mean = 7;  // statistics the copies take over
    std::vector<double> stamps = Xs(output);
    stamps[n - 3] += 1.0 / 86400;
    const TStatisticSeries offGrid = SeriesOf(stamps, y);
    struct Case {
      int Delay;
      const TStatisticSeries* Output;
    };
    const Case cases[] = {{2, &output},
                          {-3, &output},
                          {0, &output},
                          {static_cast<int>(n) - 5, &output},  // too few points left
                          {1, &offGrid}};                      // not shifted, then rejected
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << n << " " << c.Delay);
      recorder_->Clear();
      const TDelayedIdentification run =
          literal.IdentifyWithDelay(input, *c.Output, c.Delay, 1, 1, 0, table);
      const std::vector<std::string> shown = recorder_->Texts();
      recorder_->Clear();
      channel.Delay = c.Delay;
      const bool identified = channel.Identify(input, *c.Output, table);
      EXPECT_EQ(recorder_->Texts(), shown);
      ASSERT_EQ(identified, run.Identified);
      EXPECT_EQ(table.SelCount(), 0);
      if (!identified) continue;
      const TDynamicIdent& onCopies = *channel.Ident;
      const TDynamicModel& a = literal.Model;
      const TDynamicModel& b = onCopies.Model;
      EXPECT_EQ(a.CoefX, b.CoefX);
      EXPECT_EQ(a.CoefY, b.CoefY);
      EXPECT_EQ(a.Numerator, b.Numerator);
      EXPECT_EQ(a.Denominator, b.Denominator);
      EXPECT_TRUE(SameBitsExtended(a.Gain, b.Gain));
      EXPECT_TRUE(SameBits(a.R2, b.R2));
      EXPECT_TRUE(SameBits(a.R2Adjusted, b.R2Adjusted));
      EXPECT_EQ(a.DeadTime, b.DeadTime);
      EXPECT_EQ(a.Name, b.Name);
      EXPECT_TRUE(same(*literal.InputCopy, *onCopies.InputCopy));
      EXPECT_TRUE(same(*literal.OutputCopy, *onCopies.OutputCopy));
      EXPECT_TRUE(same(run.Input, *onCopies.InputCopy));
      EXPECT_EQ(onCopies.OutputCopy->Mean, 7);
    }
  }
}

}  // namespace
