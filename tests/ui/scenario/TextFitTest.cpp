// Every text whole: the engineer's day (PlantSession.h) with the window filling a 1600 x 1000
// and a 1366 x 768 screen, every page looked at empty and with its results on each of its tabs,
// every dialog as it is shown; a text wider or taller than the room it is drawn in, or a small
// results grid behind a scroll bar, fails the test, naming its widget.

#include <QDialog>
#include <QGuiApplication>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <span>

#include "analysis/root/classKorvel.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/TextFit.h"
#include "tests/ui/scenario/PlantSession.h"
#include "ui/app/MainPages.h"
#include "ui/dialogs/fEditFragments.h"
#include "ui/dialogs/fHelpWs.h"
#include "ui/dialogs/fKorrMap.h"
#include "ui/dialogs/fSync.h"
#include "ui/pages/pageDynamics.h"
#include "ui/pages/pageFragments.h"
#include "ui/pages/pageMIMO.h"
#include "ui/pages/pageRegression.h"
#include "ui/widgets/StringGrid.h"

namespace {

// What the test looked at; with KORVEL_SCREENSHOTS naming a folder, also a picture of each
// window as it was looked at, for a person to judge: the window alone, or, on a display with a
// window manager (run on a real platform rather than offscreen), the whole screen with the
// window's frame and title bar.
struct TLook {
  QStringList Cut;
  QString Shots = qEnvironmentVariable("KORVEL_SCREENSHOTS");
  QString Screen;
  int Count = 0;
  void At(QWidget& window, const QString& where) {
    QCoreApplication::processEvents();
    for (const QString& finding : CutTexts(window)) Cut << where + QStringLiteral(": ") + finding;
    if (Shots.isEmpty()) return;
    const QString file = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(Shots, Screen)
                             .arg(++Count, 2, 10, QLatin1Char('0'))
                             .arg(QString(where).replace(QLatin1Char(' '), QLatin1Char('-')));
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
      window.grab().save(file);
      return;
    }
    QTest::qWait(300);  // the window manager frames the window
    window.screen()->grabWindow(0).save(file);
  }
};

// The first node of a workspace tree made current, as a click on it makes it.
void ChooseFirst(QTreeWidget& tree) {
  QVERIFY(tree.topLevelItemCount() > 0);
  tree.setCurrentItem(tree.topLevelItem(0));
}

// The current page looked at on every tab of its tab widgets, each as its tab shows it; the
// tabs shown before are shown again afterwards.
void LookAtEveryTab(TProgram& p, TLook& look, const QString& where) {
  QWidget* page = p.w.PageControl1->currentWidget();
  const QList<QTabWidget*> tabs = page->findChildren<QTabWidget*>();
  if (tabs.isEmpty()) {
    look.At(p.w, where);
    return;
  }
  for (QTabWidget* control : tabs) {
    const int shown = control->currentIndex();
    for (int tab = 0; tab < control->count(); ++tab) {
      control->setCurrentIndex(tab);
      look.At(p.w, QStringLiteral("%1 %2 tab %3").arg(where, control->objectName()).arg(tab));
    }
    control->setCurrentIndex(shown);
  }
}

// The day's static model tested on every work interval at once: the test grid gets a column per
// interval beside "Все интервалы".
void TestOnEveryInterval(TProgram& p) {
  p.Go(kRegressionPageIndex);
  TRegressionPage& page = *p.w.TabSheet5;
  page.PageControl4->setCurrentWidget(page.TabSheet13);
  std::vector<int> all;
  for (int row = 0; row < page.CheckListBox2->count(); ++row) all.push_back(row);
  TickOnly(*page.CheckListBox2, all);
  p.Click(page.Button12);
  QCOMPARE(page.StringGrid8->ColCount(), 2 + page.CheckListBox2->count());
}

// Every dialog, viewer and tool window with the day's content, as their commands open them; the
// modal ones are looked at as they are shown (InspectEach), the others here.
void OpenEveryDialog(TProgram& p, TLook& look) {
  TWorkSpacePanel& workspace = *p.w.PanelWorkSpace;
  ChooseFirst(*workspace.TreeView3);
  p.w.N19->trigger();  // the static model viewer
  ChooseFirst(*workspace.TreeView4);
  p.w.N24->trigger();  // the dynamic model viewer
  ChooseFirst(*workspace.TreeView1);
  p.w.N18->trigger();  // the lag dialog
  p.w.N4->trigger();   // the series export dialog
  p.w.N6->trigger();   // the About box

  p.Go(kDynamicsPageIndex);
  p.w.TabSheet17->SpeedButton14Click();  // the model's coefficients
  FormHelpWs->show();
  look.At(*FormHelpWs, FormHelpWs->objectName());
  FormHelpWs->close();

  p.Go(kMIMOPageIndex);
  p.w.MIMO->StringGrid11DblClick(1, 1);  // one channel's structure
  p.w.MIMO->Button26Click();             // every channel's
  p.w.MIMO->StringGrid12DblClick(1, 1);  // the channel viewer

  p.Go(kFragmentsPageIndex);
  TFragmentsPage& fragments = *p.w.TabSheet4;
  fragments.SpeedButton9Click();  // the split dialog
  fragments.StringGrid6->SetCurrentCell(1, 1);
  fragments.N12Click();
  QVERIFY(FormEditFragments->isVisible());
  look.At(*FormEditFragments, FormEditFragments->objectName());
  FormEditFragments->close();

  for (QWidget* window : {static_cast<QWidget*>(FormSync), static_cast<QWidget*>(FormKorrMap)}) {
    window->show();
    look.At(*window, window->objectName());
    window->hide();
  }

  // The heat map of a plant's own tags, whose names are longer than the day's.
  const std::vector<std::string> tags = {"FIC101.PV",   "TI-2041.PV",  "PDIC-3305A.OUT",
                                         "LIC-1201.SP", "AI-5101A.PV", "FQ-7702.TOTAL"};
  TCorrelationMatrix matrix;
  matrix.Count = static_cast<int>(tags.size());
  for (int i = 0; i < matrix.Count; ++i)
    for (int j = 0; j < matrix.Count; ++j)
      matrix.Values.push_back(i == j ? 1.0 : -0.123456789 * (i + j) / matrix.Count);
  FormKorrMap->ShowMatrix(tags, matrix);
  look.At(*FormKorrMap, QStringLiteral("FormKorrMap with tags"));
  FormKorrMap->hide();
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyTextIsWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1600 x 1000") << QSize(1600, 1000);
    QTest::newRow("1366 x 768") << QSize(1366, 768);
  }
  void everyTextIsWhole() {
    QFETCH(QSize, screen);
    TProgram p(screen);
    TLook look;
    look.Screen = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    p.modal.InspectEach([&look](QDialog& dialog) {
      dialog.show();
      look.At(dialog, dialog.objectName());
      dialog.hide();
    });
    const auto pages = [&](const QString& when) {
      const std::span<const TMainPageRow> rows = MainPageRows();
      for (int page = 0; page < static_cast<int>(rows.size()); ++page) {
        if (rows[static_cast<std::size_t>(page)].Node == nullptr) continue;  // none leads there
        p.Go(page);
        LookAtEveryTab(p, look, QStringLiteral("page %1 %2").arg(page).arg(when));
      }
    };
    p.w.PanelWorkSpace->SetCollapsed(false);
    pages(QStringLiteral("empty"));
    for (const auto& step :
         {LoadThePlant, PrepareTheRawColumns, SynchroniseTheSeries, MarkTheIntervals,
          StudyTheSeries, StudyTheIntervals, IdentifyTheStaticPlant, AverageTheIntervalModels,
          TestOnEveryInterval, IdentifyTheDynamics, IdentifyTheMatrix}) {
      step(p);
      if (QTest::currentTestFailed()) return;
      look.At(p.w, QStringLiteral("after step"));
    }
    pages(QStringLiteral("with results"));
    OpenEveryDialog(p, look);
    for (const QString& finding : look.Cut) qWarning("%s", qPrintable(finding));
    QVERIFY2(look.Cut.isEmpty(), "texts cut: see the warnings above");
  }
};

KORVEL_REGISTER_QT_TEST(TextFitTest);

#include "TextFitTest.moc"
