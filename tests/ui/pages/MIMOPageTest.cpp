#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/base/Colors.h"
#include "core/series/uCompHelper.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/ScopedModalRunner.h"
#include "tests/ui/SeriesDrops.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartSeries.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fChangeModelMIMO.h"
#include "ui/dialogs/fShowDynIdent.h"
#include "ui/pages/pageMIMO.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace {

constexpr int kPoints = 200;
constexpr double kMinute = 1.0 / 1440;

// Two inputs of pseudo-random steps and two outputs driven by both: y1 stable, y2 slowly
// unstable (its models get a negative denominator coefficient).
struct TPlant {
  std::vector<double> U1, U2, Y1, Y2;
  TPlant() : U1(kPoints), U2(kPoints), Y1(kPoints), Y2(kPoints) {
    unsigned state = 12345;
    const auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return static_cast<double>((state >> 16) % 1000) / 1000.0;
    };
    for (int t = 0; t < kPoints; ++t) {
      U1[t] = t % 10 == 0 || t == 0 ? next() : U1[t - 1];
      U2[t] = t % 7 == 0 || t == 0 ? next() : U2[t - 1];
      if (t == 0) continue;
      Y1[t] = 0.8 * Y1[t - 1] + 0.5 * U1[t - 1] + 0.2 * U2[t - 1];
      Y2[t] = 1.01 * Y2[t - 1] + 0.3 * U2[t - 1] - 0.1 * U1[t - 1];
    }
  }
};

void AddSeries(TFormMain& w, const std::string& title, const std::vector<double>& ys) {
  std::vector<double> xs;
  for (std::size_t t = 0; t < ys.size(); ++t)
    xs.push_back(45000 + static_cast<double>(t) * kMinute);
  TStatisticSeries series = SeriesOf(xs, ys);
  series.Title = title;
  w.Korvel->Project().AddSeries(series, false, true);
}

// The window with the plant's series u1, u2, y1, y2, one work interval over all of them, and the
// structure dialog; the multi-channel page shown.
struct TPlantWindow {
  TFormMain W;
  TFormChangeModelMIMO Dialog{&W};
  TMIMOPage& Page = *W.MIMO;
  TDialogJobRunner PreviousRunner = InstallDialogJobRunner({});
  TPlantWindow() {
    InstallMainWindowJobRunner(W);  // the calculation runs as the program runs it
    FormChangeModelMIMO = &Dialog;
    W.resize(1400, 800);
    W.show();
    const TPlant plant;
    AddSeries(W, "u1", plant.U1);
    AddSeries(W, "u2", plant.U2);
    AddSeries(W, "y1", plant.Y1);
    AddSeries(W, "y2", plant.Y2);
    W.FragmentChart->AddNamedFragment("all", TFragment::kGood, 44999, 45001);
    W.FragmentsChanged();
    W.PageControl1->setCurrentIndex(kMIMOPageIndex);
  }
  ~TPlantWindow() {
    FormChangeModelMIMO = nullptr;
    InstallDialogJobRunner(PreviousRunner);
  }

  // The series of the tree's nodes dropped on `list`, selected in that order.
  bool Drop(QListWidget& list, const std::vector<int>& nodes) {
    return DropSeriesNodes(*W.PanelWorkSpace->TreeView1, list, nodes);
  }
  // Double-clicks the cell as the user does.
  static void DoubleClick(TStringGrid& grid, int col, int row) {
    const QPoint centre = grid.CellRect(col, row).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre);
  }
  static void DoubleClickItem(QListWidget& list, int row) {
    const QPoint centre = list.visualItemRect(list.item(row)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
  }
  void Calculate() {
    Page.Combobox11->setCurrentIndex(0);
    QTest::mouseClick(Page.Button22, Qt::LeftButton);
    QVERIFY(!W.JobRunning() || W.UILocked());  // a job on the worker, under the busy lock
    QTRY_VERIFY(!W.JobRunning());
    QVERIFY(!W.UILocked());
  }
  const TDynMIMOIdentification& Engine() const { return W.Korvel->MIMO(); }
};

// A dialog answer: the fields typed as the user types them, then "Сохранить", then "Отмена" if
// the dialog is still open; the dialog's result.
ScopedModalRunner::TAnswer Enter(const QString& delay, int numOrder, int denOrder, bool integrator,
                                 const QString& integratorOrder) {
  return [=](QDialog& d) {
    auto& dialog = static_cast<TFormChangeModelMIMO&>(d);
    dialog.Edit3->clear();
    QTest::keyClicks(dialog.Edit3, delay);
    dialog.ComboBox1->setCurrentIndex(numOrder);
    dialog.ComboBox2->setCurrentIndex(denOrder);
    dialog.CheckBox1->setChecked(integrator);
    dialog.Edit1->clear();
    QTest::keyClicks(dialog.Edit1, integratorOrder);
    dialog.setResult(QDialog::Rejected);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    if (dialog.result() != QDialog::Accepted) QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    return dialog.result();
  };
}

struct TStructure {
  int Delay, NumOrder, DenOrder, IntegratorOrder;
  bool operator==(const TStructure&) const = default;
};

TStructure StructureOf(const TDynIdentificationParam& channel) {
  return {channel.Delay, channel.NumOrder, channel.DenOrder, channel.IntegratorOrder};
}

// Records the identification each channel viewer is made for, instead of making it.
class ViewerSpy {
 public:
  ViewerSpy(TMIMOPage& page, std::vector<const TDynamicIdent*>& viewed)
      : page_(page), previous_(page.CreateChannelViewer) {
    page.CreateChannelViewer = [&viewed](QWidget*, const TDynamicIdent& ident) {
      viewed.push_back(&ident);
      return std::unique_ptr<QDialog>();
    };
  }
  ~ViewerSpy() { page_.CreateChannelViewer = previous_; }

 private:
  TMIMOPage& page_;
  decltype(TMIMOPage::CreateChannelViewer) previous_;
};

const QString kDefaultSettings = QStringLiteral("num=0;\rdenum=1;\rdelay=0;\ri=0;");

}  // namespace

class MIMOPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Dropped series fill the lists once each, and the settings grid follows: outputs across,
  // inputs down, every fresh channel with the defaults; no input leaves the output names alone.
  void listsMakeTheChannelGrid() {
    ScopedRecordingPrompter prompter;
    TPlantWindow pw;
    TMIMOPage& page = pw.Page;
    QVERIFY(pw.Drop(*page.ListBox5, {2, 3}));
    TStringGrid& grid = *page.StringGrid11;
    QCOMPARE(grid.RowCount(), 1);
    QCOMPARE(grid.ColCount(), 3);
    QCOMPARE(grid.FixedCols(), 1);
    QCOMPARE(grid.FixedRows(), 0);
    QCOMPARE(grid.Cells(2, 0), QStringLiteral("y2"));

    QVERIFY(pw.Drop(*page.ListBox6, {0, 1}));
    QVERIFY(pw.Drop(*page.ListBox6, {1, 0}));  // both listed already
    QVERIFY(pw.Drop(*page.ListBox5, {0}));     // an input may be an output too
    QCOMPARE(page.ListBox6->count(), 2);
    QCOMPARE(page.ListBox5->count(), 3);
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.ColCount(), 4);
    QCOMPARE(grid.FixedCols(), 1);
    QCOMPARE(grid.FixedRows(), 1);
    QCOMPARE(grid.Cells(0, 0), QString());
    QCOMPARE(grid.Cells(0, 1), QStringLiteral("u1"));
    QCOMPARE(grid.Cells(0, 2), QStringLiteral("u2"));
    QCOMPARE(grid.Cells(3, 0), QStringLiteral("u1"));
    for (int col = 1; col <= 3; ++col)
      for (int row = 1; row <= 2; ++row) QCOMPARE(grid.Cells(col, row), kDefaultSettings);
    QCOMPARE(pw.Engine().InputCount(), 2);
    QCOMPARE(pw.Engine().OutputCount(), 3);
    QCOMPARE(pw.Engine().OutputNames(), (std::vector<std::string>{"y1", "y2", "u1"}));

    // Rows and columns are sized by dragging their edges in the names.
    const auto drag = [&grid](QPoint from, QPoint by) {
      QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
      QMouseEvent move(QEvent::MouseMove, QPointF(from + by),
                       grid.viewport()->mapToGlobal(QPointF(from + by)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(grid.viewport(), &move);
      QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, from + by);
    };
    const QRect name = grid.CellRect(0, 1);
    drag(QPoint(name.center().x(), name.bottom() + 1), QPoint(0, 20));
    QCOMPARE(grid.RowHeight(1), 120);
    const QRect channel = grid.CellRect(1, 1);
    drag(QPoint(channel.center().x(), channel.bottom() + 1), QPoint(0, 20));
    QCOMPARE(grid.RowHeight(1), 120);
    const QRect output = grid.CellRect(1, 0);
    drag(QPoint(output.right() + 1, output.center().y()), QPoint(30, 0));
    QCOMPARE(grid.ColWidth(1), 180);

    // Removing the selected items takes their channels out of the engine.
    page.ListBox5->item(2)->setSelected(true);
    TPlantWindow::DoubleClickItem(*page.ListBox5, 2);
    QCOMPARE(page.ListBox5->count(), 2);
    QCOMPARE(grid.ColCount(), 3);
    QCOMPARE(pw.Engine().OutputNames(), (std::vector<std::string>{"y1", "y2"}));

    // Clear empties the engine, both grids and both lists.
    QTest::mouseClick(page.Button25, Qt::LeftButton);
    QCOMPARE(page.ListBox6->count() + page.ListBox5->count(), 0);
    QCOMPARE(grid.RowCount() * grid.ColCount(), 1);
    QCOMPARE(grid.Cells(0, 0), QString());
    QCOMPARE(pw.Engine().InputCount() + pw.Engine().OutputCount(), 0);
    QVERIFY(prompter->Texts().empty());
  }

  // Names longer than the engine keeps are cut at a character boundary, never inside one.
  void longNamesAreCutAtACharacter() {
    TPlantWindow pw;
    std::string title(254, 'a');
    title += "жж";  // a two-byte character across the 255th byte
    AddSeries(pw.W, title, TPlant().U1);
    pw.W.PageControl1->setCurrentIndex(kMIMOPageIndex);
    QVERIFY(pw.Drop(*pw.Page.ListBox6, {4}));
    QCOMPARE(pw.Page.ListBox6->item(0)->text(), QString::fromStdString(title));
    QCOMPARE(pw.Engine().InputNames()[0], std::string(254, 'a'));
  }

  // The structure dialog's entries: a refused one shows its message, stays open and changes
  // nothing; an accepted one is written.
  void structureDialogEntries() {
    struct TCase {
      const char* Name;
      QString Delay;
      int NumOrder, DenOrder;
      bool Integrator;
      QString IntegratorOrder;
      std::string Message;  // empty: accepted
      TStructure Stored;
    };
    const TStructure before{0, 0, 1, 0};
    const TCase cases[] = {
        {"plain", QStringLiteral("3"), 2, 3, false, QStringLiteral("9"), "", {3, 2, 3, 0}},
        {"negative delay", QStringLiteral("-2"), 1, 1, false, {}, "", {-2, 1, 1, 0}},
        {"integrator equal",
         QStringLiteral("0"),
         0,
         2,
         true,
         QStringLiteral("2"),
         "",
         {0, 0, 2, 2}},
        {"integrator 0 accepted",
         QStringLiteral("1"),
         0,
         2,
         true,
         QStringLiteral("0"),
         "",
         {1, 0, 2, 0}},
        {"integrator above", QStringLiteral("1"), 0, 2, true, QStringLiteral("3"),
         "Порядок интегратора не может быть больше порядка знаменателя!", before},
        {"empty delay", {}, 0, 2, false, {}, "Заполните все поля!", before},
        {"empty integrator", QStringLiteral("1"), 0, 2, true, {}, "Заполните все поля!", before},
        {"no numerator order",
         QStringLiteral("1"),
         -1,
         2,
         false,
         {},
         "Заполните все поля!",
         before},
        {"lone minus", QStringLiteral("-"), 0, 2, false, {}, "", before},
        {"delay beyond the integers", QStringLiteral("99999999999"), 0, 2, false, {}, "", before},
    };
    for (const TCase& c : cases) {
      ScopedRecordingPrompter prompter;
      ScopedModalRunner modal;
      TPlantWindow pw;
      QVERIFY(pw.Drop(*pw.Page.ListBox6, {0}));
      QVERIFY(pw.Drop(*pw.Page.ListBox5, {2}));
      modal.Queue(Enter(c.Delay, c.NumOrder, c.DenOrder, c.Integrator, c.IntegratorOrder));
      TPlantWindow::DoubleClick(*pw.Page.StringGrid11, 1, 1);
      QCOMPARE(modal.Shown().size(), std::size_t{1});
      QCOMPARE(pw.Dialog.Edit4->text().isEmpty(), true);  // reset after either button
      const bool convertError = c.Message.empty() && c.Stored == before;
      const TStructure stored = StructureOf(*pw.Engine().Channels()[0][0]);
      QVERIFY2(stored == c.Stored, c.Name);
      if (convertError) {
        QVERIFY2(prompter->Texts().size() == 1, c.Name);  // the conversion error
      } else if (c.Message.empty()) {
        QVERIFY2(prompter->Texts().empty(), c.Name);
        const QString text = QStringLiteral("num=%1;\rdenum=%2;\rdelay=%3;\ri=%4;")
                                 .arg(c.Stored.NumOrder)
                                 .arg(c.Stored.DenOrder)
                                 .arg(c.Stored.Delay)
                                 .arg(c.Stored.IntegratorOrder);
        QCOMPARE(pw.Page.StringGrid11->Cells(1, 1), text);
      } else {
        QVERIFY2(prompter->Texts() == std::vector<std::string>{c.Message}, c.Name);
        QCOMPARE(pw.Page.StringGrid11->Cells(1, 1), kDefaultSettings);
      }
    }
  }

  // The dialog opens with the channel's caption and structure; a header cell opens nothing.
  void dialogShowsTheChannel() {
    ScopedModalRunner modal;
    TPlantWindow pw;
    QVERIFY(pw.Drop(*pw.Page.ListBox6, {0, 1}));
    QVERIFY(pw.Drop(*pw.Page.ListBox5, {2, 3}));
    pw.W.Korvel->MIMO().SetChannel(1, 0, 4, 1, 3, 2);
    pw.Page.ShowMIMOSettings();
    QStringList seen;
    modal.Queue([&seen](QDialog& d) {
      auto& dialog = static_cast<TFormChangeModelMIMO&>(d);
      seen << dialog.windowTitle() << dialog.Edit4->text() << dialog.Edit3->text()
           << QString::number(dialog.ComboBox1->currentIndex())
           << QString::number(dialog.ComboBox2->currentIndex())
           << QString::number(dialog.CheckBox1->isChecked()) << dialog.Edit1->text()
           << QString::number(dialog.Edit1->isEnabled());
      return int(QDialog::Rejected);
    });
    TPlantWindow::DoubleClick(*pw.Page.StringGrid11, 1, 2);
    QCOMPARE(seen, (QStringList{QStringLiteral("Настройка модели"), QStringLiteral("u2-y1"),
                                QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("3"),
                                QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
    TPlantWindow::DoubleClick(*pw.Page.StringGrid11, 0, 1);
    TPlantWindow::DoubleClick(*pw.Page.StringGrid11, 1, 0);
    QCOMPARE(modal.Shown().size(), std::size_t{1});
  }

  // "Задать общую модель": an accepted entry becomes the defaults and every channel's structure;
  // a refused or cancelled one changes no channel (each had its own structure).
  void commonModel() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    TPlantWindow pw;
    QVERIFY(pw.Drop(*pw.Page.ListBox6, {0, 1}));
    QVERIFY(pw.Drop(*pw.Page.ListBox5, {2}));
    pw.W.Korvel->MIMO().SetChannel(1, 0, 5, 1, 2, 0);
    QString caption;
    modal.Queue([&caption](QDialog& d) {
      caption = static_cast<TFormChangeModelMIMO&>(d).Edit4->text();
      return Enter(QStringLiteral("1"), 0, 1, true, QStringLiteral("3"))(d);
    });
    QTest::mouseClick(pw.Page.Button26, Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Общая модель"));
    QCOMPARE(StructureOf(*pw.Engine().Channels()[0][0]), (TStructure{0, 0, 1, 0}));
    QCOMPARE(StructureOf(*pw.Engine().Channels()[0][1]), (TStructure{5, 1, 2, 0}));
    QCOMPARE(pw.Engine().DefaultDelay, 0);

    modal.Queue(Enter(QStringLiteral("2"), 1, 3, true, QStringLiteral("1")));
    QTest::mouseClick(pw.Page.Button26, Qt::LeftButton);
    for (int input : {0, 1})
      QCOMPARE(StructureOf(*pw.Engine().Channels()[0][input]), (TStructure{2, 1, 3, 1}));
    QCOMPARE(pw.Page.StringGrid11->Cells(1, 2), QStringLiteral("num=1;\rdenum=3;\rdelay=2;\ri=1;"));
    // A channel added later takes the new defaults.
    QVERIFY(pw.Drop(*pw.Page.ListBox5, {3}));
    QCOMPARE(StructureOf(*pw.Engine().Channels()[1][0]), (TStructure{2, 1, 3, 1}));
    QCOMPARE(
        prompter->Texts(),
        std::vector<std::string>{"Порядок интегратора не может быть больше порядка знаменателя!"});
  }

  // The 2 x 2 plant identified through the page, one channel failing (its delay is as long as
  // the interval): results, colours by status, the results tab, and the viewer of exactly the
  // channel double-clicked.
  void twoByTwoPlantWithAFailingChannel() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    TPlantWindow pw;
    TMIMOPage& page = pw.Page;
    std::vector<const TDynamicIdent*> viewed;
    ViewerSpy spy(page, viewed);
    QVERIFY(pw.Drop(*page.ListBox6, {0, 1}));
    QVERIFY(pw.Drop(*page.ListBox5, {2, 3}));
    modal.Queue(Enter(QString::number(kPoints), 0, 1, false, {}));
    TPlantWindow::DoubleClick(*page.StringGrid11, 1, 2);  // u2 -> y1
    QCOMPARE(pw.Engine().Channels()[0][1]->Delay, kPoints);

    pw.Calculate();
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Расчет проведен!"});
    QCOMPARE(page.PageControl7->currentIndex(), 1);
    TStringGrid& results = *page.StringGrid12;
    QCOMPARE(results.RowCount(), 3);
    QCOMPARE(results.ColCount(), 3);
    QCOMPARE(results.Cells(1, 0), QStringLiteral("y1"));
    QCOMPARE(results.Cells(0, 2), QStringLiteral("u2"));
    QCOMPARE(results.Cells(1, 2), QStringLiteral("Ошибка расчета!;"));
    QCOMPARE(pw.Engine().Channels()[0][1]->Status, std::uint8_t{kChannelNoResult});
    results.SetCurrentCell(2, 2);
    QCOMPARE(page.CellColor(results, 1, 2), TMIMOPage::kPlainColor);
    QCOMPARE(page.CellColor(results, 0, 1), TMIMOPage::kCaptionColor);
    // y1 is stable: identified; y2 grows: a negative denominator coefficient.
    QCOMPARE(pw.Engine().Channels()[0][0]->Status, std::uint8_t{kChannelIdentified});
    QCOMPARE(page.CellColor(results, 1, 1), TMIMOPage::kIdentifiedColor);
    for (int input : {0, 1})
      QCOMPARE(pw.Engine().Channels()[1][input]->Status, std::uint8_t{kChannelNegativeDenominator});
    QCOMPARE(page.CellColor(results, 2, 1), TMIMOPage::kNegativeColor);
    QCOMPARE(page.CellColor(results, 2, 2), TMIMOPage::kNegativeCurrentColor);
    const TDynIdentificationParam& y1u1 = *pw.Engine().Channels()[0][0];
    std::string numerator, denominator;
    y1u1.Ident->Model.GetTransferFunction(numerator, denominator);
    QCOMPARE(results.Cells(1, 1),
             QString::fromStdString("R2=" + FormatValue(y1u1.Ident->Model.R2) + ";\nnum=" +
                                    numerator + ";\ndenum=" + denominator + ";\ndelay=0;"));
    QVERIFY(y1u1.Ident->Model.R2 > 0.5);

    // The viewer opens for an identified channel only, and for that channel.
    TPlantWindow::DoubleClick(results, 2, 1);
    TPlantWindow::DoubleClick(results, 1, 2);
    TPlantWindow::DoubleClick(results, 1, 0);
    QCOMPARE(viewed,
             (std::vector<const TDynamicIdent*>{pw.Engine().Channels()[1][0]->Ident.get()}));
    // The interval's sub-series belong to the project; its series are as they were.
    QCOMPARE(pw.W.Korvel->Project().SeriesCount(), 4);
  }

  // After an input or output is removed, the results grid shows the remaining channels' own
  // results, colours and viewers.
  void removalReRendersTheResults() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    TPlantWindow pw;
    TMIMOPage& page = pw.Page;
    std::vector<const TDynamicIdent*> viewed;
    ViewerSpy spy(page, viewed);
    QVERIFY(pw.Drop(*page.ListBox6, {0, 1}));
    QVERIFY(pw.Drop(*page.ListBox5, {2, 3}));
    modal.Queue(Enter(QString::number(kPoints), 0, 1, false, {}));
    TPlantWindow::DoubleClick(*page.StringGrid11, 2, 1);  // u1 -> y2 fails
    pw.Calculate();

    page.ListBox6->item(0)->setSelected(true);  // u1 goes
    TPlantWindow::DoubleClickItem(*page.ListBox6, 0);
    TStringGrid& results = *page.StringGrid12;
    QCOMPARE(results.RowCount(), 2);
    QCOMPARE(results.Cells(0, 1), QStringLiteral("u2"));
    const TDynMIMOIdentification& engine = pw.Engine();
    QCOMPARE(engine.InputNames(), std::vector<std::string>{"u2"});
    QVERIFY(results.Cells(1, 1).startsWith(QStringLiteral("R2=")));
    QVERIFY(results.Cells(2, 1).startsWith(QStringLiteral("R2=")));
    QCOMPARE(page.CellColor(results, 2, 1), TMIMOPage::kNegativeColor);
    TPlantWindow::DoubleClick(results, 1, 1);
    QCOMPARE(viewed, std::vector<const TDynamicIdent*>{engine.Channels()[0][0]->Ident.get()});

    page.ListBox5->item(0)->setSelected(true);  // y1 goes
    TPlantWindow::DoubleClickItem(*page.ListBox5, 0);
    QCOMPARE(results.ColCount(), 2);
    QCOMPARE(results.Cells(1, 0), QStringLiteral("y2"));
    QCOMPARE(page.CellColor(results, 1, 1), TMIMOPage::kNegativeColor);
    QCOMPARE(page.StringGrid11->ColCount(), 2);
  }

  // The channel viewer: the channel's own model, the chart hidden at the created width, shown
  // beside the model at 941 and hidden again at 462 once the chart has been laid out, with the
  // measured output and the model's run from it.
  void channelViewer() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    TPlantWindow pw;
    TMIMOPage& page = pw.Page;
    QVERIFY(pw.Drop(*page.ListBox6, {0, 1}));
    QVERIFY(pw.Drop(*page.ListBox5, {2}));
    pw.Calculate();
    const TDynamicIdent& ident = *pw.Engine().Channels()[0][1]->Ident;
    QStringList seen;
    modal.Queue([&](QDialog& d) {
      auto* viewer = qobject_cast<TFormShowDynIdent*>(&d);
      if (viewer == nullptr) return int(QDialog::Rejected);
      seen << viewer->windowTitle() << viewer->Label1->text() << QString::number(viewer->width())
           << QString::number(viewer->ChartShown())
           << QString::number(viewer->SpeedButton1->isEnabled());
      const TChart& chart = *viewer->Chart8;
      seen << QString::number(chart.SeriesCount())
           << QString::fromStdString(chart.SeriesAt(0).Data().Title)
           << QString::fromStdString(chart.SeriesAt(1).Data().Title);
      const bool curves = chart.SeriesAt(0).Data().Appearance.SeriesColor == clBlue &&
                          chart.SeriesAt(1).Data().Appearance.SeriesColor == clRed &&
                          Ys(chart.SeriesAt(0).Data()) == Ys(*ident.OutputCopy) &&
                          chart.SeriesAt(1).Data().Count() == ident.OutputCopy->Count();
      seen << QString::number(curves);
      viewer->show();  // shown, so that its layout follows the chart as the user sees it
      if (!QTest::qWaitForWindowExposed(viewer)) return int(QDialog::Rejected);
      QTest::mouseClick(viewer->SpeedButton1, Qt::LeftButton);
      // The chart laid out beside the model: the form's minimum width now counts it.
      const bool laidOut = QTest::qWaitFor(
          [viewer] { return viewer->minimumWidth() > TFormShowDynIdent::kHiddenChartWidth; });
      seen << QString::number(viewer->width()) << QString::number(laidOut)
           << QString::number(viewer->Chart8->isVisibleTo(viewer));
      viewer->CheckBox4->setChecked(true);
      seen << QString::number(chart.SeriesAt(1).Data().Appearance.ShowPoints);
      QTest::mouseClick(viewer->SpeedButton1, Qt::LeftButton);
      seen << QString::number(viewer->width())
           << QString::number(viewer->Chart8->isVisibleTo(viewer));
      viewer->hide();
      return int(QDialog::Rejected);
    });
    TPlantWindow::DoubleClick(*page.StringGrid12, 1, 2);  // u2 -> y1
    QCOMPARE(modal.Shown().size(), std::size_t{1});
    QCOMPARE(seen, (QStringList{QStringLiteral("Модель"), QString::fromStdString(ident.Model.Name),
                                QStringLiteral("455"), QStringLiteral("0"), QStringLiteral("1"),
                                QStringLiteral("2"), QStringLiteral("Исходные значения"),
                                QStringLiteral("Рассчитанные значения"), QStringLiteral("1"),
                                QStringLiteral("941"), QStringLiteral("1"), QStringLiteral("1"),
                                QStringLiteral("1"), QStringLiteral("462"), QStringLiteral("0")}));
  }

  // Both grids measure a cell as they draw it (a name on one line, a channel text a line per ";"
  // below a 5-pixel gap, 22 pixels apart, inside margins of 10 and 2 pixels and 2 above and below
  // beside the grid line) and give every cell that room: third-order transfer functions are read
  // whole, wider than the designed 150-pixel columns.
  void channelTextsAreMeasuredAsDrawn() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    TPlantWindow pw;
    TMIMOPage& page = pw.Page;
    QVERIFY(pw.Drop(*page.ListBox6, {0, 1}));
    QVERIFY(pw.Drop(*page.ListBox5, {2, 3}));
    modal.Queue(Enter(QStringLiteral("0"), 0, 3, false, {}));
    page.Button26Click();
    pw.Calculate();
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Расчет проведен!"});
    for (TStringGrid* grid : {page.StringGrid11, page.StringGrid12}) {
      const QFontMetrics metrics = grid->fontMetrics();
      const int line = grid->GridLineWidth();
      for (int col = 0; col < grid->ColCount(); ++col)
        for (int row = 0; row < grid->RowCount(); ++row) {
          const QString text = grid->Cells(col, row);
          QSize expected;
          if (text.isEmpty()) {
            expected = QSize();
          } else if (col == 0 || row == 0) {
            expected =
                QSize(metrics.horizontalAdvance(text) + 12 + line, metrics.height() + 4 + line);
          } else {
            QStringList pieces = text.split(QLatin1Char(';'));
            pieces.removeLast();  // after the last ";"
            int widest = 0;
            for (QString piece : pieces) {
              if (piece.startsWith(QLatin1Char('\r')) || piece.startsWith(QLatin1Char('\n')))
                piece.remove(0, 1);
              widest = std::max(widest, metrics.horizontalAdvance(piece));
            }
            const int lines = static_cast<int>(pieces.size());
            expected =
                QSize(widest + 12 + line, 4 + 5 + 22 * (lines - 1) + metrics.height() + line);
          }
          const QSize measured = TMIMOPage::StringGrid11MeasureCell(*grid, col, row);
          QCOMPARE(measured, expected);
          QVERIFY(grid->ColWidth(col) >= measured.width());
          QVERIFY(grid->RowHeight(row) >= measured.height());
        }
    }
    QVERIFY(page.StringGrid12->Cells(1, 1).contains(QStringLiteral("*s^3 + ")));
    QVERIFY(page.StringGrid12->ColWidth(1) > 150);
  }

  // The calculation refuses without outputs, inputs or an interval, and with a listed series
  // that has left the project; the page shown again keeps its interval while it exists.
  void calculationNeedsEverything() {
    ScopedRecordingPrompter prompter;
    TPlantWindow pw;
    TMIMOPage& page = pw.Page;
    QCOMPARE(page.Combobox11->count(), 1);
    QCOMPARE(page.Combobox11->itemText(0), QStringLiteral("all"));
    QTest::mouseClick(page.Button22, Qt::LeftButton);
    QVERIFY(pw.Drop(*page.ListBox6, {0}));
    QTest::mouseClick(page.Button22, Qt::LeftButton);
    QVERIFY(pw.Drop(*page.ListBox5, {2}));
    page.Combobox11->setCurrentIndex(-1);
    QTest::mouseClick(page.Button22, Qt::LeftButton);
    QCOMPARE(prompter->Texts(), std::vector<std::string>(3, "Заполните все поля!"));

    page.Combobox11->setCurrentIndex(0);
    pw.W.PageControl1->setCurrentIndex(kStartPageIndex);
    pw.W.PageControl1->setCurrentIndex(kMIMOPageIndex);
    QCOMPARE(page.Combobox11->currentIndex(), 0);

    prompter->Clear();
    pw.W.Korvel->Project().DeleteSeries(0, true);  // u1, still listed
    pw.W.SeriesDeleted(0);
    pw.Calculate();
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Заполните все поля!"});
    QVERIFY(!pw.W.JobRunning());
    QCOMPARE(pw.Engine().Channels()[0][0]->Status, std::uint8_t{kChannelNoResult});
  }
};

KORVEL_REGISTER_QT_TEST(MIMOPageTest);

#include "MIMOPageTest.moc"
