#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "tests/ui/QtTestRegistry.h"
#include "ui/app/mainform.h"
#include "ui/pages/MainPage.h"
#include "ui/widgets/TwoLineTabs.h"
#include "ui/widgets/WorkSpacePanel.h"

namespace {

// The splitter's share of each part, and whether they fill the window without a strip left.
struct Frame {
  int Navigation;
  int Pages;
  int WorkSpace;
};

Frame FrameOf(const TFormMain& w) {
  const QList<int> sizes = w.Splitters->sizes();
  return {sizes[0], sizes[1], sizes[2]};
}

}  // namespace

class MainWindowFrameTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Expanding and collapsing gives the workspace exactly its collapsed or expanded width each
  // time, the page area the rest, and no empty strip at the right edge.
  void workspaceWidthsAfterExpandAndCollapse() {
    TFormMain w;
    w.resize(1400, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TWorkSpacePanel& panel = *w.PanelWorkSpace;
    const int collapsed = panel.CollapsedPanelWidth();
    const Frame start = FrameOf(w);
    QCOMPARE(start.WorkSpace, collapsed);
    const int expanded = panel.ExpandedPanelWidth();
    for (int round = 0; round < 2; ++round) {
      panel.Image1Click();
      QCOMPARE(FrameOf(w).WorkSpace, expanded);
      QCOMPARE(panel.width(), expanded);
      panel.Image1Click();
      const Frame back = FrameOf(w);
      QCOMPARE(back.WorkSpace, collapsed);
      QCOMPARE(back.Pages, start.Pages);
      QCOMPARE(panel.width(), collapsed);
      // The panel ends at the window's right edge.
      QCOMPARE(panel.geometry().right(), w.Splitters->width() - 1);
    }
  }

  // The workspace opens as wide as its page control's three tabs need, at least its designed
  // width: every tab whole in its bar, none behind the bar's scroll buttons, a caption of two
  // words on two lines.
  void workspaceShowsEveryTabWhole() {
    TFormMain w;
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TWorkSpacePanel& panel = *w.PanelWorkSpace;
    panel.Image1Click();
    QVERIFY(panel.ExpandedWidth() >= TWorkSpacePanel::kPageControlWidth);
    QTRY_COMPARE(panel.width(), panel.ExpandedPanelWidth());
    const QTabBar& tabs = *panel.PageControl6->tabBar();
    QCOMPARE(tabs.count(), 3);
    QCOMPARE(tabs.tabText(1), QStringLiteral("Модели статики"));
    const QFontMetrics metrics = tabs.fontMetrics();
    for (int i = 0; i < tabs.count(); ++i) {
      const QRect tab = tabs.tabRect(i);
      QVERIFY2(tabs.rect().contains(tab), qPrintable(tabs.tabText(i)));
      const QString shown = TwoLineCaption(tabs.tabText(i), metrics);
      QCOMPARE(shown.count(QLatin1Char('\n')), i == 0 ? 0 : 1);
      const QSize lines = metrics.size(0, shown);
      QVERIFY2(lines.width() <= tab.width() && lines.height() <= tab.height(),
               qPrintable(tabs.tabText(i)));
    }
  }

  // The page area needs the room of the page shown: a small page does not scroll for the
  // largest one.
  void pageAreaFollowsThePageShown() {
    TFormMain w;
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto needs = [&w](int page) {
      w.PageControl1->setCurrentIndex(page);
      return w.PageControl1->minimumSizeHint().width() - w.Page(page)->minimumSizeHint().width();
    };
    // Beyond the page itself, the page control takes only its own frame, whichever page it is.
    const int frame = needs(kRegressionPageIndex);
    QVERIFY(frame >= 0 && frame <= 10);
    QCOMPARE(needs(kLoadPageIndex), frame);
    QCOMPARE(needs(kStatisticsPageIndex), frame);
  }

  // A restored window keeps the navigation tree at its width whatever its size (the designed
  // width, or the width its widest caption needs in the window's font where that one would cut
  // it), the page area taking what is left; the user's own width of the tree stays through
  // resizes.
  void restoredWindowKeepsTheDesignedWidths() {
    TFormMain w;
    w.PlaceRestoredWindow();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(
        w.size(),
        TFormMain::RestoredGeometry(w.screen()->availableGeometry(), w.minimumSizeHint()).size());
    for (const QSize size : {QSize(800, 600), QSize(1500, 800), QSize(1000, 650)}) {
      w.resize(size);
      QTRY_COMPARE(w.Splitters->width(), size.width());
      QCOMPARE(w.TreeView2->width(), w.NavigationTreeWidth());
      QCOMPARE(FrameOf(w).Navigation, w.NavigationTreeWidth() + 2 * TFormMain::kTreeBorder);
    }
    QList<int> sizes = w.Splitters->sizes();
    sizes[1] += sizes[0] - 200;
    sizes[0] = 200;
    w.Splitters->setSizes(sizes);
    Q_EMIT w.Splitters->splitterMoved(200, 1);
    w.resize(1300, 650);
    QTRY_COMPARE(w.Splitters->width(), 1300);
    QCOMPARE(FrameOf(w).Navigation, 200);
  }

  // The navigation tree is at least as wide as designed, and as wide as its widest caption
  // needs: every node whole, "Регуляризованная регрессия" too.
  void navigationTreeShowsEveryNodeWhole() {
    TFormMain w;
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.NavigationTreeWidth() >= TFormMain::kTreeWidth);
    QTRY_COMPARE(w.TreeView2->width(), w.NavigationTreeWidth());
    const int margins = 2 * (w.TreeView2->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (QTreeWidgetItemIterator it(w.TreeView2); *it != nullptr; ++it) {
      const QRect node = w.TreeView2->visualItemRect(*it);
      const int needs = w.TreeView2->iconSize().width() + margins +
                        w.TreeView2->fontMetrics().horizontalAdvance((*it)->text(0)) + margins;
      QVERIFY2(node.left() + needs <= w.TreeView2->viewport()->width(), qPrintable((*it)->text(0)));
    }
  }

  // The restored place: the design size within the free area, centred; a window that needs
  // more than the free area is centred over it.
  void restoredGeometry_data() {
    QTest::addColumn<QRect>("free");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("room") << QRect(0, 0, 1920, 1040) << QSize(900, 700)
                          << QRect(320, 120, 1280, 800);
    QTest::newRow("offset screen")
        << QRect(1920, 30, 1600, 870) << QSize(900, 700) << QRect(2080, 65, 1280, 800);
    QTest::newRow("small screen") << QRect(0, 0, 1024, 740) << QSize(900, 700)
                                  << QRect(0, 0, 1024, 740);
    QTest::newRow("too small") << QRect(0, 0, 800, 600) << QSize(940, 700)
                               << QRect(-70, -50, 940, 700);
  }
  void restoredGeometry() {
    QFETCH(QRect, free);
    QFETCH(QSize, minimum);
    QFETCH(QRect, placed);
    QCOMPARE(TFormMain::RestoredGeometry(free, minimum), placed);
  }

  // The designed font is asked for by name, with its metric twin next.
  void fontAsksForTheDesignedFamilies() {
    TFormMain w;
    const QStringList families = w.font().families();
    QVERIFY(families.size() >= 2);
    QCOMPARE(families[0], QStringLiteral("Calibri"));
    QCOMPARE(families[1], QStringLiteral("Carlito"));
    QCOMPARE(w.font().pixelSize(), 15);
  }
};

KORVEL_REGISTER_QT_TEST(MainWindowFrameTest);

#include "MainWindowFrameTest.moc"
