#include <QApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/SeriesDrops.h"
#include "tests/ui/WholeGrid.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/pages/pageFactor.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace {

constexpr int kJobTimeout = 20000;  // ms

void AddSeries(TProject& project, const std::string& title, const std::vector<double>& ys) {
  TStatisticSeries series = SeriesOfY(ys);
  series.Title = title;
  project.AddSeries(series, false, true);
}

void ClickNode(QTreeWidget& tree, int index, Qt::KeyboardModifiers modifiers = {}) {
  const QRect rect = tree.visualItemRect(tree.topLevelItem(index));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Two factors whose standardised coefficients are 0.5 and -0.25: both range over -1 ... 1 with
// mean 0, the output over -1 ... 1 with mean 0 (its two last points lie off the plane, orthogonal
// to both factors).
const std::vector<double> kF1 = {1, 1, -1, -1, 0, 0};
const std::vector<double> kF2 = {1, -1, 1, -1, 0, 0};
const std::vector<double> kY = {0.25, 0.75, -0.75, -0.25, 1, -1};

struct TFactorWindow {
  ScopedFormatSettings Settings;
  TFormMain W;
  TFactorPage& Page = *W.FactAnalyze;
  TProject& Project = W.Korvel->Project();

  // The jobs run on the window's worker, as in the program.
  TFactorWindow() {
    InstallMainWindowJobRunner(W);
    W.resize(1400, 900);
    W.show();
    W.PanelWorkSpace->SetCollapsed(false);
    W.PageControl1->setCurrentIndex(kFactorPageIndex);
  }

  ~TFactorWindow() { InstallDialogJobRunner({}); }

  // The nodes selected in order and dropped on the list.
  void Drop(const std::vector<int>& nodes) {
    TWorkSpaceTree& tree = W.SeriesTree();
    for (std::size_t i = 0; i < nodes.size(); ++i)
      ClickNode(tree, nodes[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    DropTreeSelection(tree, *Page.ListBox8);
  }

  bool Calculate() {
    QTest::mouseClick(Page.Button27, Qt::LeftButton);
    return QTest::qWaitFor([this] { return !W.JobRunning(); }, kJobTimeout);
  }

  std::vector<QStringList> Rows() const {
    std::vector<QStringList> rows;
    for (int r = 0; r < Page.StringGrid13->RowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < Page.StringGrid13->ColCount(); ++c) row << Page.StringGrid13->Cells(c, r);
      rows.push_back(row);
    }
    return rows;
  }
  QStringList Listed() const {
    QStringList texts;
    for (int i = 0; i < Page.ListBox8->count(); ++i) texts << Page.ListBox8->item(i)->text();
    return texts;
  }
};

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class FactorPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The example of the factor significance through the page: the output listed last, the rows
  // sorted by the components' magnitude, the output's row last with dP 100.
  void factorTableOfTheListedSeries() {
    ScopedRecordingPrompter prompter;
    TFactorWindow f;
    AddSeries(f.Project, "f1", kF1);
    AddSeries(f.Project, "f2", kF2);
    AddSeries(f.Project, "y", kY);
    f.Drop({0, 1, 2});
    f.Drop({1});  // listed already: nothing added
    QCOMPARE(f.Listed(), (QStringList{Q("f1"), Q("f2"), Q("y")}));
    QVERIFY(f.Calculate());
    QVERIFY(prompter->Texts().empty());
    const std::vector<QStringList> rows = f.Rows();
    QCOMPARE(rows.size(), std::size_t{4});
    QCOMPARE(rows[0], (QStringList{Q("Фактор"), Q("СВ"), Q("Значимость,%"), Q("dP,%")}));
    const struct {
      const char* Name;
      const char* Component;
      const char* Significance;
    } expected[] = {{"f2", "0.25", "14"}, {"f1", "-0.5", "29"}, {"y", "1", "57"}};
    for (int r = 1; r <= 3; ++r) {
      QCOMPARE(rows[r][0], Q(expected[r - 1].Name));
      QCOMPARE(rows[r][1], Q(expected[r - 1].Component));
      QCOMPARE(rows[r][2], Q(expected[r - 1].Significance));
    }
    QCOMPARE(rows[3][3], Q("100"));
    // The table whole, each column as wide as its texts, in the window of a 1366 x 768 screen.
    f.W.resize(1366, 768);
    QString cut;
    QTRY_VERIFY2(ShowsEveryCellWhole(*f.Page.StringGrid13, cut), qPrintable(cut));

    // A factor made the output: the last listed series always is the output.
    f.Page.ListBox8->item(2)->setSelected(true);
    f.W.FactAnalyze->ListBox8DblClick();
    f.W.SeriesTree().clearSelection();
    ClickNode(f.W.SeriesTree(), 2);
    f.W.TreeView1DblClick();  // the tree's double-click lists onto this page
    f.Page.ListBox8->item(0)->setSelected(true);
    f.W.FactAnalyze->ListBox8DblClick();
    f.Drop({0});
    QCOMPARE(f.Listed(), (QStringList{Q("f2"), Q("y"), Q("f1")}));
    QVERIFY(f.Calculate());
    QCOMPARE(f.Rows().back()[0], Q("f1"));

    // ClearAll empties the list and the table.
    f.W.ClearAll();
    QCOMPARE(f.Page.ListBox8->count(), 0);
    QCOMPARE(f.Page.StringGrid13->RowCount(), 2);
    for (const QStringList& row : f.Rows())
      for (const QString& cell : row) QVERIFY(cell.isEmpty());
  }

  // What is refused, with its message, and what a run without a table leaves.
  void refusalsAndFailedRuns() {
    ScopedRecordingPrompter prompter;
    TFactorWindow f;
    AddSeries(f.Project, "f1", kF1);
    AddSeries(f.Project, "f2", kF2);
    AddSeries(f.Project, "y", kY);
    AddSeries(f.Project, "f1 again", kF1);
    AddSeries(f.Project, "short", {1, 2, 3});

    QVERIFY(f.Calculate());
    f.Drop({0});
    QVERIFY(f.Calculate());
    QCOMPARE(prompter->Texts(),
             (std::vector<std::string>{TFactorPage::kNoSeriesText.toStdString(),
                                       TFactorPage::kNoInputText.toStdString()}));
    prompter->Clear();

    f.Drop({1, 2});
    QVERIFY(f.Calculate());
    const std::vector<QStringList> good = f.Rows();
    QCOMPARE(good.size(), std::size_t{4});

    // A series shorter than the first factor: refused, the table kept.
    f.Drop({4});
    QVERIFY(f.Calculate());
    QCOMPARE(prompter->Texts(),
             std::vector<std::string>{TFactorPage::kShortSeriesText.arg(Q("short")).toStdString()});
    QCOMPARE(f.Rows(), good);
    prompter->Clear();

    // Two identical factors: no table, and none of the older one is left to read as fresh.
    f.Page.ListBox8->clear();
    f.Drop({0, 3, 2});
    QVERIFY(f.Calculate());
    QVERIFY(prompter->Texts().empty());
    for (const QStringList& row : f.Rows())
      for (const QString& cell : row) QVERIFY(cell.isEmpty());

    // A deleted series leaves the list.
    f.Project.DeleteSeries(3, true);
    f.W.SeriesDeleted(3);
    QCOMPARE(f.Listed(), (QStringList{Q("f1"), Q("y")}));
  }

  // More series than the least-squares table takes in one role are refused.
  void atMost99Series() {
    ScopedRecordingPrompter prompter;
    TFactorWindow f;
    for (int i = 0; i < TFactorPage::kMaxListedSeries + 1; ++i)
      AddSeries(f.Project, "s" + std::to_string(i), {1.0 + i, 2.0 * i, 3.0 - i});
    f.W.SeriesTree().selectAll();
    f.W.TreeView1DblClick();
    QCOMPARE(f.Page.ListBox8->count(), TFactorPage::kMaxListedSeries + 1);
    QVERIFY(f.Calculate());
    QCOMPARE(prompter->Texts(),
             std::vector<std::string>{TFactorPage::kTooManySeriesText.toStdString()});
  }
};

KORVEL_REGISTER_QT_TEST(FactorPageTest);

#include "FactorPageTest.moc"
