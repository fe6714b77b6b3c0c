#pragma once
// The split dialog (global FormAutoFragment): a small modal tool window, centred on the main
// window, that asks which series is cut into equal fragments and how many points each fragment
// holds. It has no behaviour of its own: the fragments page fills it, shows it and reads it back
// after OK.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormAutoFragment : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAutoFragment(QWidget* owner = nullptr);
  ~TFormAutoFragment() override;

  QLabel* Label1;        // "Ряд для расчета"
  QComboBox* ComboBox1;  // the project series; takes no typed text
  QLabel* Label2;        // "Колличество точек в интервале"
  QLineEdit* Edit1;      // the point count: digits only, typed or pasted
  QPushButton* Button1;  // "Ок": closes with OK
  QPushButton* Button2;  // "Отмена": closes with Cancel

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormAutoFragment* FormAutoFragment;
