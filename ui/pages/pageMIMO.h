#pragma once
// Page 11 "MIMO": one dynamic model per pair of an input and an output series on one work
// interval: the channel settings (tab "Данные для расчета") and the results (tab "Результаты
// расчета").

#include "ui/pages/MainPage.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class TStringGrid;

class TMIMOPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TMIMOPage(TFormMain& form);

  QTabWidget* PageControl7;
  QWidget* TabSheet23;        // "Данные для расчета"
  QListWidget* ListBox6;      // "Входные ряды"
  QListWidget* ListBox5;      // "Выходные ряды"
  QComboBox* Combobox11;      // "Интервал"
  QPushButton* Button26;      // "Задать общую модель"
  QPushButton* Button25;      // "Очистить"
  QPushButton* Button22;      // "Расчет"
  TStringGrid* StringGrid11;  // the channel settings
  QWidget* TabSheet24;        // "Результаты расчета"
  QPushButton* Button24;      // "Очистить"
  TStringGrid* StringGrid12;  // the channel results

  void ClearPage() override;
};
