#include <QTest>

#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/app/mainform.h"
#include "ui/charts/classFragmentChartMulti.h"

namespace {

void AddSeries(TFormMain& w, const std::string& title, int points) {
  std::vector<double> ys;
  for (int i = 0; i < points; ++i) ys.push_back(i + 1);
  TStatisticSeries series = SeriesOfY(ys);
  series.Title = title;
  w.Korvel->Project().AddSeries(series, false, true);
}

void AddFragment(TFragmentChart& chart, std::uint8_t kind, long double start, long double end) {
  chart.NewFragmentKind = kind;
  chart.AddFragment(start, end);
}

std::vector<std::string> IntervalNames(const TProject& project) {
  std::vector<std::string> names;
  for (const TFragment& interval : project.Intervals) names.push_back(interval.Name);
  return names;
}

}  // namespace

class FragmentsPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The commit rebuilds the work intervals from the chart once per change. A rebuild of the
  // sub-series elsewhere (which clears the project's flag) does not drop a pending commit of new
  // fragments; without series the commit still takes the fragments and clears both flags.
  void commitRunsWhileEitherFlagIsSet() {
    ScopedRecordingPrompter prompter;
    TFormMain w;
    TProject& project = w.Korvel->Project();
    TFragmentChart& chart = *w.FragmentChart;

    AddFragment(chart, TFragment::kGood, 1, 8);
    QVERIFY(w.FragmentsChangedSinceCommit());
    w.CommitFragments();  // no series yet
    QVERIFY(!w.FragmentsChangedSinceCommit());
    QVERIFY(!project.IntervalSeriesDirty);
    QCOMPARE(IntervalNames(project), std::vector<std::string>{"Интервал 1"});
    project.Intervals.clear();
    w.CommitFragments();  // nothing changed since: nothing done
    QVERIFY(project.Intervals.empty());

    AddSeries(w, "A", 10);  // a series change alone makes the intervals stale
    QVERIFY(project.IntervalSeriesDirty);
    w.CommitFragments();
    QCOMPARE(IntervalNames(project), std::vector<std::string>{"Интервал 1"});
    QCOMPARE(project.IntervalSeries.size(), std::size_t{1});
    QCOMPARE(project.IntervalSeries[0][0]->Count(), 8);

    // New fragments, then the sub-series rebuilt elsewhere from the old intervals.
    AddFragment(chart, TFragment::kBad, 3, 4);
    project.UpdateIntervalSeries();
    QVERIFY(!project.IntervalSeriesDirty);
    QVERIFY(w.FragmentsChangedSinceCommit());
    w.CommitFragments();
    QCOMPARE(IntervalNames(project), (std::vector<std::string>{"Интервал 1", "Интервал 1+"}));
    QCOMPARE(project.Fragments.size(), std::size_t{2});
    QCOMPARE(project.IntervalSeries[0].size(), std::size_t{2});
    QCOMPARE(project.IntervalSeries[0][1]->Count(), 5);  // x = 4 ... 8
    QVERIFY(!w.FragmentsChangedSinceCommit());
    QVERIFY(!project.IntervalSeriesDirty);

    project.Intervals.clear();
    w.CommitFragments();  // current: nothing done
    QVERIFY(project.Intervals.empty());
  }
};

KORVEL_REGISTER_QT_TEST(FragmentsPageTest);
#include "FragmentsPageTest.moc"
