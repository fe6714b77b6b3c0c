/*
 * Builds the model-name dialog and runs it through Ask. The field's validator and the filtering of
 * the proposed name both use ModelNameFieldAccepts, so the field never holds a character it would
 * refuse when typed. Ask seeds the field, runs the dialog modally and on OK hands back the field's
 * text, or an empty string when it is all blanks.
 */
#include "ui/dialogs/fSaveModel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialogs/ModalDialogs.h"
#include "ui/widgets/CharacterFilter.h"
#include "ui/widgets/NameFilter.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"

TFormSaveModel* FormSaveModel = nullptr;

// Used both by the validator and by Ask's filtering of the proposal, so typed and proposed names
// follow one rule.
bool ModelNameFieldAccepts(QChar c) { return ModelNameAccepts(c) && c != QLatin1Char(';'); }

TFormSaveModel::TFormSaveModel(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FormSaveModel"));
  setWindowTitle(QStringLiteral("Сохранение модели"));
  setModal(true);
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Имя модели"));
  Edit1 = MakeEdit(this, "Edit1");
  Edit1->setMinimumWidth(320);
  // The validator is parented to Edit1 and is destroyed with the field.
  Edit1->setValidator(new TCharacterFilterValidator(ModelNameFieldAccepts, Edit1));
  Button1 = MakeButton(this, "Button1", QStringLiteral("Сохранить"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Отмена"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TFormSaveModel::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(Edit1, 1, 0);
  layout->addWidget(Holder(this, HBox({nullptr, Button1, Button2})), 2, 0);
  // The dialog takes its layout's size and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ReserveTitleWidth(*this);
}

TFormSaveModel::~TFormSaveModel() {
  // Cleared only while the global still names this instance, so destroying some other instance
  // leaves the global alone.
  if (FormSaveModel == this) FormSaveModel = nullptr;
}

void TFormSaveModel::Button1Click() { accept(); }

bool TFormSaveModel::Ask(QString& name) {
  Edit1->setText(KeptCharacters(name, ModelNameFieldAccepts));
  // Selected so that the first key typed replaces the whole proposal.
  Edit1->selectAll();
  if (ShowModal(*this) != QDialog::Accepted) return false;
  // A name of blanks alone names nothing (and is no file name on every system).
  name = Edit1->text().trimmed().isEmpty() ? QString() : Edit1->text();
  return true;
}

void TFormSaveModel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
}
