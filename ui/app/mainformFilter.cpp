// The filter page's handlers of the main window: thin calls into the page (ui/pages/pageFilter).

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/app/KorvelApplication.h"
#include "ui/app/mainform.h"
#include "ui/pages/pageFilter.h"
#include "ui/widgets/RadioGroup.h"

// Fills the filter page's Context with what it reads from the window: the analysis root, the
// loaded table, the date settings, the load page, the workspace panel and a busy test.
void TFormMain::BindFilterPage() {
  TFilterPage& page = *TabSheet7;
  page.Context.Korvel = Korvel.get();
  page.Context.Table = LoadData.get();
  page.Context.TimeSettings = &DateFormatSettings;
  page.Context.LoadPage = TabSheet1;
  page.Context.WorkSpace = PanelWorkSpace;
  // Busy is a callback rather than a stored flag, so the page asks UILocked at the moment it needs
  // to know.
  page.Context.Busy = [this] { return UILocked(); };

  // The clicked signal's checked flag is dropped by the lambda, so the check boxes CheckBox5 and
  // CheckBox6 share this path with the push buttons.
  const auto click = [this](QAbstractButton* button, void (TFormMain::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            Guarded([this, handler] { (this->*handler)(); }));
  };
  click(page.Button8, &TFormMain::Button8Click);
  click(page.Button21, &TFormMain::Button21Click);
  click(page.Button9, &TFormMain::Button9Click);
  click(page.Button11, &TFormMain::Button11Click);
  click(page.Button10, &TFormMain::Button10Click);
  click(page.Button19, &TFormMain::Button19Click);
  click(page.Button20, &TFormMain::Button20Click);
  click(page.CheckBox5, &TFormMain::CheckBox5Click);
  click(page.CheckBox6, &TFormMain::CheckBox6Click);
  connect(page.RadioGroup1, &TRadioGroup::Clicked, this, Guarded([this] { RadioGroup1Click(); }));
  // Edit7 and Edit8 store their value only on Enter; the lambda captures which edit fired, so one
  // StoreLimit call serves both.
  for (QLineEdit* edit : {page.Edit7, page.Edit8})
    connect(edit, &QLineEdit::returnPressed, this,
            Guarded([this, edit] { TabSheet7->StoreLimit(edit); }));
}

// Button8 and Button21 run the same load action on the page.
void TFormMain::Button8Click() { TabSheet7->LoadButtonClick(); }
void TFormMain::Button21Click() { TabSheet7->LoadButtonClick(); }
void TFormMain::Button9Click() { TabSheet7->ApplyFilter(); }
void TFormMain::Button11Click() { TabSheet7->PreviewFilter(); }
void TFormMain::Button10Click() { TabSheet7->SaveFilteredSeries(); }
void TFormMain::Button19Click() { TabSheet7->Button19Click(); }
void TFormMain::Button20Click() { TabSheet7->Button20Click(); }
void TFormMain::CheckBox5Click() { TabSheet7->CheckBox5Click(); }
void TFormMain::CheckBox6Click() { TabSheet7->CheckBox6Click(); }
void TFormMain::RadioGroup1Click() { TabSheet7->RadioGroup1Click(); }
