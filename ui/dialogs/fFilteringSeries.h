#pragma once
// A filter of one series by the time stamps of another (the program never creates it): the series
// to filter, the series to filter by, the time tolerance in days and time of day, and the button
// "Отфильтровать".

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class TFormFilteringSeries : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilteringSeries(QWidget* owner = nullptr);

  QComboBox* ComboBox1;        // "Офильтровать ряд"
  QLineEdit* Edit1;            // "По ряду"
  QLineEdit* Edit2;            // "Дни"
  QTimeEdit* DateTimePicker1;  // "Время"
  QPushButton* Button1;        // "Отфильтровать"

  // The time picker is set to 0.
  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;
};
