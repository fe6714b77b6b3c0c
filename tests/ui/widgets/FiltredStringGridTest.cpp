/*
 * Tests a filterable, sortable string grid that has a check column and a pop-up filter window. The
 * Window fixture builds a small source table whose rows carry objects and whose check handlers
 * work on a set of those objects. Each test drives the widget through caption clicks, row-header
 * clicks and the filter window's controls, then reads back the rows it shows. Confirmations and
 * messages go through a recording or focus-moving prompter, and every test slot runs inside its
 * own ScopedFormatSettings.
 */
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <random>
#include <set>

#include "core/base/Messages.h"
#include "core/text/NumberText.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"

namespace {

// The model table of one input: check, "Имя", "R", "Rнорм", "V1", "K1". Row r carries the object
// &Tags[r]; the owner's check marks are the set Ticked of those objects.
struct Window {
  // Declared before Filtred and Other, so it is built first and can be their parent; members are
  // destroyed in reverse order, so Filtred goes before it.
  QWidget Host;
  TFiltredStringGrid Filtred{&Host};
  QLineEdit* Other = new QLineEdit(&Host);
  // Row r carries &Tags[r], so an object's value equals the source row it came from; Tags[0] is
  // left unused because row 0 holds the captions.
  int Tags[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  // Keyed by object pointer rather than row number, so a check mark stays with its row when
  // sorting or filtering moves it.
  std::set<const void*> Ticked;
  // Every row number passed to OnClickCheckBox, in order, including rows without an object.
  std::vector<int> Clicked;

  Window() {
    Host.resize(700, 500);
    Filtred.Grid()->setGeometry(10, 10, 680, 400);
    Other->setGeometry(10, 450, 100, 24);
    // Filtering and sorting read from this table; the shown rows are derived from it.
    TStringTable& s = Filtred.SourceGrid();
    // Texts go into columns 1 to 5, with column 0 left for check marks. Row "d" holds the
    // non-numeric "text" in column R, which no numeric condition lets through and which sorts last
    // in the descending sort.
    const char* rows[][5] = {{"Имя", "R", "Rнорм", "V1", "K1"}, {"a", "0.4", "1", "5", "-1"},
                             {"b", "0.7", "2", "6", "-2"},      {"c", "0.9", "3", "7", "-3"},
                             {"d", "text", "4", "8", "-4"},     {"e", "0.95", "5", "9", "-5"}};
    s.SetSize(6, 6);
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 5; ++c) s.SetCell(c + 1, r, rows[r][c]);
      // The caption row gets no object.
      if (r > 0) s.SetObject(r, &Tags[r]);
    }
    // Column 1, "Имя", is left out, so clicking its caption closes the filter window instead of
    // opening it.
    Filtred.SetFilterableCols({2, 3, 4, 5});
    Filtred.SetShowCheckColumn(true);
    Filtred.SetFiltered(true);
    // A row shows as checked exactly when its object is in Ticked.
    Filtred.OnChooseChecked = [this](int row) { return Ticked.count(Filtred.Objects(row)) != 0; };
    Filtred.OnClickCheckBox = [this](int row) {
      Clicked.push_back(row);
      const void* object = Filtred.Objects(row);
      // Toggles: erase returns 0 when the object is absent, and then it is inserted. A null
      // object, as on the empty row left when every row is rejected, changes nothing.
      if (object != nullptr && !Ticked.erase(object)) Ticked.insert(object);
    };
    // Starts every test with no conditions on any column.
    Filtred.ClearFilters();
  }

  bool Show() {
    Host.show();
    Host.activateWindow();
    return QTest::qWaitForWindowActive(&Host);
  }

  TFormFilterShow& FilterWindow() { return *Filtred.FormFilterShow(); }

  // Clicks the caption of `col` at `offset` from the caption's top-left corner; returns the
  // clicked point in global coordinates.
  QPoint ClickCaption(int col, QPoint offset = {12, 5}) {
    QHeaderView* header = Filtred.Grid()->horizontalHeader();
    // Grid column c is header section c - 1, because column 0 is drawn in the row header; for
    // example, col 3 with offset {30, 6} clicks 30 px into section 2.
    const QPoint at(header->sectionViewportPosition(col - 1) + offset.x(), offset.y());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // Global, so that the filter window's position can be compared with it.
    return header->viewport()->mapToGlobal(at);
  }

  void ClickRowHeader(int row) {
    QHeaderView* header = Filtred.Grid()->verticalHeader();
    // Source row r is header section r - 1, since row 0 is the caption row; the click lands 5 px
    // into the section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(5, header->sectionViewportPosition(row - 1) + 5));
  }

  // kind is used as the operator's index in ComboBox1. setText bypasses the key filtering that
  // typing goes through, so malformed values still reach the window's number check.
  void AddCondition(std::uint8_t kind, const QString& value) {
    FilterWindow().ComboBox1->setCurrentIndex(kind);
    FilterWindow().Edit1->setText(value);
    FilterWindow().SpeedButton1->click();
  }

  QStringList Names() const {
    QStringList names;
    // Column 1 of each shown row below the captions.
    for (int r = 1; r < Filtred.RowCount(); ++r) names << Filtred.Cells(1, r);
    return names;
  }
};

QStringList ListTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// A prompter that moves the focus the way a real message box does, then answers OK.
class FocusTakingPrompter final : public IMessagePrompter {
 public:
  // The widget is not owned; it must outlive the prompter.
  explicit FocusTakingPrompter(QWidget* elsewhere) : elsewhere_(elsewhere) {}
  void Show(TMessageKind, const std::string&) override { elsewhere_->setFocus(); }
  bool ConfirmOkCancel(const std::string&) override {
    elsewhere_->setFocus();
    return true;
  }
  bool WarningWithCheckBox(const std::string&, const std::string&) override { return false; }

 private:
  QWidget* elsewhere_;
};

}  // namespace

class FiltredStringGridTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls init before and cleanup after each test function, so every test gets fresh
  // format settings.
  void init() { formatSettings_ = std::make_unique<ScopedFormatSettings>(); }
  void cleanup() { formatSettings_.reset(); }

  void captionClicksOpenAndCloseTheFilterWindow() {
    Window w;
    QVERIFY(w.Show());
    const QPoint pointer = w.ClickCaption(3, {30, 6});
    QVERIFY(w.FilterWindow().isVisible());
    // The window opens at the pointer's x, 20 px below it.
    QCOMPARE(w.FilterWindow().mapToGlobal(QPoint(0, 0)), pointer + QPoint(0, 20));
    QCOMPARE(w.Filtred.FilterColumn(), 3);
    QCOMPARE(w.FilterWindow().size(), QSize(184, 200));
    QVERIFY(w.FilterWindow().hasFocus());

    w.ClickCaption(1);  // "Имя" is not filterable
    QVERIFY(!w.FilterWindow().isVisible());

    w.ClickCaption(2);
    QVERIFY(w.FilterWindow().isVisible());
    QTest::mouseClick(w.Filtred.Grid()->findChild<QAbstractButton*>(), Qt::LeftButton);
    QVERIFY(!w.FilterWindow().isVisible());  // the corner acts like the caption of column 0
  }

  void onlySavingHandsTheConditionsOver() {
    Window w;
    QVERIFY(w.Show());
    ScopedRecordingPrompter recorder;
    w.ClickCaption(2);
    w.AddCondition(TFilter::kGreater, QStringLiteral("0.5"));
    w.AddCondition(TFilter::kLessOrEqual, QStringLiteral("0.9"));
    QCOMPARE(ListTexts(*w.FilterWindow().CheckListBox1),
             (QStringList{QStringLiteral("> 0.5"), QStringLiteral("≤ 0.9")}));
    w.FilterWindow().SpeedButton2->click();  // close: nothing handed over
    QVERIFY(!w.FilterWindow().isVisible());
    QVERIFY(w.Filtred.Filters(2).empty());
    // Five names mean no row is hidden.
    QCOMPARE(w.Names().size(), 5);

    w.ClickCaption(2);
    // Closing dropped the working copies, so the window reopens empty.
    QCOMPARE(w.FilterWindow().CheckListBox1->count(), 0);
    w.AddCondition(TFilter::kGreater, QStringLiteral("0.5"));
    w.AddCondition(TFilter::kLessOrEqual, QStringLiteral("0.9"));
    w.FilterWindow().BitBtn2->click();
    QVERIFY(!w.FilterWindow().isVisible());
    QCOMPARE(w.Filtred.Filters(2).size(), std::size_t{2});
    // R values are 0.4, 0.7, 0.9, text and 0.95; only 0.7 (b) and 0.9 (c) satisfy both > 0.5 and ≤
    // 0.9.
    QCOMPARE(w.Names(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    QVERIFY(w.Filtred.ColumnFiltered(2));
    // Saving hands the conditions to the grid and leaves none in the window.
    QVERIFY(w.FilterWindow().Filters().empty());

    // Unticking the first condition and deleting the second: only "Сохранить" applies them.
    w.ClickCaption(2);
    // Reopening shows the saved conditions as working copies.
    QCOMPARE(ListTexts(*w.FilterWindow().CheckListBox1),
             (QStringList{QStringLiteral("> 0.5"), QStringLiteral("≤ 0.9")}));
    w.FilterWindow().CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(!w.FilterWindow().Filters()[0].Active);
    w.FilterWindow().CheckListBox1->setCurrentRow(1);
    // The first delete's confirmation is answered Cancel.
    recorder->QueueConfirm(false);
    w.FilterWindow().N1->trigger();
    QCOMPARE(w.FilterWindow().FilterCount(), 2);  // Cancel changes nothing
    w.FilterWindow().N1->trigger();
    QCOMPARE(recorder->Texts().back(), std::string("Вы действительно хотите фильтр: ≤ 0.9?"));
    QCOMPARE(w.FilterWindow().FilterCount(), 1);
    QTest::mouseClick(w.FilterWindow().Image2, Qt::LeftButton);  // the top strip closes
    QVERIFY(!w.FilterWindow().isVisible());
    // Closing by the strip discards the untick and the delete; the two saved conditions stay.
    QCOMPARE(w.Filtred.Filters(2).size(), std::size_t{2});
    QCOMPARE(w.Names(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));

    w.ClickCaption(2);
    w.FilterWindow().CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    w.FilterWindow().BitBtn2->click();
    // With only ≤ 0.9 active, 0.4, 0.7 and 0.9 pass; "text" still fails.
    QCOMPARE(w.Names(),
             (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    w.ClickCaption(2);
    w.FilterWindow().N2->trigger();
    QCOMPARE(recorder->Texts().back(), std::string("Вы действительно хотите удалить все фильтры?"));
    QCOMPARE(w.FilterWindow().FilterCount(), 0);
    w.FilterWindow().BitBtn2->click();
    QVERIFY(!w.Filtred.ColumnFiltered(2));
    // With no conditions left, the column counts as unfiltered and all five rows return.
    QCOMPARE(w.Names().size(), 5);
  }

  void valueMustBeANumber() {
    Window w;
    QVERIFY(w.Show());
    ScopedRecordingPrompter recorder;
    w.ClickCaption(4);
    // Empty, a lone minus, a minus between digits and a lone dot are each refused.
    for (const char* text : {"", "-", "1-2", "."}) {
      w.AddCondition(TFilter::kEqual, QString::fromUtf8(text));
      QCOMPARE(w.FilterWindow().FilterCount(), 0);
      QCOMPARE(recorder->Texts().back(), std::string("Введите правильное число!"));
      // The message has been answered, so no box of the window is counted as open.
      QVERIFY(!w.FilterWindow().DialogOpen());
    }
    QLineEdit* edit = w.FilterWindow().Edit1;
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1a,2.-5 e"));
    // Letters, the comma and the space are dropped while typing; digits, dots and minus signs are
    // kept whatever their order.
    QCOMPARE(edit->text(), QStringLiteral("12.-5"));
  }

  // A message box of the window itself takes the focus without closing the window; the focus
  // moving anywhere else outside it closes the window and drops the working copies.
  void losingTheFocusClosesUnlessItsOwnBoxIsOpen() {
    Window w;
    QVERIFY(w.Show());
    // Returns the prompter it replaces, which is put back below.
    auto previous = InstallMessagePrompter(std::make_shared<FocusTakingPrompter>(w.Other));
    w.ClickCaption(2);
    w.AddCondition(TFilter::kGreater, QStringLiteral("0.5"));
    // "x" is refused with a message; the prompter moves the focus to Other, yet the window stays.
    w.AddCondition(TFilter::kGreater, QStringLiteral("x"));
    QVERIFY(w.FilterWindow().isVisible());
    w.FilterWindow().CheckListBox1->setCurrentRow(0);
    // Confirmed by the prompter, the delete removes "0.5", and "x" was never added, so none
    // remain.
    w.FilterWindow().N1->trigger();
    QVERIFY(w.FilterWindow().isVisible());
    QCOMPARE(w.FilterWindow().FilterCount(), 0);
    QVERIFY(w.FilterWindow().hasFocus());
    InstallMessagePrompter(previous);

    w.AddCondition(TFilter::kGreater, QStringLiteral("0.5"));
    w.FilterWindow().Edit1->setFocus();  // inside: stays open
    QVERIFY(w.FilterWindow().isVisible());
    // The operator list's drop-down is a window of its own, but part of the filter window.
    QComboBox& operators = *w.FilterWindow().ComboBox1;
    const int chosen = operators.currentIndex();
    QTest::mouseClick(&operators, Qt::LeftButton);
    // The drop-down opens asynchronously, hence the wait.
    QVERIFY(QTest::qWaitFor([&operators] { return operators.view()->isVisible(); }));
    operators.view()->setFocus();
    QVERIFY(w.FilterWindow().isVisible());
    QTest::keyClick(operators.view(), Qt::Key_Down);
    QTest::keyClick(operators.view(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&operators] { return !operators.view()->isVisible(); }));
    QVERIFY(w.FilterWindow().isVisible());
    QCOMPARE(operators.currentIndex(), chosen + 1);
    w.Other->setFocus();
    QVERIFY(!w.FilterWindow().isVisible());
    // Nothing was saved before the window closed, so the grid has no conditions.
    QVERIFY(w.Filtred.Filters(2).empty());
  }

  void checkMarksFollowTheirRowsThroughSorting() {
    Window w;
    QVERIFY(w.Show());
    // Row 2 is "b"; the click ticks Tags[2].
    w.ClickRowHeader(2);  // row "b"
    QCOMPARE(w.Clicked, (std::vector<int>{2}));
    QVERIFY(w.Filtred.RowChecked(2));
    w.Filtred.SetSortingEnabled(true);
    w.Filtred.SetSort(2, false);  // 0.95, 0.9, 0.7, 0.4, text
    QCOMPARE(w.Names(), (QStringList{QStringLiteral("e"), QStringLiteral("c"), QStringLiteral("b"),
                                     QStringLiteral("a"), QStringLiteral("d")}));
    QCOMPARE(w.Filtred.Cells(2, 0), QStringLiteral("R"));
    // Objects move with their rows; for example, "e" now in row 1 carries Tags[5], and 'e' - 'a' +
    // 1 is 5.
    for (int r = 1; r <= 5; ++r)
      QCOMPARE(*static_cast<const int*>(w.Filtred.Objects(r)),
               w.Filtred.Cells(1, r).at(0).unicode() - u'a' + 1);
    // "b" moved from row 2 to row 3, and its mark went with it.
    QVERIFY(w.Filtred.RowChecked(3));
    QVERIFY(!w.Filtred.RowChecked(2));

    // The check box drawn in the row header shows the state.
    const QImage header = w.Filtred.Grid()->verticalHeader()->grab().toImage();
    auto box = [&](int row) {
      // The row's rectangle in grid coordinates, shifted into the header's own coordinates to
      // match the grabbed image.
      const QRect cell = w.Filtred.RowHeaderRect(row).translated(
          -w.Filtred.Grid()->verticalHeader()->mapTo(w.Filtred.Grid(), QPoint(0, 0)));
      const QPixmap& icon = w.Filtred.FilterIcon();
      // The check box area: an icon-sized square at the right end of the row header.
      return header.copy(cell.right() + 1 - icon.width(), cell.top(), icon.width(), icon.height());
    };
    QVERIFY(box(3) != box(2));
    // Two unchecked rows draw the same box.
    QCOMPARE(box(1), box(2));

    // Without the owner's event the check box shows whether column 0 reads "+".
    w.Filtred.OnChooseChecked = nullptr;
    w.Filtred.SourceGrid().SetCell(0, 1, "+");
    // Rebuilds the shown rows from the source table.
    w.Filtred.Reload();
    QVERIFY(w.Filtred.RowChecked(1));
    QVERIFY(!w.Filtred.RowChecked(2));
  }

  void rejectingEveryRowShowsOneEmptyUncheckedRow() {
    Window w;
    // Every object is ticked, so an unchecked row can only be the empty placeholder.
    w.Ticked = {&w.Tags[1], &w.Tags[2], &w.Tags[3], &w.Tags[4], &w.Tags[5]};
    w.Filtred.SetFilterableCols({3});
    w.ClickCaption(3);
    // V1 holds 5 to 9, so > 100 rejects every row.
    w.AddCondition(TFilter::kGreater, QStringLiteral("100"));
    w.FilterWindow().BitBtn2->click();
    // The caption row plus one empty placeholder row.
    QCOMPARE(w.Filtred.RowCount(), 2);
    QCOMPARE(w.Filtred.Cells(1, 1), QString());
    QCOMPARE(w.Filtred.Objects(1), nullptr);
    QVERIFY(!w.Filtred.RowChecked(1));
    w.ClickRowHeader(1);
    QCOMPARE(w.Clicked, (std::vector<int>{1}));  // the owner sees a row without an object
    w.Filtred.ClearFilters();
    QCOMPARE(w.Names().size(), 5);
  }

  void filterPictureAndShadedColumnsAreDrawn() {
    Window w;
    QVERIFY(w.Show());
    w.Filtred.SetSort(2, true);
    w.Filtred.SetFilterColumn(3);
    QHeaderView* captions = w.Filtred.Grid()->horizontalHeader();
    const QImage before = captions->grab().toImage();
    // One active condition, > 0, put on the filter column set just above.
    w.Filtred.SetColumnFilters({TFilter(TFilter::kGreater, true, 0)});
    const QImage after = captions->grab().toImage();
    const QPixmap& icon = w.Filtred.FilterIcon();
    auto iconArea = [&](const QImage& image, int col) {
      // Right edge of the caption section for grid column col, where the filter picture is drawn.
      const int right = captions->sectionViewportPosition(col - 1) + captions->sectionSize(col - 1);
      return image.copy(right - icon.width(), 0, icon.width(), icon.height());
    };
    QVERIFY(iconArea(before, 3) != iconArea(after, 3));
    // Column 4 has no conditions, so its caption does not change.
    QCOMPARE(iconArea(before, 4), iconArea(after, 4));

    const QImage cells = w.Filtred.Grid()->viewport()->grab().toImage();
    auto pixel = [&](int col) {
      const QRect rect = w.Filtred.Grid()->visualRect(w.Filtred.Grid()->model()->index(1, col - 1));
      return cells.pixelColor(rect.right() - 2, rect.bottom() - 2);
    };
    const QColor buttonFace = w.Filtred.Grid()->palette().button().color();
    QCOMPARE(pixel(5), buttonFace);
    QVERIFY(pixel(4) != buttonFace);
  }

  // Not a timed test: prints the time of filtering and sorting 10,000 rows through the widget,
  // the view's reset and repaint included (the goal is 100 ms each).
  void printsTheTimesOfTenThousandRows() {
    QWidget host;
    host.resize(800, 600);
    TFiltredStringGrid filtred(&host);
    filtred.Grid()->setGeometry(0, 0, 800, 600);
    TStringTable& s = filtred.SourceGrid();
    // Ten columns and 10,001 rows: the caption row plus 10,000 data rows in columns 1 to 9.
    s.SetSize(10, 10'001);
    // A fixed seed gives the same data on every run.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> value(0, 1);
    for (int r = 1; r <= 10'000; ++r)
      for (int c = 1; c < 10; ++c) s.SetCell(c, r, FormatGeneral(value(rng), 8));
    filtred.SetFilterableCols({2, 3, 4, 5, 6, 7, 8, 9});
    filtred.SetFiltered(true);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QElapsedTimer timer;
    timer.start();
    filtred.SetFilterColumn(2);
    filtred.SetColumnFilters(
        {TFilter(TFilter::kGreater, true, 0.2L), TFilter(TFilter::kLessOrEqual, true, 0.9L)});
    // repaint draws at once, so the drawing falls inside the measured time.
    filtred.Grid()->viewport()->repaint();
    const qint64 filterMs = timer.restart();
    filtred.SetSortingEnabled(true);
    filtred.SetSort(3, false);
    filtred.Grid()->viewport()->repaint();
    const qint64 sortMs = timer.elapsed();
    qInfo("10,000 rows through the widget: filter %lld ms, sort %lld ms (goal 100 ms each)",
          filterMs, sortMs);
    // Only checks that some rows passed; the times are printed, not compared.
    QVERIFY(filtred.RowCount() > 1);
  }

 private:
  std::unique_ptr<ScopedFormatSettings> formatSettings_;
};

KORVEL_REGISTER_QT_TEST(FiltredStringGridTest);

#include "FiltredStringGridTest.moc"
