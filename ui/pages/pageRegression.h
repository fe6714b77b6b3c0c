#pragma once
// Page 6 "Статическая идентификация": a regression model over the ticked work intervals (tab
// "Модель") and its test on other intervals (tab "Статистики").

#include "ui/pages/MainPage.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TChart;
class TStringGrid;

class TRegressionPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TRegressionPage(TFormMain& form);

  QTabWidget* PageControl4;
  QWidget* TabSheet12;         // "Модель"
  QListWidget* ListBox2;       // "Выходной параметр"
  QListWidget* ListBox3;       // "Входные параметры"
  QListWidget* CheckListBox1;  // "Обучающие интервалы"
  QCheckBox* CheckBox11;       // "Учитывать свободный член"
  QPushButton* Button2;        // "Расчет"
  QToolButton* SpeedButton10;  // store the model
  QLineEdit* Edit12;           // the formula
  TStringGrid* StringGrid1;    // training metrics
  TChart* Chart8;              // training chart
  QCheckBox* CheckBox4;        // "Маркеры" of the training chart
  QWidget* TabSheet13;         // "Статистики"
  TStringGrid* StringGrid8;    // test metrics
  TChart* Chart9;              // test chart
  QCheckBox* CheckBox3;        // "Маркеры" of the test chart
  QLineEdit* Edit13;           // the formula
  QPushButton* Button12;       // "Расчет" (test)
  QPushButton* Button13;       // "Отчет"
  QListWidget* CheckListBox2;  // "Тестовые интервалы"

  void ClearPage() override;
};
