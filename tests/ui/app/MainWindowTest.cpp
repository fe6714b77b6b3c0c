/*
 * Checks the main window's behaviour by driving real TFormMain instances: navigation clicks that
 * pick pages, the data node's caption and tip, tips for cut captions, the full reset by ClearAll,
 * the questions asked before close and "Новый", the busy lock, the workspace toggle, and the trees
 * rebuilt from project events. LocatedFormMain lets a test give the window a project location
 * directly, with no load or save. The Component helpers find widgets by their object names. Each
 * test slot builds its own window, so no state carries from one test to the next.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "analysis/root/classKorvel.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/NavigationPath.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/ToolTipRequest.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/pages/pageCorrelation.h"
#include "ui/pages/pageDynamics.h"
#include "ui/pages/pageFactor.h"
#include "ui/pages/pageFragmentStatistics.h"
#include "ui/pages/pageFragments.h"
#include "ui/pages/pageLoad.h"
#include "ui/pages/pageMIMO.h"
#include "ui/pages/pageRegression.h"
#include "ui/pages/pageStatistics.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/classEditingStringGrid.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"
#include "ui/widgets/uComponents.h"

namespace {

// A main window whose project has a location (as after a load or a save).
class LocatedFormMain : public TFormMain {
 public:
  // Empty by default, so a fresh LocatedFormMain has no location; a test assigns it to put the
  // window into the located state at once.
  std::optional<TProjectLocation> Location;
  // The window's own checks that go through this virtual now see Location instead of what the
  // project holds.
  std::optional<TProjectLocation> ProjectLocation() const override { return Location; }
};

// Looks up a child by name and casts it to W; a missing name or a wrong type stops the whole run
// through qFatal rather than failing one test, so every name used below must match the form.
template <class W>
W* Component(const TFormMain& w, const QString& name) {
  auto* widget = qobject_cast<W*>(FindComponent(w, name));
  if (widget == nullptr) qFatal("no component %s", qPrintable(name));
  return widget;
}

// The name is converted as Latin-1, so only ASCII names may pass through this overload.
template <class W>
W* Component(const TFormMain& w, const char* name) {
  return Component<W>(w, QString::fromLatin1(name));
}

// Numbers to names: 7 gives "Chart7"; the loops below use it for charts 1 to 12.
QString ChartName(int number) { return QStringLiteral("Chart%1").arg(number); }

// Writes a value into every cell from (firstCol, firstRow) on.
void FillValues(TStringGrid& grid, int firstCol, int firstRow) {
  // Goes by the grid's current row and column counts, so resize first to fill added cells; a first
  // column or row past the count writes nothing.
  for (int row = firstRow; row < grid.RowCount(); ++row)
    for (int col = firstCol; col < grid.ColCount(); ++col)
      grid.SetCells(col, row, QStringLiteral("x"));
}

// An empty range counts as empty, e.g. a two-row grid checked from row 2.
bool ValuesEmpty(const TStringGrid& grid, int firstCol, int firstRow) {
  for (int row = firstRow; row < grid.RowCount(); ++row)
    for (int col = firstCol; col < grid.ColCount(); ++col)
      if (!grid.Cells(col, row).isEmpty()) return false;
  return true;
}

}  // namespace

// Each slot makes its own window and recorders, so slots can run in any order.
class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The nodes by their captions from the root (" > " between them), whatever other nodes the page
  // table adds.
  void navigationNodeOpensItsPage_data() {
    QTest::addColumn<QString>("path");
    // Each data row pairs a node path with the page index its click should show.
    QTest::addColumn<int>("page");  // -1: the page stays as it was
    // Group nodes carry -1 because clicking them must leave the shown page alone; "Статистики"
    // appears twice, which is why full paths are used.
    const std::pair<const char*, int> nodes[] = {
        {"Данные", -1},
        {"Данные > Загрузка", kLoadPageIndex},
        {"Данные > Загрузка/Преобразование", kFilterPageIndex},
        {"Подготовка данных", -1},
        {"Подготовка данных > Статистики", kStatisticsPageIndex},
        {"Подготовка данных > Корреляция", kCorrelationPageIndex},
        {"Подготовка данных > X-Y", kXYPageIndex},
        {"Подготовка данных > Фрагментирование/анализ", -1},
        {"Подготовка данных > Фрагментирование/анализ > Фрагменты", kFragmentsPageIndex},
        {"Подготовка данных > Фрагментирование/анализ > Статистики", kFragmentStatisticsPageIndex},
        {"Идентификация", -1},
        {"Идентификация > Модели статики", -1},
        {"Идентификация > Модели статики > Регрессия", kRegressionPageIndex},
        {"Идентификация > Модели статики > Регуляризованная регрессия", kAveragedModelPageIndex},
        {"Идентификация > Модели статики > Факторный анализ", kFactorPageIndex},
        {"Идентификация > Модели динамики", -1},
        {"Идентификация > Модели динамики > 1 Канал", kDynamicsPageIndex},
        {"Идентификация > Модели динамики > N Каналов", kMIMOPageIndex},
    };
    // The path doubles as the row's name, so a failure names the node.
    for (const auto& [path, page] : nodes) QTest::newRow(path) << QString::fromUtf8(path) << page;
  }
  void navigationNodeOpensItsPage() {
    QFETCH(QString, path);
    QFETCH(int, page);
    TFormMain w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Rows with -1 expect this index afterwards, so a group node that switched pages would fail.
    w.PageControl1->setCurrentIndex(kStartPageIndex);  // no node opens it
    // The path is split on the same " > " the rows use; a path that matches no node fails the next
    // check.
    QTreeWidgetItem* node = NavigationNodeAt(*w.TreeView2, path.split(QStringLiteral(" > ")));
    QVERIFY(node != nullptr);
    const QRect rect = w.TreeView2->visualItemRect(node);
    // Clicks at the node's centre in viewport coordinates, so the selection goes through the
    // tree's own mouse handling.
    QTest::mouseClick(w.TreeView2->viewport(), Qt::LeftButton, {}, rect.center());
    // -1 maps back to the start page set above.
    QCOMPARE(w.PageControl1->currentIndex(), page < 0 ? static_cast<int>(kStartPageIndex) : page);
  }

  void navigationWithoutSelectionDoesNothing() {
    TFormMain w;
    // With no current item the click handler has no node to act on; a fresh window is expected to
    // stay on the start page.
    w.TreeView2->setCurrentItem(nullptr);
    w.TreeView2Click();
    QCOMPARE(w.PageControl1->currentIndex(), static_cast<int>(kStartPageIndex));
  }

  // Only node 0 has a tool tip, and only while the project has a location; the node's caption
  // follows the location likewise.
  void dataNodeFollowsTheLocation() {
    LocatedFormMain w;
    // Without a location node 0 has no tip at all.
    QCOMPARE(w.TreeView2Hint(0), QString());
    // The caption changes only when UpdateDataNodeCaption is called, not when Location changes,
    // which is why it is called again after the assignment.
    w.UpdateDataNodeCaption();
    QCOMPARE(w.NavigationNode(0)->text(0), QStringLiteral("Данные"));
    // The tip uses the folder and the caption uses the name: {"/data/проект", "проект"} gives the
    // tip "Данные /data/проект" and the caption "Данные (проект)".
    w.Location = TProjectLocation{"/data/проект", "проект"};
    QCOMPARE(w.TreeView2Hint(0), QStringLiteral("Данные /data/проект"));
    QCOMPARE(w.TreeView2Hint(1), QString());
    // Other nodes and out-of-range indices, -1 included, still get an empty tip.
    QCOMPARE(w.TreeView2Hint(-1), QString());
    w.UpdateDataNodeCaption();
    QCOMPARE(w.NavigationNode(0)->text(0), QStringLiteral("Данные (проект)"));
  }

  // The data node's tool tip shows the project's folder as it stands: markup in it is text.
  void dataNodeTipShowsTheFolderAsItStands() {
    LocatedFormMain w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The folder holds tags and an entity; the expected tip repeats them verbatim, so the tip must
    // be neither rendered as rich text nor decoded.
    w.Location = TProjectLocation{"/data/<b>Цех</b> &amp; печь", "<b>Цех</b> &amp; печь"};
    w.UpdateDataNodeCaption();
    const QRect node = w.TreeView2->visualItemRect(w.NavigationNode(0));
    QCOMPARE(ToolTipAt(*w.TreeView2->viewport(), node.center()),
             QStringLiteral("Данные /data/<b>Цех</b> &amp; печь"));
  }

  // A node whose caption the tree cuts shows the whole caption as its tool tip; a node shown
  // whole has none.
  void cutNavigationCaptionsShowWhole() {
    TFormMain w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTreeWidget& tree = *w.TreeView2;
    // At width 170 the long caption is cut while "1 Канал" still fits; processEvents lets the new
    // width reach the layout before item rects are measured.
    tree.setFixedWidth(170);
    QCoreApplication::processEvents();
    const auto tipOver = [&tree](const QString& caption) {
      const QList<QTreeWidgetItem*> found = tree.findItems(caption, Qt::MatchRecursive);
      // A caption that matches no node or several nodes gives a marker that fails the compare,
      // instead of probing the wrong node.
      if (found.size() != 1) return QStringLiteral("no node");
      return ToolTipAt(*tree.viewport(), tree.visualItemRect(found[0]).center());
    };
    QCOMPARE(tipOver(QStringLiteral("Регуляризованная регрессия")),
             QStringLiteral("Регуляризованная регрессия"));
    QCOMPARE(tipOver(QStringLiteral("1 Канал")), QString());
  }

  // After the reset every grid shows its caption row and column with empty values and its start
  // size; charts, lists and fields are empty; the page shown stays.
  void clearAllKeepsCaptionsAndEmptiesValues() {
    TFormMain w;
    // Each grid gets values where results go (from this column and row on), some of them more
    // rows or columns, as results make them.
    struct Filled {
      const char* Name;
      int FirstCol;
      int FirstRow;
      int Rows;  // 0: as it is
      // Same rule as Rows: 0 keeps the column count.
      int Cols;
    };
    // For example, StringGrid5 {0, 1, 6, 0} grows to 6 rows and fills from column 0, row 1, so
    // after the reset it must be back at 2 rows with its caption row intact.
    const Filled filled[] = {
        {"StringGrid1", 1, 1, 0, 0},  {"StringGrid2", 1, 1, 0, 0},  {"StringGrid3", 1, 0, 0, 0},
        {"StringGrid4", 1, 1, 0, 0},  {"StringGrid5", 0, 1, 6, 0},  {"StringGrid6", 0, 1, 6, 0},
        {"StringGrid7", 1, 0, 0, 5},  {"StringGrid8", 1, 1, 0, 5},  {"StringGrid9", 1, 1, 0, 0},
        {"StringGrid10", 1, 1, 0, 0}, {"StringGrid11", 0, 0, 4, 4}, {"StringGrid12", 0, 0, 4, 4},
    };
    for (const Filled& f : filled) {
      TStringGrid* grid = Component<TStringGrid>(w, f.Name);
      // Resizing comes before filling, so the added rows and columns receive values too.
      if (f.Rows > 0) grid->SetRowCount(f.Rows);
      if (f.Cols > 0) grid->SetColCount(f.Cols);
      FillValues(*grid, f.FirstCol, f.FirstRow);
    }
    // Grown to 5 rows and filled below the caption row; the reset must bring it back to 2 rows,
    // with "YMin" at (1, 0).
    w.SeriesRangeGrid->SetRowCount(5);
    FillValues(*w.SeriesRangeGrid, 0, 1);
    // Only column 1 is written; column 0 holds the captions the reset must keep.
    for (int row = 0; row < 8; ++row) w.LoadInfoGrid->SetCells(1, row, QStringLiteral("v"));
    // Changes go to the source grid and Reload shows them; afterwards the source must be 2×2 with
    // an empty cell.
    w.ModelGrid->SourceGrid().SetSize(5, 7);
    w.ModelGrid->SourceGrid().SetCell(1, 1, "m");
    w.ModelGrid->Reload();
    for (int number = 1; number <= 12; ++number)
      Component<TChart>(w, ChartName(number))
          ->AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({1, 2}, {3, 4})));
    // The fragment chart gets both a series and a fragment, and both counts must drop to 0.
    w.FragmentChart->AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({1, 2}, {3, 4})));
    w.FragmentChart->AddFragment(1, 2);
    // Edit5 and Edit11 return to "0" instead of empty; Edit20 and Edit21 are left untouched but
    // are checked for their start texts.
    for (const char* name : {"Edit1", "Edit2", "Edit16", "Edit22", "Edit12", "Edit5", "Edit11"})
      Component<QLineEdit>(w, name)->setText(QStringLiteral("text"));
    for (const char* name : {"ListBox2", "ListBox6", "ListBox8", "CheckListBox1"})
      Component<QListWidget>(w, name)->addItem(QStringLiteral("item"));
    for (const char* name : {"ComboBox5", "ComboBox2", "ComboBox4", "Combobox11"})
      Component<QComboBox>(w, name)->addItem(QStringLiteral("item"));
    w.PanelWorkSpace->TreeView1->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("T1")}));
    // A page other than the start page, to show that the reset leaves the shown page alone.
    w.PageControl1->setCurrentIndex(kXYPageIndex);

    w.ClearAll();

    QCOMPARE(w.PageControl1->currentIndex(), static_cast<int>(kXYPageIndex));
    const auto grid = [&w](const char* name) -> TStringGrid& {
      return *Component<TStringGrid>(w, name);
    };
    // These three result grids share the same caption column, from "Параметр" to the error row at
    // 9.
    for (const char* metrics : {"StringGrid1", "StringGrid2", "StringGrid8"}) {
      QCOMPARE(grid(metrics).Cells(0, 0), QStringLiteral("Параметр"));
      QCOMPARE(grid(metrics).Cells(0, 9), QStringLiteral("Средняя абсолютная ошибка"));
      QVERIFY(ValuesEmpty(grid(metrics), 1, 1));
    }
    QCOMPARE(grid("StringGrid1").Cells(1, 0), QStringLiteral("Значение"));
    QCOMPARE(grid("StringGrid8").Cells(1, 0), QStringLiteral("Все интервалы"));
    // StringGrid8 had been widened to 5 columns and must return to 2.
    QCOMPARE(grid("StringGrid8").ColCount(), 2);
    QCOMPARE(grid("StringGrid3").Cells(0, 4), QStringLiteral("Среднее значение"));
    QVERIFY(ValuesEmpty(grid("StringGrid3"), 1, 0));
    QCOMPARE(grid("StringGrid4").Cells(0, 4), QStringLiteral("Вариация"));
    QCOMPARE(grid("StringGrid5").RowCount(), 2);
    QCOMPARE(grid("StringGrid5").Cells(0, 0), QStringLiteral("№ п/п"));
    QVERIFY(ValuesEmpty(grid("StringGrid5"), 0, 1));
    QCOMPARE(grid("StringGrid6").RowCount(), 2);
    QCOMPARE(grid("StringGrid6").Cells(3, 0), QStringLiteral("Тип"));
    // Back to the caption column alone, so no value range is left to check.
    QCOMPARE(grid("StringGrid7").ColCount(), 1);
    QCOMPARE(grid("StringGrid7").Cells(0, 10), QStringLiteral("Медиана"));
    QCOMPARE(grid("StringGrid9").Cells(0, 5), QStringLiteral("Максимальная абсолютная ошибка"));
    QVERIFY(ValuesEmpty(grid("StringGrid9"), 1, 1));
    QCOMPARE(grid("StringGrid10").Cells(0, 2), QStringLiteral("Коэффициент корреляции"));
    // The channel grids shrink from 4×4 to a single empty cell.
    for (const char* channels : {"StringGrid11", "StringGrid12"}) {
      QCOMPARE(grid(channels).RowCount(), 1);
      QCOMPARE(grid(channels).ColCount(), 1);
      QCOMPARE(grid(channels).Cells(0, 0), QString());
    }
    QCOMPARE(w.SeriesRangeGrid->RowCount(), 2);
    QCOMPARE(w.SeriesRangeGrid->Cells(1, 0), QStringLiteral("YMin"));
    QVERIFY(ValuesEmpty(*w.SeriesRangeGrid, 0, 1));
    QCOMPARE(w.LoadInfoGrid->Cells(0, 0), QStringLiteral("Имя файла"));
    QVERIFY(ValuesEmpty(*w.LoadInfoGrid, 1, 0));
    QVERIFY(w.ModelGrid->SourceGrid().ColCount() == 2 && w.ModelGrid->SourceGrid().RowCount() == 2);
    QCOMPARE(w.ModelGrid->SourceGrid().Cell(1, 1), std::string());

    for (int number = 1; number <= 12; ++number)
      QCOMPARE(Component<TChart>(w, ChartName(number))->SeriesCount(), 0);
    QCOMPARE(w.FragmentChart->SeriesCount(), 0);
    QCOMPARE(w.FragmentChart->FragmentCount(), 0);
    for (const char* name : {"Edit1", "Edit2", "Edit16", "Edit22", "Edit12"})
      QCOMPARE(Component<QLineEdit>(w, name)->text(), QString());
    QCOMPARE(Component<QLineEdit>(w, "Edit5")->text(), QStringLiteral("0"));
    QCOMPARE(Component<QLineEdit>(w, "Edit11")->text(), QStringLiteral("0"));
    QCOMPARE(Component<QLineEdit>(w, "Edit20")->text(), QStringLiteral("num(s)"));
    QCOMPARE(Component<QLineEdit>(w, "Edit21")->text(), QStringLiteral("denum(s)"));
    for (const char* name : {"ListBox2", "ListBox6", "ListBox8", "CheckListBox1"})
      QCOMPARE(Component<QListWidget>(w, name)->count(), 0);
    for (const char* name : {"ComboBox5", "ComboBox2", "ComboBox4", "Combobox11"})
      QCOMPARE(Component<QComboBox>(w, name)->count(), 0);
    QCOMPARE(w.PanelWorkSpace->TreeView1->topLevelItemCount(), 0);
  }

  void closeAsksOnlyWithALocation() {
    ScopedRecordingPrompter prompter;
    {
      LocatedFormMain w;
      w.show();
      // No location: the window closes without asking anything.
      QVERIFY(w.close());
      QVERIFY(prompter->Entries().empty());
    }
    {
      LocatedFormMain w;
      w.Location = TProjectLocation{"/p", "p"};
      w.show();
      w.TabSheet1->Edit1->setText(QStringLiteral("kept"));
      // The queued answer is used by the next confirmation; false means the user declines.
      prompter->QueueConfirm(false);
      // A declined close keeps the window open and its contents unchanged.
      QVERIFY(!w.close());
      QVERIFY(w.isVisible());
      QCOMPARE(w.TabSheet1->Edit1->text(), QStringLiteral("kept"));
      QCOMPARE(prompter->Texts(),
               std::vector<std::string>{TFormMain::kCloseQuestion.toStdString()});
      // The question is recorded as a confirmation, not as a message box.
      QCOMPARE(prompter->Entries()[0].Kind, RecordingPrompter::Entry::What::Confirmation);
      prompter->QueueConfirm(true);
      QVERIFY(w.close());
      // The second close asks again, so two entries in all.
      QCOMPARE(prompter->Entries().size(), std::size_t{2});
    }
  }

  // While a file job holds the busy lock the window does not close, and asks nothing.
  void closeIsIgnoredWhileLocked() {
    ScopedRecordingPrompter prompter;
    LocatedFormMain w;
    w.Location = TProjectLocation{"/p", "p"};
    w.show();
    // The lock alone blocks the close, before any question; after the unlock the queued true
    // answer lets it close.
    w.LockUI();
    QVERIFY(!w.close());
    QVERIFY(prompter->Entries().empty());
    w.UnlockUI();
    prompter->QueueConfirm(true);
    QVERIFY(w.close());
  }

  // The lock holds back the input to the window's contents, which keep their look, and disables
  // its menu and the windows that change project data; other tool windows stay usable.
  void busyLockSparesToolWindows() {
    TFormMain w;
    // Registered through AddLockedWindow below, so the lock disables it; toolWindow is not
    // registered and stays usable.
    auto* dataWindow = new QWidget(&w, Qt::Tool);
    auto* toolWindow = new QLineEdit(&w);
    toolWindow->setWindowFlags(Qt::Tool);
    auto* button = new QPushButton(QStringLiteral("B"), w.centralWidget());
    auto* edit = new QLineEdit(w.centralWidget());
    edit->move(0, 40);
    int clicks = 0;
    int shortcuts = 0;
    connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Counts whether key input reaches the edit's shortcut while the lock holds.
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), edit);
    connect(shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
    w.AddLockedWindow(dataWindow);
    w.show();
    toolWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The same input both times: under the lock only the tool window takes "3", after the unlock
    // everything acts, so the tool window ends with "33".
    const auto useEverything = [&] {
      QTest::mouseClick(button, Qt::LeftButton);
      QTest::keyClicks(edit, QStringLiteral("12"));
      QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
      QTest::keyClicks(toolWindow, QStringLiteral("3"));
    };
    w.LockUI();
    QVERIFY(w.UILocked());
    QVERIFY(w.centralWidget()->isEnabled() && button->isEnabled());  // drawn as it was
    QVERIFY(!w.menuBar()->isEnabled() && !dataWindow->isEnabled());
    // The lock sets a wait cursor that the unlock removes, leaving no override at all, so LockUI
    // and UnlockUI must come in pairs.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    useEverything();
    QCOMPARE(clicks, 0);
    QCOMPARE(shortcuts, 0);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(toolWindow->text(), QStringLiteral("3"));
    w.UnlockUI();
    QVERIFY(w.menuBar()->isEnabled() && dataWindow->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    useEverything();
    QCOMPARE(clicks, 1);
    QCOMPARE(shortcuts, 1);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QCOMPARE(toolWindow->text(), QStringLiteral("33"));
  }

  void newProjectAsksWithALocationThenResets() {
    ScopedRecordingPrompter prompter;
    LocatedFormMain w;
    w.Location = TProjectLocation{"/p", "p"};
    w.PageControl1->setCurrentIndex(kLoadPageIndex);
    w.TabSheet1->Edit1->setText(QStringLiteral("file.xlsx"));
    prompter->QueueConfirm(false);
    // Declined: the edit and the page stay as they were.
    w.N2Click();
    QCOMPARE(w.TabSheet1->Edit1->text(), QStringLiteral("file.xlsx"));
    QCOMPARE(w.PageControl1->currentIndex(), static_cast<int>(kLoadPageIndex));
    prompter->QueueConfirm(true);
    // Confirmed: the edit is emptied and the start page is shown.
    w.N2Click();
    QCOMPARE(w.TabSheet1->Edit1->text(), QString());
    QCOMPARE(w.PageControl1->currentIndex(), static_cast<int>(kStartPageIndex));

    // Without a location there is nothing to lose: no question (which would be answered
    // Cancel), the window is reset at once.
    LocatedFormMain fresh;
    fresh.PageControl1->setCurrentIndex(kLoadPageIndex);
    fresh.TabSheet1->Edit1->setText(QStringLiteral("file.xlsx"));
    // Entries are counted first, so only prompts raised by this window's command are compared.
    const std::size_t asked = prompter->Entries().size();
    fresh.N2Click();
    QCOMPARE(prompter->Entries().size(), asked);
    QCOMPARE(fresh.TabSheet1->Edit1->text(), QString());
    QCOMPARE(fresh.PageControl1->currentIndex(), static_cast<int>(kStartPageIndex));
  }

  // A click on the workspace header expands it (the splitter then works) and a second one
  // collapses it again.
  void workspaceHeaderTogglesTheWorkspace() {
    TFormMain w;
    w.resize(1600, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The expanded state also shows PageControl6 and enables splitter handle 2.
    QTest::mouseClick(w.PanelWorkSpace->Image1, Qt::LeftButton);
    QVERIFY(!w.PanelWorkSpace->Collapsed());
    QVERIFY(w.PanelWorkSpace->PageControl6->isVisible());
    QVERIFY(w.Splitters->handle(2)->isEnabled());
    // QTRY, because the width settles only after layout events.
    QTRY_COMPARE(w.PanelWorkSpace->width(), w.PanelWorkSpace->ExpandedPanelWidth());
    // The label is a second target for the same toggle.
    QTest::mouseClick(w.PanelWorkSpace->Label15, Qt::LeftButton);
    QVERIFY(w.PanelWorkSpace->Collapsed());
    QVERIFY(!w.Splitters->handle(2)->isEnabled());
  }

  // The project's events rebuild the workspace trees and the data node's caption, also when a
  // worker thread fires them; clearing the project empties the trees again.
  void projectEventsRebuildTheTrees() {
    TFormMain w;
    TProject& project = w.Korvel->Project();
    TStatisticSeries a = SeriesOfY({1, 2});
    a.Title = "A";
    TStatisticSeries b = SeriesOfY({3});
    b.Title = "B";
    project.AddSeries(a, false, true);
    // Series added with true as the second argument show up as "Lab_" plus the title with
    // ImageList1 icon 2; those added with false keep the plain title and icon 3.
    project.AddSeries(b, true, true);
    TStaticModel staticModel;
    staticModel.Name = "S";
    project.AddStaticModel(staticModel, true);
    // The dynamic model arrives from another thread; the loop pumps events until TreeView4 fills,
    // so the rebuild must reach the GUI thread through the event loop, and the join comes after.
    std::thread worker([&] {
      TDynamicModel dynamicModel;
      dynamicModel.Name = "D";
      project.AddDynamicModel(dynamicModel, true);
    });
    while (w.PanelWorkSpace->TreeView4->topLevelItemCount() == 0) QCoreApplication::processEvents();
    worker.join();

    QTreeWidget& seriesTree = *w.PanelWorkSpace->TreeView1;
    QCOMPARE(seriesTree.topLevelItemCount(), 2);
    QCOMPARE(seriesTree.topLevelItem(0)->text(0), QStringLiteral("A"));
    QCOMPARE(seriesTree.topLevelItem(1)->text(0), QStringLiteral("Lab_B"));
    QCOMPARE(seriesTree.topLevelItem(0)->icon(0).cacheKey(), w.ImageList1[3].cacheKey());
    QCOMPARE(seriesTree.topLevelItem(1)->icon(0).cacheKey(), w.ImageList1[2].cacheKey());
    QCOMPARE(w.PanelWorkSpace->TreeView3->topLevelItem(0)->text(0), QStringLiteral("S"));
    QCOMPARE(w.PanelWorkSpace->TreeView4->topLevelItem(0)->text(0), QStringLiteral("D"));

    // The analysis root's chosen series follow a deletion: the deleted one is forgotten, later
    // ones move down.
    w.Korvel->FirstParamIndex = 0;
    w.Korvel->SecondParamIndex = 1;
    w.Korvel->XSeriesIndex = -1;
    project.DeleteSeries(0, true);
    // SeriesDeleted is called directly after the project change, so it is this handler that shifts
    // the indices: 0 becomes -1, 1 becomes 0, and -1 stays.
    w.SeriesDeleted(0);
    QCOMPARE(w.Korvel->FirstParamIndex, -1);
    QCOMPARE(w.Korvel->SecondParamIndex, 0);
    QCOMPARE(w.Korvel->XSeriesIndex, -1);
    QCOMPARE(seriesTree.topLevelItemCount(), 1);

    QVERIFY(!w.ProjectLocation().has_value());
    // On a plain TFormMain the location comes from these project fields; ClearAll must drop it and
    // put the bare caption back.
    project.HasLocation = true;
    project.Folder = "/work/проект";
    project.Name = "проект";
    QCOMPARE(w.ProjectLocation()->Name, std::string("проект"));
    w.ClearAll();
    QCOMPARE(seriesTree.topLevelItemCount(), 0);
    QCOMPARE(w.PanelWorkSpace->TreeView3->topLevelItemCount(), 0);
    QCOMPARE(w.PanelWorkSpace->TreeView4->topLevelItemCount(), 0);
    QVERIFY(!w.ProjectLocation().has_value());
    QCOMPARE(w.NavigationNode(0)->text(0), QStringLiteral("Данные"));
  }
};

KORVEL_REGISTER_QT_TEST(MainWindowTest);

#include "MainWindowTest.moc"
