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
  // The value columns' width before the first series is shown (they widen to the values).
  static constexpr int kValueColWidth = 120;
  // The point rows measured for the points grid's widths, besides the last one: the grid holds
  // a row per point, and its texts keep their widths from row to row.
  static constexpr int kSampledPointRows = 200;

  explicit TStatisticsPage(QWidget* parent = nullptr);

  QLabel* Label30;          // "Параметр"
  QLineEdit* Edit16;        // the chosen series' title (a drop target)
  QGroupBox* GeneralGroup;  // "Общая информация"
  TStringGrid* StringGrid3;
  QGroupBox* IndicatorGroup;  // "Статистические показатели параметра"
  TStringGrid* StringGrid4;
  QGroupBox* PointsGroup;  // "Рассчетные значения параметра"
  TStringGrid* StringGrid5;

  // The captions of the statistics and points grids, their caption columns whole.
  void SetGridTexts() override;
  void ClearPage() override;

  // Only while the series tree has nodes: the tree's selected node (the first node when none is
  // selected) names the series, whose statistics are recomputed and shown with its points (one
  // row "-" | "-" | "-" for a series without points). The statistics and the points' texts are
  // made through the job runner (RunJob: on the main window's worker under the busy lock in the
  // program: a million points take about a second), the grids filled at once after it and sized
  // to their texts. Also a drop of a series on Edit16 (Edit16DragDrop). Nothing without links.
  void ShowSeriesStatistics();
  void TakeSelectedSeries() override { ShowSeriesStatistics(); }

 protected:
  // Edit16 a drop target of the series tree while the links give one.
  void LinksSet() override;

 private:
  // The points grid's columns widened to the texts of its first rows and of its last one.
  void WidenPointColumns();
};
