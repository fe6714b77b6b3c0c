#pragma once
// A form that shows a fixed example dynamic model (the program never creates it): its transfer
// function's numerator and denominator texts and the coefficients of its difference equation.

#include <QWidget>

#include <memory>

class QFrame;
class QLineEdit;
class TDynamicModel;

class TFormTest : public QWidget {
  Q_OBJECT

 public:
  explicit TFormTest(QWidget* owner = nullptr);
  ~TFormTest() override;

  QFrame* Panel1;
  QLineEdit* Edit1;  // the numerator text
  QLineEdit* Edit2;  // the denominator text
  QLineEdit* Edit3;  // "X(" b_0 ... b_2 ") Y(" a_0 ... a_4 ")"

  const TDynamicModel& Model() const { return *model_; }

  void FormCreate();
  void FormDestroy();
  // Makes the edit that sent it as wide as its text.
  void Edit20Change(QLineEdit* sender);

 private:
  std::unique_ptr<TDynamicModel> model_;
};
