#pragma once
// The lag dialog (global FormSetDelay): a small modal tool window, centred on the main window,
// that asks by how many points a series is shifted and whether the shifted series is kept as a
// new series. The caller sets the caption (the series' title), the lag "0" and the point count,
// shows it and reads the edit and the check box back after OK.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormSetDelay : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSetDelay(QWidget* owner = nullptr);
  ~TFormSetDelay() override;

  QLabel* Label2;        // "Колличество точек ряда:"
  QLabel* Label3;        // the point count
  QLabel* Label1;        // "Сдвиг"
  QLineEdit* Edit1;      // the lag: digits and "-" only, typed or pasted
  QCheckBox* CheckBox1;  // "Сохранить как новый ряд"
  QPushButton* Button1;  // "Ок": closes with OK
  QPushButton* Button2;  // "Отмена": closes with Cancel

  // Fills the dialog for a series: caption, lag "0", point count.
  void Prepare(const QString& title, long long pointCount);

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormSetDelay* FormSetDelay;
