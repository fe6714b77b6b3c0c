/*
 * Builds the main window and the dialogs made with it, then runs the program. ProgramMain sets up
 * the application before any window exists, shows the main window maximized and returns the event
 * loop's exit code.
 */
#include "ui/ProgramMain.h"

#include "ui/Application.h"
#include "ui/KorvelApplication.h"
#include "ui/fAbout.h"
#include "ui/fDateTimeHelp.h"
#include "ui/fLoad.h"
#include "ui/fProgressbar.h"
#include "ui/mainform.h"

TApplicationForms CreateApplicationForms() {
  TApplicationForms forms;
  forms.Main = std::make_unique<TFormMain>();
  // The global pointer is set before the dialogs are created, since each of them is given
  // FormMain.
  FormMain = forms.Main.get();
  FormAbout = new TFormAbout(FormMain);
  FormDateTimeHelp = new TFormDateTimeHelp(FormMain);
  // FormHelpWs and FormKorrMap come here.
  FormLoad = new TFormLoad(FormMain);
  FormProgressbar = new TFormProgressbar(FormMain);
  // Then FormQuickLoad, FormSave, FormSaveModel, FormSaveSeries, FormEditDynModel,
  // FormEditFragments, FormAutoFragment, FormChangeModelMIMO, FormSetDelay and FormSync.
  return forms;
}

int ProgramMain(int argc, char** argv) {
  TKorvelApplication app(argc, argv);
  InitApplication(app);
  // forms stays alive until exec returns, so the main window outlives the event loop.
  const TApplicationForms forms = CreateApplicationForms();
  forms.Main->showMaximized();
  return QApplication::exec();
}
