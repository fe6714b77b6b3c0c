// The statistics, correlation, fragment-statistics and X-Y pages bound to the analysis root,
// the series tree and their buttons.

#include <QCheckBox>
#include <QPushButton>

#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/pages/pageCorrelation.h"
#include "ui/pages/pageFragmentStatistics.h"
#include "ui/pages/pageStatistics.h"
#include "ui/pages/pageXY.h"

// Attaches the four pages to the analysis root and the series tree, then routes each button to the
// page's own method through Guarded.
void TFormMain::BindAnalysisPages() {
  TWorkSpaceTree& tree = SeriesTree();
  TabSheet3->Attach(*Korvel, tree);
  TabSheet6->Attach(*Korvel, tree);
  TabSheet21->Attach(*Korvel, tree);
  // TabSheet2 alone is also given CommitFragments as a callback, so it can commit the work
  // intervals through the window.
  TabSheet2->Attach(*Korvel, tree, [this] { CommitFragments(); });
  connect(TabSheet2->Button3, &QPushButton::clicked, this,
          Guarded([this] { TabSheet2->Button3Click(); }));
  connect(TabSheet2->Button7, &QPushButton::clicked, this,
          Guarded([this] { TabSheet2->Button7Click(); }));
  connect(TabSheet6->Button6, &QPushButton::clicked, this,
          Guarded([this] { TabSheet6->CalcCorrelation(); }));
  connect(TabSheet6->Button5, &QPushButton::clicked, this,
          Guarded([this] { TabSheet6->ShowCorrelationHeatMap(); }));
  connect(TabSheet21->Button23, &QPushButton::clicked, this,
          Guarded([this] { TabSheet21->Button23Click(); }));
  // CheckBox10 is bound to clicked, not toggled, so only user clicks reach CheckBox10Click; in Qt,
  // setChecked from code emits no clicked signal.
  connect(TabSheet21->CheckBox10, &QCheckBox::clicked, this,
          Guarded([this] { TabSheet21->CheckBox10Click(); }));
}
