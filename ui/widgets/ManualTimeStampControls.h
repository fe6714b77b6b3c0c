#pragma once
// The five controls of the manual time stamps ("Ручной ввод даты", the start's date and time
// pickers, the step's days edit and time picker), which the load page and the quick-import
// dialog both carry, read into and written from TManualTimeStamps.

#include <QDate>
#include <QTime>

#include "core/text/DateTimeText.h"
#include "core/xlsx/ImportTimeStamps.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

// Calendar conversions without time zones: a date is the whole days since 30.12.1899, a time of
// day the fraction of a day. Times go to and from the pickers as they show them, in whole seconds:
// a value is rounded to the millisecond and its fraction of a second left out (as every time-stamp
// text shows it; 23:59:59.9996 is the next day at 00:00:00), and a picker's time gives back no
// millisecond it does not show.
TDateTime DateValueOf(const QDate& date);
TDateTime TimeValueOf(const QTime& time);
QDate QDateOf(TDateTime value);
QTime QTimeOf(TDateTime value);

struct TManualTimeStampControls {
  QCheckBox* Enabled;
  QDateEdit* StartDate;
  QTimeEdit* StartTime;
  QLineEdit* StepDays;
  QTimeEdit* StepTime;

  TManualTimeStamps Read() const;
  void Write(const TManualTimeStamps& manual) const;
};
