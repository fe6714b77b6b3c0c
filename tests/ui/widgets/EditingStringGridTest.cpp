#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

#include "tests/support/RecordingPrompter.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/ToolTipRequest.h"
#include "ui/dialogs/Unit7.h"
#include "ui/widgets/classEditingStringGrid.h"

namespace {

// A window holding the grid (6 columns, 30 rows, one fixed row and column, cells "c,r") at an
// offset, so that the editor's placement in the grid's parent shows, and a second edit that can
// take the focus.
struct Window {
  QWidget Host;
  editingStringGrid* Grid = new editingStringGrid(&Host);
  QLineEdit* Other = new QLineEdit(&Host);
  std::vector<QPoint> Selected;

  Window() {
    Host.resize(500, 400);
    Grid->setGeometry(20, 30, 420, 300);
    Other->setGeometry(20, 350, 100, 24);
    Grid->SetColCount(6);
    Grid->SetRowCount(30);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(1);
    for (int c = 0; c < 6; ++c)
      for (int r = 0; r < 30; ++r) Grid->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    Grid->OnSelectCells = [this](editingStringGrid* sender, int col, int row) {
      QCOMPARE(sender, Grid);
      Selected.emplace_back(col, row);
    };
  }

  bool Show() {
    Host.show();
    Host.activateWindow();
    return QTest::qWaitForWindowActive(&Host);
  }

  void Click(int col, int row) {
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->CellRect(col, row).center());
  }

  // Where the editor of a cell lies in the coordinates of the grid's parent: the cell's size, 2 px
  // right of and below the cell's top left corner.
  QRect CellInHost(int col, int row) const {
    const QRect cell = Grid->CellRect(col, row);
    return QRect(Grid->viewport()->mapTo(&Host, cell.topLeft()) + QPoint(2, 2), cell.size());
  }

  void OpenEditorWithFocus(int col, int row) {
    Click(col, row);
    QTest::mouseClick(Grid->Editor(), Qt::LeftButton);
    Grid->Editor()->setFocus();
  }
};

}  // namespace

class EditingStringGridTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void listsKeepTheirOrderWithoutDuplicates() {
    editingStringGrid grid;
    grid.AddEditableCols({1, 7, 5, 3, 7});
    QCOMPARE(grid.EditableCols(), (integerArray{1, 7, 5, 3}));
    QCOMPARE(grid.EditableColCount(), 4);
    grid.RemoveEditableCol(7);
    QCOMPARE(grid.EditableCols(), (integerArray{1, 5, 3}));
    grid.AddEditableRows({2, 3, 4, 3, 3});
    grid.RemoveEditableRow(3);
    grid.RemoveEditableRow(9);
    QCOMPARE(grid.EditableRows(), (integerArray{2, 4}));
    grid.AddEditableCell(10, 11);
    grid.AddEditableCell(10, 13);
    grid.AddEditableCell(10, 11);
    grid.AddEditableCell(11, 10);
    grid.RemoveEditableCell(10, 13);
    QCOMPARE(grid.EditableCells(), (pointarray{{10, 11}, {11, 10}}));
    QCOMPARE(grid.EditableCellCount(), 2);
    grid.ClearEditable();
    QCOMPARE(grid.EditableColCount() + grid.EditableRowCount() + grid.EditableCellCount(), 0);
    QVERIFY(!grid.EditingEnabled());  // off after creation
  }

  void selectionOpensTheEditorOnlyOverEditableCells() {
    struct Case {
      bool Editing;
      QPoint Cell;
      bool Opens;
    } const cases[] = {
        {false, {2, 3}, false},  // listed column, editing off
        {true, {2, 5}, true},    // listed column
        {true, {4, 4}, true},    // listed row
        {true, {5, 7}, true},    // listed cell
        {true, {3, 3}, false},   // nothing listed
        {false, {5, 7}, false},
    };
    for (const Case& c : cases) {
      Window w;
      QVERIFY(w.Show());
      w.Grid->AddEditableCol(2);
      w.Grid->AddEditableRow(4);
      w.Grid->AddEditableCell(5, 7);
      w.Grid->SetEditingEnabled(c.Editing);
      w.Click(c.Cell.x(), c.Cell.y());
      QCOMPARE(w.Grid->Col(), c.Cell.x());
      QCOMPARE(w.Grid->Editor()->isVisible(), c.Opens);
      QCOMPARE(w.Selected.size(), std::size_t{c.Opens ? 1u : 0u});
      if (!c.Opens) continue;
      QCOMPARE(w.Selected[0], c.Cell);
      QCOMPARE(w.Grid->Editor()->parentWidget(), &w.Host);
      QCOMPARE(w.Grid->Editor()->geometry(), w.CellInHost(c.Cell.x(), c.Cell.y()));
      QCOMPARE(w.Grid->Editor()->text(), w.Grid->Cells(c.Cell.x(), c.Cell.y()));
      QVERIFY(!w.Grid->Editor()->hasFocus());  // the user clicks into it
    }
  }

  void cellInTwoListsOpensOnceAndFiresOnce() {
    Window w;
    QVERIFY(w.Show());
    w.Grid->SetEditingEnabled(true);
    w.Grid->AddEditableCol(2);
    w.Grid->AddEditableCell(2, 3);
    w.Click(2, 3);
    QCOMPARE(w.Selected, (std::vector<QPoint>{{2, 3}}));
  }

  void enterWritesUnlessTheOwnerRefuses() {
    for (bool refuse : {false, true}) {
      Window w;
      QVERIFY(w.Show());
      w.Grid->SetEditingEnabled(true);
      w.Grid->AddEditableRow(4);
      QString asked;
      QPoint askedCell;
      w.Grid->OnWriteValue = [&](editingStringGrid*, int col, int row, const QString& value,
                                 bool& canWrite) {
        asked = value;
        askedCell = {col, row};
        if (refuse) canWrite = false;
      };
      w.OpenEditorWithFocus(3, 4);
      QVERIFY(w.Grid->Editor()->hasFocus());
      w.Grid->Editor()->clear();
      QTest::keyClicks(w.Grid->Editor(), QStringLiteral("42"));
      QTest::keyClick(w.Grid->Editor(), Qt::Key_Return);
      QCOMPARE(asked, QStringLiteral("42"));
      QCOMPARE(askedCell, QPoint(3, 4));
      QCOMPARE(w.Grid->Cells(3, 4), refuse ? QStringLiteral("3,4") : QStringLiteral("42"));
      QVERIFY(!w.Grid->Editor()->isVisible());
      QVERIFY(w.Grid->hasFocus());
    }
  }

  void escapeKeepsTheEditorAndLeavingItWritesNothing() {
    Window w;
    QVERIFY(w.Show());
    w.Grid->SetEditingEnabled(true);
    w.Grid->AddEditableCol(1);
    bool asked = false;
    w.Grid->OnWriteValue = [&](editingStringGrid*, int, int, const QString&, bool&) {
      asked = true;
    };
    w.OpenEditorWithFocus(1, 2);
    QTest::keyClicks(w.Grid->Editor(), QStringLiteral("x"));
    QTest::keyClick(w.Grid->Editor(), Qt::Key_Escape);
    QVERIFY(w.Grid->Editor()->isVisible());
    w.Other->setFocus();
    QVERIFY(!w.Grid->Editor()->isVisible());
    QVERIFY(!asked);
    QCOMPARE(w.Grid->Cells(1, 2), QStringLiteral("1,2"));
  }

  // The focus going to a pop-up menu or to another window also closes the editor, without
  // writing; the editor's own context menu (cut, copy, paste) keeps it open.
  void focusToAPopUpOrAnotherWindowClosesTheEditor() {
    for (const char* taker : {"pop-up", "window", "own menu"}) {
      Window w;
      QVERIFY(w.Show());
      w.Grid->SetEditingEnabled(true);
      w.Grid->AddEditableCol(1);
      w.OpenEditorWithFocus(1, 2);
      QTest::keyClicks(w.Grid->Editor(), QStringLiteral("x"));
      QVERIFY(w.Grid->Editor()->hasFocus());
      QMenu menu(&w.Host);
      menu.addAction(QStringLiteral("Удалить фрагмент"));
      QWidget other;
      const bool closes = std::strcmp(taker, "own menu") != 0;
      if (std::strcmp(taker, "pop-up") == 0) {
        menu.popup(w.Host.mapToGlobal(QPoint(50, 50)));
        QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
      } else if (std::strcmp(taker, "window") == 0) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
      } else {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                w.Grid->Editor()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.Grid->Editor(), &click);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
      }
      QVERIFY2(w.Grid->Editor()->isVisible() == !closes, taker);
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      QCOMPARE(w.Grid->Cells(1, 2), QStringLiteral("1,2"));
    }
  }

  void enterAndEscapeInsideADialogStayWithTheEditor() {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new editingStringGrid(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(grid);
    layout->addWidget(ok);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetEditingEnabled(true);
    grid->AddEditableCol(1);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
    QVERIFY(grid->Editor()->isVisible());
    grid->Editor()->setFocus();
    QTest::keyClick(grid->Editor(), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(grid->Editor()->isVisible());
    QTest::keyClicks(grid->Editor(), QStringLiteral("7"));
    QTest::keyClick(grid->Editor(), Qt::Key_Enter);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("7"));
  }

  // The write goes to the current cell, so an editor left open over an editable cell closes when
  // a cell that is not editable becomes current; while open it follows its cell on scrolling.
  void editorFollowsItsCellAndClosesOverOtherCells() {
    Window w;
    QVERIFY(w.Show());
    w.Grid->SetEditingEnabled(true);
    w.Grid->AddEditableCol(2);
    w.Click(2, 3);
    w.Grid->verticalScrollBar()->setValue(w.Grid->verticalScrollBar()->value() + 2);
    QCOMPARE(w.Grid->Editor()->geometry(), w.CellInHost(2, 3));
    w.Grid->verticalScrollBar()->setValue(0);
    w.Click(3, 3);
    QVERIFY(!w.Grid->Editor()->isVisible());
    w.Click(0, 3);  // a fixed cell never becomes current
    QCOMPARE(w.Grid->Col(), 3);
    w.Click(2, 2);
    QVERIFY(w.Grid->Editor()->isVisible());
  }

  // The grid base: a column's right edge dragged in the fixed row resizes it (not in a data row),
  // and the owner's cell drawing lands in the cell's rectangle.
  void gridColumnSizingAndOwnerDrawing() {
    Window w;
    QVERIFY(w.Show());
    w.Grid->SetColSizing(true);
    const int before = w.Grid->ColWidth(2);
    const QRect caption = w.Grid->CellRect(2, 0);
    const QPoint edge(caption.right() + 1, caption.center().y());
    QTest::mousePress(w.Grid->viewport(), Qt::LeftButton, {}, edge);
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)),
                     w.Grid->viewport()->mapToGlobal(QPointF(edge + QPoint(30, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Grid->viewport(), &move);
    QTest::mouseRelease(w.Grid->viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));
    QCOMPARE(w.Grid->ColWidth(2), before + 30);
    const QRect cell = w.Grid->CellRect(2, 3);
    QTest::mousePress(w.Grid->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() + 1, cell.center().y()));
    QTest::mouseRelease(w.Grid->viewport(), Qt::LeftButton, {},
                        QPoint(cell.right() + 1, cell.center().y()));
    QCOMPARE(w.Grid->ColWidth(2), before + 30);

    w.Grid->OnDrawCell = [](QPainter& p, const QRect& rect, int col, int row) {
      if (col == 3 && row == 2) p.fillRect(rect, Qt::red);
    };
    const QImage image = w.Grid->viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(w.Grid->CellRect(3, 2).center()), QColor(Qt::red));
    QVERIFY(image.pixelColor(w.Grid->CellRect(3, 3).center()) != QColor(Qt::red));
  }

  // Scrolled down and right, the fixed row and column stay where they are, drawn, pointed at and
  // sized there; a cell brought to view comes out from under them.
  void fixedCellsStayWhileTheOthersScroll() {
    Window w;
    QVERIFY(w.Show());
    TStringGrid& grid = *w.Grid;
    for (int c = 0; c < 6; ++c) grid.SetColWidth(c, 120);
    grid.SetColSizing(true);
    QCoreApplication::processEvents();
    grid.verticalScrollBar()->setValue(5);
    grid.horizontalScrollBar()->setValue(2);
    QVERIFY(grid.horizontalScrollBar()->value() > 0);
    QCoreApplication::processEvents();

    QCOMPARE(grid.CellRect(0, 0).topLeft(), QPoint(0, 0));
    QCOMPARE(grid.CellRect(3, 0).top(), 0);
    QCOMPARE(grid.CellRect(3, 0).left(), grid.CellRect(3, 12).left());
    QCOMPARE(grid.CellRect(0, 12).left(), 0);
    QCOMPARE(grid.CellRect(0, 12).top(), grid.CellRect(3, 12).top());
    const QPoint inCaption = grid.CellRect(3, 0).topLeft() + QPoint(3, 3);
    QCOMPARE(grid.indexAt(inCaption), grid.model()->index(0, 3));
    QCOMPARE(grid.indexAt(grid.CellRect(0, 12).topLeft() + QPoint(3, 3)),
             grid.model()->index(12, 0));

    const QImage image = grid.viewport()->grab().toImage();
    const QColor face = grid.palette().button().color();
    QCOMPARE(image.pixelColor(inCaption), face);
    QCOMPARE(image.pixelColor(grid.CellRect(0, 12).topLeft() + QPoint(3, 3)), face);
    QVERIFY(image.pixelColor(grid.CellRect(3, 12).topLeft() + QPoint(3, 3)) != face);

    // A click on a caption selects nothing, not the cell scrolled under it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, inCaption);
    QCOMPARE(grid.Row(), -1);
    QVERIFY(w.Selected.empty());

    const int before = grid.ColWidth(3);
    const QPoint edge(grid.CellRect(3, 0).right() + 1, grid.CellRect(3, 0).center().y());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, edge);
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)),
                     grid.viewport()->mapToGlobal(QPointF(edge + QPoint(30, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));
    QCOMPARE(grid.ColWidth(3), before + 30);

    // The first row below the caption was scrolled under it: made current, it comes out.
    grid.SetCurrentCell(3, 5);
    QCoreApplication::processEvents();
    QVERIFY(grid.CellRect(3, 5).top() >= grid.CellRect(3, 0).bottom());
    QVERIFY(grid.CellRect(3, 5).left() >= grid.CellRect(0, 0).right());
  }

  // A cell too narrow for its text shows the whole text as its tooltip; a cell that shows its
  // text whole has none of its own.
  void narrowCellsShowTheirTextAsTooltip() {
    Window w;
    QVERIFY(w.Show());
    const QString longText = QStringLiteral("denum=1.6014526*s^2+0.41021245*s^1+1");
    w.Grid->SetCells(2, 3, longText);
    const auto tooltipAt = [&w](int col, int row) {
      return ToolTipAt(*w.Grid->viewport(), w.Grid->CellRect(col, row).center());
    };
    QCOMPARE(tooltipAt(2, 3), longText);
    QCOMPARE(tooltipAt(2, 4), QString());
    // A text from a file that looks like markup is shown as it stands.
    const QString markup = QStringLiteral("<b>Температура</b> &amp; давление, <i>°C</i>");
    w.Grid->SetCells(2, 5, markup);
    QCOMPARE(tooltipAt(2, 5), markup);
    w.Grid->WidenColumnToTexts(2);
    QVERIFY(w.Grid->ColWidth(2) > w.Grid->fontMetrics().horizontalAdvance(longText));
    QCOMPARE(tooltipAt(2, 3), QString());
  }

  void testWindowDrivesTheGrid() {
    ScopedRecordingPrompter recorder;
    TForm7 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    editingStringGrid* grid = form.Grid();
    QCOMPARE(grid->Cells(0, 14), QStringLiteral("14"));
    QCOMPARE(grid->Cells(9, 0), QStringLiteral("9"));
    form.Button6->click();
    form.Button8->click();
    QCOMPARE(grid->EditableCols(), (integerArray{1, 5, 3}));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 2).center());
    QVERIFY(grid->Editor()->isVisible());
    grid->Editor()->setFocus();
    grid->Editor()->setText(QStringLiteral("x"));
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    QCOMPARE(grid->Cells(3, 2), QStringLiteral("x"));
    QCOMPARE(recorder->Texts(), std::vector<std::string>{"Поменялась ячейка:3-2. Значение:x"});
    form.Button10->click();
    QVERIFY(!grid->EditingEnabled());
  }

  // The test window's grid draws 3 px lines over the right and bottom edges of its cells; its
  // selection handler, used by no component, switches the grid's own editing on for column 1
  // only.
  void testWindowGridLinesAndSelectionHandler() {
    ScopedRecordingPrompter recorder;
    TForm7 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    editingStringGrid* grid = form.Grid();
    QCOMPARE(grid->GridLineWidth(), 3);
    QVERIFY(!grid->showGrid());
    const QImage image = grid->viewport()->grab().toImage();
    const QColor line = grid->GridLineColor();
    QVERIFY(line.alpha() > 0);
    const QRect cell = grid->CellRect(2, 2);
    const int y = cell.center().y();
    for (int x = cell.right() - 2; x <= cell.right(); ++x)
      QCOMPARE(image.pixelColor(x, y).rgb(), line.rgb());
    QVERIFY(image.pixelColor(cell.right() - 3, y).rgb() != line.rgb());
    for (int yy = cell.bottom() - 2; yy <= cell.bottom(); ++yy)
      QCOMPARE(image.pixelColor(cell.center().x(), yy).rgb(), line.rgb());

    const struct {
      int Col;
      QAbstractItemView::EditTriggers Triggers;
    } cases[] = {{1, QAbstractItemView::AllEditTriggers},
                 {2, QAbstractItemView::NoEditTriggers},
                 {1, QAbstractItemView::AllEditTriggers},
                 {0, QAbstractItemView::NoEditTriggers}};
    for (const auto& c : cases) {
      bool canSelect = false;
      form.StringGrid1SelectCell(c.Col, 3, canSelect);
      QVERIFY(canSelect);
      QCOMPARE(grid->editTriggers(), c.Triggers);
    }
  }
};

KORVEL_REGISTER_QT_TEST(EditingStringGridTest);

#include "EditingStringGridTest.moc"
