#pragma once
// Page 4 "Выбор фрагментов": marking good and bad fragments on the fragment chart (the main
// window's run-time part, placed here into Panel52), the fragment list and the series ranges
// (the run-time range grid, placed into TabSheet9). The page works on the chart, the range grid
// and the fragment list's pop-up menu its links give it, and binds the grid and the menu then.

#include <vector>

#include "ui/pages/LinkBindings.h"
#include "ui/pages/MainPage.h"

class QButtonGroup;
class QCheckBox;
class QTabWidget;
class QToolButton;
class TChartSeries;
class TFragmentChart;
class TStringGrid;
class editingStringGrid;

class TFragmentsPage : public TMainPage {
  Q_OBJECT

 public:
  // At most this many series on the fragment chart.
  static constexpr int kMaxChartSeries = 10;

  explicit TFragmentsPage(QWidget* parent = nullptr);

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
  TStringGrid* StringGrid6;  // the fragment list: name, start, end, kind
  QWidget* TabSheet9;        // "Временные ряды": holds the range grid

  // The interval list first, the fragment list's and the range grid's captions.
  void ShowStartState() override;
  void SetGridTexts() override;
  void ClearPage() override;
  // The tool buttons and "Маркеры" to their handlers.
  void Bind() override;
  // Leaving the page (TabSheet4Hide): the work intervals committed (the fragment-statistics
  // page refills its lists from them when it is shown).
  void PageHidden() override;

  // The zoom buttons set the chart's fixed limits from the visible range; nothing without series
  // on the chart. "Растянуть" narrows the visible range by a tenth at each end, "Сжать" widens
  // it; the automatic buttons switch the fixed limits of their axis off (and set them to 0).
  void BitBtn5Click();
  void BitBtn9Click();
  void BitBtn10Click();
  void BitBtn11Click();
  void BitBtn12Click();
  void BitBtn13Click();
  // "Выбрать полный интервал": one good fragment over the X range of the chart's first series;
  // the mode of the pressed mode button stays in force.
  void SpeedButton1Click();
  // The mode buttons: zoom (the chart's mouse zoom), good or bad fragments marked by a drag.
  void SpeedButton6Click();
  void SpeedButton8Click();
  void SpeedButton7Click();
  // "Автоматическое разбиение на фрагменты": the split dialog (FormAutoFragment), then good
  // fragments of the chosen number of points each over the chosen series, the tail kept. A count
  // that is no integer stops it with a conversion error (EConvertError); nothing without project
  // series, without the dialog, on Cancel or without a chosen series.
  void SpeedButton9Click();
  // "Очистка области графика": the series taken off the chart (the fragments stay).
  void SpeedButton11Click();
  // Navigation (nothing without series): to the data start, half a view left, half a view right,
  // to the data end, while the chart's first series reaches beyond the visible range on that side.
  // The moves start from the fixed X limits where they are on, else from the visible range.
  void SpeedButton3Click();
  void SpeedButton2Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  // "Маркеры": point markers of every chart series shown exactly when checked.
  void CheckBox9Click();
  // The fragment list's pop-up menu (its links' FragmentListMenu, opened on StringGrid6); each
  // acts only on a selected row that holds a fragment.
  void N13Click();  // "Показать фрагмент": the view around the fragment
  void N12Click();  // "Изменить фрагмент": the edit window (FormEditFragments) on it
  void N11Click();  // "Удалить фрагмент"
  void N14Click();  // "Удалить все фрагменты"

  // The chart's fragments changed: the fragment list is refilled (one row per fragment: name,
  // start, end as the system's time stamp text, "Плохой", "Хороший" or the number of any other
  // kind) and, once the changes of the command are done, sized to its texts.
  void FragmentsChanged();
  // The range grid: a value typed into YMin or YMax is refused by the grid and, when it is a
  // number, written and the row's range applied (ApplySeriesRange); otherwise "Ошибка значения!"
  // and the cell keeps its text. A range the chart refuses (equal bounds) is reported and the cell
  // keeps its old text.
  void SeriesRangeCellEdited(editingStringGrid* sender, int col, int row, const QString& value,
                             bool& canWrite);
  // A cell selected in a data row makes that row's series current.
  void SeriesRangeRowSelected(editingStringGrid* sender, int col, int row);
  // The current row's YMin and YMax onto its series when both are numbers; false when the chart
  // refused the range.
  bool ApplySeriesRange();
  // The series selected in the series tree, in selection order, onto the chart (see
  // AddSeriesToFragmentChart).
  void AddSelectedSeriesToFragmentChart();
  void TakeSelectedSeries() override { AddSelectedSeriesToFragmentChart(); }
  // Project series `indexes` onto the chart, in order, as the chart's own copies scaled into the
  // band by their value range: at most kMaxChartSeries series, one of each title; point markers
  // as "Маркеры" says. Then FillSeriesRangeGrid.
  void AddSeriesToFragmentChart(const std::vector<int>& indexes);
  // The range grid: a caption row and one row per chart series (title, YMin, YMax).
  void FillSeriesRangeGrid();

 protected:
  // The range grid's write and selection, the fragment list's pop-up menu and its items bound.
  void LinksSet() override;

 private:
  // The chart's selection mode and new kind as the pressed mode button says.
  void ApplyMode();
  // The fixed X or Y limits := [min, max], both on.
  void SetFixedX(double min, double max);
  void SetFixedY(double min, double max);
  // The selected row's fragment index; -1 unless the row holds a fragment.
  int SelectedFragment() const;

  // The links' chart and range grid (null without links: the handlers then do nothing).
  TFragmentChart* Chart() const;
  editingStringGrid* RangeGrid() const;

  TLinkBindings bindings_;
  bool listFitPending_ = false;
};
