/*
 * Tests TProject's in-memory behaviour without touching the disk. Added series and models are
 * stored as copies whose titles or names are cleaned and made unique. Change events depend on each
 * call's notify flag and come in a fixed order. Interval sub-series hold the points of each series
 * that fall between an interval's bounds, and random data checks them against a plain walk. The
 * last test covers the semicolon tokenizer NextToken.
 */
#include "core/project/classProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ProjectEventLog.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"

namespace {

// Gives a series with default x values, the given y values and the given title; two points unless
// told otherwise.
TStatisticSeries Titled(const std::string& title, std::vector<double> ys = {1, 2}) {
  TStatisticSeries s = SeriesOfY(ys);
  s.Title = title;
  return s;
}

std::vector<std::string> Titles(const TProject& p) {
  std::vector<std::string> titles;
  for (const auto& s : p.Series) titles.push_back(s->Title);
  return titles;
}

TEST(Project, SeriesTitlesAreCleanedAndMadeUnique) {
  struct Case {
    std::vector<std::string> Existing;
    std::string Added;
    bool Lab;
    std::string Stored;
  };
  // Cleaning comes before the clash check, so "a/b" becomes "ab" and then meets the existing "ab".
  // The Lab_ prefix is added before the check too, so a lab "Lab_Q" turns into "Lab_Lab_Q", which
  // no longer clashes.
  const std::vector<Case> cases = {
      {{}, "P;1", false, "P1"},
      {{"P1"}, "P1", false, "P1 (1)"},
      {{"P1", "P1 (1)"}, "P1", false, "P1 (2)"},
      {{}, "Q", true, "Lab_Q"},
      {{"Lab_Q"}, "a/b", false, "ab"},
      {{"ab"}, "a/b", false, "ab (1)"},
      {{"Lab_Q"}, "Lab_Q", true, "Lab_Lab_Q"},
      {{"x"}, "X", false, "X"},  // letter case is no clash
      {{}, "T1\r\nTag", false, "T1  Tag"},
  };
  for (const Case& c : cases) {
    TProject p;
    for (const std::string& t : c.Existing) p.AddSeries(Titled(t), false, false);
    p.AddSeries(Titled(c.Added), c.Lab, false);
    EXPECT_EQ(p.Series.back()->Title, c.Stored) << c.Added;
    EXPECT_EQ(p.Series.back()->IsLab, c.Lab);
  }

  // Deleting "X (1)" frees its suffix. The next "X" takes the lowest free number, 1, although "X
  // (2)" still exists, so the suffix is not a running count.
  TProject p;
  for (int i = 0; i < 3; ++i) p.AddSeries(Titled("X"), false, false);
  EXPECT_EQ(Titles(p), (std::vector<std::string>{"X", "X (1)", "X (2)"}));
  p.DeleteSeries(1, false);
  p.AddSeries(Titled("X"), false, false);
  EXPECT_EQ(Titles(p), (std::vector<std::string>{"X", "X (2)", "X (1)"}));
}

TEST(Project, AddedSeriesIsACopyWithItsStatistics) {
  TProject p;
  TStatisticSeries source = Titled("S", {1, 2, 6});
  source.Appearance.LineWidth = 3;
  source.IsLab = true;
  p.AddSeries(source, false, false);
  // Changing the source after the add must leave the stored points {1, 2, 6} as they were; their
  // mean is 3 and their median is 2.
  source.SetYValue(0, 100);
  const TStatisticSeries& stored = *p.Series[0];
  EXPECT_EQ(Ys(stored), (std::vector<double>{1, 2, 6}));
  EXPECT_EQ(stored.Appearance.LineWidth, 3);
  EXPECT_FALSE(stored.IsLab);  // the flag passed in, not the source's
  EXPECT_EQ(stored.Mean, 3);
  EXPECT_EQ(stored.Median, 2);
  EXPECT_TRUE(p.IntervalSeriesDirty());
}

TEST(Project, ModelNamesAreMadeUnique) {
  TProject p;
  TStaticModel s;
  s.Name = "M";
  s.Coefficients = {7, 1.5L};
  for (int i = 0; i < 3; ++i) p.AddStaticModel(s, false);
  TDynamicModel d;
  d.Name = "In-Out";
  d.OrderX = 1;
  for (int i = 0; i < 3; ++i) p.AddDynamicModel(d, false);
  std::vector<std::string> names;
  for (const auto& m : p.StaticModels) names.push_back(m->Name);
  for (const auto& m : p.DynamicModels) names.push_back(m->Name);
  // Static models get a suffix with a space, " (1)", while dynamic models get one without, "(1)".
  EXPECT_EQ(names,
            (std::vector<std::string>{"M", "M (1)", "M (2)", "In-Out", "In-Out(1)", "In-Out(2)"}));
  // Stored as copies by the models' own copy rules.
  EXPECT_EQ(p.StaticModels[0]->Coefficients, (arrayOfExtended{0, 1.5L}));
  EXPECT_EQ(p.DynamicModels[0]->OrderX, 1);

  // Shrinks three static models to one.
  p.SetStaticModelCount(1);
  p.SetDynamicModelCount(5);  // never grows
  EXPECT_EQ(p.StaticModelCount(), 1);
  EXPECT_EQ(p.DynamicModelCount(), 3);
}

// log.Take returns the events since the previous take. Here only the add of "B" notifies: the
// out-of-range deletes and the calls with the flag off are silent.
TEST(Project, EventsFollowTheNotifyFlagAndTheirOrder) {
  TProject p;
  ProjectEventLog log(p);
  p.AddSeries(Titled("A"), false, false);
  p.AddSeries(Titled("B"), false, true);
  p.DeleteSeries(5, true);  // out of range: nothing
  p.DeleteSeries(-1, true);
  p.DeleteSeries(0, false);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"series"}));

  TStaticModel s;
  TDynamicModel d;
  p.AddStaticModel(s, true);
  p.AddStaticModel(s, false);
  p.DeleteStaticModel(0, true);
  p.DeleteStaticModel(3, true);
  p.AddDynamicModel(d, true);
  p.DeleteDynamicModel(0, false);
  // The model clears notify even when their list is already empty: the dynamic list is emptied by
  // the delete above, yet "dynamic" is logged.
  p.ClearDynamicModels();
  p.ClearStaticModels();
  EXPECT_EQ(log.Take(),
            (std::vector<std::string>{"static", "static", "dynamic", "dynamic", "static"}));

  p.Intervals = {TFragment(1, true, 0, 1), TFragment(1, true, 2, 3)};
  p.UpdateIntervalSeries();  // the sub-series up to date: the flag clear
  // Out of range, so silent. Deleting index 0 then logs "intervals" and marks the sub-series
  // dirty.
  p.DeleteInterval(7);
  p.DeleteInterval(0);
  EXPECT_TRUE(p.IntervalSeriesDirty());
  p.ClearIntervals();
  p.ClearIntervals();  // no intervals left: nothing
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"intervals", "intervals"}));

  p.ClearSeries();
  p.ClearSeries();  // no series left: nothing at all
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"series"}));
  EXPECT_FALSE(p.IntervalSeriesDirty());  // ClearSeries brought the sub-series up to date

  // Clear logs four events in this order and drops the location, the folder, the name and the
  // fragments. Reset logs the same four and then "project".
  p.Folder = "/x";
  p.Name = "x";
  p.HasLocation = true;
  p.MarkIntervalSeriesDirty();
  p.Fragments.push_back(TFragment(0, true, 0, 1));
  p.Clear();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"series", "intervals", "static", "dynamic"}));
  EXPECT_FALSE(p.HasLocation);
  EXPECT_TRUE(p.Folder.empty() && p.Name.empty() && p.Fragments.empty());
  EXPECT_TRUE(p.IntervalSeriesDirty());  // Clear leaves it
  p.Reset();
  EXPECT_EQ(log.Take(),
            (std::vector<std::string>{"series", "intervals", "static", "dynamic", "project"}));
}

// The walk of the sub-series as the system states it, for series in time order.
std::vector<TSeriesPoint> LiteralWalk(const TStatisticSeries& s, const TFragment& f) {
  std::vector<TSeriesPoint> points;
  for (const TSeriesPoint& p : s.Points()) {
    if (p.X > f.EndTime) break;
    if (std::isnan(p.X) || p.X < f.StartTime) continue;
    points.push_back(p);
  }
  return points;
}

TEST(Project, IntervalSeriesHoldTheirIntervalsPoints) {
  ScopedRecordingPrompter prompter;
  TProject p;
  p.AddSeries(SeriesOf({1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}), false, false);
  p.Series[0]->Title = "S";
  // Newest first, as some sheets are exported.
  p.AddSeries(SeriesOf({5, 4, 3, 2, 1}, {50, 40, 30, 20, 10}), false, false);
  p.Series[1]->Title = "R";
  TFragment a(1, true, 2, 4);
  a.Name = "a";
  TFragment outside(1, true, 10, 20);
  outside.Name = "b";
  p.Intervals = {a, outside};
  p.UpdateIntervalSeries();
  EXPECT_FALSE(p.IntervalSeriesDirty());
  ASSERT_EQ(p.IntervalSeries.size(), 2u);
  ASSERT_EQ(p.IntervalSeries[0].size(), 2u);
  const TStatisticSeries& sa = *p.IntervalSeries[0][0];
  EXPECT_EQ(sa.Title, "S_a");
  // Rows are sub-series per series and columns are the intervals. Points at 2, 3 and 4 are kept,
  // and their mean is 30.
  EXPECT_EQ(Xs(sa), (std::vector<double>{2, 3, 4}));  // both ends belong to the interval
  EXPECT_EQ(sa.Mean, 30);
  // The reversed series "R" keeps its own order in its sub-series.
  EXPECT_EQ(Xs(*p.IntervalSeries[1][0]), (std::vector<double>{4, 3, 2}));
  const TStatisticSeries& empty = *p.IntervalSeries[0][1];
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.Mean, 0);  // no statistics computed
  EXPECT_EQ(empty.Variation, 0);
  // Looked up by index: null outside the sub-series made.
  EXPECT_EQ(p.IntervalSeriesAt(1, 0), p.IntervalSeries[1][0].get());
  for (const auto& [series, interval] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
    EXPECT_EQ(p.IntervalSeriesAt(series, interval), nullptr) << series << " " << interval;

  // Not dirty: nothing is rebuilt.
  p.Series[0]->SetXValue(0, 3);
  p.UpdateIntervalSeries();
  // Moving point 0 to x = 3 would put four points in [2, 4]. The count stays at 3 because the
  // update finds nothing dirty.
  EXPECT_EQ(p.IntervalSeries[0][0]->Count(), 3);

  // On sorted series with repeated and emptied time stamps the binary search takes what the walk
  // takes.
  std::mt19937_64 rng(3);
  std::uniform_int_distribution<int> step(0, 2);
  std::uniform_real_distribution<double> at(-5, 120);
  for (int trial = 0; trial < 20; ++trial) {
    TProject q;
    TStatisticSeries s;
    double x = 0;
    for (int i = 0; i < 200; ++i) s.AddXY(x += step(rng) * 0.5, i);
    if (trial % 2 == 1) s.SetXValue(100, std::nan(""));
    q.AddSeries(s, false, false);
    for (int m = 0; m < 10; ++m) {
      const double u = at(rng), v = at(rng);
      // The last one ends before it starts.
      q.Intervals.push_back(m == 9 ? TFragment(1, true, std::max(u, v), std::min(u, v))
                                   : TFragment(1, true, std::min(u, v), std::max(u, v)));
    }
    q.UpdateIntervalSeries();
    for (std::size_t m = 0; m < q.Intervals.size(); ++m) {
      const std::vector<TSeriesPoint> expected = LiteralWalk(s, q.Intervals[m]);
      const TStatisticSeries& sub = *q.IntervalSeries[0][m];
      ASSERT_EQ(sub.Count(), static_cast<int>(expected.size())) << trial << " " << m;
      for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(sub.XValue(static_cast<int>(i)), expected[i].X);
    }
  }
}

// Returns the text before the first semicolon and cuts it, semicolon included, from the line. With
// no semicolon it returns false, empties the token and leaves the line as it was.
TEST(Project, NextTokenSplitsAtTheFirstSemicolon) {
  std::string line = "a;b;";
  std::string token;
  EXPECT_TRUE(NextToken(line, token));
  EXPECT_EQ(token, "a");
  EXPECT_EQ(line, "b;");
  EXPECT_TRUE(NextToken(line, token));
  EXPECT_EQ(token, "b");
  EXPECT_EQ(line, "");
  line = "no value";
  EXPECT_FALSE(NextToken(line, token));
  EXPECT_EQ(token, "");
  EXPECT_EQ(line, "no value");
}

}  // namespace
