/*
 * Builds the dialog for filtering one series by another. The series choice and the series to
 * filter by are at the top, the tolerance group with a days field and a time-of-day picker is
 * below, and the button is at the bottom right. Each show resets the time picker to midnight
 * through showEvent and FormShow. The days field gets its "0" only when it is built.
 */
#include "ui/dialogs/fFilteringSeries.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>

#include "ui/widgets/DateTimePickers.h"
#include "ui/widgets/uComponents.h"

TFormFilteringSeries::TFormFilteringSeries(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormFilteringSeries"));
  setWindowTitle(QStringLiteral("Фильтр по ряду"));
  ComboBox1 = MakeComboBox(this, "ComboBox1");
  Edit1 = MakeEdit(this, "Edit1");
  auto* tolerance = MakeGroupBox(this, "GroupBox1", QStringLiteral("Допуск по времени"));
  Edit2 = MakeEdit(tolerance, "Edit2", QStringLiteral("0"));
  DateTimePicker1 = MakeTimePicker(tolerance, "DateTimePicker1");
  Button1 = MakeButton(this, "Button1", QStringLiteral("Отфильтровать"));
  auto* times = new QGridLayout(tolerance);
  times->addWidget(new QLabel(QStringLiteral("Дни"), tolerance), 0, 0);
  times->addWidget(Edit2, 0, 1);
  times->addWidget(new QLabel(QStringLiteral("Время"), tolerance), 1, 0);
  times->addWidget(DateTimePicker1, 1, 1);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Офильтровать ряд"), this), 0, 0);
  layout->addWidget(ComboBox1, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("По ряду"), this), 1, 0);
  layout->addWidget(Edit1, 1, 1);
  // The tolerance group spans both columns of row 2.
  layout->addWidget(tolerance, 2, 0, 1, 2);
  layout->addWidget(Button1, 3, 1, Qt::AlignRight);
}

// Runs on every show, so a time entered earlier does not survive reopening.
void TFormFilteringSeries::FormShow() { DateTimePicker1->setTime(QTime(0, 0, 0)); }

void TFormFilteringSeries::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}
