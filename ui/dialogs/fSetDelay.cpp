/*
 * Builds the lag dialog as a modal tool window whose OK and Cancel buttons close it directly.
 * Prepare resets the caption, the lag and the point count; without it they keep the values of the
 * last use. The check box is never reset, so it keeps its last state between uses.
 */
#include "ui/dialogs/fSetDelay.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/uComponents.h"

TFormSetDelay* FormSetDelay = nullptr;

TFormSetDelay::TFormSetDelay(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FormSetDelay"));
  setWindowTitle(QStringLiteral("Сдвиг"));
  setModal(true);
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Колличество точек ряда:"));
  Label3 = MakeLabel(this, "Label3", QStringLiteral("0"));
  Label1 = MakeLabel(this, "Label1", QStringLiteral("Сдвиг"));
  Edit1 = MakeEdit(this, "Edit1", QStringLiteral("0"));
  // Only integer keys reach the edit. OK accepts whatever text the edit holds, and the caller
  // reads it as it stands.
  InstallKeyFilter(Edit1, TKeyFilter::Integer);
  CheckBox1 = MakeCheckBox(this, "CheckBox1", QStringLiteral("Сохранить как новый ряд"));
  Button1 = MakeButton(this, "Button1", QStringLiteral("Ок"));
  Button2 = MakeButton(this, "Button2", QStringLiteral("Отмена"));
  Button1->setDefault(true);
  // No validation step: OK always closes with Accepted.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label2, 0, 0);
  layout->addWidget(Label3, 0, 1);
  layout->addWidget(Label1, 1, 0);
  layout->addWidget(Edit1, 1, 1);
  layout->addWidget(CheckBox1, 2, 0, 1, 2);
  layout->addWidget(Holder(this, HBox({nullptr, Button1, Button2})), 3, 0, 1, 2);
}

TFormSetDelay::~TFormSetDelay() {
  if (FormSetDelay == this) FormSetDelay = nullptr;
}

void TFormSetDelay::Prepare(const QString& title, long long pointCount) {
  setWindowTitle(title);
  Edit1->setText(QStringLiteral("0"));
  // Shown as a plain number, such as 1500 for 1500 points. The long long parameter also carries
  // counts beyond the range of int.
  Label3->setText(QString::number(pointCount));
}

void TFormSetDelay::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);  // the main window
}
