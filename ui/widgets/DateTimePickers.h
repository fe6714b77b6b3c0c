#pragma once
// The date and time pickers of the pages and dialogs (the manual time stamps, the fragment
// bounds, the synchronisation tolerance).
//
// A picker takes typed digits at once: a click into it selects the section under the mouse
// (hours, minutes or seconds; day, month or year), so that the digits typed next replace that
// section and go on into the next one, as they do after the picker was entered with Tab. Without
// it the digits typed into a full section were refused until a double click had selected it.

#include <QDate>
#include <QString>
#include <QTime>

class QDateEdit;
class QDateTimeEdit;
class QTimeEdit;
class QWidget;

void TypeDigitsAtOnce(QDateTimeEdit& picker);

// A time picker in 24 hours with seconds at `time`, taking typed digits at once.
QTimeEdit* MakeTimePicker(QWidget* parent, const char* name, const QTime& time = QTime(0, 0));
// A date picker showing its date in the display format `format`, taking typed digits at once.
QDateEdit* MakeDatePicker(QWidget* parent, const char* name, const QString& format,
                          const QDate& date = QDate(2000, 1, 1));
