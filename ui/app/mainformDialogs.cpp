// The main window's commands that open the synchronisation and series export dialogs.

#include "ui/app/mainform.h"
#include "ui/dialogs/ModalDialogs.h"
#include "ui/dialogs/fSave.h"
#include "ui/dialogs/fSync.h"

void TFormMain::N27Click() {
  if (FormSync != nullptr) FormSync->ShowEmpty();
}

void TFormMain::N4Click() {
  if (FormSave == nullptr) return;
  FormSave->Prepare();
  ShowModal(*FormSave);
}
