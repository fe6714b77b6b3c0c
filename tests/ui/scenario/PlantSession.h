#pragma once
// A plant engineer's day with the program, end to end, driven as the engineer drives it: the
// program started as it starts, every step taken through the pages' controls, menus, drops and
// dialogs, every message answered through the seams. Nothing is put into the project behind the
// pages' backs; the checks read what the user sees and what the project holds. The workflow
// scenario runs the steps in order; other tests run them to reach the pages with their content.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QListWidget>
#include <QRect>
#include <QSize>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/project/classProject.h"
#include "core/text/FormatSettings.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "tests/ui/SeriesDrops.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classEditingStringGrid.h"

inline constexpr int kJobTimeout = 120000;  // ms

// The system's number and date formats of a machine whose date format is not the import's (as
// the C locale gives it): the sheet's date cells must still read as the time column.
inline TFormatSettings MachineFormats() {
  TFormatSettings formats;
  formats.DateSeparator = '/';
  formats.ShortDateFormat = "mm/dd/yy";
  return formats;
}

// The program as it starts (its forms in their order, the dialogs' jobs on the main window's
// worker), with the seams answered by the test.
struct TProgram {
  ScopedFormatSettings settings{MachineFormats()};
  ScopedRecordingPrompter prompter;
  ScopedRecordingStandardDialogs dialogs;
  ScopedModalRunner modal;
  TempDir dir;
  TDialogJobRunner previousRunner = InstallDialogJobRunner({});
  TApplicationForms forms = CreateApplicationForms();
  TFormMain& w = *forms.Main;

  // The window at `size`, as the workflow drives it by default.
  explicit TProgram(QSize size = QSize(1500, 900)) {
    InstallMainWindowJobRunner(w);
    w.resize(size);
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
  // `target` (an item view takes it on its viewport); whether the drop was taken.
  bool Drop(QWidget& target, const std::vector<std::string>& titles) {
    std::vector<int> nodes;
    for (const std::string& title : titles) {
      nodes.push_back(SeriesNode(title));
      if (nodes.back() < 0) return false;
    }
    const bool taken = DropSeriesNodes(*w.PanelWorkSpace->TreeView1, target, nodes);
    QCoreApplication::processEvents();
    return taken;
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
  // A click on `button`, then the end of the job it started, if any.
  void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(WaitForJob());
  }
  std::vector<std::string> SeriesTitles() const {
    std::vector<std::string> titles;
    for (const auto& series : Project().Series) titles.push_back(series->Title);
    return titles;
  }
};

// The steps of the day, each checking what it did (a failed check ends the step; the caller
// looks at QTest::currentTestFailed()). Numbered in the order of the engineer's day.
void LoadThePlant(TProgram& p);              // 1-2
void PrepareTheRawColumns(TProgram& p);      // 3
void SynchroniseTheSeries(TProgram& p);      // 4
void MarkTheIntervals(TProgram& p);          // 5
void StudyTheSeries(TProgram& p);            // 6
void StudyTheIntervals(TProgram& p);         // 6, per work interval and X-Y
void IdentifyTheStaticPlant(TProgram& p);    // 7
void AverageTheIntervalModels(TProgram& p);  // 8
void IdentifyTheDynamics(TProgram& p);       // 9
void IdentifyTheMatrix(TProgram& p);         // 10
void SaveNewAndLoad(TProgram& p);            // 11

// Ticks exactly the items of `list` whose rows `ticked` names.
void TickOnly(QListWidget& list, const std::vector<int>& ticked);
// The model-name dialog answered with `name` typed and "Сохранить" pressed.
ScopedModalRunner::TAnswer NameTheModel(const QString& name);
