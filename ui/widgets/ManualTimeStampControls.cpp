/*
 * Converts between Qt dates and times and TDateTime values, and copies the five controls to and
 * from TManualTimeStamps field by field.
 */
#include "ui/widgets/ManualTimeStampControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

TDateTime DateValueOf(const QDate& date) {
  TDateTime value = 0;
  TryEncodeDate(date.year(), date.month(), date.day(), value);
  return value;
}

TDateTime TimeValueOf(const QTime& time) {
  TDateTime value = 0;
  // Milliseconds are passed as 0, because the picker shows whole seconds.
  TryEncodeTime(time.hour(), time.minute(), time.second(), 0, value);
  return value;
}

QDate QDateOf(TDateTime value) {
  const TDateTimeParts parts = DecodeDateTime(value);
  // Both conversions decode the whole value: QDateOf uses only its day parts, and QTimeOf only
  // hour, minute and second.
  return QDate(parts.Year, parts.Month, parts.Day);
}

QTime QTimeOf(TDateTime value) {
  const TDateTimeParts parts = DecodeDateTime(value);
  return QTime(parts.Hour, parts.Minute, parts.Second);
}

TManualTimeStamps TManualTimeStampControls::Read() const {
  TManualTimeStamps manual;
  manual.Enabled = Enabled->isChecked();
  manual.StartDate = DateValueOf(StartDate->date());
  manual.StartTime = TimeValueOf(StartTime->time());
  // The step in days stays text, exactly as typed.
  manual.StepDaysText = StepDays->text().toStdString();
  manual.StepTime = TimeValueOf(StepTime->time());
  return manual;
}

void TManualTimeStampControls::Write(const TManualTimeStamps& manual) const {
  Enabled->setChecked(manual.Enabled);
  StartDate->setDate(QDateOf(manual.StartDate));
  StartTime->setTime(QTimeOf(manual.StartTime));
  StepDays->setText(QString::fromStdString(manual.StepDaysText));
  StepTime->setTime(QTimeOf(manual.StepTime));
}
