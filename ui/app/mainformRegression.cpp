// TFormMain: the regression page's handlers and their binding.

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "ui/app/JobThreads.h"
#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/dialogs/fSync.h"
#include "ui/dialogs/fViewStatModel.h"
#include "ui/pages/pageRegression.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace {

// The identification and the test: the progress window with "Отмена".
constexpr TJobOptions kRegressionJob{true, true};

}  // namespace

// Connects the regression page's lists, buttons and check boxes to the window's handlers. It also
// gives the page its model-name question, its synchronisation offer and, unless one is already
// set, the static-model viewer factory.
void TFormMain::BindRegressionPage() {
  TRegressionPage& page = *TabSheet5;
  // The page calls this on being shown, and TabSheet5Show commits the fragments before the page
  // reads the project.
  page.OnPageShown = [this] { TabSheet5Show(); };
  // Drops on ListBox2 go to OutputDropped and drops on ListBox3 go to InputsDropped, both with the
  // project.
  InstallSeriesDropTarget(*page.ListBox2, SeriesTree(),
                          [this](const TSeriesDrop& drop) { ListBox2DragDrop(drop); });
  InstallSeriesDropTarget(*page.ListBox3, SeriesTree(),
                          [this](const TSeriesDrop& drop) { ListBox3DragDrop(drop); });
  connect(page.ListBox3, &QListWidget::itemDoubleClicked, this,
          Guarded([this] { ListBox3DblClick(); }));
  connect(page.Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(page.Button12, &QPushButton::clicked, this, Guarded([this] { Button12Click(); }));
  connect(page.Button13, &QPushButton::clicked, this, Guarded([this] { Button13Click(); }));
  connect(page.SpeedButton10, &QToolButton::clicked, this,
          Guarded([this] { SpeedButton10Click(); }));
  // toggled is emitted for setChecked from code as well as for user clicks, so the markers follow
  // every change of the box.
  connect(page.CheckBox4, &QCheckBox::toggled, this, Guarded([this] { CheckBox4Click(); }));
  connect(page.CheckBox3, &QCheckBox::toggled, this, Guarded([this] { CheckBox3Click(); }));
  // Returns false, leaving `name` as it was, when there is no save-model window or the user
  // declines it. Only an accepted answer is written back into `name`.
  page.AskModelName = [](std::string& name) {
    QString text = QString::fromStdString(name);
    if (FormSaveModel == nullptr || !FormSaveModel->Ask(text)) return false;
    name = text.toStdString();
    return true;
  };
  // The synchronisation window closed and shown again: refreshed and in front.
  page.OfferSynchronization = [](const std::vector<int>& inputs, int output) {
    // Without a synchronisation window the offer is dropped.
    if (FormSync == nullptr) return;
    FormSync->ListBox1->clear();
    FormSync->ListBox1DragDrop(inputs);
    FormSync->ListBox2DragDrop(output);
    // The inputs list is cleared before the new inputs are dropped in, so earlier ones do not
    // stay. Closing then showing reopens the window even if it was already open, and raise brings
    // it to the front.
    FormSync->close();
    FormSync->show();
    FormSync->raise();
  };
  // A viewer factory set before binding is kept; only an empty one gets the default.
  if (!CreateStaticModelViewer)
    CreateStaticModelViewer = [](QWidget* owner, const TStaticModel& model) {
      // The unique_ptr to the concrete form converts to a unique_ptr to QDialog, so OpenViewer can
      // show it modally.
      return std::unique_ptr<QDialog>(std::make_unique<TFormViewStatModel>(owner, model));
    };
}

// Committing first means the page shows work intervals built from the chart's current fragments.
void TFormMain::TabSheet5Show() {
  CommitFragments();
  TabSheet5->ShowProject(Korvel->Project());
}

void TFormMain::ListBox2DragDrop(const TSeriesDrop& drop) {
  TabSheet5->OutputDropped(Korvel->Project(), drop);
}

void TFormMain::ListBox3DragDrop(const TSeriesDrop& drop) {
  TabSheet5->InputsDropped(Korvel->Project(), drop);
}

void TFormMain::ListBox3DblClick() { TabSheet5->RemoveSelectedInputs(); }

// Commits the fragments, lets the page follow the work intervals, then asks it for a run. A null
// run means there is nothing to identify, and no job starts.
void TFormMain::Button2Click() {
  CommitFragments();
  TabSheet5->FollowWorkIntervals(Korvel->Project());
  std::shared_ptr<TRegressionIdentification> run =
      TabSheet5->PrepareIdentification(Korvel->Project());
  if (run == nullptr) return;
  // The identification runs as a job with progress and "Отмена". The shared `run` is held by both
  // the work and Done, so it lives until the results are shown.
  TJobThread* job = RunJob(*this, kRegressionJob, [this, run](TJobProgress& progress) {
    TRegressionPage::Identify(Korvel->StaticIdentAll(), *run, progress.Token());
  });
  // After the unlock: the synchronisation offer may open the synchronisation window.
  job->Done = [this, run] { TabSheet5->ShowIdentification(Korvel->StaticIdentAll(), *run); };
}

// Follows the same steps as Button2Click, but for the test. Its Done step is passed straight to
// RunJob and shows the test on the page.
void TFormMain::Button12Click() {
  CommitFragments();
  TabSheet5->FollowWorkIntervals(Korvel->Project());
  std::shared_ptr<TRegressionTest> run =
      TabSheet5->PrepareTest(Korvel->Project(), Korvel->StaticIdentAll());
  if (run == nullptr) return;
  RunJob(
      *this, kRegressionJob,
      [this, run](TJobProgress& progress) {
        TRegressionPage::Test(Korvel->StaticIdentAll(), Korvel->Project(), *run, progress.Token());
      },
      [this, run] { TabSheet5->ShowTest(Korvel->StaticIdentAll(), *run); });
}

// Nothing happens if the page does not allow a report, and a cancelled file dialog writes nothing.
void TFormMain::Button13Click() {
  if (!TabSheet5->ReportAllowed(Korvel->StaticIdentAll())) return;
  const QString fileName = StandardDialogs().SaveFileName(this, SaveDialog1);
  if (fileName.isEmpty()) return;
  TabSheet5->WriteReport(Korvel->StaticIdentAll(), fileName.toStdString());
}

// The page stores the current model into the project.
void TFormMain::SpeedButton10Click() {
  TabSheet5->StoreModel(Korvel->Project(), Korvel->StaticIdentAll());
}

// CheckBox4 switches the markers of Chart8; CheckBox3 below does the same for Chart9.
void TFormMain::CheckBox4Click() {
  TRegressionPage::ShowMarkers(*TabSheet5->Chart8, TabSheet5->CheckBox4->isChecked());
}

void TFormMain::CheckBox3Click() {
  TRegressionPage::ShowMarkers(*TabSheet5->Chart9, TabSheet5->CheckBox3->isChecked());
}
