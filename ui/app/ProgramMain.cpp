#include "ui/app/ProgramMain.h"

#include "core/base/MemoryReuse.h"
#include "ui/app/Application.h"
#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/fAbout.h"
#include "ui/dialogs/fDateTimeHelp.h"
#include "ui/dialogs/fLoad.h"
#include "ui/dialogs/fProgressbar.h"
#include "ui/dialogs/fSetDelay.h"

TApplicationForms CreateApplicationForms() {
  TApplicationForms forms;
  forms.Main = std::make_unique<TFormMain>();
  FormMain = forms.Main.get();
  FormAbout = new TFormAbout(FormMain);
  FormDateTimeHelp = new TFormDateTimeHelp(FormMain);
  // FormHelpWs and FormKorrMap come here.
  FormLoad = new TFormLoad(FormMain);
  FormProgressbar = new TFormProgressbar(FormMain);
  // Then FormQuickLoad, FormSave, FormSaveModel, FormSaveSeries, FormEditDynModel,
  // FormEditFragments, FormAutoFragment and FormChangeModelMIMO come here.
  FormSetDelay = new TFormSetDelay(FormMain);
  // FormSync comes here.
  return forms;
}

int ProgramMain(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  TKorvelApplication app(argc, argv);
  InitApplication(app);
  const TApplicationForms forms = CreateApplicationForms();
  forms.Main->PlaceRestoredWindow();
  forms.Main->showMaximized();
  return QApplication::exec();
}
