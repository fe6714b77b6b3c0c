/*
 * Tests for value formatting and for static models, where the output at each point is a weighted
 * sum of the inputs at that point plus an optional free term. FormatValue and FormatSignedTerm
 * feed the formula text that GetFormula builds. Simulate gives the model output series, and
 * Evaluate runs the same sum and then computes kStaticMetricCount fit metrics against a measured
 * output. Long series are checked bit for bit against plain loop definitions. Each test sets its
 * own decimal separator through ScopedFormatSettings, and a ScopedRecordingPrompter catches the
 * messages that gaps raise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/models/classModel.h"
#include "core/series/uCompHelper.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"

namespace {

// NaN marks a gap in a series; infinity marks a value beyond the double range.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Only the decimal separator is set; every other field keeps its default-constructed value.
TFormatSettings Separator(char separator) {
  TFormatSettings settings;
  settings.DecimalSeparator = separator;
  return settings;
}

// Values are written with at most eight significant digits, so 12345678.9 rounds to 12345679.
// Exponent form starts at 1E8 and again below 0.00001, as with 1.2345E-6. Negative zero prints as
// "0", and the specials print as "Nan", "+Inf" and "-Inf".
TEST(FormatValue, EightDigitTableAndSpecials) {
  ScopedFormatSettings dot(Separator('.'));
  const struct {
    long double Value;
    const char* Text;
  } cases[] = {
      {0, "0"},
      {-2.5L, "-2.5"},
      {1.0L / 3, "0.33333333"},
      {12345678.9L, "12345679"},
      {99999999, "99999999"},
      {123456789, "1.2345679E8"},
      {100000000, "1E8"},
      {0.00001L, "0.00001"},
      {-0.000012345678L, "-0.000012345678"},
      {0.0000012345L, "1.2345E-6"},
      {2.5e-10L, "2.5E-10"},
      {-0.0L, "0"},
      {kNaN, "Nan"},
      {kInf, "+Inf"},
      {-kInf, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValue(c.Value), c.Text) << c.Text;

  // This scope is nested inside the one above, so the comma is the separator FormatValue sees for
  // the last check.
  ScopedFormatSettings comma(Separator(','));
  EXPECT_EQ(FormatValue(-0.5L), "-0,5");
}

// A value that is not negative gets " + " in front, and a negative one keeps only its own minus
// sign with no spaces. Negative zero counts as not negative. NaN gives an empty string, so that
// term disappears from a formula.
TEST(FormatValue, SignedTerm) {
  ScopedFormatSettings dot(Separator('.'));
  EXPECT_EQ(FormatSignedTerm(0), " + 0");
  EXPECT_EQ(FormatSignedTerm(-0.0L), " + 0");
  EXPECT_EQ(FormatSignedTerm(2.5L), " + 2.5");
  EXPECT_EQ(FormatSignedTerm(-1e-9L), "-1E-9");
  EXPECT_EQ(FormatSignedTerm(kInf), " + +Inf");
  EXPECT_EQ(FormatSignedTerm(kNaN), "");
}

// A model Y = k1*A + ... (+ k0) with Coefficients = {0, k1, ...}.
TStaticModel Model(const std::vector<long double>& ks, bool hasFreeTerm = false,
                   double freeTerm = 0, const std::vector<std::string>& names = {"A", "B"}) {
  // Slot 0 of Coefficients is a zero placeholder, and k_j sits in slot j. With a free term, k0 is
  // appended after the last input's slot. CoefCount counts every slot, including slot 0. names
  // needs at least ks.size() entries, because the default holds only two.
  TStaticModel m;
  m.OutputName = "Y";
  m.Coefficients.push_back(0);
  for (std::size_t j = 0; j < ks.size(); ++j) {
    m.Coefficients.push_back(ks[j]);
    m.InputNames.push_back(names[j]);
  }
  m.HasFreeTerm = hasFreeTerm;
  m.FreeTerm = freeTerm;
  if (hasFreeTerm) m.Coefficients.push_back(freeTerm);  // the k0 slot of a fit with free term
  m.CoefCount = static_cast<int>(m.Coefficients.size());
  m.InputCount = static_cast<int>(ks.size());
  m.OutputCount = 1;
  return m;
}

// Inputs are wrapped in parentheses, and a negative coefficient is joined with " - ". With no
// inputs, only the free term follows "Y =".
TEST(StaticModel, FormulaTable) {
  ScopedFormatSettings dot(Separator('.'));
  const struct {
    TStaticModel Model;
    const char* Text;
  } cases[] = {
      {Model({1.5L, -2}, true, 3), "Y = 1.5*(A) - 2*(B) + 3"},
      {Model({-1.5L, 2}), "Y = -1.5*(A) + 2*(B)"},
      {Model({2, 0.5L}, true, -3), "Y = 2*(A) + 0.5*(B) - 3"},
      {Model({2}), "Y = 2*(A)"},
      {Model({2}, true, -3), "Y = 2*(A) - 3"},
      {Model({}, true, 3), "Y = 3"},
      {Model({1.0L / 3, -1e-9L}), "Y = 0.33333333*(A) - 1E-9*(B)"},
      // A series name with "+ -" in it is written as it stands.
      {Model({2, -1}, false, 0, {"p+ -q", "B"}), "Y = 2*(p+ -q) - 1*(B)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Model.GetFormula(), c.Text);

  // With only slots 0 and 1 left, GetFormula reads B's missing coefficient as 0.
  TStaticModel shortArray = Model({2, 3});
  shortArray.Coefficients.resize(2);  // no slot for B
  EXPECT_EQ(shortArray.GetFormula(), "Y = 2*(A) + 0*(B)");
}

// The output takes its X values from the first input, 10, 11 and 12, even though b and c have
// other X values. Point 1 is 1 + 2 + 3 + 0.5 = 6.5. Adding the k0 slot again would give 7. At
// point 2, a's gap carries through to the output.
TEST(StaticModel, SimulateSumsInExtendedAndAddsTheFreeTermOnce) {
  TStatisticSeries a = SeriesOf({10, 11, 12}, {1e16, 1, kNaN});
  TStatisticSeries b = SeriesOf({20, 21, 22}, {1, 2, 3});
  TStatisticSeries c = SeriesOf({30, 31, 32}, {-1e16, 3, 4});
  TStaticModel m = Model({1, 1, 1}, true, 0.5, {"A", "B", "C"});
  const std::unique_ptr<TStatisticSeries> out = m.Simulate({&a, &b, &c});
  ASSERT_NE(out, nullptr);
  // 1e16 + 1 - 1e16 is 1 only in extended precision; the k0 slot is not added again.
  EXPECT_EQ(Xs(*out), (std::vector<double>{10, 11, 12}));
  const std::vector<double> ys = Ys(*out);
  EXPECT_EQ(ys[0], 1.5);
  EXPECT_EQ(ys[1], 6.5);
  EXPECT_TRUE(std::isnan(ys[2]));
  EXPECT_EQ(out->Appearance.LineWidth, 2);
  EXPECT_TRUE(out->Appearance.ShowPoints);
  EXPECT_EQ(out->Appearance.PointerHorizSize, 2);
  EXPECT_EQ(out->Appearance.PointerVertSize, 2);

  // The k0 slot still holds 0.5, but without HasFreeTerm neither it nor FreeTerm is added, so 1 +
  // 2 + 3 = 6.
  m.HasFreeTerm = false;  // FreeTerm is then not added
  EXPECT_EQ(m.Simulate({&a, &b, &c})->YValue(1), 6);
}

// Simulate sums several points side by side; every point must still be its own sum in input
// order, the free term first.
TEST(StaticModel, SimulateAgreesWithAPointByPointSum) {
  // Roughly one value in fifty is a gap. The lengths range from a single point to past a thousand.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  for (int n : {1, 6, 11, 1003}) {
    std::vector<TStatisticSeries> inputs(5);
    for (auto& s : inputs)
      for (int i = 0; i < n; ++i) s.AddXY(i, rng() % 50 == 0 ? kNaN : value(rng));
    ArrayOfStatSeries list;
    for (auto& s : inputs) list.push_back(&s);
    TStaticModel m = Model({0.1L, -3, 1.0L / 3, 7e-5L, 2}, true, -0.7, {"A", "B", "C", "D", "E"});
    const std::unique_ptr<TStatisticSeries> out = m.Simulate(list);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->Count(), n);
    for (int i = 0; i < n; ++i) {
      // The reference starts from FreeTerm and adds each input in order in long double, then
      // rounds to double once. SameBits requires the identical bit pattern, so any reordering of
      // the additions would show up.
      long double sum = m.FreeTerm;
      for (int j = 0; j < 5; ++j) sum += m.Coefficients[j + 1] * inputs[j].YValue(i);
      ASSERT_TRUE(SameBits(out->YValue(i), static_cast<double>(sum))) << n << ", " << i;
    }
  }
}

TEST(StaticModel, EvaluateHandCheckedMetrics) {
  // m = 2x = 2, 4, 6, 10 against y = 2, 4, 6, 8: e = 0, 0, 0, -2.
  TStatisticSeries x = SeriesOfY({1, 2, 3, 5});
  TStatisticSeries y = SeriesOfY({2, 4, 6, 8});
  const TStaticModel m = Model({2});
  // metrics starts with three unrelated values. Evaluate must replace the whole array with
  // kStaticMetricCount entries.
  arrayOfExtended metrics{1, 2, 3};
  const std::unique_ptr<TStatisticSeries> out = m.Evaluate({&x}, y, metrics);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Ys(*out), (std::vector<double>{2, 4, 6, 10}));
  EXPECT_EQ(y.Mean, 5);  // Evaluate computes the statistics of the measured output
  const long double expected[kStaticMetricCount] = {
      676.0L / 700,      // Sxy = 26, Syy = 20, Smm = 35
      664.0L / 700,      // 1 - 3 (1 - R2) / 2
      5,                 // mean of y
      5.5L,              // mean of m
      std::sqrt(5.0L),   // population deviation of y
      std::sqrt(8.75L),  // population deviation of m
      20,                // 100 * 4 / 20
      1,                 // sqrt(3 / 3), mean error -0.5
      1,                 // sqrt(4 / 4)
      0.5L,              // 2 / 4
  };
  ASSERT_EQ(metrics.size(), static_cast<std::size_t>(kStaticMetricCount));
  for (int i = 0; i < kStaticMetricCount; ++i)
    EXPECT_FLOAT_AGREE(metrics[i], expected[i], 1e-17L, 0) << "metric " << i;
}

// The ten metrics as defined, one sum after another (the means from the series' statistics).
arrayOfExtended LiteralStaticMetrics(const TStatisticSeries& m, const TStatisticSeries& y, int k) {
  // The means and deviations come from the series' own statistics, so Mean and StdDeviation must
  // already be computed on both series. k is the input count, used in the adjusted R2 denominator
  // n - k - 1. The results are compared with EXPECT_EQ, so Evaluate must form each sum in this
  // precision.
  const long double n = y.Count();
  long double sxy = 0, smm = 0, syy = 0, se = 0, se2 = 0, sae = 0;
  for (int i = 0; i < y.Count(); ++i) sxy += (m.YValue(i) - m.Mean) * (y.YValue(i) - y.Mean);
  for (int i = 0; i < y.Count(); ++i) smm += (m.YValue(i) - m.Mean) * (m.YValue(i) - m.Mean);
  for (int i = 0; i < y.Count(); ++i) syy += (y.YValue(i) - y.Mean) * (y.YValue(i) - y.Mean);
  // se is the total error. se / n is the mean error that the deviation in metric 7 is measured
  // from, and metric 7 divides by n - 1.
  for (int i = 0; i < y.Count(); ++i) se += static_cast<double>(y.YValue(i) - m.YValue(i));
  for (int i = 0; i < y.Count(); ++i) {
    const double e = y.YValue(i) - m.YValue(i);
    se2 += static_cast<long double>(e) * e;
    sae += std::fabs(e);
  }
  long double sd = 0;
  for (int i = 0; i < y.Count(); ++i) {
    const double e = y.YValue(i) - m.YValue(i);
    sd += (e - se / n) * (e - se / n);
  }
  const long double r2 = sxy * sxy / (syy * smm);
  return {r2,
          1 - (n - 1) * (1 - r2) / (n - k - 1),
          y.Mean,
          m.Mean,
          y.StdDeviation,
          m.StdDeviation,
          100 * se2 / syy,
          std::sqrt(sd / (n - 1)),
          std::sqrt(se2 / n),
          sae / n};
}

// Long series take the paths that run steps side by side: the results are those of the plain
// definitions, and messages still come from the caller's thread.
TEST(StaticModel, LongSeriesGiveTheMetricsOfTheDefinitions) {
  std::mt19937_64 rng(9);
  std::normal_distribution<double> value(20, 5);
  const int n = 70001;
  std::vector<TStatisticSeries> inputs(3);
  for (auto& s : inputs)
    for (int i = 0; i < n; ++i) s.AddXY(i, value(rng));
  TStatisticSeries actual;
  for (int i = 0; i < n; ++i) actual.AddXY(i, value(rng) * 3);
  const TStaticModel m = Model({1.5L, 0.75L, -0.25L}, true, 2, {"A", "B", "C"});
  ArrayOfStatSeries list{&inputs[0], &inputs[1], &inputs[2]};
  arrayOfExtended metrics;
  std::unique_ptr<TStatisticSeries> out = m.Evaluate(list, actual, metrics);
  ASSERT_NE(out, nullptr);
  // Three inputs, so the adjusted R2 divides by n - 4.
  const arrayOfExtended expected = LiteralStaticMetrics(*out, actual, 3);
  for (int i = 0; i < kStaticMetricCount; ++i) EXPECT_EQ(metrics[i], expected[i]) << i;

  // A gap in an input and in the measured output: one message for each, on this thread.
  inputs[1].SetYValue(5, kNaN);
  actual.SetYValue(7, kNaN);
  ScopedRecordingPrompter prompter;
  out = m.Evaluate(list, actual, metrics);
  const std::vector<RecordingPrompter::Entry> shown = prompter->Entries();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& entry : shown) EXPECT_EQ(entry.Thread, std::this_thread::get_id());
  // The gap carries through the sums, so R2 comes out as NaN rather than NotComputable. The input
  // gap also leaves output point 5 empty.
  EXPECT_TRUE(std::isnan(metrics[smDetermination]));
  EXPECT_TRUE(std::isnan(out->YValue(5)));
}

// The metrics that cannot be computed, and what is computed beside them.
TEST(StaticModel, NotComputableMetrics) {
  // The prompter catches the gap messages from the last case, so they do not stop the run.
  ScopedRecordingPrompter prompter;
  const long double nc = NotComputable;
  const struct {
    const char* What;
    std::vector<std::vector<double>> Inputs;
    std::vector<double> Actual;
    std::vector<long double> Ks;
    // Expected values by index; a missing index is not checked.
    std::vector<std::pair<int, long double>> Metrics;
  } cases[] = {
      {"model output without spread: R2, adjusted from -10000",
       {{1, 2, 3, 4}},
       {1, 3, 2, 5},
       {0},
       {{0, nc}, {1, 1 - 3 * (1 - nc) / 2}, {5, 0}}},
      {"perfect fit", {{1, 2, 3, 4}}, {2, 4, 6, 8}, {2}, {{0, 1}, {1, nc}, {6, 0}}},
      {"N - k - 1 = 0", {{1, 2, 4}, {0, 1, 1}}, {1, 3, 4}, {1, 1}, {{1, nc}}},
      {"measured output without spread",
       {{1, 2, 3}},
       {4, 4, 4},
       {1},
       {{0, nc}, {6, nc}, {4, 0}, {8, std::sqrt(14.0L / 3)}}},
      {"one point", {{2}}, {3}, {1}, {{0, nc}, {6, nc}, {7, nc}, {8, 1}, {9, 1}}},
      {"a gap: NaN sums, adjusted not computable",
       {{1, 2, 3}},
       {1, kNaN, 2},
       {1},
       {{0, kNaN}, {1, nc}, {6, kNaN}, {8, kNaN}, {2, 1.5L}}},
  };
  // In the first case the model output is all zeros, so Smm = 0. The adjusted value is then built
  // from the NotComputable value itself. "N - k - 1 = 0" has 3 points and 2 inputs. With constant
  // y = 4 and m = 1, 2, 3, the errors are 3, 2, 1, so the RMS error is sqrt(14 / 3). One point
  // leaves no n - 1 for metric 7. In the gap case, the mean of y skips the gap: (1 + 2) / 2 = 1.5.
  for (const auto& c : cases) {
    std::vector<TStatisticSeries> inputs;
    for (const auto& ys : c.Inputs) inputs.push_back(SeriesOfY(ys));
    ArrayOfStatSeries list;
    std::vector<std::string> names;
    for (auto& s : inputs) {
      list.push_back(&s);
      names.push_back("X" + std::to_string(list.size()));
    }
    TStatisticSeries actual = SeriesOfY(c.Actual);
    arrayOfExtended metrics;
    ASSERT_NE(Model(c.Ks, false, 0, names).Evaluate(list, actual, metrics), nullptr) << c.What;
    // Only the listed indices are checked; the other metrics of each case may hold anything.
    for (const auto& [index, value] : c.Metrics)
      EXPECT_FLOAT_AGREE(metrics[index], value, 1e-17L, 0) << c.What << ", metric " << index;
  }
}

// Inputs that do not fit the model give no series and leave every metric not computable.
TEST(StaticModel, InputsThatDoNotFitGiveNoSeries) {
  // Model({1, 2}) names two inputs, so it needs exactly two inputs of equal, nonzero length, none
  // of them null, plus a coefficient slot for each input.
  TStatisticSeries a = SeriesOfY({1, 2, 3});
  TStatisticSeries b = SeriesOfY({1, 2, 3});
  TStatisticSeries shortB = SeriesOfY({1, 2});
  TStatisticSeries none;
  const TStaticModel model = Model({1, 2});
  TStaticModel shortCoefficients = model;
  shortCoefficients.Coefficients.resize(2);
  const struct {
    const char* What;
    TStaticModel Model;
    ArrayOfStatSeries Inputs;
  } cases[] = {
      {"no inputs", model, {}},
      {"fewer inputs than names", model, {&a}},
      {"a missing input", model, {&a, nullptr}},
      {"different lengths", model, {&a, &shortB}},
      {"no points", model, {&none, &none}},
      {"coefficients shorter than the inputs", shortCoefficients, {&a, &b}},
  };
  // Every rejected case gives null from both calls and fills metrics with kStaticMetricCount
  // copies of NotComputable.
  for (const auto& c : cases) {
    EXPECT_EQ(c.Model.Simulate(c.Inputs), nullptr) << c.What;
    TStatisticSeries actual = SeriesOfY({1, 2, 3});
    arrayOfExtended metrics;
    EXPECT_EQ(c.Model.Evaluate(c.Inputs, actual, metrics), nullptr) << c.What;
    EXPECT_EQ(metrics, arrayOfExtended(kStaticMetricCount, NotComputable)) << c.What;
  }

  // A measured output of another length than the inputs.
  TStatisticSeries longer = SeriesOfY({1, 2, 3, 4});
  arrayOfExtended metrics;
  EXPECT_NE(model.Simulate({&a, &b}), nullptr);
  EXPECT_EQ(model.Evaluate({&a, &b}, longer, metrics), nullptr);
  EXPECT_EQ(metrics, arrayOfExtended(kStaticMetricCount, NotComputable));
}

// Clear empties the coefficients, the names and the output name, and resets Selected. Assign
// copies every other field, but Selected stays false and slot 0 comes across as 0.
TEST(StaticModel, ClearThenAssignCopiesEverythingButSelected) {
  TStaticModel source = Model({1.5L, -2}, true, 3);
  source.Name = "M";
  source.R2 = 0.9;
  source.R2Adjusted = 0.8;
  source.Coefficients[0] = 7;  // slot 0 is never copied
  source.Selected = true;

  TStaticModel dest = Model({5, 6, 7}, false, 0, {"P", "Q", "R"});
  dest.R2 = 0.5;
  dest.Selected = true;
  dest.Clear();
  EXPECT_EQ(dest.R2, 0.5);  // Clear keeps the coefficients of determination
  EXPECT_FALSE(dest.Selected);
  EXPECT_TRUE(dest.Coefficients.empty() && dest.InputNames.empty() && dest.OutputName.empty());

  dest.Assign(source);
  EXPECT_EQ(dest.Name, "M");
  EXPECT_EQ(dest.InputCount, 2);
  EXPECT_EQ(dest.OutputCount, 1);
  EXPECT_EQ(dest.CoefCount, 4);
  EXPECT_EQ(dest.Coefficients, (arrayOfExtended{0, 1.5L, -2, 3}));
  EXPECT_EQ(dest.FreeTerm, 3);
  EXPECT_TRUE(dest.HasFreeTerm);
  EXPECT_EQ(dest.InputNames, source.InputNames);
  EXPECT_EQ(dest.OutputName, "Y");
  EXPECT_EQ(dest.R2, 0.9);
  EXPECT_EQ(dest.R2Adjusted, 0.8);
  EXPECT_FALSE(dest.Selected);

  // The array's own length counts, whatever CoefCount claims.
  source.CoefCount = 10;
  // Coefficients is copied with its own four slots, while CoefCount is copied as a bare value.
  dest.Assign(source);
  EXPECT_EQ(dest.Coefficients.size(), 4u);
  EXPECT_EQ(dest.CoefCount, 10);
}

}  // namespace

// The output written onto a room that held another series (other points, colours, title,
// appearance, statistics), or copied from the simulation made already (with and without a room),
// is the new series Evaluate gives, to the bit, with the same metrics; on the short and on the
// side-by-side path.
TEST(StaticModel, EvaluateOntoARoomOrFromTheSimulationGivesTheNewSeries) {
  // n = 50 stays on the short path, and n = 70001 takes the side-by-side path.
  std::mt19937_64 rng(4);
  std::normal_distribution<double> value(20, 5);
  for (const int n : {50, 70001}) {
    std::vector<TStatisticSeries> inputs(2);
    for (auto& s : inputs)
      for (int i = 0; i < n; ++i) s.AddXY(i, value(rng));
    TStatisticSeries actual;
    for (int i = 0; i < n; ++i) actual.AddXY(i, value(rng));
    const TStaticModel m = Model({1.5L, -0.25L}, true, 2, {"A", "B"});
    const ArrayOfStatSeries list{&inputs[0], &inputs[1]};
    arrayOfExtended fresh;
    const std::unique_ptr<TStatisticSeries> expected = m.Evaluate(list, actual, fresh);
    ASSERT_NE(expected, nullptr);
    const std::unique_ptr<TStatisticSeries> simulated = m.Simulate(list);

    // The room holds n + 7 points, more than the output needs, plus a point colour, a title, an
    // appearance, statistics and the lab flag. Any of these left behind would show in the checks
    // below.
    const auto stale = [n] {
      auto room = std::make_unique<TStatisticSeries>();
      for (int i = 0; i < n + 7; ++i) room->AddXY(-i, i);
      room->SetPointColor(3, clRed);
      room->Title = "old";
      room->Appearance.SeriesColor = clBlue;
      room->Appearance.LineWidth = 5;
      room->Mean = 3;
      room->IsLab = true;
      return room;
    };
    // Way 0 is Evaluate onto a room, way 1 is EvaluateSimulated onto a room, and way 2 is
    // EvaluateSimulated with no room.
    for (int way = 0; way < 3; ++way) {
      arrayOfExtended metrics;
      const std::unique_ptr<TStatisticSeries> out =
          way == 0 ? m.Evaluate(list, actual, metrics, stale())
                   : m.EvaluateSimulated(*simulated, actual, metrics, way == 1 ? stale() : nullptr);
      ASSERT_NE(out, nullptr) << n << " " << way;
      ASSERT_EQ(out->Count(), expected->Count()) << n;
      // memcmp compares the raw point bytes, so gaps and signed zeros must match to the bit as
      // well.
      EXPECT_EQ(
          std::memcmp(out->Points().data(), expected->Points().data(), out->Points().size_bytes()),
          0)
          << n << " " << way;
      EXPECT_FALSE(out->HasPointColors());
      EXPECT_EQ(out->Title, expected->Title);
      EXPECT_EQ(out->Appearance, expected->Appearance);
      EXPECT_EQ(out->IsLab, expected->IsLab);
      EXPECT_TRUE(SameBitsExtended(out->Mean, expected->Mean));
      EXPECT_TRUE(SameBitsExtended(out->StdDeviation, expected->StdDeviation));
      ASSERT_EQ(metrics.size(), fresh.size());
      // NaN never compares equal to itself, so two NaN metrics count as a match.
      for (std::size_t i = 0; i < metrics.size(); ++i)
        EXPECT_TRUE(metrics[i] == fresh[i] || (std::isnan(metrics[i]) && std::isnan(fresh[i])))
            << n << " " << way << " " << i;
    }
  }
}
