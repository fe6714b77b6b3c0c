#pragma once
// Page 5 "Статистика по фрагментам": statistics of one series on every work interval (tab
// "Статистики") and the correlation of two series on one work interval (tab "Корреляция").

#include "ui/pages/MainPage.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TChart;
class TStringGrid;

class TFragmentStatisticsPage : public TMainPage {
  Q_OBJECT

 public:
  static constexpr int kCorrelationTab = 1;

  explicit TFragmentStatisticsPage(TFormMain& form);

  QTabWidget* PageControl3;
  QWidget* TabSheet10;       // "Статистики"
  QComboBox* ComboBox2;      // "Параметр": the project series
  QPushButton* Button3;      // "Загрузить"
  TStringGrid* StringGrid7;  // "Статистики по интервалам"
  QWidget* TabSheet11;       // "Корреляция"
  QLineEdit* Edit4;          // "Первый параметр"
  QLineEdit* Edit10;         // "Второй параметр"
  QComboBox* ComboBox1;      // "Интервал": the work intervals
  QLineEdit* Edit11;         // "Величина лага:", digits only
  QPushButton* Button7;      // "Загрузить"
  TChart* Chart5;            // "Автокорреляция первого ряда"
  TChart* Chart6;            // "Автокорреляция второго ряда"
  TChart* Chart7;  // "Кросс-корреляция первого и второго рядов"

  void ClearPage() override;

  // The series chosen in the series tree becomes the first or the second of the correlation tab;
  // not built yet.
  void SetFragmentCorrelationPair();
};
