// Widgets that show their texts whole: a grid of results given the room of its cells, an owner's
// measure taken as a row's room, a list as wide as its widest name, a drop-down list as wide as
// its chosen name, a read-only line as wide as its text, a viewer's captions and values side by
// side, the model table's columns as wide as their texts.

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <algorithm>
#include <memory>

#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/WholeGrid.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/classFiltredStringGrid.h"

namespace {

// A window holding `control` beside a neighbour that takes every pixel it is given.
struct TRow {
  QWidget Window;
  QWidget* Neighbour = new QWidget(&Window);
  explicit TRow(QWidget* control) {
    auto* layout = new QHBoxLayout(&Window);
    control->setParent(&Window);
    layout->addWidget(control);
    layout->addWidget(Neighbour, 1);
  }
  bool Show(QSize size) {
    Window.resize(size);
    Window.show();
    return QTest::qWaitForWindowExposed(&Window);
  }
};

// A grid of 2 x 10 metrics, the caption column wider than the value column.
TStringGrid* MetricsGrid() {
  auto* grid = new TStringGrid;
  grid->SetColCount(2);
  grid->SetRowCount(10);
  for (int row = 0; row < 10; ++row) {
    grid->SetCells(0, row, QStringLiteral("Коэффициент детерминации норм. %1").arg(row));
    grid->SetCells(1, row, QStringLiteral("0.99997348"));
  }
  grid->FitToTexts();
  return grid;
}

}  // namespace

class WholeTextsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Shown whole both ways, a grid in a window far too small for it takes the room of every cell
  // (the window grows) and no more beside a greedy neighbour; it never scrolls.
  void gridShownWholeTakesTheRoomOfItsCells() {
    TStringGrid* grid = MetricsGrid();
    grid->SetShownWhole(Qt::Horizontal | Qt::Vertical);
    TRow row(grid);
    QVERIFY(row.Show(QSize(200, 100)));
    QTRY_COMPARE(grid->size(), grid->ContentsSize());
    QVERIFY(!Scrolls(*grid->horizontalScrollBar()) && !Scrolls(*grid->verticalScrollBar()));
    // A column resized by the user or by the grid's owner: the room follows.
    grid->SetColWidth(1, grid->ColWidth(1) + 40);
    QTRY_COMPARE(grid->size(), grid->ContentsSize());
  }

  // Shown whole in height only, a grid wider than its window shows every row, and the scroll bar
  // it needs sideways beneath them.
  void gridWholeInHeightScrollsOnlySideways() {
    TStringGrid* grid = MetricsGrid();
    grid->SetShownWhole(Qt::Vertical);
    grid->setMinimumWidth(0);
    TRow row(grid);
    row.Window.setMaximumWidth(300);
    QVERIFY(row.Show(QSize(300, 100)));
    QTRY_VERIFY(Scrolls(*grid->horizontalScrollBar()));
    QTRY_VERIFY(!Scrolls(*grid->verticalScrollBar()));
    QVERIFY(grid->viewport()->height() >= grid->verticalHeader()->length());
  }

  // An owner's measure is the whole room its drawing needs: the row takes it as it stands, as
  // the column takes its width.
  void fitToTextsTakesTheOwnersMeasure() {
    TStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetDefaultRowHeight(20);
    grid.SetDefaultColWidth(20);
    grid.SetCells(1, 1, QStringLiteral("a;b;c;"));
    grid.OnMeasureCell = [&grid](int col, int row) {
      return grid.Cells(col, row).isEmpty() ? QSize() : QSize(57, 71);
    };
    grid.FitToTexts();
    QCOMPARE(grid.ColWidth(1), 57);
    QCOMPARE(grid.RowHeight(1), 71);
    QCOMPARE(grid.RowHeight(0), 20);  // no text: as it was
  }

  // A list keeps room for its widest name as names come and go, however narrow its window.
  void listKeepsItsWidestItemWhole() {
    auto* list = new QListWidget;
    KeepItemsWhole(*list);
    TRow row(list);
    QVERIFY(row.Show(QSize(120, 200)));
    const QString longName = QStringLiteral("Температура на выходе из печи, °C (верх)");
    list->addItem(QStringLiteral("u1"));
    list->addItem(longName);
    const int longWidth = list->fontMetrics().horizontalAdvance(longName);
    QTRY_VERIFY(list->viewport()->width() > longWidth);
    delete list->takeItem(1);
    QTRY_VERIFY(list->minimumWidth() < longWidth);
    list->clear();
    QVERIFY(list->minimumWidth() < longWidth);
  }

  // A read-only line keeps the room of its text, never less than the least width asked for.
  // A drop-down list filled once its row is laid out, in a row narrower than its items, keeps
  // the chosen item's room (its own least size stays that of its first, empty state).
  void dropDownKeepsItsChoiceWhole() {
    auto* combo = new QComboBox;
    KeepChoicesWhole(*combo);
    TRow row(combo);
    QVERIFY(row.Show(QSize(60, 40)));
    const QString name = QStringLiteral("Интервал 12 (утренняя смена)");
    combo->addItem(name);
    // The field as the box is laid out when it is looked at: the box follows its items in the
    // event loop's next turn.
    const auto field = [&] {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.currentText = name;
      return combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                            QStyle::SC_ComboBoxEditField, combo);
    };
    QTRY_VERIFY(field().width() >= combo->fontMetrics().horizontalAdvance(name));
  }

  void lineKeepsItsTextWhole() {
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    KeepTextWhole(*edit, 100);
    TRow row(edit);
    QVERIFY(row.Show(QSize(50, 40)));
    QTRY_VERIFY(edit->width() >= 100);
    const QString equation =
        QStringLiteral("y[i]=0.076130791*x[i] + 0.90483677*y[i-1] + 0.0012345678*y[i-2]");
    edit->setText(equation);
    QTRY_VERIFY(edit->width() >= LineEditWidthFor(*edit, equation));
    QVERIFY(LineEditWidthFor(*edit, equation) > edit->fontMetrics().horizontalAdvance(equation));
  }

  // A viewer's captions and values: the caption column as wide as its captions, and the grid
  // never narrower than both columns need beside each other with the viewer's margin.
  void captionsAndValuesSideBySide() {
    TStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetColWidth(0, 50);
    grid.SetCells(0, 0, QStringLiteral("Коэффициенты знаменателя ПФ"));
    grid.SetCells(1, 0, QStringLiteral("1234.5678 123.45678 12.345678 1.2345678 1 "));
    FitCaptionsAndValues(grid, 12);
    QCOMPARE(grid.ColWidth(0), grid.CellTextSize(0, 0).width());
    QCOMPARE(grid.minimumWidth(), grid.ColWidth(0) + grid.CellTextSize(1, 0).width() + 12);
    FillValueColumn(grid, grid.minimumWidth(), 12);
    QCOMPARE(grid.ColWidth(1), grid.CellTextSize(1, 0).width());
  }

  // The model table's columns as wide as their widest text: a caption with room for the filter
  // picture where the column can be filtered, a long cell's text whole.
  void modelTableColumnsFitTheirTexts() {
    QWidget host;
    TFiltredStringGrid table(&host);
    table.SetDefaultColWidth(30);
    TStringTable& source = table.SourceGrid();
    source.SetSize(3, 2);
    source.SetCell(1, 0, "Имя");
    source.SetCell(2, 0, "K1(Температура на входе)");
    source.SetCell(1, 1, "Интервал 12_cutL+");
    source.SetCell(2, 1, "-0.69990303");
    table.SetFilterableCols({2});
    table.Reload();
    table.FitColumnsToTexts();
    QHeaderView& captions = *table.Grid()->horizontalHeader();
    QCOMPARE(table.ColWidth(2), captions.sectionSizeHint(1) + table.FilterIcon().width());
    const QFontMetrics metrics = table.Grid()->fontMetrics();
    QVERIFY(table.ColWidth(1) > metrics.horizontalAdvance(QStringLiteral("Интервал 12_cutL+")));
  }
};

KORVEL_REGISTER_QT_TEST(WholeTextsTest);

#include "WholeTextsTest.moc"
