// The one-channel dynamics page's handlers on the main window, their bindings, and what the page
// is given of the window: the analysis root, the commit of the work intervals, the job runner,
// the help timer and the report's file dialog, and the dynamic model viewer that "Открыть" of the
// model tree shows.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <utility>

#include "analysis/root/classKorvel.h"
#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/dialogs/fShowDynModels.h"
#include "ui/pages/pageDynamics.h"
#include "ui/widgets/EventHook.h"

void TFormMain::BindDynamicsPage() {
  TDynamicsPage& page = *TabSheet17;
  TDynamicsPageServices& services = page.Services;
  services.Korvel = [this]() -> TKorvel& { return *Korvel; };
  services.CommitFragments = [this] { CommitFragments(); };
  services.Timer2 = Timer2;
  services.ReportDialog = [this] { return SaveDialog1; };

  CreateDynamicModelViewer = &TFormShowDynModels::CreateForModel;

  const auto bind = [this](auto* sender, auto signal, void (TFormMain::*handler)()) {
    connect(sender, signal, this, Guarded([this, handler] { (this->*handler)(); }));
  };
  bind(page.Button16, &QPushButton::clicked, &TFormMain::Button16Click);
  bind(page.SpeedButton14, &QToolButton::clicked, &TFormMain::SpeedButton14Click);
  bind(page.SpeedButton13, &QToolButton::clicked, &TFormMain::SpeedButton13Click);
  bind(page.Button18, &QPushButton::clicked, &TFormMain::Button18Click);
  bind(page.CheckBox8, &QCheckBox::toggled, &TFormMain::CheckBox8Click);
  bind(page.CheckBox13, &QCheckBox::toggled, &TFormMain::CheckBox13Click);
  bind(page.Edit20, &QLineEdit::textChanged, &TFormMain::Edit20Change);
  bind(page.Edit21, &QLineEdit::textChanged, &TFormMain::Edit21Change);
  bind(Timer2, &QTimer::timeout, &TFormMain::Timer2Timer);
  InstallEventHook(page.Image4, [this](QEvent& event) {
    if (event.type() == QEvent::Enter) Image4MouseEnter();
    if (event.type() == QEvent::Leave) Image4MouseLeave();
    return false;
  });
  InstallEventHook(page.Edit19, [this](QEvent& event) {
    if (event.type() == QEvent::FocusOut) Edit19Exit();
    return false;
  });
  // ComboBox3KeyPress: the three lists take no typed keys; values are only picked.
  for (QComboBox* list : {page.ComboBox3, page.ComboBox4, page.ComboBox7}) IgnoreTypedKeys(list);
}

void TFormMain::TabSheet17Show() { TabSheet17->TabSheet17Show(); }
void TFormMain::Button16Click() { TabSheet17->Button16Click(); }
void TFormMain::SpeedButton14Click() { TabSheet17->SpeedButton14Click(); }
void TFormMain::SpeedButton13Click() { TabSheet17->SpeedButton13Click(); }
void TFormMain::Button18Click() { TabSheet17->Button18Click(); }
void TFormMain::CheckBox8Click() { TabSheet17->CheckBox8Click(); }
void TFormMain::CheckBox13Click() { TabSheet17->CheckBox13Click(); }
void TFormMain::Edit19Exit() { TabSheet17->Edit19Exit(); }
void TFormMain::Edit20Change() { TabSheet17->Edit20Change(); }
void TFormMain::Edit21Change() { TabSheet17->Edit21Change(); }
void TFormMain::Image4MouseEnter() { TabSheet17->Image4MouseEnter(); }
void TFormMain::Image4MouseLeave() { TabSheet17->Image4MouseLeave(); }
void TFormMain::Timer2Timer() { TabSheet17->Timer2Timer(); }
