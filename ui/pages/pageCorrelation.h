#pragma once
// Page 3 "Корреляция": autocorrelation of two chosen series, their cross-correlation, and the
// heat map of every pair.

#include "ui/pages/MainPage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TChart;

class TCorrelationPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TCorrelationPage(TFormMain& form);

  QLineEdit* Edit2;      // "Первый параметр"
  QLineEdit* Edit3;      // "Второй параметр"
  QLabel* Label9;        // "Лаг:"
  QLineEdit* Edit5;      // the lag, digits only
  QPushButton* Button6;  // "Расчет"
  QPushButton* Button5;  // "Тепловая карта"
  TChart* Chart2;        // autocorrelation of the first series
  TChart* Chart3;        // autocorrelation of the second series
  TChart* Chart4;        // cross-correlation

  void ClearPage() override;

  // The series chosen in the series tree becomes the first or the second; not built yet.
  void SetCorrelationPair();
};
