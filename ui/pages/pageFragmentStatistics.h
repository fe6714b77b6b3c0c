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

  explicit TFragmentStatisticsPage(QWidget* parent = nullptr);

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

  inline static const QString kFillAllFieldsText = QStringLiteral("Заполните все поля!");

  // The statistics tab first; the interval grid's captions.
  void ShowStartState() override;
  void SetGridTexts() override;
  void ClearPage() override;
  // The two "Загрузить" to their handlers.
  void Bind() override;
  // The page shown (TabSheet2Show): the fragments committed and the lists refilled from the
  // project (FillLists); the correlation fields show the chosen series, a choice that no longer
  // names a project series is forgotten and its charts emptied.
  void PageShown() override;

  // The series chosen in the series tree fills the first, then the second field, then the first
  // again with the second cleared (the same indexes as the correlation page's).
  void SetFragmentCorrelationPair();
  // On the correlation tab: SetFragmentCorrelationPair.
  void TakeSelectedSeries() override;
  void Edit4DragDrop(int series);
  void Edit10DragDrop(int series);
  // "Загрузить" of "Статистики": the statistics of the chosen series on every work interval.
  void Button3Click();
  // "Загрузить" of "Корреляция": the correlations of the two series on the chosen interval.
  void Button7Click();
  // ComboBox2 with the titles of the project's series, ComboBox1 with the names of its work
  // intervals, in project order; each keeps the item chosen before while it still holds an item
  // of that text (the first such), else nothing is chosen.
  void FillLists();

 protected:
  // Edit4 and Edit10 drop targets of the series tree while the links give one; until then the
  // page's operations do nothing.
  void LinksSet() override;
};
