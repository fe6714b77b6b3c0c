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
  explicit TXYPage(QWidget* parent = nullptr);

  QLineEdit* Edit22;      // "Первый параметр (X)"
  QLineEdit* Edit23;      // "Второй параметр (Y)"
  QCheckBox* CheckBox12;  // "Учитывать свободный член"
  QPushButton* Button23;  // "Расчет"
  QCheckBox* CheckBox10;  // "Маркеры"
  QLineEdit* Edit24;      // the formula
  TStringGrid* StringGrid10;
  TChart* Chart12;

  inline static const QString kChooseSeriesText =
      QStringLiteral("Выберите ряды для расчета статистики!");

  // The result grid's captions: "Параметр", "Значение" over the two coefficients.
  void SetGridTexts() override;
  void ClearPage() override;
  // "Расчет" and "Маркеры" to their handlers.
  void Bind() override;
  // The fields show the chosen series' titles; a choice that no longer names a project series
  // is forgotten.
  void PageShown() override;

  // The series chosen in the series tree fills X, then Y, then X again with Y cleared.
  void SetXYPair();
  void TakeSelectedSeries() override { SetXYPair(); }
  void Edit22DragDrop(int series);
  void Edit23DragDrop(int series);
  // "Расчет": the regression of Y on X with its scatter, fitted line, formula and coefficients.
  void Button23Click();
  // "Маркеры": every series after the first shows its point markers while the box is checked.
  void CheckBox10Click();

 protected:
  // Edit22 and Edit23 drop targets of the series tree while the links give one; until then the
  // page's operations do nothing.
  void LinksSet() override;
};
