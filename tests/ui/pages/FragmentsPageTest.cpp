#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/project/WorkIntervals.h"
#include "core/text/DateTimeText.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/LegendPlace.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/ScopedModalRunner.h"
#include "tests/ui/SeriesDrops.h"
#include "tests/ui/TextFit.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/fAutoFragment.h"
#include "ui/dialogs/fEditFragments.h"
#include "ui/pages/pageFragmentStatistics.h"
#include "ui/pages/pageFragments.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classEditingStringGrid.h"

namespace {

const double kT0 = EncodeDate(2024, 3, 1);
constexpr double kHour = 1.0 / 24;

// A series of `points` hourly values 1, 2, 3, ... from kT0 (time stamps 0, 1, 2, ... with
// `hourly` false).
TStatisticSeries Series(const std::string& title, int points, bool hourly = false) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (int i = 0; i < points; ++i) {
    xs.push_back(hourly ? kT0 + i * kHour : i);
    ys.push_back(i + 1);
  }
  TStatisticSeries series = SeriesOf(xs, ys);
  series.Title = title;
  return series;
}

void AddSeries(TFormMain& w, const std::string& title, int points, bool hourly = false) {
  w.Korvel->Project().AddSeries(Series(title, points, hourly), false, true);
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

QStringList GridRow(const TStringGrid& grid, int row) {
  QStringList cells;
  for (int col = 0; col < grid.ColCount(); ++col) cells << grid.Cells(col, row);
  return cells;
}

// A time typed into a picker from its hours on, as "hhnnss" digits.
void TypeTime(QTimeEdit& picker, const QString& digits) {
  picker.setFocus();
  picker.setSelectedSection(QDateTimeEdit::HourSection);
  QTest::keyClicks(&picker, digits);
}

QStringList ListItems(const QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

// The main window shown on the fragments page, the chart laid out.
struct ShownPage {
  TFormMain Form;
  TFragmentsPage& Page = *Form.TabSheet4;
  TFragmentChart& Chart = *Form.FragmentChart;
  ShownPage() {
    Form.resize(1400, 900);
    Form.show();
    Form.PanelWorkSpace->SetCollapsed(false);
    Form.PageControl1->setCurrentIndex(kFragmentsPageIndex);
    if (!QTest::qWaitForWindowExposed(&Form)) qFatal("the main window is not exposed");
    Layout();
  }
  void Layout() {
    Chart.replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
  }
  // Project series `indexes` dropped on the chart from the series tree, selected in that order.
  void Drop(const std::vector<int>& indexes) {
    DropSeriesNodes(*Form.PanelWorkSpace->TreeView1, Chart, indexes);
    Layout();
  }
  // Widget pixel of a fraction of the plot width, at mid height.
  QPoint At(double fraction) const {
    const QRect plot = Chart.PlotRect();
    return {plot.left() + static_cast<int>(std::lround(fraction * plot.width())),
            plot.center().y()};
  }
  void Drag(double from, double to) {
    QTest::mousePress(&Chart, Qt::LeftButton, Qt::NoModifier, At(from));
    QTest::mouseMove(&Chart, At((from + to) / 2));
    QTest::mouseRelease(&Chart, Qt::LeftButton, Qt::NoModifier, At(to));
  }
  // The fragment list's row `row` chosen and its pop-up command `item` run.
  void Command(int row, QAction* item) {
    Page.StringGrid6->SetCurrentCell(0, row);
    item->trigger();
  }
};

// The page shown with the fragment editing window in its global, for as long as it lives.
struct ShownEditWindow : ShownPage {
  TFormEditFragments Dialog{&Form};
  ShownEditWindow() { FormEditFragments = &Dialog; }
  ~ShownEditWindow() { FormEditFragments = nullptr; }
};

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
    QVERIFY(!project.IntervalSeriesDirty());
    QCOMPARE(IntervalNames(project), std::vector<std::string>{"Интервал 1"});
    project.Intervals.clear();
    w.CommitFragments();  // nothing changed since: nothing done
    QVERIFY(project.Intervals.empty());

    AddSeries(w, "A", 10);  // a series change alone makes the intervals stale
    QVERIFY(project.IntervalSeriesDirty());
    w.CommitFragments();
    QCOMPARE(IntervalNames(project), std::vector<std::string>{"Интервал 1"});
    QCOMPARE(project.IntervalSeries.size(), std::size_t{1});
    QCOMPARE(project.IntervalSeries[0][0]->Count(), 8);

    // New fragments, then the sub-series rebuilt elsewhere from the old intervals.
    AddFragment(chart, TFragment::kBad, 3, 4);
    project.UpdateIntervalSeries();
    QVERIFY(!project.IntervalSeriesDirty());
    QVERIFY(w.FragmentsChangedSinceCommit());
    w.CommitFragments();
    QCOMPARE(IntervalNames(project), (std::vector<std::string>{"Интервал 1", "Интервал 1+"}));
    QCOMPARE(project.Fragments.size(), std::size_t{2});
    QCOMPARE(project.IntervalSeries[0].size(), std::size_t{2});
    QCOMPARE(project.IntervalSeries[0][1]->Count(), 5);  // x = 4 ... 8
    QVERIFY(!w.FragmentsChangedSinceCommit());
    QVERIFY(!project.IntervalSeriesDirty());

    project.Intervals.clear();
    w.CommitFragments();  // current: nothing done
    QVERIFY(project.Intervals.empty());
  }

  // A commit large enough to go to a worker: the window is under the busy lock while it runs and
  // takes no input (a click and a key on an open window are dropped); the work intervals, their
  // sub-series with their statistics and the messages are those of the commit run at once.
  void largeCommitWaitsUnderTheLockForTheSameResult() {
    ScopedRecordingPrompter prompter;
    TFormMain w;
    TProject& project = w.Korvel->Project();
    TFragmentChart& chart = *w.FragmentChart;
    const int points = static_cast<int>(TFormMain::kWaitedCommitWork / 3);
    for (const char* title : {"A", "B", "C"}) {
      std::vector<double> xs;
      std::vector<double> ys;
      for (int i = 0; i < points; ++i) {
        xs.push_back(i);
        ys.push_back(i % 997 == 5 ? NAN : std::sin(i * 0.001) * (title[0] - 'A' + 1));
      }
      TStatisticSeries series = SeriesOf(xs, ys);
      series.Title = title;
      project.AddSeries(series, false, true);
    }
    AddFragment(chart, TFragment::kGood, 100, points * 0.6);
    AddFragment(chart, TFragment::kGood, points * 0.5, points - 100);
    AddFragment(chart, TFragment::kBad, 2000, 3000);
    AddFragment(chart, TFragment::kBad, points * 0.55, points * 0.65);

    TProject expected;
    for (const auto& series : project.Series) expected.AddSeries(*series, false, false);
    expected.MarkIntervalSeriesDirty();
    std::vector<std::string> expectedMessages;
    {
      TMessageCollector collector;
      CommitWorkIntervals(expected, chart.Fragments());
      for (const TCollectedMessage& message : collector.Take())
        expectedMessages.push_back(message.Text);
    }
    QVERIFY(!expectedMessages.empty());  // the gaps of the sub-series

    QPushButton other(QStringLiteral("Другое окно"));
    int clicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&clicks] { ++clicks; });
    other.show();
    struct TSample {
      bool Running;
      bool Locked;
    };
    std::vector<TSample> samples;
    bool nestedFoundItDone = false;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      samples.push_back({w.JobRunning(), w.UILocked()});
      if (!w.JobRunning() || std::count_if(samples.begin(), samples.end(),
                                           [](const TSample& s) { return s.Running; }) > 1)
        return;
      QTest::mouseClick(&other, Qt::LeftButton);
      other.setFocus();
      QTest::keyClick(&other, Qt::Key_Space);
      // A commit asked for meanwhile returns once the running one has done its work.
      w.CommitFragments();
      nestedFoundItDone = !project.IntervalSeriesDirty() &&
                          project.IntervalSeries.size() == expected.IntervalSeries.size();
    });
    sampler.start();
    prompter->Clear();
    w.CommitFragments();
    sampler.stop();

    QVERIFY(!w.JobRunning());
    QVERIFY(!w.UILocked());
    QVERIFY(
        std::any_of(samples.begin(), samples.end(), [](const TSample& s) { return s.Running; }));
    for (const TSample& s : samples)
      if (s.Running) QVERIFY(s.Locked);
    QCOMPARE(clicks, 0);
    QVERIFY(nestedFoundItDone);
    QCOMPARE(prompter->Texts(), expectedMessages);
    QVERIFY(!w.FragmentsChangedSinceCommit());
    QVERIFY(!project.IntervalSeriesDirty());
    QCOMPARE(IntervalNames(project), IntervalNames(expected));
    QCOMPARE(project.Fragments.size(), expected.Fragments.size());
    const auto sameBits = [](long double a, long double b) {
      return a == b || (std::isnan(a) && std::isnan(b));
    };
    QCOMPARE(project.IntervalSeries.size(), expected.IntervalSeries.size());
    for (std::size_t k = 0; k < expected.IntervalSeries.size(); ++k) {
      QCOMPARE(project.IntervalSeries[k].size(), expected.IntervalSeries[k].size());
      for (std::size_t m = 0; m < expected.IntervalSeries[k].size(); ++m) {
        const TStatisticSeries& got = *project.IntervalSeries[k][m];
        const TStatisticSeries& want = *expected.IntervalSeries[k][m];
        QCOMPARE(got.Title, want.Title);
        QCOMPARE(got.Count(), want.Count());
        QVERIFY(std::equal(got.Points().begin(), got.Points().end(), want.Points().begin(),
                           [&](const TSeriesPoint& a, const TSeriesPoint& b) {
                             return sameBits(a.X, b.X) && sameBits(a.Y, b.Y);
                           }));
        const TSeriesStatistics a = StatisticsOf(got);
        const TSeriesStatistics b = StatisticsOf(want);
        QVERIFY(sameBits(a.Mean, b.Mean) && sameBits(a.Median, b.Median) &&
                sameBits(a.Variance, b.Variance) && sameBits(a.StdDeviation, b.StdDeviation) &&
                sameBits(a.Variation, b.Variation));
      }
    }
  }

  // Every commit trigger of the window: leaving the page (the fragment-statistics page, shown
  // next, refills its lists from what it committed) and opening each analysis page; other pages
  // leave the work intervals stale.
  void commitsFromEveryTrigger_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("commits");
    QTest::newRow("regression") << int(kRegressionPageIndex) << true;
    QTest::newRow("averaged model") << int(kAveragedModelPageIndex) << true;
    QTest::newRow("dynamics") << int(kDynamicsPageIndex) << true;
    QTest::newRow("multi-channel") << int(kMIMOPageIndex) << true;
    QTest::newRow("statistics") << int(kStatisticsPageIndex) << false;
  }
  void commitsFromEveryTrigger() {
    QFETCH(int, page);
    QFETCH(bool, commits);
    ScopedRecordingPrompter prompter;
    ShownPage shown;
    TFormMain& w = shown.Form;
    TProject& project = w.Korvel->Project();
    AddSeries(w, "A", 10);
    AddSeries(w, "B", 10);
    TFragmentStatisticsPage& statistics = *w.TabSheet2;
    statistics.ComboBox2->addItem(QStringLiteral("B"));
    statistics.ComboBox2->setCurrentIndex(0);
    AddFragment(shown.Chart, TFragment::kGood, 1, 8);

    w.PageControl1->setCurrentIndex(kStartPageIndex);  // leaving the fragments page
    QCOMPARE(IntervalNames(project), std::vector<std::string>{"Интервал 1"});
    QVERIFY(!w.FragmentsChangedSinceCommit());
    w.PageControl1->setCurrentIndex(kFragmentStatisticsPageIndex);
    QCOMPARE(ListItems(*statistics.ComboBox2),
             (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(statistics.ComboBox2->currentText(), QStringLiteral("B"));  // kept
    QCOMPARE(ListItems(*statistics.ComboBox1), QStringList{QStringLiteral("Интервал 1")});

    AddFragment(shown.Chart, TFragment::kBad, 3, 4);
    w.PageControl1->setCurrentIndex(page);
    QCOMPARE(IntervalNames(project), commits
                                         ? (std::vector<std::string>{"Интервал 1", "Интервал 1+"})
                                         : std::vector<std::string>{"Интервал 1"});
    QCOMPARE(w.FragmentsChangedSinceCommit(), !commits);
    QVERIFY(prompter->Texts().empty());
  }

  // A drag on the chart marks as the pressed mode button says; the full-interval button adds a
  // good fragment over the first series and leaves the pressed mode in force.
  void markingByMouseInEachMode_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("kind");
    QTest::newRow("zoom") << QStringLiteral("SpeedButton6") << 0 << 0;
    QTest::newRow("good") << QStringLiteral("SpeedButton8") << 1 << int(TFragment::kGood);
    QTest::newRow("bad") << QStringLiteral("SpeedButton7") << 1 << int(TFragment::kBad);
  }
  void markingByMouseInEachMode() {
    QFETCH(QString, mode);
    QFETCH(int, added);
    QFETCH(int, kind);
    ScopedRecordingPrompter prompter;
    ShownPage shown;
    AddSeries(shown.Form, "A", 50, true);
    shown.Drop({0});
    auto* button = shown.Page.findChild<QToolButton*>(mode);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QCOMPARE(shown.Chart.SelectionMode(), added > 0);
    QCOMPARE(shown.Chart.AllowZoom(), added == 0);

    shown.Drag(0.2, 0.6);
    QCOMPARE(shown.Chart.FragmentCount(), added);
    if (added > 0) {
      const TFragment& marked = shown.Chart.Fragments()[0];
      QCOMPARE(int(marked.Kind()), kind);
      QVERIFY(marked.Enabled);
      QVERIFY(marked.StartTime < marked.EndTime);
      QCOMPARE(GridRow(*shown.Page.StringGrid6, 1)[0], QStringLiteral("Интервал 1"));
    }

    QTest::mouseClick(shown.Page.SpeedButton1, Qt::LeftButton);
    const TFragment& full = shown.Chart.Fragments().back();
    QCOMPARE(full.Kind(), TFragment::kGood);
    QCOMPARE(static_cast<double>(full.StartTime), kT0);
    QCOMPARE(static_cast<double>(full.EndTime), kT0 + 49 * kHour);
    QVERIFY(button->isChecked());
    QCOMPARE(shown.Chart.SelectionMode(), added > 0);
    shown.Layout();
    shown.Drag(0.3, 0.5);
    QCOMPARE(shown.Chart.FragmentCount(), 1 + 2 * added);
    if (added > 0) QCOMPARE(int(shown.Chart.Fragments().back().Kind()), kind);
  }

  // The split dialog offers the project's series and a tenth of the first one's points; the
  // chosen series is cut into good fragments of that many points, the tail kept; the pressed mode
  // stays in force. A count that is no integer stops it with one error box.
  void splitDialog_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QList<int>>("ends");  // first and last point of each fragment
    QTest::addColumn<int>("boxes");
    QTest::newRow("100 over 250") << 250 << QStringLiteral("100") << true
                                  << QList<int>{0, 99, 100, 199, 200, 249} << 0;
    QTest::newRow("100 over 200") << 200 << QStringLiteral("100") << true
                                  << QList<int>{0, 99, 100, 199} << 0;
    QTest::newRow("a tail of one point")
        << 201 << QStringLiteral("100") << true << QList<int>{0, 99, 100, 199, 200, 200} << 0;
    QTest::newRow("more than the points")
        << 50 << QStringLiteral("100") << true << QList<int>{0, 49} << 0;
    QTest::newRow("0 counts as 1")
        << 3 << QStringLiteral("0") << true << QList<int>{0, 0, 1, 1, 2, 2} << 0;
    QTest::newRow("cancel") << 250 << QStringLiteral("100") << false << QList<int>{} << 0;
    QTest::newRow("empty count") << 250 << QString() << true << QList<int>{} << 1;
  }
  void splitDialog() {
    QFETCH(int, points);
    QFETCH(QString, count);
    QFETCH(bool, accept);
    QFETCH(QList<int>, ends);
    QFETCH(int, boxes);
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    ShownPage shown;
    TFormAutoFragment dialog(&shown.Form);
    FormAutoFragment = &dialog;
    AddSeries(shown.Form, "first", 45);
    AddSeries(shown.Form, "S", points);
    QTest::mouseClick(shown.Page.SpeedButton7, Qt::LeftButton);  // bad mode
    QStringList offered;
    modal.Queue([&](QDialog& d) {
      auto& split = static_cast<TFormAutoFragment&>(d);
      offered = ListItems(*split.ComboBox1);
      offered << split.ComboBox1->currentText() << split.Edit1->text() << split.windowTitle();
      split.ComboBox1->setCurrentIndex(1);
      split.Edit1->clear();
      QTest::keyClicks(split.Edit1, count);
      return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    QTest::mouseClick(shown.Page.SpeedButton9, Qt::LeftButton);
    QCOMPARE(offered,
             (QStringList{QStringLiteral("first"), QStringLiteral("S"), QStringLiteral("first"),
                          QStringLiteral("4"), QStringLiteral("Разбиение на фрагменты")}));
    QCOMPARE(int(prompter->Texts().size()), boxes);
    const ArrayOfFragment& fragments = shown.Chart.Fragments();
    QCOMPARE(int(fragments.size()), int(ends.size()) / 2);
    for (std::size_t i = 0; i < fragments.size(); ++i) {
      QCOMPARE(static_cast<double>(fragments[i].StartTime), double(ends[int(2 * i)]));
      QCOMPARE(static_cast<double>(fragments[i].EndTime), double(ends[int(2 * i + 1)]));
      QCOMPARE(fragments[i].Kind(), TFragment::kGood);
      QCOMPARE(fragments[i].Name, "Интервал " + std::to_string(i + 1));
    }
    QCOMPARE(shown.Page.StringGrid6->RowCount(), std::max(int(fragments.size()) + 1, 2));
    QCOMPARE(shown.Chart.NewFragmentKind, TFragment::kBad);  // the pressed mode still marks bad
    FormAutoFragment = nullptr;
  }

  // Series reach the chart by a drop or a double-click in the series tree: at most ten, one of
  // each title, scaled by their value range, listed in the range grid; "Маркеры" shows their
  // points; the clear button takes them off and keeps the fragments.
  void seriesOnTheChart() {
    ScopedRecordingPrompter prompter;
    ShownPage shown;
    TFormMain& w = shown.Form;
    for (int i = 0; i < 12; ++i) AddSeries(w, "S" + std::to_string(i), 5 + i);
    shown.Drop({3, 0});
    QCOMPARE(shown.Chart.SeriesCount(), 2);
    QCOMPARE(shown.Chart.SeriesAt(0).Data().Title, std::string("S3"));
    QVERIFY(shown.Chart.AxesVisible());
    editingStringGrid& ranges = *w.SeriesRangeGrid;
    QCOMPARE(ranges.RowCount(), 3);
    QCOMPARE(GridRow(ranges, 1),
             (QStringList{QStringLiteral("S3"), QStringLiteral("1"), QStringLiteral("8")}));
    QCOMPARE(shown.Chart.SeriesAt(0).Data().YValue(7), 100.0);  // its maximum at the band's top

    std::vector<int> all;
    for (int i = 0; i < 12; ++i) all.push_back(i);
    shown.Drop(all);  // S3 and S0 are there already; the chart takes ten
    QCOMPARE(shown.Chart.SeriesCount(), TFragmentsPage::kMaxChartSeries);
    QCOMPARE(shown.Chart.SeriesAt(9).Data().Title, std::string("S9"));
    QCOMPARE(ranges.RowCount(), 11);

    QTest::mouseClick(shown.Page.CheckBox9, Qt::LeftButton);
    for (int i = 0; i < shown.Chart.SeriesCount(); ++i)
      QVERIFY(shown.Chart.SeriesAt(i).Data().Appearance.ShowPoints);

    AddFragment(shown.Chart, TFragment::kGood, 1, 2);
    QTest::mouseClick(shown.Page.SpeedButton11, Qt::LeftButton);
    QCOMPARE(shown.Chart.SeriesCount(), 0);
    QCOMPARE(shown.Chart.ScaleCount(), 0);
    QVERIFY(!shown.Chart.AxesVisible());
    QCOMPARE(shown.Chart.FragmentCount(), 1);
    QCOMPARE(GridRow(ranges, 1), (QStringList{QString(), QString(), QString()}));

    // A double-click in the tree while the page is shown adds the selected series, markers on.
    w.PanelWorkSpace->TreeView1->SelectIndex(11);
    w.TreeView1DblClick();
    QCOMPARE(shown.Chart.SeriesCount(), 1);
    QCOMPARE(shown.Chart.SeriesAt(0).Data().Title, std::string("S11"));
    QVERIFY(shown.Chart.SeriesAt(0).Data().Appearance.ShowPoints);
    QVERIFY(prompter->Texts().empty());
  }

  // Every series rises to the band's top at its end, the plot's upper right corner, under a
  // legend laid over the plot: the legend of ten series stands clear of the plot, every title
  // whole.
  void legendClearOfThePlot() {
    ScopedRecordingPrompter prompter;
    ShownPage shown;
    std::vector<int> all;
    for (int i = 0; i < TFragmentsPage::kMaxChartSeries; ++i) {
      AddSeries(shown.Form, "Series " + std::to_string(i), 50, true);
      all.push_back(i);
    }
    shown.Drop(all);
    QCOMPARE(shown.Chart.SeriesCount(), TFragmentsPage::kMaxChartSeries);
    QString why;
    QVERIFY2(LegendClearOfPlot(shown.Chart, why), qPrintable(why));
    QCOMPARE(CutTexts(shown.Chart), QStringList{});
  }

  // YMin and YMax typed into the range grid rescale the series; a text that is no number and a
  // range of equal bounds are refused with a message, the cell and the series unchanged. A row
  // selected makes its series current.
  void seriesRangeGrid() {
    ScopedRecordingPrompter prompter;
    ShownPage shown;
    TFormMain& w = shown.Form;
    AddSeries(w, "A", 5);  // values 1 ... 5
    AddSeries(w, "B", 5);
    shown.Drop({0, 1});
    QCOMPARE(shown.Chart.CurrentSeries(), 1);
    shown.Page.PageControl2->setCurrentWidget(shown.Page.TabSheet9);
    editingStringGrid& grid = *w.SeriesRangeGrid;
    const auto type = [&grid](int col, int row, const QString& text) {
      QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(col, row).center());
      QTest::mouseClick(grid.Editor(), Qt::LeftButton);
      grid.Editor()->setFocus();
      grid.Editor()->clear();
      QTest::keyClicks(grid.Editor(), text);
      QTest::keyClick(grid.Editor(), Qt::Key_Return);
    };
    const TStatisticSeries& a = shown.Chart.SeriesAt(0).Data();

    type(1, 1, QStringLiteral("abc"));
    QCOMPARE(shown.Chart.CurrentSeries(), 0);  // the row was selected
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Ошибка значения!"});
    QCOMPARE(grid.Cells(1, 1), QStringLiteral("1"));
    QCOMPARE(a.YValue(0), 0.0);

    type(1, 1, QStringLiteral("-3"));
    QCOMPARE(grid.Cells(1, 1), QStringLiteral("-3"));
    QCOMPARE(shown.Chart.Ranges(0).Min, -3.0);
    QCOMPARE(a.YValue(0), 50.0);  // 1 is halfway between -3 and 5
    QCOMPARE(a.YValue(4), 100.0);

    prompter->Clear();
    type(2, 1, QStringLiteral("-3"));  // equal bounds
    QCOMPARE(prompter->Texts().size(), std::size_t{1});
    QCOMPARE(grid.Cells(2, 1), QStringLiteral("5"));
    QCOMPARE(shown.Chart.Ranges(0).Max, 5.0);
    QCOMPARE(a.YValue(0), 50.0);
  }

  // The fragment list shows every chart fragment (kinds other than good and bad by number); its
  // commands act on the chosen row's fragment and on nothing without one.
  void fragmentListCommands() {
    ScopedRecordingPrompter prompter;
    ScopedFormatSettings settings;
    ShownPage shown;
    TFormMain& w = shown.Form;
    AddSeries(w, "A", 50, true);
    shown.Drop({0});
    TFragmentChart& chart = shown.Chart;
    AddFragment(chart, TFragment::kGood, kT0 + 1 * kHour, kT0 + 3 * kHour);
    AddFragment(chart, TFragment::kBad, kT0 + 4 * kHour, kT0 + 5 * kHour);
    chart.AddNamedFragment("custom", 3, kT0 + 6 * kHour, kT0 + 8 * kHour);
    AddFragment(chart, TFragment::kGood, kT0 + 10 * kHour, kT0 + 20 * kHour);
    const TStringGrid& grid = *shown.Page.StringGrid6;
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(GridRow(grid, 1),
             (QStringList{QStringLiteral("Интервал 1"), QStringLiteral("01.03.2024 01:00:00"),
                          QStringLiteral("01.03.2024 03:00:00"), QStringLiteral("Хороший")}));
    QCOMPARE(GridRow(grid, 2)[3], QStringLiteral("Плохой"));
    QCOMPARE(GridRow(grid, 3)[3], QStringLiteral("3"));

    shown.Command(4, w.N13);  // "Показать фрагмент": 10 ... 20 h with a tenth either side
    const TChartExtent& extent = chart.Extent();
    QVERIFY(extent.XMin.Use && extent.XMax.Use && !extent.YMin.Use && !extent.YMax.Use);
    QCOMPARE(extent.XMin.Value, kT0 + 9 * kHour);
    QCOMPARE(extent.XMax.Value, kT0 + 21 * kHour);

    shown.Command(1, w.N11);  // "Удалить фрагмент": the default names are renumbered
    QCOMPARE(grid.RowCount(), 4);
    QCOMPARE(GridRow(grid, 1)[0], QStringLiteral("Интервал 1"));
    QCOMPARE(GridRow(grid, 1)[3], QStringLiteral("Плохой"));
    QCOMPARE(GridRow(grid, 2)[0], QStringLiteral("custom"));
    QCOMPARE(GridRow(grid, 3)[0], QStringLiteral("Интервал 3"));

    shown.Command(1, w.N14);  // "Удалить все фрагменты"
    QCOMPARE(chart.FragmentCount(), 0);
    QCOMPARE(grid.RowCount(), 2);
    QCOMPARE(GridRow(grid, 1), (QStringList{QString(), QString(), QString(), QString()}));
    // No fragment in the row: the commands do nothing.
    TFormEditFragments dialog(&w);
    FormEditFragments = &dialog;
    const TChartExtent before = chart.Extent();
    for (QAction* item : {w.N13, w.N12, w.N11}) shown.Command(1, item);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(chart.Extent().XMin.Value, before.XMin.Value);
    QVERIFY(prompter->Texts().empty());
    FormEditFragments = nullptr;
  }

  // The edit window loads the chosen fragment and writes it back; it follows the fragment when
  // rows above it go, does nothing once it is gone, refuses times that are no time stamps or run
  // backwards, stores ";" in the name as ",", and keeps a kind it has no item for.
  void editDialog() {
    ScopedRecordingPrompter prompter;
    ScopedFormatSettings settings;
    ShownEditWindow shown;
    TFormMain& w = shown.Form;
    TFormEditFragments& dialog = shown.Dialog;
    AddSeries(w, "A", 50, true);
    shown.Drop({0});
    TFragmentChart& chart = shown.Chart;
    AddFragment(chart, TFragment::kGood, kT0 + 1 * kHour, kT0 + 3 * kHour);
    AddFragment(chart, TFragment::kBad, kT0 + 5 * kHour, kT0 + 6 * kHour + 0.25 / 86400);

    shown.Command(2, w.N12);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Редактировать фрагмент"));
    QCOMPARE(dialog.Edit1->text(), QStringLiteral("Интервал 2"));
    QCOMPARE(dialog.DateTimePicker1->text(), QStringLiteral("05:00:00"));
    QCOMPARE(dialog.DateTimePicker2->text(), QStringLiteral("01.03.2024"));
    QCOMPARE(dialog.DateTimePicker3->text(), QStringLiteral("06:00:00"));
    QCOMPARE(dialog.ComboBox1->currentIndex(), 0);

    shown.Command(1, w.N11);  // the row above goes: the window follows its fragment
    QCOMPARE(chart.Fragments()[0].Name, std::string("Интервал 1"));
    dialog.Edit1->setText(QStringLiteral("pump; stop"));
    dialog.ComboBox1->setCurrentIndex(1);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QVERIFY(prompter->Texts().empty());
    QCOMPARE(chart.FragmentCount(), 1);
    const TFragment& saved = chart.Fragments()[0];
    QCOMPARE(saved.Name, std::string("pump, stop"));
    QCOMPARE(saved.Kind(), TFragment::kGood);
    QCOMPARE(saved.Color, FragmentColors[1]);
    QCOMPARE(static_cast<double>(saved.StartTime), kT0 + 5 * kHour);
    // The end was not typed over: its fraction of a second stays.
    QCOMPARE(static_cast<double>(saved.EndTime), kT0 + 6 * kHour + 0.25 / 86400);
    QCOMPARE(GridRow(*shown.Page.StringGrid6, 1)[0], QStringLiteral("pump, stop"));
    QVERIFY(dialog.isVisible());  // it stays open

    // A start not before the end is refused: the fragment as it was, one message each.
    for (const QString& start : {QStringLiteral("070000"), QStringLiteral("060000")}) {
      prompter->Clear();
      TypeTime(*dialog.DateTimePicker1, start);
      TypeTime(*dialog.DateTimePicker3, QStringLiteral("060000"));
      QTest::mouseClick(dialog.Button1, Qt::LeftButton);
      QCOMPARE(prompter->Texts().size(), std::size_t{1});
      QCOMPARE(static_cast<double>(chart.Fragments()[0].StartTime), kT0 + 5 * kHour);
      QCOMPARE(chart.Fragments()[0].Name, std::string("pump, stop"));
    }
    // Times and dates are picked, never typed as free text, and the date has its calendar.
    QVERIFY(dialog.DateTimePicker2->calendarPopup() && dialog.DateTimePicker4->calendarPopup());
    QTest::keyClicks(dialog.DateTimePicker1, QStringLiteral("abc"));
    QVERIFY(dialog.DateTimePicker1->time().isValid());
    dialog.DateTimePicker1->setTime(QTime(4, 30, 0));
    dialog.DateTimePicker4->setDate(QDate(2024, 3, 2));
    dialog.DateTimePicker3->setTime(QTime(0, 0, 0));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QCOMPARE(static_cast<double>(chart.Fragments()[0].StartTime), kT0 + 4.5 * kHour);
    QCOMPARE(static_cast<double>(chart.Fragments()[0].EndTime), kT0 + 1);

    // Gone: "Сохранить" changes nothing, not even a fragment that took its row.
    chart.DeleteFragment(0);
    AddFragment(chart, TFragment::kBad, kT0 + 30 * kHour, kT0 + 31 * kHour);
    prompter->Clear();
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QCOMPARE(chart.Fragments()[0].Name, std::string("Интервал 1"));
    QCOMPARE(chart.Fragments()[0].Kind(), TFragment::kBad);
    QVERIFY(prompter->Texts().empty());

    // A kind without an item: none chosen, and saving keeps it.
    chart.AddNamedFragment("grey", 5, kT0 + 40 * kHour, kT0 + 41 * kHour);
    shown.Command(2, w.N12);
    QCOMPARE(dialog.ComboBox1->currentIndex(), -1);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QCOMPARE(int(chart.Fragments()[1].Kind()), 5);
  }

  // Times typed over bounds that hold fractions of a second are stored as typed, also a time typed
  // over with the time it showed, so the work interval holds the samples at both typed ends. A
  // new date under a time left as loaded keeps that time's fraction of a second.
  void typedTimesAreStoredAsShown() {
    ScopedRecordingPrompter prompter;
    ScopedFormatSettings settings;
    ShownEditWindow shown;
    TFormMain& w = shown.Form;
    TFormEditFragments& dialog = shown.Dialog;
    AddSeries(w, "A", 24, true);
    constexpr double kSecond = 1.0 / 86400;
    TFragmentChart& chart = shown.Chart;
    AddFragment(chart, TFragment::kGood, kT0 + 11 * kHour + (47 * 60 + 31.25) * kSecond,
                kT0 + 16 * kHour + 0.4 * kSecond);
    shown.Command(1, w.N12);
    QCOMPARE(dialog.DateTimePicker1->text(), QStringLiteral("11:47:31"));
    QCOMPARE(dialog.DateTimePicker3->text(), QStringLiteral("16:00:00"));
    TypeTime(*dialog.DateTimePicker1, QStringLiteral("120000"));
    TypeTime(*dialog.DateTimePicker3, QStringLiteral("160000"));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QVERIFY(prompter->Texts().empty());
    QCOMPARE(static_cast<double>(chart.Fragments()[0].StartTime), kT0 + 12.0 / 24);
    QCOMPARE(static_cast<double>(chart.Fragments()[0].EndTime), kT0 + 16.0 / 24);
    w.CommitFragments();
    const TProject& project = w.Korvel->Project();
    QCOMPARE(project.IntervalCount(), 1);
    const TStatisticSeries& part = *project.IntervalSeries[0][0];
    QCOMPARE(part.Count(), 5);
    QCOMPARE(part.XValue(0), kT0 + 12 * kHour);
    QCOMPARE(part.XValue(4), kT0 + 16 * kHour);

    // Only the date changed: the untouched time keeps its fraction under the new day.
    chart.SetFragment(0, "moved", TFragment::kGood, kT0 + 12 * kHour + 0.25 * kSecond,
                      kT0 + 16 * kHour);
    shown.Command(1, w.N12);
    dialog.DateTimePicker2->setDate(QDate(2024, 2, 29));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QVERIFY(std::abs(static_cast<double>(chart.Fragments()[0].StartTime) -
                     (kT0 - 1 + 12 * kHour + 0.25 * kSecond)) < 1e-10);
    QCOMPARE(static_cast<double>(chart.Fragments()[0].EndTime), kT0 + 16 * kHour);
  }

  // The zoom and navigation buttons set the fixed X and Y limits; a pan starts from the visible
  // range while the fixed limits are off.
  void zoomAndNavigation() {
    ScopedRecordingPrompter prompter;
    ShownPage shown;
    TFragmentChart& chart = shown.Chart;
    QTest::mouseClick(shown.Page.BitBtn5, Qt::LeftButton);  // no series: nothing
    QVERIFY(!chart.Extent().XMin.Use);
    AddSeries(shown.Form, "A", 101, true);  // kT0 ... kT0 + 100 h
    shown.Drop({0});
    const auto fixedX = [&chart] {
      return std::vector<double>{chart.Extent().XMin.Value, chart.Extent().XMax.Value};
    };
    const auto near = [](const std::vector<double>& a, const std::vector<double>& b) {
      for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-9) return false;
      return a.size() == b.size();
    };

    QTest::mouseClick(shown.Page.SpeedButton4, Qt::LeftButton);  // the whole series in view
    QVERIFY(!chart.Extent().XMax.Use);
    QTest::mouseClick(shown.Page.BitBtn5, Qt::LeftButton);  // "Растянуть по X"
    QVERIFY(chart.Extent().XMin.Use && chart.Extent().XMax.Use);
    QVERIFY(near(fixedX(), {kT0 + 10 * kHour, kT0 + 90 * kHour}));
    QTest::mouseClick(shown.Page.SpeedButton4, Qt::LeftButton);  // pan right by half a view
    QVERIFY(near(fixedX(), {kT0 + 50 * kHour, kT0 + 130 * kHour}));
    QTest::mouseClick(shown.Page.SpeedButton3, Qt::LeftButton);  // to the data start
    QVERIFY(near(fixedX(), {kT0, kT0 + 80 * kHour}));
    QTest::mouseClick(shown.Page.SpeedButton5, Qt::LeftButton);  // to the data end
    QVERIFY(near(fixedX(), {kT0 + 20 * kHour, kT0 + 100 * kHour}));
    QTest::mouseClick(shown.Page.BitBtn9, Qt::LeftButton);  // "Сжать по X"
    QVERIFY(near(fixedX(), {kT0 + 12 * kHour, kT0 + 108 * kHour}));
    QTest::mouseClick(shown.Page.BitBtn12, Qt::LeftButton);  // automatic X
    QVERIFY(!chart.Extent().XMin.Use && !chart.Extent().XMax.Use);
    QVERIFY(near(fixedX(), {0, 0}));

    // Fixed limits off, the view moved by the mouse: the pan starts from what is shown.
    chart.SetCurrentExtent({kT0 + 40 * kHour, kT0 + 60 * kHour, 0, 100});
    QTest::mouseClick(shown.Page.SpeedButton2, Qt::LeftButton);
    QVERIFY(near(fixedX(), {kT0 + 30 * kHour, kT0 + 50 * kHour}));

    QTest::mouseClick(shown.Page.BitBtn10, Qt::LeftButton);  // "Растянуть по Y": 0 ... 100 shown
    QVERIFY(chart.Extent().YMin.Use && chart.Extent().YMax.Use);
    QCOMPARE(chart.Extent().YMin.Value, 10.0);
    QCOMPARE(chart.Extent().YMax.Value, 90.0);
    QTest::mouseClick(shown.Page.BitBtn11, Qt::LeftButton);  // "Сжать по Y"
    QCOMPARE(chart.Extent().YMin.Value, 2.0);
    QCOMPARE(chart.Extent().YMax.Value, 98.0);
    QTest::mouseClick(shown.Page.BitBtn13, Qt::LeftButton);
    QVERIFY(!chart.Extent().YMin.Use && !chart.Extent().YMax.Use);
    QVERIFY(prompter->Texts().empty());
  }

  // The forms of the program: the edit window is disabled with the main window by the busy lock.
  void editWindowFollowsTheBusyLock() {
    TApplicationForms forms = CreateApplicationForms();
    QVERIFY(FormEditFragments != nullptr && FormAutoFragment != nullptr);
    FormMain->LockUI();
    QVERIFY(!FormEditFragments->isEnabled());
    FormMain->UnlockUI();
    QVERIFY(FormEditFragments->isEnabled());
  }
};

KORVEL_REGISTER_QT_TEST(FragmentsPageTest);
#include "FragmentsPageTest.moc"
