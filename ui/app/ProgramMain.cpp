/*
 * Starts the program in a fixed order: freed memory kept for reuse, the application object and its
 * settings, the main window and its dialogs, the runner for dialog jobs, then the restored
 * placement before the window is shown maximized. CreateApplicationForms fills the global form
 * pointers, with FormMain first because each dialog is created with it. FormSave and FormSync are
 * attached to the main window's project, and FormEditFragments and FormSync join the windows its
 * busy lock covers.
 */
#include "ui/app/ProgramMain.h"

#include "analysis/root/classKorvel.h"
#include "core/base/MemoryReuse.h"
#include "ui/app/Application.h"
#include "ui/app/JobThreads.h"
#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/DialogJobs.h"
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
#include "ui/widgets/WorkSpaceTree.h"

TApplicationForms CreateApplicationForms() {
  TApplicationForms forms;
  forms.Main = std::make_unique<TFormMain>();
  FormMain = forms.Main.get();
  FormAbout = new TFormAbout(FormMain);
  FormDateTimeHelp = new TFormDateTimeHelp(FormMain);
  FormHelpWs = new TFormHelpWs(FormMain);
  FormKorrMap = new TFormKorrMap(FormMain);
  FormLoad = new TFormLoad(FormMain);
  FormProgressbar = new TFormProgressbar(FormMain);
  FormQuickLoad = new TFormQuickLoad(FormMain);
  FormSave = new TFormSave(FormMain);
  // The lambda captures the window pointer by value, so committing fragments does not go through
  // the global.
  FormSave->Attach(FormMain->Korvel->Project(), [main = FormMain] { main->CommitFragments(); });
  FormSaveModel = new TFormSaveModel(FormMain);
  FormSaveSeries = new TFormSaveSeries(FormMain);
  FormEditDynModel = new TFormEditDynModel(FormMain);
  FormEditFragments = new TFormEditFragments(FormMain);
  FormMain->AddLockedWindow(FormEditFragments);
  FormAutoFragment = new TFormAutoFragment(FormMain);
  FormChangeModelMIMO = new TFormChangeModelMIMO(FormMain);
  FormSetDelay = new TFormSetDelay(FormMain);
  FormSync = new TFormSync(FormMain);
  FormSync->Attach(FormMain->Korvel->Project(), FormMain->SeriesTree());
  FormMain->AddLockedWindow(FormSync);
  return forms;
}

void InstallMainWindowJobRunner(TFormMain& form) {
  // Each dialog job becomes a RunJob with the main window as its TJobHost. The worker hands the
  // dialog's work only the progress token, not the whole TJobProgress.
  InstallDialogJobRunner([&form](TDialogJob job) {
    TJobOptions options;
    options.ShowProgress = job.ShowProgress;
    options.CanCancel = job.CanCancel;
    auto work = std::move(job.Work);
    TJobThread* thread = RunJob(
        form, options, [work](TJobProgress& progress) { work(progress.Token()); },
        std::move(job.Finish));
    // Read only by the thread's steps on the GUI thread, which run after this call returns.
    thread->FailureCaption = job.FailureCaption;
    thread->Done = std::move(job.Done);
  });
}

int ProgramMain(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  TKorvelApplication app(argc, argv);
  InitApplication(app);
  // forms stays alive until exec returns, so the main window outlives the event loop.
  const TApplicationForms forms = CreateApplicationForms();
  InstallMainWindowJobRunner(*forms.Main);
  forms.Main->PlaceRestoredWindow();
  forms.Main->showMaximized();
  return QApplication::exec();
}
