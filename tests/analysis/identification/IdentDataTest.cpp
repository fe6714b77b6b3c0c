/*
 * Checks TStaticData, which keeps its own copies of one output series and its input series,
 * together with the fragments that pick which points stay. The tests load series with or without
 * fragments, merge the fragments in one pass, and apply them to cut every copy. They also
 * synchronize each input against the output's x grid within a tolerance and drop the inputs that
 * miss it. Warnings go to a recording prompter, so the tests can compare the texts shown and the
 * effect of ticking the do-not-show-again box.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/classIdentData.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

// NaN bounds need their own check in Same, because NaN never compares equal to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TInterval {
  long double Start;
  long double End;
};

std::vector<TInterval> Intervals(const ArrayOfFragment& fragments) {
  std::vector<TInterval> out;
  for (const TFragment& f : fragments) out.push_back({f.StartTime, f.EndTime});
  return out;
}

// Compares interval lists pair by pair. Two NaN bounds count as equal, so an unmerged NaN entry
// passes the check.
bool Same(const std::vector<TInterval>& a, const std::vector<TInterval>& b) {
  if (a.size() != b.size()) return false;
  auto same = [](long double x, long double y) {
    return x == y || (std::isnan(x) && std::isnan(y));
  };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!same(a[i].Start, b[i].Start) || !same(a[i].End, b[i].End)) return false;
  return true;
}

// The expected lists show a single pass. Each entry absorbs a later entry only if that entry's
// start lies between the first entry's start and its current end. For example, {1,3},{2,5},{4,6}
// grows to 1..5 and then to 1..6. A later entry with an earlier start is kept apart, and an entry
// already passed is not reopened. Start-after-end and NaN entries never meet the test.
TEST(StaticData, MergeFragmentsIsOnePassInListOrder) {
  const struct {
    const char* Name;
    std::vector<TInterval> Given;
    std::vector<TInterval> Merged;
  } cases[] = {
      {"chain", {{1, 3}, {2, 5}, {4, 6}}, {{1, 6}}},
      {"earlier start not absorbed", {{2, 5}, {1, 3}}, {{2, 5}, {1, 3}}},
      {"passed entry not revisited", {{0, 1}, {3, 4}, {1, 3}}, {{0, 3}, {3, 4}}},
      {"empty", {}, {}},
      {"start after end", {{5, 3}, {4, 6}}, {{5, 3}, {4, 6}}},
      {"NaN start", {{kNaN, 2}, {1, 3}}, {{kNaN, 2}, {1, 3}}},
      {"contained", {{0, 10}, {2, 3}, {9, 12}}, {{0, 12}}},
  };
  for (const auto& c : cases) {
    TStaticData data;
    for (const TInterval& i : c.Given) {
      // Each fragment starts good, enabled and named, so the checks below show that merging resets
      // all three on every result.
      TFragment f(TFragment::kGood, true, i.Start, i.End);
      f.Name = "named";
      data.Fragments.push_back(f);
    }
    data.MergeFragments();
    EXPECT_TRUE(Same(Intervals(data.Fragments), c.Merged)) << c.Name;
    for (const TFragment& f : data.Fragments) {
      EXPECT_EQ(f.Kind(), TFragment::kBad) << c.Name;
      EXPECT_FALSE(f.Enabled) << c.Name;
      EXPECT_EQ(f.Name, "") << c.Name;
    }
  }
}

TEST(StaticData, LoadCopiesAndApplyCutsEveryCopy) {
  TStatisticSeries a = SeriesOfY({0, 1, 2, 3, 4, 5});
  a.Title = "a";
  a.Mean = 7;
  a.IsLab = true;
  TStatisticSeries y = SeriesOfY({10, 11, 12, 13, 14, 15});
  y.Title = "y";
  // Bounds are inclusive. Since SeriesOfY puts the points at x 0..5, range 1..2 keeps x 1 and 2,
  // and the zero-width range 4..4 keeps x 4.
  ArrayOfFragment fragments = {TFragment::CreateRange(1, 2), TFragment::CreateRange(4, 4)};

  TStaticData data;
  // The last argument is the synchronization tolerance, which Load keeps as SyncTolerance.
  data.LoadWithFragments(fragments, {&a}, y, 0.5L);
  EXPECT_EQ(data.SyncTolerance, 0.5L);
  ASSERT_EQ(data.InputCopies().size(), 1u);
  EXPECT_EQ(data.InputIndexes(), std::vector<int>{0});
  EXPECT_EQ(data.InputCopies()[0]->Title, "a");
  EXPECT_EQ(data.InputCopies()[0]->Mean, 7);
  EXPECT_TRUE(data.InputCopies()[0]->IsLab);
  EXPECT_EQ(data.InputCopies()[0]->Count(), 6);

  data.MergeFragments();
  data.ApplyFragments();
  EXPECT_EQ(Xs(*data.InputCopies()[0]), (std::vector<double>{1, 2, 4}));
  EXPECT_EQ(Ys(*data.OutputCopy), (std::vector<double>{11, 12, 14}));
  EXPECT_EQ(a.Count(), 6);  // the caller's series are not changed
  EXPECT_EQ(y.Count(), 6);

  // No fragment at all removes every point of every copy.
  data.LoadWithFragments({}, {&a}, y, 0.5L);
  // With an empty fragment list, no point falls inside any range.
  data.MergeFragments();
  data.ApplyFragments();
  EXPECT_EQ(data.InputCopies()[0]->Count(), 0);
  EXPECT_EQ(data.OutputCopy->Count(), 0);

  data.Clear();
  EXPECT_TRUE(data.InputCopies().empty());
  EXPECT_TRUE(data.InputIndexes().empty());
  EXPECT_FALSE(data.OutputCopy);
  EXPECT_EQ(data.SyncTolerance, 0.5L);
}

// Three inputs on the output's grid unless shifted; the output at 0, 1, 2, 3.
struct SyncFixture {
  // The output sits at x 0..3, the grid that each input must match.
  TStatisticSeries Output = SeriesOf({0, 1, 2, 3}, {1, 2, 3, 4});
  std::vector<TStatisticSeries> Inputs;

  // Each shift moves every x of one input. With a tolerance of 0.001, a shift of 0.0005 stays on
  // the grid and a shift of 0.01 falls off it.
  SyncFixture(const std::vector<double>& shifts) {
    for (std::size_t i = 0; i < shifts.size(); ++i) {
      TStatisticSeries s =
          SeriesOf({0 + shifts[i], 1 + shifts[i], 2 + shifts[i], 3 + shifts[i]}, {5, 6, 7, 8});
      s.Title = "x" + std::to_string(i + 1);
      Inputs.push_back(s);
    }
  }
  ArrayOfStatSeries List() {
    ArrayOfStatSeries list;
    for (auto& s : Inputs) list.push_back(&s);
    return list;
  }
};

std::vector<std::string> Titles(const TStaticData& data) {
  std::vector<std::string> out;
  for (const auto& s : data.InputCopies()) out.push_back(s->Title);
  return out;
}

// This is the exact text Synchronize shows for a dropped input, with the input's title in
// parentheses.
std::string Warning(const std::string& title) {
  return "Для ряда (" + title + ") не выполнена полная синхронизация точек. Ряд исключен.";
}

TEST(StaticData, SynchronizeDropsInputsOffTheOutputGrid) {
  ScopedRecordingPrompter prompter;
  SyncFixture f({0, 0.01, 0.0005});
  TStaticData data;
  data.Load(f.List(), f.Output, 0.001L);
  // Passing true lets Synchronize show warnings. InputIndexes keeps the original positions of the
  // surviving inputs, here 0 and 2.
  data.Synchronize(true);
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{Warning("x2")});
  EXPECT_EQ(prompter->Entries()[0].Kind, RecordingPrompter::Entry::What::CheckBoxWarning);
  EXPECT_EQ(Titles(data), (std::vector<std::string>{"x1", "x3"}));
  EXPECT_EQ(data.InputIndexes(), (std::vector<int>{0, 2}));
  EXPECT_FALSE(data.AllSynchronized);

  // All on the grid: nothing shown, all kept.
  prompter->Clear();
  data.Load({&f.Inputs[0], &f.Inputs[2]}, f.Output, 0.001L);
  data.Synchronize(true);
  EXPECT_TRUE(data.AllSynchronized);
  EXPECT_EQ(data.InputCopies().size(), 2u);
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST(StaticData, DoNotShowAgainSilencesTheRestOfOneCheck) {
  ScopedRecordingPrompter prompter;
  SyncFixture f({0.5, 0, 0.5});
  TStaticData data;
  data.Load(f.List(), f.Output, 0.001L);
  // The queued answer ticks the box on the first warning. So x3, which is also shifted by 0.5, is
  // dropped in this call without a warning.
  prompter->QueueChecked(true);
  data.Synchronize(true);
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{Warning("x1")});
  EXPECT_EQ(Titles(data), std::vector<std::string>{"x2"});

  // The next check warns again.
  prompter->Clear();
  data.Load(f.List(), f.Output, 0.001L);
  // A fresh Synchronize call shows warnings again, as the two texts expected below show.
  data.Synchronize(true);
  EXPECT_EQ(prompter->Texts(), (std::vector<std::string>{Warning("x1"), Warning("x3")}));

  // Without messages the inputs go silently.
  prompter->Clear();
  data.Load(f.List(), f.Output, 0.001L);
  data.Synchronize(false);
  EXPECT_TRUE(prompter->Texts().empty());
  EXPECT_EQ(Titles(data), std::vector<std::string>{"x2"});
}

TEST(StaticData, OnePointFewerFailsWhateverTheTolerance) {
  ScopedRecordingPrompter prompter;
  TStatisticSeries y = SeriesOfY({1, 2, 3});
  TStatisticSeries x = SeriesOfY({1, 2});
  TStaticData data;
  // A tolerance of 1e9 covers any x difference. So x is dropped only because it has two points
  // against the output's three.
  data.Load({&x}, y, 1e9L);
  data.Synchronize(false);
  EXPECT_TRUE(data.InputCopies().empty());
  EXPECT_FALSE(data.AllSynchronized);
}

}  // namespace

namespace {

// Long series are copied and cut on several cores; the copies are those of one core.
TEST(StaticData, LongSeriesAreCutAsOneByOne) {
  std::vector<TStatisticSeries> inputs(3);
  TStatisticSeries output;
  // Each input has its own slope (1, 2 or 3) and the output runs as -i, so a mixed-up copy would
  // show in the comparison.
  for (int i = 0; i < 40000; ++i) {
    for (std::size_t s = 0; s < inputs.size(); ++s) inputs[s].AddXY(i, i * (s + 1.0));
    output.AddXY(i, -i);
  }
  // The second range starts at 30000.5, between grid points, so its first kept point is x 30001.
  ArrayOfFragment fragments = {TFragment::CreateRange(100, 20000),
                               TFragment::CreateRange(30000.5L, 39000)};
  TStaticData data;
  data.LoadWithFragments(fragments, {&inputs[0], &inputs[1], &inputs[2]}, output, 0);
  data.MergeFragments();
  data.ApplyFragments();
  for (std::size_t s = 0; s < inputs.size(); ++s) {
    // SeriesInFragments builds the reference cut of the caller's series. Each copy must match it
    // in both xs and ys.
    const auto expected = SeriesInFragments(inputs[s], fragments);
    EXPECT_EQ(Xs(*data.InputCopies()[s]), Xs(*expected));
    EXPECT_EQ(Ys(*data.InputCopies()[s]), Ys(*expected));
  }
  EXPECT_EQ(Ys(*data.OutputCopy), Ys(*SeriesInFragments(output, fragments)));
}

}  // namespace
