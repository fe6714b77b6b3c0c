// The main window's handlers of the averaged-model page and the factor page: thin calls into the
// pages, each wrapped in Guarded (a failure ends the handler with one error box).

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/pages/pageFactor.h"

// Connects the averaged-model page's and the factor page's controls to the window's forwarding
// handlers below rather than to the pages. The window is each connection's context.
void TFormMain::BindModelPages() {
  TAveragedModelPage& page = *TabSheet14;
  connect(page.Button14, &QPushButton::clicked, this, Guarded([this] { Button14Click(); }));
  connect(page.Button15, &QPushButton::clicked, this, Guarded([this] { Button15Click(); }));
  connect(page.Button17, &QPushButton::clicked, this, Guarded([this] { Button17Click(); }));
  connect(page.SpeedButton12, &QToolButton::clicked, this,
          Guarded([this] { SpeedButton12Click(); }));
  connect(page.CheckBox7, &QCheckBox::clicked, this, Guarded([this] { CheckBox7Click(); }));
  connect(page.ListBox4, &QListWidget::itemDoubleClicked, this,
          Guarded([this] { ListBox4DblClick(); }));
  connect(N20, &QAction::triggered, this, Guarded([this] { N20Click(); }));
  connect(N22, &QAction::triggered, this, Guarded([this] { N22Click(); }));
  connect(N23, &QAction::triggered, this, Guarded([this] { N23Click(); }));
  // Runs each time just before the filter pop-up menu opens, so the sort item's enabled state is
  // set on every opening.
  connect(PopupMenuFilter, &QMenu::aboutToShow, this, Guarded([this] { PopupMenuFilterPopup(); }));

  TFactorPage& factor = *FactAnalyze;
  connect(factor.Button27, &QPushButton::clicked, this, Guarded([this] { Button27Click(); }));
  connect(factor.ListBox8, &QListWidget::itemDoubleClicked, this,
          Guarded([this] { ListBox8DblClick(); }));
}

// From here to Button27Click, each handler only forwards to the averaged-model page's handler of
// the same name.
void TFormMain::Button14Click() { TabSheet14->Button14Click(); }
void TFormMain::Button15Click() { TabSheet14->Button15Click(); }
void TFormMain::Button17Click() { TabSheet14->Button17Click(); }
void TFormMain::SpeedButton12Click() { TabSheet14->SpeedButton12Click(); }
void TFormMain::CheckBox7Click() { TabSheet14->CheckBox7Click(); }
void TFormMain::ListBox4DblClick() { TabSheet14->ListBox4DblClick(); }
void TFormMain::N20Click() { TabSheet14->N20Click(); }
void TFormMain::N22Click() { TabSheet14->N22Click(); }
void TFormMain::N23Click() { TabSheet14->N23Click(); }
// N21 is enabled from the page's SortMenuEnabled only here, when the menu is about to show.
// Between openings it keeps its last state.
void TFormMain::PopupMenuFilterPopup() { N21->setEnabled(TabSheet14->SortMenuEnabled()); }
// The factor page's handlers forward to FactAnalyze in the same way.
void TFormMain::Button27Click() { FactAnalyze->Button27Click(); }
void TFormMain::ListBox8DblClick() { FactAnalyze->ListBox8DblClick(); }
