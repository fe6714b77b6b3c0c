/*
 * Tests TKorvel, the root that owns a project and the analysis stages: the X-Y calculation, static
 * identification over all data and by interval, dynamic identification, MIMO and series
 * preparation. One test checks the freshly built state. Another drives every stage away from that
 * state and checks that Clear brings all of them and the project back, with notifications in a
 * fixed order. A third checks that CalculateXY refuses, with one prompter message, unless both
 * series indexes name existing series. A ScopedRecordingPrompter collects the messages so they can
 * be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "tests/support/ProjectEventLog.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

// The titles matter because the X-Y model name is built from them.
TStatisticSeries Named(TStatisticSeries s, const std::string& title) {
  s.Title = title;
  return s;
}

// A root with two project series, x and y = 2x + 1, both chosen on the X-Y page.
void AddXY(TKorvel& korvel) {
  korvel.Project().AddSeries(Named(SeriesOfY({0, 1, 2, 3, 4}), "x"), false, true);
  korvel.Project().AddSeries(Named(SeriesOfY({1, 3, 5, 7, 9}), "y"), false, true);
}

TEST(Korvel, StartsWithNothingChosenAndAnEmptyProject) {
  TKorvel korvel;
  // -1 means no parameter or series is chosen.
  EXPECT_EQ(korvel.FirstParamIndex, -1);
  EXPECT_EQ(korvel.SecondParamIndex, -1);
  EXPECT_EQ(korvel.XSeriesIndex, -1);
  EXPECT_EQ(korvel.YSeriesIndex, -1);
  EXPECT_EQ(korvel.Project().SeriesCount(), 0);
  EXPECT_FALSE(korvel.Project().HasLocation);
  // The pipeline as created: its stages get their titles only from a reset.
  EXPECT_EQ(korvel.Preparer().Source.Title, "");
}

TEST(Korvel, ClearAfterIdentificationsReturnsToTheStart) {
  ScopedRecordingPrompter prompter;
  TKorvel korvel;
  AddXY(korvel);
  TProject& project = korvel.Project();
  project.Fragments.push_back(TFragment(TFragment::kGood, true, 0, 4));
  project.Intervals = project.Fragments;
  korvel.FirstParamIndex = 0;
  korvel.SecondParamIndex = 1;
  korvel.XSeriesIndex = 0;
  korvel.YSeriesIndex = 1;
  // CalculateXY reads XSeriesIndex and YSeriesIndex, so they are set first.
  ASSERT_TRUE(korvel.CalculateXY(true));
  // Each stage is put into a non-initial state so that Clear has something to reset in every one.
  korvel.StaticIdentAll().Identify(project.Intervals, {project.Series[0].get()}, *project.Series[1],
                                   true, 0.001L);
  ASSERT_TRUE(korvel.StaticIdentAll().Identified);
  project.AddStaticModel(korvel.StaticIdentAll().Model, true);
  korvel.StaticIdentInterval().AddIntervalModel({project.Series[0].get()}, *project.Series[1], true,
                                                "I", 0.001L);
  ASSERT_EQ(korvel.StaticIdentInterval().ModelCount(), 1);
  korvel.DynamicIdent().Identified = true;
  korvel.DynamicIdent().InputCopy = std::make_unique<TStatisticSeries>();
  korvel.MIMO().SetInputCount(2);
  korvel.MIMO().SetOutputCount(1);
  korvel.Preparer().Source.AddXY(0, 1);
  korvel.Preparer().SourceLoaded = true;
  korvel.Preparer().SetSmoothWindow(1);
  korvel.Preparer().UpperLimit = 3;

  // The log records the project's notifications from here on, so only those sent by Clear are
  // seen.
  ProjectEventLog events(project);
  korvel.Clear();

  // Clear notifies in this order: series, intervals, static models, dynamic, then project.
  EXPECT_EQ(events.Take(),
            (std::vector<std::string>{"series", "intervals", "static", "dynamic", "project"}));
  EXPECT_EQ(project.SeriesCount(), 0);
  EXPECT_TRUE(project.Fragments.empty());
  EXPECT_TRUE(project.Intervals.empty());
  EXPECT_EQ(project.StaticModelCount(), 0);
  for (std::int32_t index :
       {korvel.FirstParamIndex, korvel.SecondParamIndex, korvel.XSeriesIndex, korvel.YSeriesIndex})
    EXPECT_EQ(index, -1);
  EXPECT_FALSE(korvel.CalcXY().Model);
  EXPECT_FALSE(korvel.StaticIdentAll().Identified);
  EXPECT_EQ(korvel.StaticIdentInterval().ModelCount(), 0);
  EXPECT_TRUE(korvel.StaticIdentInterval().IntervalModels.empty());
  EXPECT_FALSE(korvel.DynamicIdent().Identified);
  EXPECT_FALSE(korvel.DynamicIdent().InputCopy);
  EXPECT_EQ(korvel.MIMO().InputCount(), 0);
  EXPECT_TRUE(korvel.MIMO().Channels().empty());
  const TPrepareSeries& preparer = korvel.Preparer();
  EXPECT_EQ(preparer.Source.Count(), 0);
  // Unlike a freshly built root, a cleared one gives the preparation stages their titles.
  EXPECT_EQ(preparer.Source.Title, kSourceStageTitle);
  EXPECT_EQ(preparer.Final.Title, kFinalStageTitle);
  EXPECT_FALSE(preparer.SourceLoaded);
  EXPECT_EQ(preparer.SmoothWindow, TPrepareSeries::kDefaultSmoothWindow);
  EXPECT_EQ(preparer.UpperLimit, TPrepareSeries::kDefaultUpperLimit);
}

TEST(Korvel, CalculateXYNeedsBothSeriesChosen) {
  ScopedRecordingPrompter prompter;
  // With two series, only indexes 0 and 1 are valid, so each pair has at least one index that is
  // -1 or 2.
  const struct { std::int32_t X, Y; } unchosen[] = {{-1, -1}, {0, -1}, {-1, 1}, {2, 1}, {0, 2}};
  for (const auto& c : unchosen) {
    TKorvel korvel;
    AddXY(korvel);
    korvel.XSeriesIndex = c.X;
    korvel.YSeriesIndex = c.Y;
    EXPECT_FALSE(korvel.CalculateXY(true)) << c.X << " " << c.Y;
    EXPECT_FALSE(korvel.CalcXY().XCopy);
    // Each refusal shows kNoXYSeriesText once and leaves no X copy behind.
    EXPECT_EQ(prompter->Texts(), std::vector<std::string>{kNoXYSeriesText});
    prompter->Clear();
  }

  // Y = the series at YSeriesIndex regressed on the one at XSeriesIndex.
  TKorvel korvel;
  AddXY(korvel);
  korvel.XSeriesIndex = 1;
  korvel.YSeriesIndex = 0;
  ASSERT_TRUE(korvel.CalculateXY(false));
  // With X at "y" and Y at "x", the model name reads X title, dash, Y title.
  EXPECT_EQ(korvel.CalcXY().Model->Name, "y-x");
  // Passing false yields a model without the free term.
  EXPECT_FALSE(korvel.CalcXY().WithFreeTerm);
  EXPECT_TRUE(prompter->Texts().empty());
}

}  // namespace
