#pragma once
// Page 12 "FactAnalyze": the weights of the factors that drive one process parameter.

#include "ui/pages/MainPage.h"

class QLabel;
class QListWidget;
class QPushButton;
class TStringGrid;

class TFactorPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TFactorPage(TFormMain& form);

  QLabel* Label34;            // "Параметры"
  QListWidget* ListBox8;      // the series; the last one is the output
  QPushButton* Button27;      // "Расчет"
  TStringGrid* StringGrid13;  // the factor table

  // Empties the list of series and the factor table: both name series of the project that the
  // reset discards.
  void ClearPage() override;

  // The series chosen in the series tree onto the list; not built yet.
  void AddParamFacrAnalyze();
};
