#pragma once
// Page 8 "2 метод": one regression model per ticked work interval in the model table (the main
// window's run-time part, placed here into GroupBox35), their averaged model (tab "Расчет") and
// its quality (tab "Статистика").

#include "ui/pages/MainPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TChart;
class TStringGrid;

class TAveragedModelPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TAveragedModelPage(TFormMain& form);

  QTabWidget* PageControl5;
  QWidget* TabSheet15;         // "Расчет"
  QListWidget* ListBox1;       // "Выходной параметр"
  QListWidget* ListBox4;       // "Входной параметр"
  QListWidget* CheckListBox3;  // "Обучающие интервалы"
  QPushButton* Button14;       // "Расчет" (interval models)
  QGroupBox* GroupBox35;       // "Выбор моделей": holds the model table
  QLabel* Image3;              // the filter picture of the model table (not shown itself)
  QGroupBox* AveragedGroup;    // "Регуляризованная модель"
  QToolButton* SpeedButton12;  // store the model
  QPushButton* Button15;       // "Расчет" (averaged model)
  QLineEdit* Edit14;           // the formula
  QWidget* TabSheet16;         // "Статистика"
  TStringGrid* StringGrid2;    // metrics
  TChart* Chart10;
  QCheckBox* CheckBox7;   // "Маркеры"
  QLineEdit* Edit15;      // the formula
  QPushButton* Button17;  // "Отчет"

  void ClearPage() override;

  // The model table's check boxes, bound at creation. The interval models are not built yet:
  // no row is ticked and a click changes nothing.
  bool ModelRowSelected(int row) const;
  void ToggleModelRow(int row);
};
