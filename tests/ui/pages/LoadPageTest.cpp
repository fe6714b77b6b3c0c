#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fProgressbar.h"
#include "ui/dialogs/fQuickLoad.h"
#include "ui/pages/pageFilter.h"
#include "ui/pages/pageLoad.h"
#include "ui/widgets/LoadDataGrid.h"
#include "ui/widgets/ProgressGauge.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/classEditingStringGrid.h"

namespace {

constexpr int kJobTimeout = 20000;  // ms

using TRows = std::vector<std::vector<std::string>>;

// A workbook of inline strings, row by row ("" leaves the cell out).
void WriteSheet(const std::string& path, const TRows& rows) {
  std::string xml;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    xml += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c].empty()) continue;
      xml += "<c r=\"" + std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1) +
             "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + XmlEscape(rows[r][c]) +
             "</t></is></c>";
    }
    xml += "</row>";
  }
  TWorkbookXml workbook;
  workbook.SheetData = xml;
  WriteWorkbook(path, workbook);
}

// A time column of one-minute steps, a column with a gap, a text column and a header with a
// line break.
TRows PlantSheet() {
  return {
      {"Время", "T1", "Текст", "P\nвход"},     {"01.01.2023 00:00:00", "1", "a", "10"},
      {"01.01.2023 00:01:00", "", "b", "20"},  {"01.01.2023 00:02:00", "4", "c", "30"},
      {"01.01.2023 00:03:00", "7", "d", "40"},
  };
}

// The window with a sheet opened through "Обзор..." as the user opens it; the quick import runs
// as a job on the window's runner, as in the program.
struct Window {
  ScopedFormatSettings settings;  // decimal separator "."
  ScopedRecordingPrompter prompter;
  ScopedRecordingStandardDialogs dialogs;
  ScopedModalRunner modal;
  TempDir dir;
  TFormMain w;
  TFormQuickLoad quick{&w};             // as made at start-up
  TFormProgressbar progressWindow{&w};  // as made at start-up
  TDialogJobRunner previousRunner = InstallDialogJobRunner({});

  Window() {
    FormQuickLoad = &quick;
    FormProgressbar = &progressWindow;
    InstallMainWindowJobRunner(w);
  }
  ~Window() {
    InstallDialogJobRunner(previousRunner);
    FormQuickLoad = nullptr;
  }

  bool Open(const std::string& name, const TRows& rows) {
    const std::string path = dir / name;
    WriteSheet(path, rows);
    return OpenFile(path);
  }
  bool OpenFile(const std::string& path) {
    dialogs->QueueFileName(QString::fromStdString(path));
    QTest::mouseClick(w.TabSheet1->Button1, Qt::LeftButton);
    return WaitForJob();
  }
  // Runs the event loop until the window's job has ended.
  bool WaitForJob() {
    return QTest::qWaitFor([this] { return !w.JobRunning(); }, kJobTimeout);
  }
  QString Info(int row) const { return w.LoadInfoGrid->Cells(1, row); }
  QStringList InfoValues() const {
    QStringList values;
    for (int row = 0; row < 8; ++row) values << Info(row);
    return values;
  }
  // A right click on table cell (col, row), then the pop-up menu's item.
  void RightClickAndChoose(int col, int row, QAction* item) {
    TLoadDataGrid& grid = *w.LoadDataGrid;
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, col - 1));
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell.center());
    // The pop-up menu opens on the context-menu request that follows a right press.
    Q_EMIT grid.customContextMenuRequested(cell.center());
    item->trigger();
    w.PopupMenuDataTable->hide();
  }
  // Types `text` into the information table's value cell of `row` and presses Enter.
  void TypeInfo(int row, const QString& text) {
    editingStringGrid& grid = *w.LoadInfoGrid;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, row).center());
    QLineEdit* editor = grid.Editor();
    QVERIFY(editor != nullptr && editor->isVisible());
    editor->setFocus();
    editor->clear();
    editor->insert(text);  // as typed or pasted (key clicks know only Latin letters)
    QTest::keyClick(editor, Qt::Key_Return);
  }
  std::vector<std::string> SeriesTitles() const {
    std::vector<std::string> titles;
    for (const auto& series : w.Korvel->Project().Series) titles.push_back(series->Title);
    return titles;
  }
};

QColor Background(const TLoadDataGrid& grid, int col, int row) {
  return grid.model()
      ->data(grid.model()->index(row - 1, col - 1), Qt::BackgroundRole)
      .value<QColor>();
}

// Plays the user on the quick-import dialog: ticks the given list items, sets the fill mode and
// the smoothing, then presses "Загрузка".
ScopedModalRunner::TAnswer Tick(std::vector<int> items, int fillMode = 0, int smooth = 0) {
  return [items, fillMode, smooth](QDialog& dialog) {
    auto& quick = static_cast<TFormQuickLoad&>(dialog);
    for (int item : items) quick.CheckListBox1->item(item)->setCheckState(Qt::Checked);
    quick.RadioGroup1->SetItemIndex(fillMode);
    if (smooth > 0) {
      quick.CheckBox1->setChecked(true);
      quick.Edit2->setText(QString::number(smooth));
    }
    return static_cast<int>(QDialog::Accepted);
  };
}

// Input as the window system hands it on: queued, and delivered when the event loop next runs.
void PostClick(QWidget& target, QPoint at) {
  const QPointF global(target.mapToGlobal(at));
  QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at),
                                                       global, Qt::LeftButton, Qt::LeftButton, {}));
  QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at),
                                                       global, Qt::LeftButton, Qt::NoButton, {}));
}
void PostKey(QWidget& target, Qt::Key key) {
  QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, key, {}));
  QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyRelease, key, {}));
}

}  // namespace

class LoadPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The sheet read through "Обзор...": the information table, the table's colours, the filter
  // page's name lists; the marks then set by right click and pop-up menu.
  void sheetShownAndMarksSetByRightClick() {
    Window t;
    QVERIFY(t.Open("plant.xlsx", PlantSheet()));
    TLoadData& table = *t.w.LoadData;
    QCOMPARE(t.InfoValues(),
             QStringList({QStringLiteral("plant.xlsx"), QStringLiteral("1"), QStringLiteral("1"),
                          QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5"),
                          QStringLiteral("дд.мм.гггг"), QStringLiteral("чч:мм:сс")}));
    QCOMPARE(t.w.TabSheet1->Edit1->text().endsWith(QStringLiteral("plant.xlsx")), true);
    const TLoadDataGrid& grid = *t.w.LoadDataGrid;
    QCOMPARE(grid.model()->headerData(2, Qt::Horizontal), QVariant(QStringLiteral("3")));
    QCOMPARE(grid.model()->headerData(4, Qt::Vertical), QVariant(QStringLiteral("5")));
    QCOMPARE(Background(grid, 1, 3), QColor(0xC6, 0xFF, 0xD9));  // time column: light green
    QCOMPARE(Background(grid, 2, 1), QColor(0xEF, 0xC6, 0xFF));  // names: light violet
    QCOMPARE(Background(grid, 2, 3), QColor(0xB3, 0xBD, 0xFF));  // data: light blue
    QComboBox& names = *t.w.TabSheet7->ComboBox5;
    QCOMPARE(names.count(), 3);
    QCOMPARE(names.itemText(0), QStringLiteral("T1"));
    QCOMPARE(t.w.TabSheet7->ComboBox6->count(), 3);

    // A right click on a header selects nothing; on a cell it makes the cell current.
    TLoadDataGrid& view = *t.w.LoadDataGrid;
    view.SetCurrentCell(2, 2);
    t.RightClickAndChoose(3, 4, t.w.N8);
    QCOMPARE(view.Col(), 3);
    QCOMPARE(view.Row(), 4);
    QCOMPARE(table.TimeColumn(), 3);
    QCOMPARE(t.Info(1), QStringLiteral("3"));
    QCOMPARE(names.count(), 3);
    QCOMPARE(names.itemText(0), QStringLiteral("Время"));  // the former time column is back
    t.RightClickAndChoose(2, 3, t.w.N9);
    QCOMPARE(table.NameRow(), 3);
    t.RightClickAndChoose(2, 4, t.w.N10);
    QCOMPARE(table.FirstDataRow(), 4);
    QCOMPARE(t.Info(2), QStringLiteral("3"));
    QCOMPARE(t.Info(3), QStringLiteral("4"));
    QCOMPARE(Background(grid, 2, 3), QColor(0xEF, 0xC6, 0xFF));
    QCOMPARE(Background(grid, 3, 4), QColor(0xC6, 0xFF, 0xD9));

    // A cell typed in the table keeps its text; the parameter list is not rebuilt.
    const QModelIndex name = grid.model()->index(2, 1);  // table cell (2, 3)
    QVERIFY(t.w.LoadDataGrid->model()->setData(name, QStringLiteral("Новое"), Qt::EditRole));
    QCOMPARE(std::string(table.Cells(2, 3)), std::string("Новое"));
    QCOMPARE(table.ParamNames()[0], std::string("01.01.2023 00:01:00"));
    QVERIFY(t.prompter->Texts().empty());
  }

  // The information table's edits: marks by number, formats in Russian letters, refusals.
  void marksAndFormatsTypedIntoTheInformationTable() {
    Window t;
    t.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.w));
    QVERIFY(t.Open("plant.xlsx", PlantSheet()));
    TLoadData& table = *t.w.LoadData;
    struct Case {
      int Row;
      QString Typed;
      QString Shown;  // the cell afterwards
      std::vector<std::string> Messages;
    };
    const std::vector<Case> cases = {
        {2, QStringLiteral("2"), QStringLiteral("2"), {}},
        {3, QStringLiteral("4"), QStringLiteral("4"), {}},
        {1, QStringLiteral("3"), QStringLiteral("3"), {}},
        {1, QStringLiteral("9"), QStringLiteral("9"), {}},  // out of range: ignored, text stands
        {6, QStringLiteral("дд/мм/гг"), QStringLiteral("дд/мм/гг"), {}},
        {6,
         QStringLiteral("дд.мм/гггг"),
         QStringLiteral("дд/мм/гг"),
         {"Ошибка ввода формата даты!"}},
        {7, QStringLiteral(".."), QStringLiteral("чч:мм:сс"), {"Ошибка ввода формата времени!"}},
        {7, QStringLiteral("чч-мм"), QStringLiteral("чч-мм"), {}},
    };
    for (const Case& c : cases) {
      t.prompter->Clear();
      t.TypeInfo(c.Row, c.Typed);
      QCOMPARE(t.Info(c.Row), c.Shown);
      QCOMPARE(t.prompter->Texts(), c.Messages);
    }
    QCOMPARE(table.NameRow(), 2);
    QCOMPARE(table.FirstDataRow(), 4);
    QCOMPARE(table.TimeColumn(), 3);
    QCOMPARE(t.w.DateFormatSettings.ShortDateFormat, std::string("dd/mm/yy"));
    QCOMPARE(t.w.DateFormatSettings.DateSeparator, '/');
    QCOMPARE(t.w.DateFormatSettings.LongTimeFormat, std::string("hh-mm"));
    QCOMPARE(t.w.DateFormatSettings.TimeSeparator, '-');

    // A number that does not convert: the general error box, nothing changes.
    t.prompter->Clear();
    t.TypeInfo(2, QStringLiteral("x"));
    QCOMPARE(table.NameRow(), 2);
    QCOMPARE(t.Info(2), QStringLiteral("2"));
    QCOMPARE(t.prompter->Entries().size(), std::size_t{1});
    QCOMPARE(t.prompter->Entries()[0].MessageKind, TMessageKind::Error);

    // The letter legends over the captions of rows 6 and 7 only.
    QVERIFY(t.w.TabSheet1->LoadInfoGridShowHint(0, 6).startsWith(
        QStringLiteral("г = Год представлен 2-мя цифрами (23)\n")));
    QVERIFY(t.w.TabSheet1->LoadInfoGridShowHint(0, 7).endsWith(
        QStringLiteral("\n \nПример: чч:мм:с - 10:30:5")));
    QVERIFY(t.w.TabSheet1->LoadInfoGridShowHint(1, 6).isEmpty());
    QVERIFY(t.w.TabSheet1->LoadInfoGridShowHint(0, 5).isEmpty());
  }

  // "Выбрать ряды": the chosen columns become project series with their titles, values and
  // colours; a text column is left out with its message; the window is unlocked and the tree
  // rebuilt; the dialog's manual settings come back.
  void quickImportMakesTheProjectSeries() {
    Window t;
    QVERIFY(t.Open("plant.xlsx", PlantSheet()));
    t.w.TabSheet7->Chart1->AddSeries(std::make_unique<TStatisticSeries>());
    // Items: 0 "Выбрать все", 1 T1, 2 Текст, 3 P. The window runs its events during the import:
    // the gauge's first step is seen with the window locked and the gauge shown.
    int gaugeSeen = -1;
    QObject::connect(t.w.TabSheet1->Gauge1, &QProgressBar::valueChanged, &t.w, [&](int value) {
      if (gaugeSeen < 0 && t.w.UILocked() && !t.w.TabSheet1->Gauge1->isHidden()) gaugeSeen = value;
    });
    t.modal.Queue(Tick({1, 2, 3}));
    QTest::mouseClick(t.w.TabSheet1->Button4, Qt::LeftButton);
    QVERIFY(t.WaitForJob());
    QCOMPARE(gaugeSeen, 2);  // after the first column
    QCOMPARE(t.SeriesTitles(), (std::vector<std::string>{"T1", "P вход"}));
    const TProject& project = t.w.Korvel->Project();
    std::vector<double> ys;
    for (const TSeriesPoint& p : project.Series[0]->Points()) ys.push_back(p.Y);
    QCOMPARE(ys, (std::vector<double>{1, 4, 4, 7}));  // the gap filled with the mean
    QCOMPARE(t.prompter->Texts(), std::vector<std::string>{"Ошибка! Ряд (Текст) не загружен!"});
    QCOMPARE(t.w.PanelWorkSpace->TreeView1->topLevelItemCount(), 2);
    QVERIFY(!t.w.UILocked());
    QVERIFY(!t.w.TabSheet1->Gauge1->isVisible());
    QCOMPARE(t.w.TabSheet1->Gauge1->maximum(), 4);
    QCOMPARE(t.w.TabSheet1->Gauge1->value(), 4);
    QCOMPARE(t.w.TabSheet7->Chart1->SeriesCount(), 0);  // the filter chart shows nothing

    // The dialog as it was prepared: the names and the data-row count.
    TFormQuickLoad& dialog = *FormQuickLoad;
    QCOMPARE(dialog.CheckListBox1->count(), 4);
    QCOMPARE(dialog.CheckListBox1->item(3)->text(), QStringLiteral("P\nвход"));
    QCOMPARE(dialog.Label5->text(), QStringLiteral("4"));

    // Manual stamps with smoothing: the dialog's settings come back to the page.
    t.prompter->Clear();
    t.modal.Queue([](QDialog& d) {
      auto& quick = static_cast<TFormQuickLoad&>(d);
      quick.CheckListBox1->item(1)->setCheckState(Qt::Checked);
      quick.CheckBox2->setChecked(true);
      quick.DateTimePicker1->setDate(QDate(2024, 2, 3));
      quick.DateTimePicker2->setTime(QTime(0, 0, 0));
      quick.Edit1->setText(QStringLiteral("1"));
      quick.CheckBox1->setChecked(true);
      quick.Edit2->setText(QStringLiteral("4"));
      return static_cast<int>(QDialog::Accepted);
    });
    t.w.TabSheet1->QuickLoadSeries();
    QVERIFY(t.WaitForJob());
    QCOMPARE(t.SeriesTitles().back(), std::string("T1_av4"));
    QCOMPARE(project.Series.back()->Points().size(), std::size_t{1});
    QVERIFY(t.w.TabSheet1->CheckBox2->isChecked());
    QVERIFY(!t.w.TabSheet1->DateSettingsGroup->isHidden());
    QCOMPARE(t.w.TabSheet1->DateTimePicker1->date(), QDate(2024, 2, 3));
    QCOMPARE(t.w.TabSheet1->Edit18->text(), QStringLiteral("1"));
    QVERIFY(t.prompter->Texts().empty());
  }

  // "Выбрать ряды" starts the import as a job and returns at once. While it runs the window is
  // locked, so what the user does meanwhile (a click and a key on "Выбрать ряды", a click on a
  // navigation node) is dropped rather than carried out after the import; the same input after
  // it is handled. The gauge takes one step per column under the lock, with "Отмена" offered.
  void quickImportRunsAsAJobDroppingTheInputMeanwhile() {
    Window t;
    t.w.resize(1200, 800);
    t.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.w));
    QVERIFY(t.Open("plant.xlsx", PlantSheet()));
    TLoadPage& page = *t.w.TabSheet1;
    QStringList steps;  // each value the gauge took, and what was wrong at that moment
    QObject::connect(page.Gauge1, &QProgressBar::valueChanged, &t.w, [&](int value) {
      QString step = QString::number(value);
      if (!t.w.UILocked() || !t.w.JobRunning()) step += QStringLiteral(" unlocked");
      if (page.Gauge1->isHidden()) step += QStringLiteral(" hidden");
      if (!t.progressWindow.isVisible() || !t.progressWindow.ButtonCancel->isVisible())
        step += QStringLiteral(" no cancel");
      steps << step;
    });
    const QRect node = t.w.TreeView2->visualItemRect(t.w.NavigationNode(2));  // the filter page
    QVERIFY(!node.isEmpty());
    const auto userInput = [&] {
      PostClick(*page.Button4, page.Button4->rect().center());
      PostKey(*page.Button4, Qt::Key_Space);
      PostClick(*t.w.TreeView2->viewport(), node.center());
    };

    t.modal.Queue(Tick({1, 2, 3}));
    QTest::mouseClick(page.Button4, Qt::LeftButton);
    QVERIFY(t.w.JobRunning());
    QVERIFY(t.w.UILocked());
    userInput();
    QVERIFY(t.WaitForJob());
    QCoreApplication::processEvents();
    QCOMPARE(t.modal.Shown().size(), std::size_t{1});
    QCOMPARE(t.w.PageControl1->currentIndex(), static_cast<int>(kLoadPageIndex));
    QCOMPARE(steps, QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    QCOMPARE(t.SeriesTitles(), (std::vector<std::string>{"T1", "P вход"}));
    QCOMPARE(t.prompter->Texts(), std::vector<std::string>{"Ошибка! Ряд (Текст) не загружен!"});
    QVERIFY(!t.w.UILocked());
    QVERIFY(!t.progressWindow.isVisible());

    // Unlocked, the window handles the same input: two dialogs (cancelled), then the page.
    userInput();
    QCoreApplication::processEvents();
    QCOMPARE(t.modal.Shown().size(), std::size_t{3});
    QCOMPARE(t.w.PageControl1->currentIndex(), static_cast<int>(kFilterPageIndex));
  }

  // "Отмена" in the progress window stops the import before its next column: the columns
  // imported stay and the messages of what was done follow. A failure of the job is shown in one
  // error box. Either way the import's end runs: the gauge hidden, the window unlocked, the tree
  // rebuilt, the dialog's manual stamps back on the page, the filter chart emptied.
  void quickImportEndsAfterACancelOrAFailure() {
    struct Case {
      bool Cancel;  // else the job fails
      std::vector<int> Items;
      QStringList Steps;
      std::vector<std::string> Titles;
      std::vector<std::string> Texts;
    };
    const std::vector<Case> cases = {
        {true,
         {1, 2, 3},
         {QStringLiteral("2"), QStringLiteral("3")},
         {"T1"},
         {"Ошибка! Ряд (Текст) не загружен!"}},
        {false, {1, 3}, {QStringLiteral("2"), QStringLiteral("3")}, {"T1", "P вход"}, {"сбой"}},
    };
    for (const Case& c : cases) {
      Window t;
      QVERIFY(t.Open("plant.xlsx", PlantSheet()));
      TLoadPage& page = *t.w.TabSheet1;
      t.w.TabSheet7->Chart1->AddSeries(std::make_unique<TStatisticSeries>());
      QStringList steps;
      QObject::connect(page.Gauge1, &QProgressBar::valueChanged, &t.w, [&](int value) {
        steps << QString::number(value);
        // After the second column, the user stops the import.
        if (c.Cancel && value == 3)
          QTest::mouseClick(t.progressWindow.ButtonCancel, Qt::LeftButton);
      });
      // The series event at the import's end fails on the worker.
      TProject& project = t.w.Korvel->Project();
      const TProject::TNotifyEvent seriesChanged = project.OnSeriesChanged;
      if (!c.Cancel) project.OnSeriesChanged = [](TProject&) { throw std::runtime_error("сбой"); };
      t.modal.Queue([tick = Tick(c.Items)](QDialog& d) {
        auto& quick = static_cast<TFormQuickLoad&>(d);
        quick.CheckBox2->setChecked(true);
        quick.Edit1->setText(QStringLiteral("2"));
        return tick(d);
      });
      QTest::mouseClick(page.Button4, Qt::LeftButton);
      QVERIFY(t.WaitForJob());
      project.OnSeriesChanged = seriesChanged;
      QCOMPARE(steps, c.Steps);
      QCOMPARE(t.SeriesTitles(), c.Titles);
      QCOMPARE(t.prompter->Texts(), c.Texts);
      QVERIFY(page.Gauge1->isHidden());
      QVERIFY(!t.w.UILocked());
      QCOMPARE(t.w.PanelWorkSpace->TreeView1->topLevelItemCount(),
               static_cast<int>(c.Titles.size()));
      QVERIFY(page.CheckBox2->isChecked());
      QCOMPARE(page.Edit18->text(), QStringLiteral("2"));
      QCOMPARE(t.w.TabSheet7->Chart1->SeriesCount(), 0);
    }
  }

  // A count or a step that is no whole number stops the import before anything changes: the
  // general error box, no series, the page's manual settings as they were.

  // A count or a step that is no whole number, or manual stamps that leave the calendar (naming
  // the first row beyond it), stop the import before anything changes: the general error box, no
  // series, the page's manual settings as they were.
  void entriesThatAreNoNumbersStopTheImport() {
    Window t;
    QVERIFY(t.Open("plant.xlsx", PlantSheet()));
    struct Case {
      bool Manual;
      QString Days;
      bool Smooth;
      QString Count;
      QDateTime Start;
      std::string Text;  // "": any text
    };
    const QDateTime start(QDate(2023, 1, 1), QTime(8, 46, 39));
    const std::vector<Case> cases = {
        {false, QStringLiteral("0"), true, QString(), start, ""},
        {true, QString(), false, QStringLiteral("0"), start, ""},
        {true, QStringLiteral("0"), false, QStringLiteral("0"),
         QDateTime(QDate(9999, 12, 31), QTime(23, 58, 0)),
         "Ошибка ручного ввода даты! Дата вне диапазона 01.01.0001 - 31.12.9999.(4)"},
    };
    for (const Case& c : cases) {
      t.prompter->Clear();
      t.modal.Queue([c](QDialog& d) {
        auto& quick = static_cast<TFormQuickLoad&>(d);
        quick.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        quick.CheckBox2->setChecked(c.Manual);
        quick.DateTimePicker1->setDate(c.Start.date());
        quick.DateTimePicker2->setTime(c.Start.time());
        quick.Edit1->setText(c.Days);
        quick.CheckBox1->setChecked(c.Smooth);
        quick.Edit2->setText(c.Count);
        return static_cast<int>(QDialog::Accepted);
      });
      QTest::mouseClick(t.w.TabSheet1->Button4, Qt::LeftButton);
      QCOMPARE(t.prompter->Entries().size(), std::size_t{1});
      QCOMPARE(t.prompter->Entries()[0].MessageKind, TMessageKind::Error);
      if (!c.Text.empty()) QCOMPARE(t.prompter->Texts()[0], c.Text);
      QCOMPARE(t.w.Korvel->Project().SeriesCount(), 0);
      QVERIFY(!t.w.UILocked());
      QVERIFY(!t.w.TabSheet1->CheckBox2->isChecked());
      QCOMPARE(t.w.TabSheet1->Edit18->text(), QStringLiteral("0"));
    }
  }

  // The workspace opens when an import adds series to the project, so that they are seen; an
  // import that adds none (only a text column ticked) or a cancelled dialog leaves it closed.
  void workspaceOpensWhenTheImportAddsSeries() {
    struct Case {
      std::vector<int> Items;  // empty: the dialog is cancelled
      std::size_t Series;
      bool Open;
    } const cases[] = {{{1, 3}, 2, true}, {{2}, 0, false}, {{}, 0, false}};
    for (const Case& c : cases) {
      Window t;
      QVERIFY(t.Open("plant.xlsx", PlantSheet()));
      QVERIFY(t.w.PanelWorkSpace->Collapsed());
      if (c.Items.empty())
        t.modal.Queue([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
      else
        t.modal.Queue(Tick(c.Items));
      QTest::mouseClick(t.w.TabSheet1->Button4, Qt::LeftButton);
      QVERIFY(t.WaitForJob());
      QCOMPARE(t.w.Korvel->Project().SeriesCount(), c.Series);
      QCOMPARE(!t.w.PanelWorkSpace->Collapsed(), c.Open);
    }
  }

  // "Выбрать все" ticks and unticks every column; a single column leaves it alone. Cancelling
  // changes nothing.
  void selectAllAndCancel() {
    Window t;
    QVERIFY(t.Open("plant.xlsx", PlantSheet()));
    t.w.TabSheet1->CheckBox2->setChecked(true);
    t.w.TabSheet1->Edit18->setText(QStringLiteral("3"));
    QStringList seen;
    t.modal.Queue([&seen](QDialog& d) {
      auto& quick = static_cast<TFormQuickLoad&>(d);
      auto states = [&quick] {
        QString s;
        for (int i = 0; i < quick.CheckListBox1->count(); ++i)
          s += quick.CheckListBox1->item(i)->checkState() == Qt::Checked ? u'x' : u'.';
        return s;
      };
      seen << QString::number(quick.CheckBox2->isChecked()) + quick.Edit1->text();
      quick.CheckListBox1->item(0)->setCheckState(Qt::Checked);
      seen << states();
      quick.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
      seen << states();
      quick.CheckListBox1->item(2)->setCheckState(Qt::Checked);
      seen << states();
      quick.CheckBox2->setChecked(false);
      quick.Edit1->setText(QStringLiteral("7"));
      return static_cast<int>(QDialog::Rejected);
    });
    t.w.TabSheet1->Button4Click();
    QCOMPARE(seen, QStringList({QStringLiteral("13"), QStringLiteral("xxxx"),
                                QStringLiteral("...."), QStringLiteral("..x.")}));
    QCOMPARE(t.w.Korvel->Project().SeriesCount(), 0);
    QVERIFY(t.w.TabSheet1->CheckBox2->isChecked());
    QCOMPARE(t.w.TabSheet1->Edit18->text(), QStringLiteral("3"));
    QVERIFY(t.prompter->Texts().empty());
  }

  // The time column's check runs before the dialog, whatever the manual switch.
  void timeColumnCheckedBeforeTheDialog() {
    Window t;
    TRows rows = PlantSheet();
    rows[4][0] = "01.01.2023 00:03:20";
    QVERIFY(t.Open("irregular.xlsx", rows));
    t.w.TabSheet1->CheckBox2->setChecked(true);
    t.w.TabSheet1->Button4Click();
    QCOMPARE(t.prompter->Texts(),
             std::vector<std::string>{
                 "Ошибка периодичности даты! Рекомендуется использовать ручной ввод даты.(5)"});
    QCOMPARE(t.modal.Shown().size(), std::size_t{1});
  }

  // A damaged file: its message, and the table and the project as they were.
  void damagedFileLeavesTableAndProject() {
    Window t;
    QVERIFY(t.Open("plant.xlsx", PlantSheet()));
    t.modal.Queue(Tick({1}));
    t.w.TabSheet1->QuickLoadSeries();
    QVERIFY(t.WaitForJob());
    const QStringList before = t.InfoValues();
    const std::string broken = t.dir / "broken.xlsx";
    {
      std::FILE* f = std::fopen(broken.c_str(), "wb");
      std::fputs("PK\x03\x04 this is no workbook", f);
      std::fclose(f);
    }
    t.prompter->Clear();
    QVERIFY(t.OpenFile(broken));
    QCOMPARE(t.prompter->Texts(), std::vector<std::string>{"Ошибка открытия файла!"});
    const TLoadData& table = *t.w.LoadData;
    QCOMPARE(table.RowCount(), 6);
    QCOMPARE(table.ColCount(), 5);
    QCOMPARE(std::string(table.Cells(2, 1)), std::string("T1"));
    QCOMPARE(table.TimeColumn(), 1);
    QCOMPARE(t.InfoValues(), before);
    QCOMPARE(t.SeriesTitles(), std::vector<std::string>{"T1"});
  }

  // The manual time stamps live on the import table: each change of the page's controls is
  // written there at once, and stamps the table is given are shown by the page (the switch with
  // its group).
  void manualStampsLiveOnTheImportTable() {
    Window t;
    TLoadPage& page = *t.w.TabSheet1;
    const TLoadData& table = *t.w.LoadData;
    QVERIFY(table.ManualTimeStamps() == page.ManualTimeStamps());
    page.CheckBox2->setChecked(true);
    page.DateTimePicker1->setDate(QDate(2024, 5, 6));
    page.DateTimePicker4->setTime(QTime(0, 2, 0));
    page.Edit18->setText(QStringLiteral("3"));
    QVERIFY(table.ManualTimeStamps().Enabled);
    QCOMPARE(table.ManualTimeStamps().StepDaysText, std::string("3"));
    QVERIFY(table.ManualTimeStamps() == page.ManualTimeStamps());

    TManualTimeStamps given = page.ManualTimeStamps();
    given.Enabled = false;
    given.StartDate = EncodeDate(2022, 12, 31);
    given.StepDaysText = "0";
    t.w.LoadData->SetManualTimeStamps(given);
    QVERIFY(!page.CheckBox2->isChecked());
    QVERIFY(page.DateSettingsGroup->isHidden());
    QCOMPARE(page.DateTimePicker1->date(), QDate(2022, 12, 31));
    QCOMPARE(page.Edit18->text(), QStringLiteral("0"));
    QVERIFY(table.ManualTimeStamps() == given);
  }

  // "Ручной ввод даты" shows its group; the days edit takes digits only and is never left empty.
  void manualDateControls() {
    Window t;
    TLoadPage& page = *t.w.TabSheet1;
    QVERIFY(page.DateSettingsGroup->isHidden());
    page.CheckBox2->setChecked(true);
    QVERIFY(!page.DateSettingsGroup->isHidden());
    page.CheckBox2->setChecked(false);
    QVERIFY(page.DateSettingsGroup->isHidden());
    page.Edit18->clear();
    QTest::keyClicks(page.Edit18, QStringLiteral("1a2"));
    QCOMPARE(page.Edit18->text(), QStringLiteral("12"));
    page.Edit18->clear();
    Q_EMIT page.Edit18->editingFinished();
    QCOMPARE(page.Edit18->text(), QStringLiteral("0"));
    const TManualTimeStamps manual = page.ManualTimeStamps();
    QCOMPARE(manual.Start(), TManualTimeStamps().Start());
    QCOMPARE(manual.Step(), TManualTimeStamps().Step());
  }
};

KORVEL_REGISTER_QT_TEST(LoadPageTest);

#include "LoadPageTest.moc"
