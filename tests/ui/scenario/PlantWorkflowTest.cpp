// A plant engineer's day with the program, end to end, driven as the engineer drives it: the
// program started as it starts, every step taken through the pages' controls, menus, drops and
// dialogs, every message answered through the seams. Nothing is put into the project behind the
// pages' backs; the checks read what the user sees and what the project holds.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/project/classProject.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"
#include "tests/core/project/FolderSnapshot.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "tests/ui/scenario/PlantWorkbook.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartSeries.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fKorrMap.h"
#include "ui/dialogs/fQuickLoad.h"
#include "ui/pages/pageCorrelation.h"
#include "ui/pages/pageLoad.h"
#include "ui/pages/pageStatistics.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classEditingStringGrid.h"

namespace {

constexpr int kJobTimeout = 120000;  // ms

// The program as it starts (its forms in their order, the dialogs' jobs on the main window's
// worker), with the seams answered by the test.
struct TProgram {
  ScopedFormatSettings settings;  // decimal separator "."
  ScopedRecordingPrompter prompter;
  ScopedRecordingStandardDialogs dialogs;
  ScopedModalRunner modal;
  TempDir dir;
  TDialogJobRunner previousRunner = InstallDialogJobRunner({});
  TApplicationForms forms = CreateApplicationForms();
  TFormMain& w = *forms.Main;

  TProgram() {
    InstallMainWindowJobRunner(w);
    w.resize(1500, 900);
    w.show();
  }
  ~TProgram() { InstallDialogJobRunner(previousRunner); }

  TProject& Project() const { return w.Korvel->Project(); }
  bool WaitForJob() const {
    return QTest::qWaitFor([this] { return !w.JobRunning(); }, kJobTimeout);
  }
  // A click on the navigation tree's node of `page`.
  void Go(int page) {
    QTreeWidgetItemIterator it(w.TreeView2);
    for (; *it != nullptr; ++it)
      if ((*it)->data(0, Qt::UserRole).toInt() == page) break;
    QVERIFY(*it != nullptr);
    w.TreeView2->scrollToItem(*it);
    const QRect node = w.TreeView2->visualItemRect(*it);
    QTest::mouseClick(w.TreeView2->viewport(), Qt::LeftButton, {}, node.center());
    QCOMPARE(w.PageControl1->currentIndex(), page);
  }
  // The series tree's node of the series titled `title`; -1 when there is none.
  int SeriesNode(const std::string& title) const {
    const auto& series = Project().Series;
    for (std::size_t i = 0; i < series.size(); ++i)
      if (series[i]->Title == title) return static_cast<int>(i);
    return -1;
  }
  // The series titled `titles` selected in the series tree in that order and dragged onto
  // `target` (a widget or an item view's viewport); whether the drop was taken.
  bool Drop(QWidget& target, const std::vector<std::string>& titles) {
    TWorkSpaceTree& tree = *w.PanelWorkSpace->TreeView1;
    tree.clearSelection();
    for (const std::string& title : titles) {
      const int node = SeriesNode(title);
      if (node < 0) return false;
      tree.topLevelItem(node)->setSelected(true);
      tree.setCurrentItem(tree.topLevelItem(node), 0, QItemSelectionModel::NoUpdate);
    }
    std::unique_ptr<QMimeData> data(
        tree.model()->mimeData(tree.selectionModel()->selectedIndexes()));
    const QPointF centre = QRectF(target.rect()).center();
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(centre, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
  }
  // Types `text` into the value cell of `row` of the load page's information table.
  void TypeInfo(int row, const QString& text) {
    editingStringGrid& grid = *w.LoadInfoGrid;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, row).center());
    QLineEdit* editor = grid.Editor();
    QVERIFY(editor != nullptr && editor->isVisible());
    editor->setFocus();
    editor->clear();
    editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  std::vector<std::string> SeriesTitles() const {
    std::vector<std::string> titles;
    for (const auto& series : Project().Series) titles.push_back(series->Title);
    return titles;
  }
};

// 1-2: the plant's export opened on the load page, its marks set, its columns imported.
void LoadThePlant(TProgram& p) {
  const std::string path = p.dir / "plant.xlsx";
  QVERIFY(TPlantWorkbook::Write(path));
  p.Go(kLoadPageIndex);
  p.dialogs->QueueFileName(QString::fromStdString(path));
  QTest::mouseClick(p.w.TabSheet1->Button1, Qt::LeftButton);
  QVERIFY(p.WaitForJob());
  QCOMPARE(p.w.LoadInfoGrid->Cells(1, 0), QStringLiteral("plant.xlsx"));
  // The marks as the engineer types them: time in column 1, names in row 1, data from row 2.
  p.TypeInfo(1, QStringLiteral("1"));
  p.TypeInfo(2, QStringLiteral("1"));
  p.TypeInfo(3, QStringLiteral("2"));
  QCOMPARE(p.w.LoadInfoGrid->Cells(1, 4), QStringLiteral("7"));                         // columns
  QCOMPARE(p.w.LoadInfoGrid->Cells(1, 5), QString::number(TPlantWorkbook::kRows + 1));  // rows
  // "Выбрать ряды": every column ticked ("Выбрать все"), gaps filled with the mean.
  p.modal.Queue([](QDialog& d) {
    auto& quick = static_cast<TFormQuickLoad&>(d);
    quick.CheckListBox1->item(0)->setCheckState(Qt::Checked);
    return static_cast<int>(QDialog::Accepted);
  });
  p.prompter->Clear();
  QTest::mouseClick(p.w.TabSheet1->Button4, Qt::LeftButton);
  QVERIFY(p.WaitForJob());
  QCOMPARE(p.SeriesTitles(), (std::vector<std::string>{"u1", "u2", "u3", "y1", "y2"}));
  QCOMPARE(p.prompter->Texts(), std::vector<std::string>{"Ошибка! Ряд (Режим) не загружен!"});
  for (const auto& series : p.Project().Series) QCOMPARE(series->Count(), TPlantWorkbook::kRows);
  QCOMPARE(p.w.PanelWorkSpace->TreeView1->topLevelItemCount(), 5);
}

// 6: the statistics of y1, the correlation of u1 and y2 with its lag, the heat map of every
// series.
void StudyTheSeries(TProgram& p) {
  p.Go(kStatisticsPageIndex);
  TStatisticsPage& statistics = *p.w.TabSheet3;
  QVERIFY(p.Drop(*statistics.Edit16, {"y1"}));
  QCOMPARE(statistics.Edit16->text(), QStringLiteral("y1"));
  const TStatisticSeries& y1 = *p.Project().Series[static_cast<std::size_t>(p.SeriesNode("y1"))];
  QCOMPARE(statistics.StringGrid4->Cells(1, 1), QString::fromStdString(FormatValue(y1.Median)));
  QCOMPARE(statistics.StringGrid4->Cells(1, 3),
           QString::fromStdString(FormatValue(y1.StdDeviation)));
  QCOMPARE(statistics.StringGrid5->RowCount(), TPlantWorkbook::kRows + 1);

  p.Go(kCorrelationPageIndex);
  TCorrelationPage& correlation = *p.w.TabSheet6;
  QVERIFY(p.Drop(*correlation.Edit2, {"u1"}));
  QVERIFY(p.Drop(*correlation.Edit3, {"y2"}));
  correlation.Edit5->clear();
  QTest::keyClicks(correlation.Edit5, QStringLiteral("20"));
  p.prompter->Clear();
  QTest::mouseClick(correlation.Button6, Qt::LeftButton);
  QVERIFY(p.prompter->Texts().empty());
  const TChartSeries& cross = correlation.Chart4->SeriesAt(0);
  QCOMPARE(cross.Data().Count(), 21);
  // y2 follows u1 only after its dead time and lag: the pairs further apart correlate more.
  QVERIFY(cross.Data().YValue(15) > cross.Data().YValue(0));
  QVERIFY(cross.Data().YValue(15) > 0.8);

  p.w.PanelWorkSpace->TreeView1->clearSelection();
  QTest::mouseClick(correlation.Button5, Qt::LeftButton);
  QVERIFY(p.WaitForJob());
  TStringGrid& map = *FormKorrMap->StringGrid1;
  QVERIFY(FormKorrMap->isVisible());
  QCOMPARE(map.ColCount(), 6);
  QCOMPARE(map.Cells(0, 4), QStringLiteral("y1"));
  QCOMPARE(map.Cells(4, 4), QStringLiteral("1"));
  QVERIFY(map.Cells(1, 4).toDouble() > 0.7);  // y1 rises with u1
  FormKorrMap->close();
}

// The project as the checks compare it: every series' title and points (to the 15 digits the
// project's files keep), the fragments, the work intervals, the models' names.
struct TProjectContents {
  std::vector<std::string> Titles;
  std::vector<std::vector<std::string>> Points;  // as the series files hold them: 15 digits
  std::vector<std::string> Fragments;
  std::vector<std::string> Intervals;
  std::vector<std::string> Models;

  explicit TProjectContents(const TProject& project) {
    for (const auto& series : project.Series) {
      Titles.push_back(series->Title);
      Points.emplace_back();
      for (const TSeriesPoint& point : series->Points())
        Points.back().push_back(FormatGeneral(point.X, 15) + ";" + FormatGeneral(point.Y, 15));
    }
    for (const TFragment& f : project.Fragments)
      Fragments.push_back(f.Name + ";" + std::to_string(f.Kind()) + ";" +
                          FormatGeneral(f.StartTime, 15) + ";" + FormatGeneral(f.EndTime, 15));
    for (const TFragment& f : project.Intervals)
      Intervals.push_back(f.Name + ";" + FormatGeneral(f.StartTime, 15) + ";" +
                          FormatGeneral(f.EndTime, 15));
    for (const auto& model : project.StaticModels) Models.push_back("s " + model->Name);
    for (const auto& model : project.DynamicModels) Models.push_back("d " + model->Name);
  }
  bool operator==(const TProjectContents&) const = default;
};

// 11: "Сохранить как", "Новый", "Загрузить": the same project; "Сохранить" then writes the same
// folder byte for byte.
void SaveNewAndLoad(TProgram& p) {
  const TProjectContents before(p.Project());
  p.dialogs->QueueFileName(QString::fromStdString(p.dir / "plant.prj"));
  p.w.N25->trigger();
  QVERIFY(p.WaitForJob());
  const std::filesystem::path folder = p.dir.Path() / "plant";
  const auto saved = Snapshot(folder);
  QVERIFY(saved.count("plant.prj") == 1);

  p.prompter->QueueConfirm(true);
  p.w.N2->trigger();
  QCOMPARE(p.Project().SeriesCount(), 0);
  p.dialogs->QueueFileName(QString::fromStdString((folder / "plant.prj").string()));
  p.prompter->Clear();
  p.w.N3->trigger();
  QVERIFY(p.WaitForJob());
  QVERIFY(p.prompter->Texts().empty());
  QVERIFY(TProjectContents(p.Project()) == before);

  p.w.N5->trigger();
  QVERIFY(p.WaitForJob());
  QVERIFY(Snapshot(folder) == saved);
}

}  // namespace

class PlantWorkflowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void anEngineersDay() {
    TProgram p;
    LoadThePlant(p);
    if (QTest::currentTestFailed()) return;
    StudyTheSeries(p);
    if (QTest::currentTestFailed()) return;
    SaveNewAndLoad(p);
  }
};

KORVEL_REGISTER_QT_TEST(PlantWorkflowTest);

#include "PlantWorkflowTest.moc"
