/*
 * Builds the split dialog's widgets in one grid column: the series label and combo box, the count
 * label and edit, then OK and Cancel. The buttons go straight to accept and reject, so the
 * dialog's result and its fields are all the caller reads back.
 */
#include "ui/dialogs/fAutoFragment.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/WindowTitle.h"
#include "ui/widgets/uComponents.h"

TFormAutoFragment* FormAutoFragment = nullptr;

TFormAutoFragment::TFormAutoFragment(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FormAutoFragment"));
  setWindowTitle(QStringLiteral("Разбиение на фрагменты"));
  setModal(true);
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Ряд для расчета"));
  ComboBox1 = MakeComboBox(this, "ComboBox1");
  ComboBox1->setMinimumWidth(220);
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Колличество точек в интервале"));
  Edit1 = MakeEdit(this, "Edit1");
  // The filter admits digits only, but the text can still be empty when OK is pressed.
  InstallKeyFilter(Edit1, TKeyFilter::Digits);
  Button1 = MakeButton(this, "Button1", QStringLiteral("Ок"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Отмена"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(ComboBox1, 1, 0);
  layout->addWidget(Label2, 2, 0);
  layout->addWidget(Edit1, 3, 0);
  layout->addWidget(Holder(this, HBox({nullptr, Button1, Button2})), 4, 0);
  ReserveTitleWidth(*this);
}

TFormAutoFragment::~TFormAutoFragment() {
  // The global is cleared only when it points at this dialog, so destroying another instance
  // leaves it alone.
  if (FormAutoFragment == this) FormAutoFragment = nullptr;
}

void TFormAutoFragment::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);  // the main window
}
