// The model viewers show their texts whole: the dynamic model's table with every row in view and
// each caption and value in its column, the equation or formula in a line as wide as it, the
// channel viewer as wide as designed unless a text needs more, the series export dialog's lists
// as wide as the longest title.

#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include <string>

#include "analysis/identification/classDynamicIdent.h"
#include "core/models/classDynamicModel.h"
#include "core/models/classModel.h"
#include "core/project/classProject.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/WholeGrid.h"
#include "ui/dialogs/fSave.h"
#include "ui/dialogs/fShowDynIdent.h"
#include "ui/dialogs/fShowDynModels.h"
#include "ui/dialogs/fViewStatModel.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WholeTexts.h"

namespace {

// A model of orders `orderX` and `orderY` whose coefficients have many digits.
TDynamicModel ModelOfOrders(int orderX, int orderY) {
  TDynamicModel model;
  model.Name = "x_Интервал 1-y_Интервал 1";
  model.InputName = "x_Интервал 1";
  model.OutputName = "y_Интервал 1";
  model.OrderX = orderX;
  model.OrderY = orderY;
  for (int k = 0; k <= orderX; ++k) {
    model.Numerator.push_back(1.2345678 + k);
    model.CoefX.push_back(0.12345678 / (k + 1));
  }
  for (int k = 0; k <= orderY; ++k) {
    model.Denominator.push_back(27.127344 + k);
    model.CoefY.push_back(-0.87654321 / (k + 1));
  }
  model.Gain = 1.5;
  model.SampleTime = 1;
  model.DeadTime = 3;
  model.R2 = 0.98765432;
  model.R2Adjusted = 0.97654321;
  return model;
}

// The line shows its text whole; the texts here are chosen to fit the test screen's width.
bool LineWhole(const QLineEdit& edit) {
  const int needed = LineEditWidthFor(edit, edit.text());
  return needed < edit.screen()->availableGeometry().width() * 9 / 10 && edit.width() >= needed;
}

bool Show(QWidget& window) {
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

}  // namespace

class ModelViewersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The stored model's viewer: its nine rows in view, the widest caption ("Коэффициенты
  // знаменателя ПФ") and the coefficient lists whole, the difference equation whole.
  void dynamicModelViewerShowsItsTableWhole() {
    TFormShowDynModels viewer(nullptr, ModelOfOrders(1, 2));
    QVERIFY(Show(viewer));
    const TStringGrid& grid = *viewer.StringGrid1;
    QCOMPARE(grid.RowCount(), 9);
    QString cut;
    QVERIFY2(ShowsEveryCellWhole(grid, cut), qPrintable(cut));
    QVERIFY2(LineWhole(*viewer.Edit1), qPrintable(viewer.Edit1->text()));
    // The value column still fills the grid beside the caption column, less 12 pixels.
    QCOMPARE(grid.ColWidth(1), grid.width() - grid.ColWidth(0) - 12);
    // The user widens the viewer: the value column follows.
    const int before = grid.ColWidth(1);
    viewer.resize(viewer.width() + 80, viewer.height());
    QTRY_COMPARE(grid.ColWidth(1), before + 80);
  }

  // The channel viewer of a short model keeps its designed widths; a model whose equation needs a
  // wider panel grows the viewer by that much, with the chart hidden and shown alike.
  void channelViewerGrowsOnlyForItsTexts() {
    TDynamicIdent shortIdent;
    shortIdent.Model = ModelOfOrders(0, 1);
    TFormShowDynIdent shortViewer(nullptr, shortIdent);
    QVERIFY(Show(shortViewer));
    QCOMPARE(shortViewer.width(), TFormShowDynIdent::kCreatedWidth);
    QString cut;
    QVERIFY2(ShowsEveryCellWhole(*shortViewer.StringGrid1, cut), qPrintable(cut));

    TDynamicIdent longIdent;
    longIdent.Model = ModelOfOrders(1, 2);
    TFormShowDynIdent viewer(nullptr, longIdent);
    QVERIFY(Show(viewer));
    const int extra = viewer.width() - TFormShowDynIdent::kCreatedWidth;
    QVERIFY(extra > 0);
    QVERIFY2(LineWhole(*viewer.Edit1), qPrintable(viewer.Edit1->text()));
    QVERIFY2(ShowsEveryCellWhole(*viewer.StringGrid1, cut), qPrintable(cut));
    viewer.SpeedButton1Click();
    QTRY_COMPARE(viewer.width(), TFormShowDynIdent::kShownChartWidth + extra);
    QVERIFY(LineWhole(*viewer.Edit1));
    viewer.SpeedButton1Click();
    QTRY_COMPARE(viewer.width(), TFormShowDynIdent::kHiddenChartWidth + extra);
  }

  // The static model viewer: the formula of two inputs whole, "R2(нормированный)" and the
  // values whole in the two-row table.
  void staticModelViewerShowsFormulaAndFitWhole() {
    TStaticModel model;
    model.Name = "Модель 1";
    model.OutputName = "Температура_Интервал 1";
    model.HasFreeTerm = true;
    model.FreeTerm = 12.3456789;
    model.Coefficients = {0};
    for (int input = 1; input <= 2; ++input) {
      model.InputNames.push_back("Газ " + std::to_string(input) + "_Интервал 1");
      model.Coefficients.push_back(-0.123456789 * input);
    }
    model.CoefCount = static_cast<int>(model.Coefficients.size());
    model.R2 = 0.98765432;
    model.R2Adjusted = 0.97654321;
    TFormViewStatModel viewer(nullptr, model);
    QVERIFY(Show(viewer));
    QVERIFY2(LineWhole(*viewer.Edit1), qPrintable(viewer.Edit1->text()));
    QString cut;
    QVERIFY2(ShowsEveryCellWhole(*viewer.StringGrid1, cut), qPrintable(cut));
    QCOMPARE(viewer.StringGrid1->ColWidth(1),
             viewer.StringGrid1->width() - viewer.StringGrid1->ColWidth(0) - 12);
  }

  // The export dialog's lists are as wide as the longest series title, on both sides.
  void exportListsShowTheLongestTitle() {
    TProject project;
    for (const char* title : {"A", "Температура отходящих газов после рекуператора_Интервал 12"}) {
      TStatisticSeries s = SeriesOf({45000, 45001}, {1, 2});
      s.Title = title;
      project.AddSeries(s, false, false);
    }
    TFormSave dialog;
    dialog.Attach(project, [] {});
    dialog.Prepare();
    QVERIFY(Show(dialog));
    const int needed = ItemsWidth(*dialog.ListBox1);
    QVERIFY(needed > 220);
    QVERIFY(dialog.ListBox1->width() >= needed);
    QVERIFY(dialog.ListBox2->width() >= needed);
  }
};

KORVEL_REGISTER_QT_TEST(ModelViewersTest);

#include "ModelViewersTest.moc"
