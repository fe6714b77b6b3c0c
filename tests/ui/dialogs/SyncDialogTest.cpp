/*
 * Tests the synchronisation window against a real main window. The fixture builds the main window,
 * attaches the synchronisation window to its project and series tree, and adds series to that
 * project. Each test drops tree nodes into the led list (ListBox1) and the leading list
 * (ListBox2), sets the mode and tolerance, and starts the run with Button1Click. Results are read
 * back from the prompter's recorded texts, the project's series and their interval sub-series. The
 * global FormSync and the job runner are set only for the tests that need them and reset before
 * those tests end.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/SeriesDrops.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fSync.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace {

// Titles the series and appends it to the project; every test here passes the same two flags.
void AddSeries(TProject& project, const std::string& title, const std::vector<double>& xs,
               const std::vector<double>& ys) {
  TStatisticSeries series = SeriesOf(xs, ys);
  series.Title = title;
  project.AddSeries(series, false, true);
}

// Collects the list's texts in row order so a whole list can be compared against one expected
// vector.
std::vector<QString> Items(const QListWidget& list) {
  std::vector<QString> texts;
  for (int row = 0; row < list.count(); ++row) texts.push_back(list.item(row)->text());
  return texts;
}

// A drop of the series tree's selection (nodes in that order, the last one focused) on `list`.
void DropSeries(TWorkSpaceTree& tree, QListWidget& list, const std::vector<int>& nodes) {
  DropSeriesNodes(tree, list, nodes);
}

// The main window with the synchronisation window attached to its project and series tree.
struct SyncFixture {
  // Form is declared before Sync, so it is built before Sync takes it as parent and destroyed
  // after Sync.
  TFormMain Form;
  TFormSync Sync{&Form};
  SyncFixture() {
    Form.PanelWorkSpace->SetCollapsed(false);
    Sync.Attach(Form.Korvel->Project(), Form.SeriesTree());
  }
  TProject& Project() { return Form.Korvel->Project(); }
  TWorkSpaceTree& Tree() { return Form.SeriesTree(); }
  const TStatisticSeries& Series(int i) { return *Project().Series[static_cast<std::size_t>(i)]; }
  // Only the led list is cleared; the leading list keeps just the last series dropped, so a new
  // drop replaces its entry.
  void Choose(const std::vector<int>& led, int leading) {
    Sync.ListBox1->clear();
    DropSeries(Tree(), *Sync.ListBox1, led);
    DropSeries(Tree(), *Sync.ListBox2, {leading});
  }
  // The tolerance is the days plus the time of day; the defaults "0" and 00:00:01 give 1/86400 of
  // a day.
  void SetTolerance(const QString& days, QTime time) {
    Sync.Edit1->setText(days);
    Sync.DateTimePicker1->setTime(time);
  }
};

}  // namespace

class SyncDialogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The led list takes each series once, in selection order; the leading list holds one series,
  // the last dropped; a double-click removes the selected items of its own list only.
  void listsTakeDropsAndDoubleClicks() {
    SyncFixture f;
    for (const char* title : {"A", "B", "C"}) AddSeries(f.Project(), title, {0, 1}, {1, 2});
    // After dropping C, A and then A, B, the list is C, A, B: the second A is skipped and B goes
    // to the end.
    DropSeries(f.Tree(), *f.Sync.ListBox1, {2, 0});
    DropSeries(f.Tree(), *f.Sync.ListBox1, {0, 1});
    QCOMPARE(Items(*f.Sync.ListBox1),
             (std::vector<QString>{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
    // The leading list takes a drop of A and then of B, and ends with B alone.
    DropSeries(f.Tree(), *f.Sync.ListBox2, {0});
    DropSeries(f.Tree(), *f.Sync.ListBox2, {1});
    QCOMPARE(Items(*f.Sync.ListBox2), std::vector<QString>{QStringLiteral("B")});

    // Rows 0 and 2 are C and B, so A is left; the leading list's own B is untouched.
    f.Sync.ListBox1->item(0)->setSelected(true);
    f.Sync.ListBox1->item(2)->setSelected(true);
    f.Sync.ListBox1DblClick(*f.Sync.ListBox1);
    QCOMPARE(Items(*f.Sync.ListBox1), std::vector<QString>{QStringLiteral("A")});
    QCOMPARE(Items(*f.Sync.ListBox2), std::vector<QString>{QStringLiteral("B")});

    // Text and other drags are refused.
    QMimeData text;
    text.setText(QStringLiteral("A"));
    // A drag that carries only text, with no series nodes, must not be accepted by the led list's
    // viewport.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(f.Sync.ListBox1->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
  }

  // A series that leaves the project leaves the lists at once; "Синхронизация" in the menu
  // shows the window with empty lists.
  void listsFollowTheProject() {
    ScopedRecordingPrompter prompter;
    SyncFixture f;
    for (const char* title : {"A", "B", "C"}) AddSeries(f.Project(), title, {0, 1}, {1, 2});
    f.Choose({0, 1, 2}, 2);
    // Deleting B (index 1) must remove it from the led list; pending events are processed before
    // the check so a queued update has run.
    f.Project().DeleteSeries(1, true);
    QCoreApplication::processEvents();
    QCOMPARE(Items(*f.Sync.ListBox1),
             (std::vector<QString>{QStringLiteral("A"), QStringLiteral("C")}));
    f.Form.ClearAll();
    QCoreApplication::processEvents();
    QCOMPARE(f.Sync.ListBox1->count(), 0);
    QCOMPARE(f.Sync.ListBox2->count(), 0);
    // Running with both lists empty shows no box at all.
    f.Sync.Button1Click();
    QVERIFY(prompter->Texts().empty());

    AddSeries(f.Project(), "A", {0, 1}, {1, 2});
    f.Choose({0}, 0);
    // The menu item N27 acts on the global FormSync. It is reset before the test ends because f,
    // and so its window, is destroyed when the test returns.
    FormSync = &f.Sync;
    f.Form.N27->trigger();
    QVERIFY(f.Sync.isVisible());
    QCOMPARE(f.Sync.ListBox1->count() + f.Sync.ListBox2->count(), 0);
    FormSync = nullptr;
  }

  // Led A (0, 1, 2.5 d; 10, 20, 30) onto leading L (0, 1, 2, 3 d): per mode and tolerance, the
  // points of the result as new series or in place, and the box.
  void modesAndTolerances_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("synchronised");
    QTest::addColumn<std::vector<double>>("xs");
    QTest::addColumn<std::vector<double>>("ys");
    const QTime zero(0, 0, 0);
    // Mode 0 needs a match for every leading point. At zero tolerance, L's points 2 and 3 have no
    // match in A (0, 1, 2.5), so the run fails and no points change.
    QTest::newRow("hard, exact") << 0 << QStringLiteral("0") << zero << false
                                 << std::vector<double>{0, 1, 2.5}
                                 << std::vector<double>{10, 20, 30};
    // With half a day, both 2 and 3 lie 0.5 d from A's 2.5, so they take its 30.
    QTest::newRow("hard, half a day")
        << 0 << QStringLiteral("0") << QTime(12, 0, 0) << true << std::vector<double>{0, 1, 2, 3}
        << std::vector<double>{10, 20, 30, 30};
    QTest::newRow("hard, one day")
        << 0 << QStringLiteral("1") << zero << true << std::vector<double>{0, 1, 2, 3}
        << std::vector<double>{10, 20, 30, 30};
    // Mode 1 skips unmatched leading points, so only 0 and 1 remain.
    QTest::newRow("soft, exact") << 1 << QStringLiteral("0") << zero << true
                                 << std::vector<double>{0, 1} << std::vector<double>{10, 20};
    QTest::newRow("combined, exact")
        << 2 << QStringLiteral("0") << QTime(0, 0, 1) << true << std::vector<double>{0, 1, 2, 3}
        << std::vector<double>{10, 20, 20, 20};
  }
  void modesAndTolerances() {
    QFETCH(int, mode);
    QFETCH(QString, days);
    QFETCH(QTime, time);
    QFETCH(bool, synchronised);
    QFETCH(std::vector<double>, xs);
    QFETCH(std::vector<double>, ys);
    // Each row is run twice: once with the result as a new series "A_s" at index 2, and once with
    // A replaced in place at index 0.
    for (const bool asNew : {true, false}) {
      ScopedRecordingPrompter prompter;
      SyncFixture f;
      AddSeries(f.Project(), "A", {0, 1, 2.5}, {10, 20, 30});
      AddSeries(f.Project(), "L", {0, 1, 2, 3}, {0, 0, 0, 0});
      // The interval 0.5 to 2.75 d is applied before the run, so the test can check that the
      // sub-series are rebuilt from the new points.
      f.Project().Intervals.push_back(TFragment(TFragment::kGood, true, 0.5, 2.75));
      f.Project().MarkIntervalSeriesDirty();
      f.Project().UpdateIntervalSeries();
      f.Choose({0}, 1);
      (mode == 0   ? f.Sync.RadioButton1
       : mode == 1 ? f.Sync.RadioButton2
                   : f.Sync.RadioButton3)
          ->click();
      f.SetTolerance(days, time);
      f.Sync.CheckBox1->setChecked(asNew);
      f.Sync.Button1Click();

      // A success shows the done text. A failure names the failed series; here that is only A.
      const std::string box = synchronised ? kSyncDoneText.toStdString() : SyncFailureText({"A"});
      QCOMPARE(prompter->Texts(), std::vector<std::string>{box});
      const bool added = asNew && synchronised;
      QCOMPARE(f.Project().SeriesCount(), added ? 3 : 2);
      QCOMPARE(f.Form.SeriesTree().topLevelItemCount(), f.Project().SeriesCount());
      const TStatisticSeries& result = f.Series(added ? 2 : 0);
      if (added) QCOMPARE(result.Title, std::string("A_s"));
      const bool changed = added || !asNew;
      QCOMPARE(Xs(result), changed ? xs : (std::vector<double>{0, 1, 2.5}));
      QCOMPARE(Ys(result), changed ? ys : (std::vector<double>{10, 20, 30}));
      // A keeps its original points when the result went to a new series or the run failed.
      QCOMPARE(Ys(f.Series(0)), asNew || !synchronised ? (std::vector<double>{10, 20, 30}) : ys);

      // The statistics and the sub-series follow the points the series holds now.
      TStatisticSeries expected = result;
      CalcSeriesStatistics(expected);
      QCOMPARE(double(result.Mean), double(expected.Mean));
      QVERIFY(!f.Project().IntervalSeriesDirty());
      // For "hard, half a day", the points inside 0.5 to 2.75 are x = 1 and 2, so the sub-series
      // must hold 20 and 30.
      const TStatisticSeries& sub = *f.Project().IntervalSeries[added ? 2 : 0][0];
      std::vector<double> inside;
      for (const TSeriesPoint& p : result.Points())
        if (p.X >= 0.5 && p.X <= 2.75) inside.push_back(p.Y);
      QCOMPARE(Ys(sub), inside);
    }
  }

  // Every failed series is named in list order; a taken title gets its number; the led list
  // stays as it was.
  void failuresAndTitles() {
    ScopedRecordingPrompter prompter;
    SyncFixture f;
    AddSeries(f.Project(), "A", {0, 5}, {1, 2});
    AddSeries(f.Project(), "B", {0, 7}, {1, 2});
    AddSeries(f.Project(), "C", {0, 1}, {1, 2});
    AddSeries(f.Project(), "C_s", {0}, {1});
    AddSeries(f.Project(), "L", {0, 1}, {0, 0});
    // The led order is A, C, B against L at 0 and 1 with zero tolerance. A (0, 5) and B (0, 7)
    // lack x = 1, so both fail, while C succeeds.
    f.Choose({0, 2, 1}, 4);
    f.Sync.RadioButton1->click();
    f.SetTolerance(QStringLiteral("0"), QTime(0, 0, 0));
    f.Sync.Button1Click();
    QCOMPARE(SyncFailureText({"A", "B"}),
             std::string("Не синхронизированные ряды:\r\nA;\r\nB;\r\n"));
    QCOMPARE(prompter->Texts(), std::vector<std::string>{SyncFailureText({"A", "B"})});
    QCOMPARE(prompter->Entries().back().MessageKind, TMessageKind::Error);
    // Five series plus C's result. Its title "C_s" is already taken, so it gets " (1)".
    QCOMPARE(f.Project().SeriesCount(), 6);
    QCOMPARE(f.Series(5).Title, std::string("C_s (1)"));
    QCOMPARE(f.Sync.ListBox1->count(), 3);
  }

  // A days field that holds no whole number stops before anything is synchronised.
  void daysThatAreNoNumberStopTheSynchronisation() {
    ScopedRecordingPrompter prompter;
    SyncFixture f;
    AddSeries(f.Project(), "A", {0, 1}, {1, 2});
    AddSeries(f.Project(), "L", {0, 1}, {0, 0});
    f.Choose({0}, 1);
    // An empty days field is not a whole number. It gives one error box and adds no series.
    f.Sync.Edit1->clear();
    f.Sync.Button1->click();
    QCOMPARE(prompter->Entries().size(), std::size_t{1});
    QCOMPARE(prompter->Entries()[0].MessageKind, TMessageKind::Error);
    QCOMPARE(f.Project().SeriesCount(), 2);
  }

  // The program runs the synchronisation on the main window's worker under the busy lock, which
  // disables the synchronisation window with the main window.
  void runsOnTheWorkerUnderTheLock() {
    ScopedRecordingPrompter prompter;
    SyncFixture f;
    // Registering the window as locked is what disables it together with the main window while the
    // job runs.
    f.Form.AddLockedWindow(&f.Sync);
    InstallMainWindowJobRunner(f.Form);
    std::vector<double> xs, ys;
    // The 200000 points keep the job running long enough to be seen as running right after the
    // click.
    for (int i = 0; i < 200000; ++i) {
      xs.push_back(i);
      ys.push_back(i % 7);
    }
    AddSeries(f.Project(), "A", xs, ys);
    AddSeries(f.Project(), "L", xs, ys);
    f.Choose({0}, 1);
    f.Sync.Button1Click();
    QVERIFY(f.Form.JobRunning());
    QVERIFY(!f.Sync.isEnabled());
    // The test waits up to 20 seconds for the worker's job to finish before checking its results.
    QTRY_VERIFY_WITH_TIMEOUT(!f.Form.JobRunning(), 20000);
    InstallDialogJobRunner({});
    QVERIFY(f.Sync.isEnabled());
    QCOMPARE(prompter->Texts(), std::vector<std::string>{kSyncDoneText.toStdString()});
    QCOMPARE(f.Project().SeriesCount(), 3);
    QCOMPARE(f.Series(2).Title, std::string("A_s"));
  }

  void hintsExplainTheModes() {
    TFormSync sync;
    QCOMPARE(sync.Image1->toolTip(),
             QStringLiteral("Если хотя бы для одной точки ведущего ряда\r\nне будет найдена "
                            "соответствующая точка в ведомом ряде,\r\nто синхронизация не будет "
                            "выполнена"));
    QCOMPARE(sync.Image2->toolTip(),
             QStringLiteral("Если для точки ведущего ряда не будет найдена\r\nсоответствующая "
                            "точка в ведомом ряде, то\r\nданное значение будет пропущено."));
    QVERIFY(!sync.Image3->toolTip().isEmpty());
    // By default the combined mode and the new-series option are checked.
    QVERIFY(sync.RadioButton3->isChecked() && sync.CheckBox1->isChecked());
    QCOMPARE(sync.Edit1->text(), QStringLiteral("0"));
    QCOMPARE(sync.DateTimePicker1->time(), QTime(0, 0, 1));
    // The tolerance is measured in days, so one second is 1/86400 of a day.
    QCOMPARE(double(sync.Tolerance()), double(1.0L / 86400));
  }
};

// Adds the class to the registered classes, which the test program's main runs alone by name or
// together with all the others.
KORVEL_REGISTER_QT_TEST(SyncDialogTest);

#include "SyncDialogTest.moc"
