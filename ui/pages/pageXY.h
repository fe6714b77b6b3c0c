#pragma once
// Page 10 "XY": the regression of one series on another with its scatter, fitted line, formula
// and two coefficients.

#include "ui/pages/MainPage.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TChart;
class TStringGrid;

class TXYPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TXYPage(TFormMain& form);

  QLineEdit* Edit22;      // "Первый параметр (X)"
  QLineEdit* Edit23;      // "Второй параметр (Y)"
  QCheckBox* CheckBox12;  // "Учитывать свободный член"
  QPushButton* Button23;  // "Расчет"
  QCheckBox* CheckBox10;  // "Маркеры"
  QLineEdit* Edit24;      // the formula
  TStringGrid* StringGrid10;
  TChart* Chart12;

  void ClearPage() override;

  // The series chosen in the series tree becomes X or Y; not built yet.
  void SetXYPair();
};
