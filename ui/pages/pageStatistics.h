#pragma once
// Page 2 "Статистика": the statistics and the points of one project series.

#include "ui/pages/MainPage.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class TStringGrid;

class TStatisticsPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TStatisticsPage(TFormMain& form);

  QLabel* Label30;          // "Параметр"
  QLineEdit* Edit16;        // the chosen series' title (a drop target)
  QGroupBox* GeneralGroup;  // "Общая информация"
  TStringGrid* StringGrid3;
  QGroupBox* IndicatorGroup;  // "Статистические показатели параметра"
  TStringGrid* StringGrid4;
  QGroupBox* PointsGroup;  // "Рассчетные значения параметра"
  TStringGrid* StringGrid5;

  void ClearPage() override;

  // The series chosen in the series tree into the page (its statistics); not built yet.
  void ShowSeriesStatistics();
};
