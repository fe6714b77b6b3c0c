/*
 * Checks how good fragments minus bad ones become work intervals, and how committing a chart's
 * fragments to a project stores every fragment, builds the intervals and their per-series point
 * sets, and clears the stale mark. The parameterised table pins the cut rules case by case, names
 * included, and a separate test shows that a commit only acts while the project is marked stale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project/WorkIntervals.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

TFragment Good(const std::string& name, long double start, long double end) {
  TFragment f(TFragment::kGood, true, start, end);
  f.Name = name;
  return f;
}

TFragment Bad(long double start, long double end) {
  TFragment f(TFragment::kBad, true, start, end);
  f.Name = "bad";
  return f;
}

// Name and bounds of one interval, so that a whole list, order included, is checked by a single
// EXPECT_EQ through the defaulted equality.
struct Piece {
  std::string Name;
  long double Start;
  long double End;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> Pieces(const ArrayOfFragment& intervals) {
  std::vector<Piece> pieces;
  for (const TFragment& f : intervals) pieces.push_back({f.Name, f.StartTime, f.EndTime});
  return pieces;
}

struct CutCase {
  const char* What;
  ArrayOfFragment Fragments;
  std::vector<Piece> Expected;
};

class WorkIntervalsCut : public testing::TestWithParam<CutCase> {};

TEST_P(WorkIntervalsCut, GoodFragmentsMinusBadOnes) {
  EXPECT_EQ(Pieces(WorkIntervalsOf(GetParam().Fragments)), GetParam().Expected) << GetParam().What;
}

// The piece right of a split takes its parent's current name plus "+", and a clipped start or end
// adds "_cutL" or "_cutH". So the order of the bad fragments shows in the names: with 5..8 first,
// 18..30 splits off "G+" and becomes "G++"; with 15..18 first, both right pieces end up as "G+".
INSTANTIATE_TEST_SUITE_P(
    Examples, WorkIntervalsCut,
    testing::Values(
        CutCase{
            "bad inside splits", {Good("G", 10, 20), Bad(12, 14)}, {{"G", 10, 12}, {"G+", 14, 20}}},
        CutCase{"bad over the start", {Good("G", 10, 20), Bad(5, 12)}, {{"G_cutL", 12, 20}}},
        CutCase{"bad over the end", {Good("G", 10, 20), Bad(15, 25)}, {{"G_cutH", 10, 15}}},
        CutCase{"bad over all", {Good("G", 10, 20), Bad(5, 25)}, {}},
        CutCase{"touching ends do not overlap", {Good("G", 10, 20), Bad(20, 30)}, {{"G", 10, 20}}},
        CutCase{"two bad, second to the right",
                {Good("G", 0, 30), Bad(5, 8), Bad(15, 18)},
                {{"G", 0, 5}, {"G+", 8, 15}, {"G++", 18, 30}}},
        CutCase{"two bad, second to the left",
                {Good("G", 0, 30), Bad(15, 18), Bad(5, 8)},
                {{"G", 0, 5}, {"G+", 8, 15}, {"G+", 18, 30}}},
        CutCase{"overlapping good stay two, ordered by start",
                {Good("B", 5, 15), Good("A", 0, 10)},
                {{"A", 0, 10}, {"B", 5, 15}}},
        CutCase{"bad alone makes none", {Bad(0, 10)}, {}},
        CutCase{"several suffixes",
                {Good("G", 0, 30), Bad(10, 12), Bad(25, 35)},
                {{"G", 0, 10}, {"G+_cutH", 12, 25}}}),
    [](const testing::TestParamInfo<CutCase>& info) {
      // Parameter names may hold only letters, digits and underscores, so spaces and commas in
      // What become underscores.
      std::string name = info.param.What;
      for (char& c : name)
        if (c == ' ' || c == ',') c = '_';
      return name;
    });

TEST(CommitWorkIntervals, RunsOnlyWhileStaleAndKeepsTheChartsFragments) {
  ScopedRecordingPrompter prompter;
  TProject project;
  project.AddSeries(SeriesOf({1, 2, 3, 4}, {1, 2, 3, 4}), false, false);
  // Points at x 1 to 4. The kind 3 fragment over 0..9 neither adds nor cuts: the intervals come
  // from G 1..4 minus the bad 2..3 alone.
  const ArrayOfFragment chart = {Good("G", 1, 4), Bad(2, 3), TFragment(3, true, 0, 9)};
  ASSERT_TRUE(project.IntervalSeriesDirty());

  CommitWorkIntervals(project, chart);
  EXPECT_FALSE(project.IntervalSeriesDirty());
  ASSERT_EQ(project.Fragments.size(), 3u);  // every kind is stored
  EXPECT_EQ(project.Fragments[2].Kind(), 3);
  EXPECT_EQ(Pieces(project.Intervals), (std::vector<Piece>{{"G", 1, 2}, {"G+", 3, 4}}));
  ASSERT_EQ(project.IntervalSeries.size(), 1u);
  // Interval "G+" spans 3..4 and holds the points at 3 and 4, so both bounds count as inside.
  EXPECT_EQ(project.IntervalSeries[0][1]->Count(), 2);

  // Not stale: a different chart changes nothing.
  CommitWorkIntervals(project, {});
  // The first commit cleared the stale mark, so the empty chart left intervals and fragments as
  // they were.
  EXPECT_EQ(project.Intervals.size(), 2u);
  EXPECT_EQ(project.Fragments.size(), 3u);
}

}  // namespace
