// The fragments page's bindings: the page gets the main window's run-time parts it works on, and
// its buttons, its check box and the fragment list's pop-up menu call its handlers (guarded).

#include <QAction>
#include <QCheckBox>
#include <QToolButton>

#include "analysis/root/classKorvel.h"
#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/pages/pageFragments.h"
#include "ui/widgets/classEditingStringGrid.h"

// Gives the fragments page the window's chart, range grid, series tree, project and statistics
// page, then connects each button, the check box and each pop-up menu item to its page handler,
// every one inside Guarded.
void TFormMain::BindFragmentsPage() {
  TFragmentsPage& page = *TabSheet4;
  // The page commits fragments only through the window's CommitFragments, so its commits take the
  // same path as the window's own: a commit asked for during a running one waits for it, and a
  // large one may run as a job.
  page.SetParts({.Chart = FragmentChart.get(),
                 .RangeGrid = SeriesRangeGrid.get(),
                 .SeriesTree = &SeriesTree(),
                 .Project = &Korvel->Project(),
                 .FragmentStatistics = TabSheet2,
                 .CommitFragments = [this] { CommitFragments(); }});
  using THandler = void (TFragmentsPage::*)();
  // Each button with the member handler it calls. A button that is missing from this table is
  // never connected, so its clicks do nothing.
  const std::pair<QToolButton*, THandler> buttons[] = {
      {page.BitBtn5, &TFragmentsPage::BitBtn5Click},
      {page.BitBtn9, &TFragmentsPage::BitBtn9Click},
      {page.BitBtn10, &TFragmentsPage::BitBtn10Click},
      {page.BitBtn11, &TFragmentsPage::BitBtn11Click},
      {page.BitBtn12, &TFragmentsPage::BitBtn12Click},
      {page.BitBtn13, &TFragmentsPage::BitBtn13Click},
      {page.SpeedButton1, &TFragmentsPage::SpeedButton1Click},
      {page.SpeedButton6, &TFragmentsPage::SpeedButton6Click},
      {page.SpeedButton8, &TFragmentsPage::SpeedButton8Click},
      {page.SpeedButton7, &TFragmentsPage::SpeedButton7Click},
      {page.SpeedButton9, &TFragmentsPage::SpeedButton9Click},
      {page.SpeedButton11, &TFragmentsPage::SpeedButton11Click},
      {page.SpeedButton3, &TFragmentsPage::SpeedButton3Click},
      {page.SpeedButton2, &TFragmentsPage::SpeedButton2Click},
      {page.SpeedButton4, &TFragmentsPage::SpeedButton4Click},
      {page.SpeedButton5, &TFragmentsPage::SpeedButton5Click},
  };
  // Pairs taken apart by name: a structured binding cannot be captured by the compilers we build
  // with.
  for (const auto& bound : buttons) {
    // The pointer-to-member is copied into each lambda so each connection calls its own handler.
    // The page is captured by reference, and the connection's context is the window.
    const THandler handler = bound.second;
    connect(bound.first, &QToolButton::clicked, this,
            Guarded([&page, handler] { (page.*handler)(); }));
  }
  // clicked is emitted for a user click, not for setChecked, so setting the box from code does not
  // run CheckBox9Click.
  connect(page.CheckBox9, &QCheckBox::clicked, this, Guarded([&page] { page.CheckBox9Click(); }));
  // These menu items are the window's own actions, but each one calls a fragments page handler.
  const std::pair<QAction*, THandler> items[] = {
      {N13, &TFragmentsPage::N13Click},
      {N12, &TFragmentsPage::N12Click},
      {N11, &TFragmentsPage::N11Click},
      {N14, &TFragmentsPage::N14Click},
  };
  for (const auto& bound : items) {
    const THandler handler = bound.second;
    connect(bound.first, &QAction::triggered, this,
            Guarded([&page, handler] { (page.*handler)(); }));
  }
}
