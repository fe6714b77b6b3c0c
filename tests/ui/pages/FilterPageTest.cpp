#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/series/classFilteringObject.h"
#include "core/text/DateTimeText.h"
#include "core/xlsx/ImportTimeStamps.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/LoadDataRows.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChartSeries.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fQuickLoad.h"
#include "ui/dialogs/fSaveSeries.h"
#include "ui/pages/FilterChart.h"
#include "ui/pages/pageFilter.h"
#include "ui/pages/pageLoad.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/WorkSpacePanel.h"

namespace {

constexpr int kJobTimeout = 20000;  // ms
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::string kFormulaError = "Ошибка выражения. Не найдены переменные: ";

// The main window with its save dialog, shown, on a small table: the time column, then T1 with a
// blank cell and T2 (sheet rows; the first one names the columns).
struct FilterWindow {
  ScopedFormatSettings settings;  // "." as the decimal separator, whatever the machine's locale
  TFormMain Form;
  TFormSaveSeries Dialog{&Form};
  TFormQuickLoad Quick{&Form};
  TFilterPage& Page = *Form.TabSheet7;
  TDialogJobRunner PreviousRunner = InstallDialogJobRunner({});

  explicit FilterWindow(const std::vector<std::vector<std::string>>& rows) {
    InstallMainWindowJobRunner(Form);  // the steps run as jobs, as the program runs them
    FormSaveSeries = &Dialog;
    FormQuickLoad = &Quick;
    Form.resize(1400, 900);
    Form.show();
    LoadRows(*Form.LoadData, rows);
    Form.PageControl1->setCurrentIndex(kFilterPageIndex);
  }
  ~FilterWindow() {
    InstallDialogJobRunner(PreviousRunner);
    FormSaveSeries = nullptr;
    FormQuickLoad = nullptr;
  }

  TPrepareSeries& Preparer() { return Form.Korvel->Preparer(); }
  TProject& Project() { return Form.Korvel->Project(); }
  int ChartCount() const { return Page.Chart1->SeriesCount(); }
  const TStatisticSeries& Shown(int i) const { return Page.Chart1->SeriesAt(i).Data(); }

  // Clicks a button as the user does and waits for the job it may have started.
  bool Click(QAbstractButton* button) {
    button->click();
    return QTest::qWaitFor([this] { return !Form.JobRunning(); }, kJobTimeout);
  }
  void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  void Choose(QComboBox* list, const QString& name) { list->setCurrentIndex(list->findText(name)); }
  bool LoadColumn(const QString& name) {
    Choose(Page.ComboBox5, name);
    return Click(Page.Button8);
  }
};

TDateTime Minute(int minute) { return EncodeDate(2023, 1, 1) + (8 * 60 + minute) / 1440.0; }
std::string MinuteText(int minute) { return "01.01.2023 08:0" + std::to_string(minute) + ":00"; }

// T1: 10, 60, 30, blank, 14, 70; T2: 1 ... 6; one row a minute from 08:00.
std::vector<std::vector<std::string>> SmallSheet() {
  const std::vector<std::string> t1 = {"10", "60", "30", "", "14", "70"};
  std::vector<std::vector<std::string>> rows = {{"Время", "T1", "T2"}};
  for (int i = 0; i < 6; ++i) rows.push_back({MinuteText(i), t1[i], std::to_string(i + 1)});
  return rows;
}

// Agreement to rounding, a gap equalling a gap.
bool Agree(double a, double b) {
  return static_cast<bool>(FloatsAgree("a", "b", "rel", "abs", a, b, 1e-13L, 1e-9L));
}

bool SameYs(const TStatisticSeries& series, const std::vector<double>& ys) {
  const std::vector<double> got = Ys(series);
  if (got.size() != ys.size()) return false;
  for (std::size_t i = 0; i < ys.size(); ++i)
    if (!Agree(got[i], ys[i])) return false;
  return true;
}

bool AtMinutes(const TStatisticSeries& series, int first) {
  for (int i = 0; i < series.Count(); ++i)
    if (!Agree(series.XValue(i), Minute(first + i))) return false;
  return true;
}

// Black pixels on image row `y` of the chart, within the plot.
int BlackPixelsOnRow(TChart& chart, int y) {
  chart.replot(QCustomPlot::rpImmediateRefresh);
  const QImage image = chart.grab().toImage();
  const QRect plot = chart.PlotRect();
  int black = 0;
  for (int x = plot.left(); x <= plot.right(); ++x)
    if (image.pixelColor(x, y) == Qt::black) ++black;
  return black;
}

}  // namespace

class FilterPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // T1 loaded: the source on the chart under its name with the axes, the limits one beyond its
  // values, the mean in the value edit, both action buttons disabled. The upper limit typed and
  // confirmed with Enter draws the "H" line at 50; "Отфильтровать" turns every value above it into
  // a gap and titles series 1 after series 0.
  void columnLoadedAndFiltered() {
    ScopedRecordingPrompter prompter;
    FilterWindow f(SmallSheet());
    QCOMPARE(f.Page.ComboBox5->count(), 2);
    QCOMPARE(f.Page.ComboBox6->itemText(1), QStringLiteral("T2"));
    QVERIFY(f.LoadColumn(QStringLiteral("T1")));

    QCOMPARE(f.ChartCount(), 1);
    QCOMPARE(f.Shown(0).Title, std::string("T1"));
    QVERIFY(SameYs(f.Shown(0), {10, 60, 30, kNaN, 14, 70}));
    QVERIFY(AtMinutes(f.Shown(0), 0));
    QVERIFY(f.Page.Chart1->AxesVisible());
    QCOMPARE(f.Page.Edit7->text(), QStringLiteral("71"));
    QCOMPARE(f.Page.Edit8->text(), QStringLiteral("9"));
    QCOMPARE(f.Page.RadioGroup1->ItemIndex(), 0);
    QCOMPARE(f.Page.Edit6->text(), QStringLiteral("36.8"));
    QVERIFY(!f.Page.Edit6->isEnabled());
    QVERIFY(!f.Page.Button11->isEnabled() && !f.Page.Button10->isEnabled());
    QCOMPARE(f.Page.ChartListbox1->count(), 1);
    QVERIFY(prompter->Texts().empty());

    f.Type(f.Page.Edit7, QStringLiteral("50"));
    QTest::keyClick(f.Page.Edit7, Qt::Key_Return);
    QCOMPARE(static_cast<double>(f.Preparer().UpperLimit), 50.0);
    QVERIFY(SameYs(f.Preparer().Filtered, {10, 60, 30, kNaN, 14, 70}));  // not filtered yet
    f.Page.Chart1->resize(800, 500);
    const int lineY = static_cast<int>(std::lround(f.Page.Chart1->YGraphToImage(50)));
    QVERIFY(BlackPixelsOnRow(*f.Page.Chart1, lineY) > f.Page.Chart1->PlotRect().width() / 2);

    QVERIFY(f.Click(f.Page.Button9));
    QCOMPARE(f.ChartCount(), 2);
    QCOMPARE(f.Shown(1).Title, std::string("T1 фильтр."));
    QVERIFY(SameYs(f.Shown(1), {10, kNaN, 30, kNaN, 14, kNaN}));
    // The filtered stage's colour is the system highlight: its line and its legend entry.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    QCOMPARE(f.Page.Chart1->SeriesAt(1).Graph()->pen().color(), highlight);
    QCOMPARE(f.Page.ChartListbox1->item(1)->foreground().color(), highlight);
    QCOMPARE(f.Page.Edit6->text(), QStringLiteral("18"));
    QVERIFY(f.Page.Button11->isEnabled() && !f.Page.Button10->isEnabled());

    // A limit typed and left without Enter is discarded.
    f.Type(f.Page.Edit8, QStringLiteral("-5"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(f.Page.Edit8, &out);
    QCOMPARE(f.Page.Edit8->text(), QStringLiteral("9"));
    QCOMPARE(static_cast<double>(f.Preparer().LowerLimit), 9.0);
  }

  // A column without one value loads nothing: the chart is left empty, without axes.
  void columnWithoutValuesLeavesTheChartEmpty() {
    ScopedRecordingPrompter prompter;
    std::vector<std::vector<std::string>> rows = {{"Время", "T1", "T2"}};
    for (int i = 0; i < 6; ++i) rows.push_back({MinuteText(i), "", std::to_string(i + 1)});
    FilterWindow f(rows);
    QVERIFY(f.LoadColumn(QStringLiteral("T2")));
    QVERIFY(f.Page.Chart1->AxesVisible());
    QVERIFY(f.LoadColumn(QStringLiteral("T1")));
    QCOMPARE(prompter->Texts(),
             std::vector<std::string>{"Не осталось значений ряда после фильтрации!"});
    QCOMPARE(f.ChartCount(), 0);
    QVERIFY(!f.Page.Chart1->AxesVisible());
  }

  // Each fill choice on the filtered T1 (gaps at 1, 3 and 5; mean 18, median 14), as the preview
  // shows it on series 2 at the source's time stamps.
  void gapsFilledEachWay() {
    struct Case {
      int Choice;
      QString Value;
      std::vector<double> Filled;
    };
    const std::vector<Case> cases = {
        {0, {}, {10, 18, 30, 18, 14, 18}},
        {1, {}, {10, 14, 30, 14, 14, 14}},
        {2, {}, {10, 10, 30, 30, 14, 14}},
        {3, QStringLiteral("0"), {10, 0, 30, 0, 14, 0}},
    };
    FilterWindow f(SmallSheet());
    QVERIFY(f.LoadColumn(QStringLiteral("T1")));
    f.Type(f.Page.Edit7, QStringLiteral("50"));
    QTest::keyClick(f.Page.Edit7, Qt::Key_Return);
    QVERIFY(f.Click(f.Page.Button9));
    for (const Case& c : cases) {
      f.Page.RadioGroup1->Item(c.Choice)->click();
      QCOMPARE(f.Page.Edit6->isEnabled(), c.Choice == 3);
      if (!c.Value.isEmpty()) f.Type(f.Page.Edit6, c.Value);
      QVERIFY(f.Click(f.Page.Button11));
      QCOMPARE(f.ChartCount(), 3);
      QCOMPARE(f.Shown(1).Title, std::string("T1_фильтрованное"));
      QCOMPARE(f.Shown(2).Title, std::string("T1 без сглаживания"));
      QVERIFY2(SameYs(f.Shown(2), c.Filled), qPrintable(QString::number(c.Choice)));
      QVERIFY(AtMinutes(f.Shown(2), 0));
      QVERIFY(f.Page.Button10->isEnabled());
    }
    f.Page.RadioGroup1->Item(1)->click();
    QCOMPARE(f.Page.Edit6->text(), QStringLiteral("14"));
  }

  // The smoothed preview adds series 3; a second one replaces it; saving proposes T1_av and
  // stores the smoothed series with the chosen colour and flag, opening the workspace. A window of
  // 1 smooths nothing: three series, and the gap-filled series is saved as T1.
  void smoothedAndSaved() {
    ScopedRecordingPrompter prompter;
    ScopedRecordingStandardDialogs dialogs;
    ScopedModalRunner modal;
    FilterWindow f(SmallSheet());
    QVERIFY(f.Form.PanelWorkSpace->Collapsed());
    QVERIFY(f.LoadColumn(QStringLiteral("T1")));
    f.Type(f.Page.Edit7, QStringLiteral("50"));
    QTest::keyClick(f.Page.Edit7, Qt::Key_Return);
    QVERIFY(f.Click(f.Page.Button9));
    f.Page.RadioGroup1->Item(2)->click();
    f.Page.CheckBox5->click();
    QVERIFY(f.Page.Edit9->isEnabled());
    f.Type(f.Page.Edit9, QStringLiteral("3"));
    QVERIFY(f.Click(f.Page.Button11));
    QVERIFY(f.Click(f.Page.Button11));
    QCOMPARE(f.ChartCount(), 4);
    QCOMPARE(f.Shown(3).Title, std::string("T1 со сглаживанием"));
    const std::vector<double> smoothed = {50.0 / 3, 70.0 / 3, 74.0 / 3, 58.0 / 3};
    QVERIFY(SameYs(f.Shown(3), smoothed));
    QVERIFY(AtMinutes(f.Shown(3), 2));

    QString proposed;
    dialogs->QueueColor(QColor(1, 2, 3));
    modal.Queue([&proposed](QDialog& d) {
      auto& save = static_cast<TFormSaveSeries&>(d);
      proposed = save.Edit1->text();
      save.Panel1Click();
      save.CheckBox1->setChecked(true);
      return int(QDialog::Accepted);
    });
    f.Click(f.Page.Button10);
    QCOMPARE(proposed, QStringLiteral("T1_av"));
    QCOMPARE(f.Project().SeriesCount(), 1);
    const TStatisticSeries& stored = *f.Project().Series[0];
    QCOMPARE(stored.Title, std::string("Lab_T1_av"));
    QVERIFY(stored.IsLab);
    QCOMPARE(stored.Appearance.SeriesColor, TColor{0x030201});
    QVERIFY(SameYs(stored, smoothed));
    QVERIFY(!f.Form.PanelWorkSpace->Collapsed());
    QCOMPARE(f.Form.PanelWorkSpace->TreeView1->topLevelItemCount(), 1);

    f.Type(f.Page.Edit9, QStringLiteral("1"));
    QVERIFY(f.Click(f.Page.Button11));
    QCOMPARE(f.ChartCount(), 3);
    modal.Queue([&proposed](QDialog& d) {
      auto& save = static_cast<TFormSaveSeries&>(d);
      proposed = save.Edit1->text();
      save.CheckBox1->setChecked(false);
      return int(QDialog::Accepted);
    });
    f.Click(f.Page.Button10);
    QCOMPARE(proposed, QStringLiteral("T1"));
    QCOMPARE(f.Project().Series[1]->Title, std::string("T1"));
    QVERIFY(SameYs(*f.Project().Series[1], {10, 10, 30, 30, 14, 14}));

    // A window longer than the series: the preparation's message, no smoothed series.
    f.Type(f.Page.Edit9, QStringLiteral("7"));
    QVERIFY(f.Click(f.Page.Button11));
    QCOMPARE(f.ChartCount(), 3);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{kSmoothWindowTooLongText});

    // A cancelled dialog stores nothing.
    f.Click(f.Page.Button10);
    QCOMPARE(f.Project().SeriesCount(), 2);

    // A name that would leave no title is refused and the dialog stays open for another.
    bool refused = false;
    modal.Queue([&refused](QDialog& d) {
      auto& save = static_cast<TFormSaveSeries&>(d);
      save.setResult(QDialog::Rejected);
      save.Edit1->setText(QStringLiteral(" ;/ "));
      save.Button1->click();
      refused = save.result() == QDialog::Rejected;
      save.Edit1->setText(QStringLiteral("T2"));
      save.Button1->click();
      return save.result();
    });
    f.Click(f.Page.Button10);
    QVERIFY(refused);
    QCOMPARE(prompter->Texts().back(), std::string(kEmptySeriesNameText));
    QCOMPARE(f.Project().SeriesCount(), 3);
    QCOMPARE(f.Project().Series[2]->Title, std::string("T2"));
  }

  // A formula over two columns: "Преобразовать ряд" swaps the groups and takes the chosen
  // parameter as the formula, "Добавить" appends a name, "Проверка" reports success, and the
  // series is loaded and saved as "mod".
  void formulaOverTwoColumnsSaved() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    FilterWindow f(SmallSheet());
    f.Choose(f.Page.ComboBox5, QStringLiteral("T2"));
    f.Page.CheckBox6->click();
    QVERIFY(f.Page.ParamGroup->isHidden() && !f.Page.Panel15->isHidden());
    QVERIFY(!f.Page.ComboBox5->isEnabled() && !f.Page.Button8->isEnabled());
    QCOMPARE(f.Page.Edit17->text(), QStringLiteral("T2"));
    QTest::keyClicks(f.Page.Edit17, QStringLiteral("*2-"));
    f.Choose(f.Page.ComboBox6, QStringLiteral("T2"));
    QTest::keyClicks(f.Page.ComboBox6, QStringLiteral("T"));  // typing chooses nothing
    QCOMPARE(f.Page.ComboBox6->currentText(), QStringLiteral("T2"));
    f.Choose(f.Page.ComboBox6, QStringLiteral("T1"));
    f.Page.Button19->click();
    QCOMPARE(f.Page.Edit17->text(), QStringLiteral("T2*2-T1"));
    f.Page.Button20->click();
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Проверка проведена успешно!"});

    QVERIFY(f.Click(f.Page.Button21));
    QCOMPARE(f.ChartCount(), 1);
    QCOMPARE(f.Shown(0).Title, std::string("mod"));
    QVERIFY(SameYs(f.Shown(0), {-8, -56, -24, kNaN, -4, -58}));
    QVERIFY(f.Click(f.Page.Button9));
    QVERIFY(f.Click(f.Page.Button11));
    QString proposed;
    modal.Queue([&proposed](QDialog& d) {
      proposed = static_cast<TFormSaveSeries&>(d).Edit1->text();
      return int(QDialog::Accepted);
    });
    f.Click(f.Page.Button10);
    QCOMPARE(proposed, QStringLiteral("mod"));
    QCOMPARE(f.Project().Series[0]->Title, std::string("mod"));
    QCOMPARE(f.Project().Series[0]->Count(), 6);

    f.Page.CheckBox6->click();
    QVERIFY(!f.Page.ParamGroup->isHidden() && f.Page.Panel15->isHidden());
    QVERIFY(f.Page.ComboBox5->isEnabled() && f.Page.Button8->isEnabled());
  }

  // A formula that fails its check, by "Проверка" or by loading, shows the check's message and
  // leaves the loaded source as it was.
  void badFormulaRefused() {
    ScopedRecordingPrompter prompter;
    FilterWindow f(SmallSheet());
    QVERIFY(f.LoadColumn(QStringLiteral("T1")));
    f.Page.CheckBox6->click();
    f.Type(f.Page.Edit17, QStringLiteral("T1+Foo+Bar"));
    f.Page.Button20->click();
    QVERIFY(f.Click(f.Page.Button21));
    f.Page.Edit17->clear();
    f.Page.Button20->click();
    const std::string unknown = kFormulaError + "Не распознано: Foo,\r\nBar,\r\n";
    QCOMPARE(prompter->Texts(),
             (std::vector<std::string>{unknown, unknown, kFormulaError + "Нет выражения"}));
    QCOMPARE(f.ChartCount(), 1);
    QCOMPARE(f.Shown(0).Title, std::string("T1"));
    QVERIFY(f.Preparer().SourceLoaded);
    QCOMPARE(f.Preparer().SeriesName, std::string("T1"));
    QVERIFY(SameYs(f.Preparer().Source, {10, 60, 30, kNaN, 14, 70}));
  }

  // Without a loaded source the steps do nothing and their buttons are disabled: after "Новый",
  // after the quick import has used the preparation for its own columns, and after a load whose
  // column holds no value (its limits fail).
  void actionsGuardedWithoutSource() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    std::vector<std::vector<std::string>> rows = SmallSheet();
    rows[0].push_back("Text");
    for (std::size_t r = 1; r < rows.size(); ++r) rows[r].push_back("n/a");
    FilterWindow f(rows);
    const auto previewed = [&f] {
      QVERIFY(f.LoadColumn(QStringLiteral("T1")));
      QVERIFY(f.Click(f.Page.Button9));
      QVERIFY(f.Click(f.Page.Button11));
      QVERIFY(f.Page.Button10->isEnabled());
    };
    const auto nothingHappens = [&f, &modal] {
      QVERIFY(!f.Page.Button11->isEnabled() && !f.Page.Button10->isEnabled());
      const std::size_t dialogs = modal.Shown().size();
      const int series = f.Project().SeriesCount();
      f.Form.TabSheet7->Button9Click();
      f.Form.TabSheet7->Button11Click();
      f.Form.TabSheet7->Button10Click();
      QVERIFY(!f.Form.JobRunning());
      QCOMPARE(f.ChartCount(), 0);
      QCOMPARE(f.Page.ChartListbox1->count(), 0);
      QCOMPARE(modal.Shown().size(), dialogs);
      QCOMPARE(f.Project().SeriesCount(), series);
    };

    previewed();
    f.Form.N2Click();
    nothingHappens();

    f.Form.PageControl1->setCurrentIndex(kFilterPageIndex);
    previewed();
    // The quick import of T2 uses the shared preparation for its own column.
    modal.Queue([](QDialog& d) {
      static_cast<TFormQuickLoad&>(d).CheckListBox1->item(2)->setCheckState(Qt::Checked);
      return int(QDialog::Accepted);
    });
    f.Form.TabSheet1->QuickLoadSeries();
    QVERIFY(QTest::qWaitFor([&f] { return !f.Form.JobRunning(); }, kJobTimeout));
    QCOMPARE(f.Project().SeriesCount(), 1);
    nothingHappens();
    f.Form.PageControl1->setCurrentIndex(kFilterPageIndex);
    nothingHappens();

    prompter->Clear();
    QVERIFY(f.LoadColumn(QStringLiteral("Text")));
    QCOMPARE(prompter->Texts().size(), std::size_t{1});
    QVERIFY(prompter->Entries()[0].MessageKind == TMessageKind::Error);
    QVERIFY(!f.Preparer().SourceLoaded);
    nothingHappens();
  }

  // The time column is checked before a load; a time cell that does not read leaves its row out,
  // with the warning after the load. Manual time stamps stand for every row, unchecked.
  void timeStamps() {
    ScopedRecordingPrompter prompter;
    std::vector<std::vector<std::string>> rows = SmallSheet();
    rows[2][0] = "08:01 of the first";
    FilterWindow f(rows);
    QVERIFY(f.LoadColumn(QStringLiteral("T2")));
    QVERIFY(SameYs(f.Shown(0), {1, 3, 4, 5, 6}));
    const std::vector<std::string> shown = {
        kTimeColumnReadText, "Внимание! Загружены не все значения. Ошибка чтения времени."};
    QCOMPARE(prompter->Texts(), shown);

    TLoadPage& load = *f.Form.TabSheet1;
    load.CheckBox2->setChecked(true);
    load.DateTimePicker1->setDate(QDate(2023, 1, 1));
    load.DateTimePicker2->setTime(QTime(8, 0, 0));
    load.DateTimePicker4->setTime(QTime(0, 1, 0));
    QVERIFY(f.LoadColumn(QStringLiteral("T2")));
    QVERIFY(SameYs(f.Shown(0), {1, 2, 3, 4, 5, 6}));
    QVERIFY(AtMinutes(f.Shown(0), 0));
    QCOMPARE(prompter->Texts(), shown);  // manual stamps: the time column is not checked
  }

  // The page alone on an import table, without the load page or the window: its name lists
  // follow the table's changes (the parameter list keeping its position), its loads take the
  // table's manual time stamps, its chart is emptied when the table's columns were imported;
  // with its links taken back the table reaches it no more.
  void followsTheImportTableAlone() {
    ScopedFormatSettings settings;
    ScopedRecordingPrompter prompter;
    TKorvel korvel;
    TLoadData table;
    TFormatSettings formats = ImportFormatSettings();
    TFilterPage page;
    page.Bind();
    TPageLinks links;
    links.Korvel = &korvel;
    links.Table = &table;
    links.ImportFormats = &formats;
    page.SetLinks(links);
    std::vector<std::vector<std::string>> rows = SmallSheet();
    rows[2][0] = "08:01 of the first";  // read from the time column, row 2 would be left out
    LoadRows(table, rows);
    const auto items = [](const QComboBox& list) {
      QStringList texts;
      for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
      return texts;
    };
    QCOMPARE(items(*page.ComboBox5), (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
    QCOMPARE(items(*page.ComboBox6), items(*page.ComboBox5));
    page.ComboBox5->setCurrentIndex(1);
    table.SetTimeColumn(2);
    QCOMPARE(items(*page.ComboBox5), (QStringList{QStringLiteral("Время"), QStringLiteral("T2")}));
    QCOMPARE(page.ComboBox5->currentIndex(), 1);
    table.SetTimeColumn(1);

    TManualTimeStamps manual;
    manual.Enabled = true;
    manual.StartDate = EncodeDate(2023, 1, 1);
    manual.StartTime = 8.0 / 24;
    table.SetManualTimeStamps(manual);
    page.Button8Click();  // T2 chosen: no time-column check, a stamp for every row
    QCOMPARE(page.Chart1->SeriesCount(), 1);
    QVERIFY(SameYs(page.Chart1->SeriesAt(0).Data(), {1, 2, 3, 4, 5, 6}));
    QVERIFY(AtMinutes(page.Chart1->SeriesAt(0).Data(), 0));
    QVERIFY(prompter->Texts().empty());

    table.DoImported();
    QCOMPARE(page.Chart1->SeriesCount(), 0);
    QCOMPARE(page.ChartListbox1->count(), 0);

    page.SetLinks({});
    LoadRows(table, {{"Время", "X"}, {MinuteText(0), "1"}});
    QCOMPARE(items(*page.ComboBox5), (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
  }

  // The limit lines: a line stands only inside the visible value range and only while the upper
  // limit lies above the lower one (image heights grow downwards).
  void limitLinesInsideTheRange() {
    struct Case {
      double Upper;
      double Lower;
      bool UpperShown;
      bool LowerShown;
    };
    // The visible range runs from height 10 (top) to 110 (bottom).
    const std::vector<Case> cases = {
        {40, 80, true, true},   {5, 80, false, true},    {10, 80, false, true},
        {40, 110, true, false}, {40, 120, true, false},  {80, 40, false, false},
        {60, 60, false, false}, {-5, 130, false, false},
    };
    for (const Case& c : cases) {
      const TLimitLineVisibility shown = LimitLinesShown(10, 110, c.Upper, c.Lower);
      QCOMPARE(shown.Upper, c.UpperShown);
      QCOMPARE(shown.Lower, c.LowerShown);
    }
  }

  // The save dialog: a random colour of channels 0 ... 254 on every showing; the colour dialog's
  // choice becomes the panel's colour, a cancelled one leaves it.
  void saveDialogColour() {
    ScopedRecordingStandardDialogs dialogs;
    TFormSaveSeries dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Сохранение ряда"));
    for (int i = 0; i < 200; ++i) {
      dialog.FormShow();
      const TColor color = dialog.Color();
      QVERIFY((color & 0xFF) < 255 && (color >> 8 & 0xFF) < 255 && (color >> 16 & 0xFF) < 255);
      QVERIFY(color >> 24 == 0);
    }
    dialog.SetColor(clWhite);  // no draw gives white: every channel stays below 255
    dialog.show();
    QVERIFY(dialog.Color() != clWhite);
    dialog.hide();
    dialog.SetColor(0x123456);
    dialog.Panel1Click();
    QCOMPARE(dialog.Color(), TColor{0x123456});
    dialogs->QueueColor(QColor(200, 100, 50));
    dialog.Panel1Click();
    QCOMPARE(dialog.Color(), TColor{0x3264C8});
    dialog.Panel1->resize(40, 20);
    QCOMPARE(dialog.Panel1->grab().toImage().pixelColor(20, 10), QColor(200, 100, 50));
  }
};

KORVEL_REGISTER_QT_TEST(FilterPageTest);

#include "FilterPageTest.moc"
