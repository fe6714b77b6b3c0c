// The long analysis jobs with a progress-and-cancel token: cancelled, each throws ECancelled and
// leaves the series it was given (points and cached statistics) and its earlier results as they
// were; not cancelled, it runs as without a token and reports its progress up to the end.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "analysis/identification/classDynamicMIMO.h"
#include "analysis/identification/classStaticIdent.h"
#include "analysis/identification/classStaticIdentInterval.h"
#include "analysis/root/classKorvel.h"
#include "core/concurrency/ProgressToken.h"
#include "core/expression/UnitStringExpression.h"
#include "tests/analysis/identification/DynamicPlants.h"
#include "tests/analysis/identification/StaticPlant.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"

namespace {

using namespace dynamicplants;

// The bytes of a series' points and of its cached statistics.
std::string Bits(const TStatisticSeries& s) {
  std::string bits(reinterpret_cast<const char*>(s.Points().data()),
                   s.Points().size() * sizeof(TSeriesPoint));
  for (long double v : {s.Mean, s.Median, s.Variance, s.StdDeviation, s.Variation}) {
    char raw[10];
    std::memcpy(raw, &v, sizeof raw);  // the value bytes of the 80-bit extended
    bits.append(raw, sizeof raw);
  }
  return bits + s.Title;
}

std::vector<std::string> AllBits(const std::vector<const TStatisticSeries*>& series) {
  std::vector<std::string> out;
  for (const TStatisticSeries* s : series) out.push_back(Bits(*s));
  return out;
}

class IdentificationCancel : public ::testing::Test {
 protected:
  void SetUp() override { UpdateDecimalSeparator(); }
  ScopedFormatSettings settings_;
  ScopedRecordingPrompter recorder_;
};

TEST_F(IdentificationCancel, CancelledJobsLeaveTheirSeriesAndEarlierResults) {
  StaticPlant plant;
  const std::vector<double> x1 = Steps(400, 1), x2 = Steps(400, 2);
  TStatisticSeries in1 = Series("X1", x1, 5), in2 = Series("X2", x2, 5);
  TStatisticSeries out1 = Series("Y1", Plant(x1, {0.8}, {0.5}, 0, 2, 0.01), 5);
  TStatisticSeries out2 = Series("Y2", Plant(x2, {-0.5}, {1.0}, 0, 0, 0.01), 5);
  const std::vector<const TStatisticSeries*> series = {&plant.X1, &plant.X2, &plant.Y, &in1,
                                                       &in2,      &out1,     &out2};

  TStaticIdentificationAll all;
  TStaticIdentificationInterval perInterval;
  TDynamicIdent one;
  TApproxTableAutoGrid table;
  TDynMIMOIdentification mimo;
  mimo.SetInputCount(2);
  mimo.SetOutputCount(2);

  // Each job with a token; `result` describes what an earlier run left, which a cancelled run
  // must keep.
  struct Job {
    const char* Name;
    std::function<void(TProgressToken*)> Run;
    std::function<std::string()> Result;
  };
  const std::vector<Job> jobs = {
      {"static, all intervals",
       [&](TProgressToken* t) {
         all.Identify(plant.Intervals, plant.Inputs(), plant.Y, true, 0.001L, t);
       },
       [&] { return std::to_string(all.Identified); }},
      {"static, one interval",
       [&](TProgressToken* t) {
         perInterval.AddIntervalModel(plant.Inputs(), plant.Y, true, "I", 0.001L, t);
       },
       [&] { return std::to_string(perInterval.IntervalModels.size()); }},
      {"dynamic, one channel",
       [&](TProgressToken* t) { one.Identify(in1, out1, 1, 1, 0, table, t); },
       [&] {
         return std::to_string(one.Identified) + " " +
                (one.Identified ? FloatToShortText(static_cast<double>(one.Model.CoefY[1])) : "");
       }},
      {"dynamic, channel matrix",
       [&](TProgressToken* t) {
         mimo.Identify({&in1, &in2}, {&out1, &out2}, t);
       },
       [&] {
         std::string r;
         for (const auto& row : mimo.Channels())
           for (const auto& c : row) r += std::to_string(c->Status) + (c->Ident ? "+" : "-");
         return r;
       }},
      {"correlation map",
       [&](TProgressToken* t) {
         TKorvel::CorrelationMatrix({&in1, &in2, &out1, &out2}, t);
       },
       [] { return std::string(); }},
  };

  for (const Job& job : jobs) {
    SCOPED_TRACE(job.Name);
    TProgressToken first;
    job.Run(&first);  // a whole run
    EXPECT_EQ(first.Fraction(), 1.0);
    const std::vector<std::string> before = AllBits(series);
    const std::string result = job.Result();
    const std::size_t shown = recorder_->Texts().size();

    TProgressToken cancelled;
    cancelled.RequestCancel();
    EXPECT_THROW(job.Run(&cancelled), ECancelled);
    EXPECT_EQ(AllBits(series), before);
    EXPECT_EQ(job.Result(), result);
    EXPECT_EQ(recorder_->Texts().size(), shown);
  }
}

}  // namespace
