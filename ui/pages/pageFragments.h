#pragma once
// Page 4 "Выбор фрагментов": marking good and bad fragments on the fragment chart (the main
// window's run-time part, placed here into Panel52), the fragment list and the series ranges
// (the run-time range grid, placed into TabSheet9).

#include "ui/pages/MainPage.h"

class QButtonGroup;
class QCheckBox;
class QTabWidget;
class QToolButton;
class TChartSeries;
class TStringGrid;
class editingStringGrid;

class TFragmentsPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TFragmentsPage(TFormMain& form);

  QToolButton* BitBtn5;       // "Растянуть по X"
  QToolButton* BitBtn9;       // "Сжать по X"
  QToolButton* BitBtn10;      // "Растянуть по Y"
  QToolButton* BitBtn11;      // "Сжать по Y"
  QToolButton* BitBtn12;      // "Автоматический масштаб по X"
  QToolButton* BitBtn13;      // "Автоматический масштаб по Y"
  QToolButton* SpeedButton1;  // "Выбрать полный интервал"
  // The mode buttons, exactly one pressed: zoom (pressed at start), good, bad intervals.
  QToolButton* SpeedButton6;
  QToolButton* SpeedButton8;
  QToolButton* SpeedButton7;
  QButtonGroup* ModeButtons;
  QToolButton* SpeedButton9;  // "Автоматическое разбиение на фрагменты"
  QToolButton* SpeedButton11;  // "Очистка области графика"
  QWidget* Panel52;            // holds the fragment chart
  QCheckBox* CheckBox9;        // "Маркеры"
  // The navigation bar: data start, pan left, pan right, data end.
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton4;
  QToolButton* SpeedButton5;
  QTabWidget* PageControl2;
  QWidget* TabSheet8;        // "Интервалы"
  TStringGrid* StringGrid6;  // the fragment list
  QWidget* TabSheet9;        // "Временные ряды": holds the range grid

  void ClearPage() override;

  // The handlers of the run-time parts that lie on this page, bound at creation. The page's own
  // work (the fragment list, the ranges, the series dropped on the chart) is not built yet: they
  // do nothing.
  void FragmentsChanged();
  void SeriesRangeCellEdited(editingStringGrid* sender, int col, int row, const QString& value,
                             bool& canWrite);
  void SeriesRangeRowSelected(editingStringGrid* sender, int col, int row);
  // The series chosen in the series tree onto the fragment chart; not built yet.
  void AddSelectedSeriesToFragmentChart();
};
