#pragma once
// Page 9 "Динамика": one-channel dynamic identification, its transfer function, quality metrics
// and chart.

#include "ui/pages/MainPage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TChart;
class TStringGrid;

class TDynamicsPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TDynamicsPage(TFormMain& form);

  QComboBox* ComboBox4;   // "Входной параметр"
  QComboBox* ComboBox7;   // "Выходной параметр"
  QComboBox* ComboBox3;   // "Интервал"
  QLineEdit* Edit19;      // "Запаздывание (в отсчетах)"
  QCheckBox* CheckBox13;  // "Модель с интегратором"
  QComboBox* ComboBox8;   // "Порядок числителя": "0", "1", "2"
  QComboBox* ComboBox9;   // "Порядок заменателя": "1" ... "4"
  QLineEdit* Edit25;  // "Степень интегратора", disabled while CheckBox13 is off
  QLabel* Image4;     // the help picture
  QPushButton* Button16;       // "Расчет"
  QPushButton* Button18;       // "Отчет"
  QToolButton* SpeedButton14;  // edit the model
  QToolButton* SpeedButton13;  // store the model
  QLabel* Label19;             // "W(S)="
  QFrame* Panel12;             // the fraction: Edit20 over Edit21
  QLineEdit* Edit20;
  QLineEdit* Edit21;
  QFrame* Panel14;  // the dead-time factor: "e" and its exponent
  QLabel* Label28;
  QLabel* Label29;
  TStringGrid* StringGrid9;  // the five quality metrics
  QCheckBox* CheckBox8;      // "Маркеры"
  TChart* Chart11;

  void ClearPage() override;
};
