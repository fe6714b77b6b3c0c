/*
 * Qt Test cases that build the main window and check its starting state: the title, the translated
 * standard buttons, the creation order and lifetime of the global form pointers, the controls
 * FormCreate places, the agreement between pages, page table and navigation tree, and the fixed
 * control sizes. The window tests each construct their own TFormMain, or the form set from
 * CreateApplicationForms, and destroy it before the slot ends. Nothing is meant to carry from one
 * slot to the next except the global form pointers, and formsAreCreatedOnceInOrder checks that
 * they return to null. The moc output included at the end supplies the meta-object that lets QTest
 * find the slots.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "core/xlsx/classGridExcelData.h"
#include "tests/ui/NavigationPath.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/app/MainPages.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/app/uControlSizes.h"
#include "ui/charts/classChartToolset.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/fAbout.h"
#include "ui/dialogs/fAutoFragment.h"
#include "ui/dialogs/fChangeModelMIMO.h"
#include "ui/dialogs/fDateTimeHelp.h"
#include "ui/dialogs/fEditDynModel.h"
#include "ui/dialogs/fEditFragments.h"
#include "ui/dialogs/fHelpWs.h"
#include "ui/dialogs/fKorrMap.h"
#include "ui/dialogs/fLoad.h"
#include "ui/dialogs/fProgressbar.h"
#include "ui/dialogs/fQuickLoad.h"
#include "ui/dialogs/fSave.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/dialogs/fSaveSeries.h"
#include "ui/dialogs/fSetDelay.h"
#include "ui/dialogs/fSync.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/pages/pageCorrelation.h"
#include "ui/pages/pageDynamics.h"
#include "ui/pages/pageFactor.h"
#include "ui/pages/pageFilter.h"
#include "ui/pages/pageFragmentStatistics.h"
#include "ui/pages/pageFragments.h"
#include "ui/pages/pageLoad.h"
#include "ui/pages/pageMIMO.h"
#include "ui/pages/pageRegression.h"
#include "ui/pages/pageStart.h"
#include "ui/pages/pageStatistics.h"
#include "ui/pages/pageXY.h"
#include "ui/widgets/LoadDataGrid.h"
#include "ui/widgets/ProgressGauge.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/classEditingStringGrid.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"
#include "ui/widgets/uComponents.h"

// QTest runs each private slot as a test function, in declaration order.
class StartupTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The window has no parent, so it is created on the heap and deleted explicitly once it has
  // closed.
  void mainWindowStartsAndCloses() {
    auto* window = new TFormMain;
    window->show();
    // Waiting for exposure makes the test fail if the window never reaches the screen, instead of
    // checking a window that was never mapped.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Movrant Korvel for Linux"));
    // close() returns false when the window ignores its close event, so this also checks that
    // closing is not vetoed right after startup.
    QVERIFY(window->close());
    delete window;
  }

  // The expected texts hold only if Qt's own button strings are translated to Russian. The
  // mnemonic ampersand is stripped from Yes and No because it may be part of their text, while
  // Cancel is compared whole.
  void standardButtonsReadInRussian() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')),
             QStringLiteral("Да"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')),
             QStringLiteral("Нет"));
  }

  // The main window comes first (its model table has made the filter window by then), then the
  // dialog windows, each once, none of them shown; the globals follow the forms' lives.
  void formsAreCreatedOnceInOrder() {
    {
      // The inner block matters: forms is destroyed at its closing brace, and the check after the
      // block relies on that destruction having reset every global.
      TApplicationForms forms = CreateApplicationForms();
      QCOMPARE(FormMain, forms.Main.get());
      QStringList windows;
      // Only top-level children count, and menus are skipped because a QMenu is also a window. The
      // order compared is the order of the children list.
      for (QObject* child : FormMain->children())
        if (auto* w = qobject_cast<QWidget*>(child);
            w != nullptr && w->isWindow() && qobject_cast<QMenu*>(w) == nullptr)
          windows << w->objectName();
      QCOMPARE(
          windows,
          QStringList({QStringLiteral("FormAbout"), QStringLiteral("FormDateTimeHelp"),
                       QStringLiteral("FormHelpWs"), QStringLiteral("FormKorrMap"),
                       QStringLiteral("FormLoad"), QStringLiteral("FormProgressbar"),
                       QStringLiteral("FormQuickLoad"), QStringLiteral("FormSave"),
                       QStringLiteral("FormSaveModel"), QStringLiteral("FormSaveSeries"),
                       QStringLiteral("FormEditDynModel"), QStringLiteral("FormEditFragments"),
                       QStringLiteral("FormAutoFragment"), QStringLiteral("FormChangeModelMIMO"),
                       QStringLiteral("FormSetDelay"), QStringLiteral("FormSync")}));
      // Ties the global pointer to the same object found by name in the list above.
      QCOMPARE(static_cast<QWidget*>(FormAbout)->objectName(), QStringLiteral("FormAbout"));
      QVERIFY(FormDateTimeHelp != nullptr && FormHelpWs != nullptr && FormEditDynModel != nullptr &&
              FormLoad != nullptr && FormProgressbar != nullptr && FormQuickLoad != nullptr &&
              FormSave != nullptr && FormSaveModel != nullptr && FormSaveSeries != nullptr &&
              FormEditFragments != nullptr && FormAutoFragment != nullptr &&
              FormChangeModelMIMO != nullptr && FormSetDelay != nullptr && FormSync != nullptr &&
              FormKorrMap != nullptr);
      // Every dialog exists but none may be visible right after creation.
      for (QWidget* form : std::initializer_list<QWidget*>{
               FormAbout, FormDateTimeHelp, FormHelpWs, FormKorrMap, FormLoad, FormProgressbar,
               FormQuickLoad, FormSave, FormSaveModel, FormSaveSeries, FormEditDynModel,
               FormEditFragments, FormAutoFragment, FormChangeModelMIMO, FormSetDelay, FormSync})
        QVERIFY(!form->isVisible());
      // The model table's filter window is parented to GroupBox35 on the averaged-model page, not
      // to the main window, so it is not among the windows counted above.
      QCOMPARE(FormMain->ModelGrid->FormFilterShow()->parentWidget(),
               static_cast<QWidget*>(FormMain->TabSheet14->GroupBox35));
    }
    // Runs after forms has been destroyed: each global must be null again, not left pointing at a
    // deleted form.
    QVERIFY(FormMain == nullptr && FormAbout == nullptr && FormDateTimeHelp == nullptr &&
            FormHelpWs == nullptr && FormEditDynModel == nullptr && FormLoad == nullptr &&
            FormProgressbar == nullptr && FormQuickLoad == nullptr && FormSave == nullptr &&
            FormSaveModel == nullptr && FormSaveSeries == nullptr && FormEditFragments == nullptr &&
            FormAutoFragment == nullptr && FormChangeModelMIMO == nullptr &&
            FormSetDelay == nullptr && FormSync == nullptr && FormKorrMap == nullptr);
  }

  // What FormCreate leaves: the start page, the workspace collapsed, and every run-time part on
  // its place with its settings.
  void windowAfterCreation() {
    // Constructed on the stack, so its destructor runs when the slot returns.
    TFormMain w;
    // Pages are switched through the navigation tree, which is why the tab bar is hidden.
    QCOMPARE(w.PageControl1->currentIndex(), static_cast<int>(kStartPageIndex));
    QVERIFY(w.PageControl1->tabBar()->isHidden());
    QCOMPARE(w.FirstSheet->Memo1->toPlainText(),
             QStringLiteral("Программа моделирования технологических объектов для систем "
                            "усовершенствованного управления Movrant Korvel for Linux."));
    QVERIFY(w.TabSheet1->Gauge1->isHidden());
    QVERIFY(w.TabSheet7->Panel15->isHidden());
    // ComboBox5 starts with nothing selected (-1), while ComboBox8 and ComboBox9 start on their
    // first entry.
    QCOMPARE(w.TabSheet7->ComboBox5->currentIndex(), -1);
    QCOMPARE(w.TabSheet17->ComboBox8->currentIndex(), 0);
    QCOMPARE(w.TabSheet17->ComboBox9->currentIndex(), 0);
    QVERIFY(w.PanelWorkSpace->Collapsed());
    QVERIFY(w.PanelWorkSpace->PageControl6->isHidden());
    QVERIFY(w.PanelWorkSpace->Label15->isHidden());
    // The collapsed width is the image width plus a 15-pixel margin; for example, a 32-pixel image
    // gives 47.
    QCOMPARE(w.PanelWorkSpace->width(), w.PanelWorkSpace->Image1->width() + 15);
    // The third splitter handle is disabled, so it cannot be dragged.
    QVERIFY(!w.Splitters->handle(2)->isEnabled());

    // The iterator visits every item at every depth, so each node that has children must be
    // expanded.
    for (QTreeWidgetItemIterator it(w.TreeView2); *it != nullptr; ++it)
      if ((*it)->childCount() > 0) QVERIFY((*it)->isExpanded());
    // NavigationNodeAt follows the caption path from a top-level item down, so this checks a node
    // three levels deep.
    QVERIFY(NavigationNodeAt(*w.TreeView2,
                             {QStringLiteral("Идентификация"), QStringLiteral("Модели статики"),
                              QStringLiteral("Регуляризованная регрессия")}) != nullptr);
    QCOMPARE(w.NavigationNode(0)->text(0), QStringLiteral("Данные"));

    TFragmentChart& chart = *w.FragmentChart;
    QCOMPARE(chart.parentWidget(), w.TabSheet4->Panel52);
    // The kind is compared as its underlying integer.
    QCOMPARE(static_cast<int>(chart.NewFragmentKind), 1);
    QVERIFY(chart.NewFragmentEnabled);
    const TAxisRange left = chart.LeftAxis().Range();
    // The left axis starts with both limits enabled and fixed to 0 and 100.
    QVERIFY(left.UseMin && left.UseMax && left.Min == 0 && left.Max == 100);
    QVERIFY(!chart.AxesVisible() && !chart.SelectionMode() && chart.AllowZoom());
    // All three chart callbacks must be set, each converting to true.
    QVERIFY(chart.OnFragmentsChanged && chart.OnLegendSeriesClick && chart.OnDataPointHint);

    QCOMPARE(w.LoadDataGrid->parentWidget(), static_cast<QWidget*>(w.TabSheet1->GroupBox10));
    // Addresses are compared, so the grid must show the window's own LoadData object.
    QCOMPARE(&w.LoadDataGrid->Data(), w.LoadData.get());
    QCOMPARE(w.LoadDataGrid->ColWidth(0), 50);
    QVERIFY(w.LoadData->OnChange != nullptr);

    const TFormatSettings& f = w.DateFormatSettings;
    // The first long month name is expected to be empty.
    QVERIFY(f.DateSeparator == '.' && f.ShortDateFormat == "dd.mm.yyyy" && f.TimeSeparator == ':' &&
            f.LongTimeFormat == "hh:mm:ss" && f.LongMonthNames[0].empty());

    editingStringGrid& info = *w.LoadInfoGrid;
    QCOMPARE(info.parentWidget(), static_cast<QWidget*>(w.TabSheet1->GroupBox9));
    // Cells takes the column first: the grid has 8 rows and 2 columns, with column 0 fixed for
    // captions.
    QCOMPARE(info.RowCount(), 8);
    QCOMPARE(info.ColCount(), 2);
    QCOMPARE(info.FixedRows(), 0);
    QCOMPARE(info.FixedCols(), 1);
    QVERIFY(!info.EditingEnabled());
    // 0.4 x (290 - 4) = 114.4 gives 114; column 0 takes 290 - 114 - 7.
    QCOMPARE(info.ColWidth(1), 114);
    QCOMPARE(info.ColWidth(0), 169);
    // Only column 1 is editable, and only in rows 1, 2, 3, 6 and 7; rows 0, 4 and 5 stay
    // read-only.
    QCOMPARE(info.EditableCells(), pointarray({{1, 1}, {1, 2}, {1, 3}, {1, 6}, {1, 7}}));
    QCOMPARE(info.Cells(0, 7), QStringLiteral("Формат времени"));

    editingStringGrid& ranges = *w.SeriesRangeGrid;
    QCOMPARE(ranges.parentWidget(), w.TabSheet4->TabSheet9);
    QVERIFY(ranges.RowCount() == 2 && ranges.ColCount() == 3 && ranges.FixedRows() == 1);
    QVERIFY(ranges.EditingEnabled());
    // Columns 1 and 2 take input, and column 0 holds captions; Cells(2, 0) is the header of column
    // 2.
    QCOMPARE(ranges.EditableCols(), integerArray({1, 2}));
    QCOMPARE(ranges.Cells(2, 0), QStringLiteral("YMax"));

    TFiltredStringGrid& models = *w.ModelGrid;
    QCOMPARE(models.Grid()->parentWidget(), static_cast<QWidget*>(w.TabSheet14->GroupBox35));
    // The source grid has 2 columns and 2 rows from the start.
    QVERIFY(models.SourceGrid().ColCount() == 2 && models.SourceGrid().RowCount() == 2);
    QVERIFY(models.ShowCheckColumn() && models.Filtered());
    QCOMPARE(models.ColWidth(0), 25);
    QCOMPARE(models.ColWidth(1), 100);
    // Both pixmaps are converted to QImage because QPixmap has no equality operator; this compares
    // pixels.
    QCOMPARE(models.FilterIcon().toImage(), w.TabSheet14->Image3->pixmap().toImage());
    QVERIFY(models.OnChooseChecked && models.OnClickCheckBox);

    // The caption columns show every caption whole, and keep their width when the grid grows.
    for (TStringGrid* captions : {w.TabSheet5->StringGrid1, w.TabSheet5->StringGrid8,
                                  w.TabSheet17->StringGrid9, w.TabSheet2->StringGrid7}) {
      // Each caption must be narrower than column 0 by more than 4 pixels, leaving room for cell
      // padding. The failing caption is printed as the message.
      for (int row = 0; row < captions->RowCount(); ++row)
        QVERIFY2(captions->fontMetrics().horizontalAdvance(captions->Cells(0, row)) <
                     captions->ColWidth(0) - 4,
                 qPrintable(captions->Cells(0, row)));
      const int width = captions->ColWidth(0);
      // Adding three columns must not change column 0's width.
      captions->SetColCount(captions->ColCount() + 3);
      QCOMPARE(captions->ColWidth(0), width);
    }
    // A lower bound on the first regression grid's caption column, beyond the fit checked above.
    QVERIFY(w.TabSheet5->StringGrid1->ColWidth(0) >= 200);
  }

  // The pages and the navigation tree are the page table's: page i is row i's (the typed members
  // name theirs), every node of a page sits under its group and opens that page, each group's
  // node sits under its parent and opens none, and there is no other node.
  void pagesAndNavigationFollowThePageTable() {
    TFormMain w;
    // The page table is the reference: one row per page, in page-index order.
    const std::span<const TMainPageRow> rows = MainPageRows();
    QCOMPARE(w.PageCount(), static_cast<int>(rows.size()));
    QCOMPARE(w.PageControl1->count(), w.PageCount());
    // Each typed member must be the page at its named index, both for the form and for the tab
    // widget.
    const std::pair<int, TMainPage*> named[] = {{kLoadPageIndex, w.TabSheet1},
                                                {kFilterPageIndex, w.TabSheet7},
                                                {kStatisticsPageIndex, w.TabSheet3},
                                                {kCorrelationPageIndex, w.TabSheet6},
                                                {kFragmentsPageIndex, w.TabSheet4},
                                                {kFragmentStatisticsPageIndex, w.TabSheet2},
                                                {kRegressionPageIndex, w.TabSheet5},
                                                {kStartPageIndex, w.FirstSheet},
                                                {kAveragedModelPageIndex, w.TabSheet14},
                                                {kDynamicsPageIndex, w.TabSheet17},
                                                {kXYPageIndex, w.TabSheet21},
                                                {kMIMOPageIndex, w.MIMO},
                                                {kFactorPageIndex, w.FactAnalyze}};
    for (const auto& [index, page] : named) {
      QCOMPARE(w.Page(index), page);
      QCOMPARE(w.PageControl1->widget(index), static_cast<QWidget*>(page));
    }
    // PageOf finds a page by its type and must return the same object as the typed member.
    QCOMPARE(w.PageOf<TDynamicsPage>(), w.TabSheet17);

    // Table captions are stored as UTF-8 C strings and are converted the same way for every
    // comparison.
    const auto caption = [](const char* text) { return QString::fromUtf8(text); };
    std::vector<int> reached(rows.size(), 0);
    std::size_t groups = 0, nodes = 0;
    for (QTreeWidgetItemIterator it(w.TreeView2); *it != nullptr; ++it, ++nodes) {
      const QString text = (*it)->text(0);
      const QString parent = (*it)->parent() != nullptr ? (*it)->parent()->text(0) : QString();
      // The start page is set before each click. Because no node opens it, an item that leaves the
      // start page current is a group node.
      w.PageControl1->setCurrentIndex(kStartPageIndex);  // no node opens it
      w.TreeView2->setCurrentItem(*it);
      w.TreeView2Click();
      const int page = w.PageControl1->currentIndex();
      // A group node must match a NavigationGroups entry by caption and sit under that entry's
      // parent. A top-level group has a null Parent, which becomes an empty string, matching a
      // top-level item with no parent.
      if (page == kStartPageIndex) {
        const auto group =
            std::find_if(NavigationGroups().begin(), NavigationGroups().end(),
                         [&](const TNavigationGroup& g) { return caption(g.Caption) == text; });
        QVERIFY2(group != NavigationGroups().end(), qPrintable(text));
        QCOMPARE(parent, group->Parent != nullptr ? caption(group->Parent) : QString());
        ++groups;
      } else {
        // A page node must carry its row's Node caption and sit under its row's Group.
        const TMainPageRow& row = rows[static_cast<std::size_t>(page)];
        QCOMPARE(text, caption(row.Node));
        QCOMPARE(parent, caption(row.Group));
        // Clicks are counted per page, so a page opened by two nodes shows 2 and fails below.
        ++reached[static_cast<std::size_t>(page)];
      }
    }
    QCOMPARE(groups, NavigationGroups().size());
    std::size_t pageNodes = 0;
    for (std::size_t page = 0; page < rows.size(); ++page) {
      // A page whose row has no Node, such as the start page, must be reached zero times; every
      // other page exactly once.
      QCOMPARE(reached[page], rows[page].Node != nullptr ? 1 : 0);
      pageNodes += rows[page].Node != nullptr ? 1 : 0;
    }
    // With no extra items allowed, the total must equal groups plus page nodes. For example, 5
    // groups and 12 page nodes require exactly 17 items.
    QCOMPARE(nodes, groups + pageNodes);
  }

  // Every control of the size table is on the window and holds its fixed size: the designed
  // height, and the designed width or, for a button whose caption that would cut, its caption's
  // (in the designed font every caption fits its designed width).
  void controlSizes() {
    TFormMain w;
    for (const TControlSize& size : ControlSizeTable()) {
      // Controls are found by object name; a missing name fails with that name as the message.
      QWidget* control = FindComponent(w, QString::fromLatin1(size.Name));
      QVERIFY2(control != nullptr, size.Name);
      QCOMPARE(control->minimumHeight(), size.Height);
      QCOMPARE(control->maximumHeight(), size.Height);
      // ControlWidth picks the width to apply. For every entry in the table it must give the
      // designed width unchanged.
      QCOMPARE(ControlWidth(*control, size.Width), size.Width);
      QCOMPARE(control->minimumWidth(), size.Width);
      // A designed width of 0 means unlimited: minimum 0 and maximum QWIDGETSIZE_MAX.
      QCOMPARE(control->maximumWidth(), size.Width == 0 ? QWIDGETSIZE_MAX : size.Width);
    }
    // A caption wider than the designed width (another font) widens its button; a button
    // without a caption and a control of unlimited width keep theirs.
    QPushButton wide(QStringLiteral("Выбрать ряды для загрузки из файла"));
    // This is a precondition for the next line: in the test font the caption is wider than 120, so
    // the caption's width wins.
    QVERIFY(wide.sizeHint().width() > 120);
    QCOMPARE(ControlWidth(wide, 120), wide.sizeHint().width());
    QPushButton picture;
    // A button without a caption keeps its designed width of 40.
    QCOMPARE(ControlWidth(picture, 40), 40);
    // A zero, unlimited width stays 0 even when the caption is wide.
    QCOMPARE(ControlWidth(wide, 0), 0);
    // Spot checks of final maximum sizes: a 160 by 30 button, a 40 by 40 bitmap button, and an
    // edit of unlimited width but fixed 30 height.
    QCOMPARE(FindComponent(w, QStringLiteral("Button26"))->maximumSize(), QSize(160, 30));
    QCOMPARE(FindComponent(w, QStringLiteral("BitBtn5"))->maximumSize(), QSize(40, 40));
    QCOMPARE(FindComponent(w, QStringLiteral("Edit1"))->maximumSize(), QSize(QWIDGETSIZE_MAX, 30));
  }
};

// Adds the class to the test registry declared in QtTestRegistry.h.
KORVEL_REGISTER_QT_TEST(StartupTest);

#include "StartupTest.moc"
