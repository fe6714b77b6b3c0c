#include "ui/pages/pageStatistics.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "analysis/root/classKorvel.h"
#include "core/grid/StringTable.h"
#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/pages/GridCaptions.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

TStatisticsPage::TStatisticsPage(QWidget* parent)
    : TMainPage(parent, "TabSheet3", QStringLiteral("Статистика")) {
  Label30 = MakeLabel(this, "Label30", QStringLiteral("Параметр"));
  Edit16 = MakeEdit(this, "Edit16", {}, true);
  Edit16->setPlaceholderText(QStringLiteral("Имя параметра"));
  GeneralGroup = MakeGroupBox(this, nullptr, QStringLiteral("Общая информация"));
  // The captions' column is as wide as its captions (set with them), the values' as its values
  // once they are shown: the two grids show their results whole without a scroll bar.
  StringGrid3 = MakeGrid(GeneralGroup, "StringGrid3", 2, 5, 1, 0);
  StringGrid3->SetDefaultColWidth(kValueColWidth);
  VBoxOn(GeneralGroup, {StringGrid3});
  IndicatorGroup =
      MakeGroupBox(this, nullptr, QStringLiteral("Статистические показатели параметра"));
  StringGrid4 = MakeGrid(IndicatorGroup, "StringGrid4", 2, 5, 1, 1);
  StringGrid4->SetDefaultColWidth(kValueColWidth);
  VBoxOn(IndicatorGroup, {StringGrid4});
  PointsGroup = MakeGroupBox(this, nullptr, QStringLiteral("Рассчетные значения параметра"));
  StringGrid5 = MakeGrid(PointsGroup, "StringGrid5", 3, 2, 1, 1);
  StringGrid5->SetDefaultColWidth(160);
  VBoxOn(PointsGroup, {StringGrid5});

  auto* left = VBox({Label30, Edit16, GeneralGroup, IndicatorGroup});
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(PointsGroup, 1);
}

void TStatisticsPage::SetGridTexts() {
  SetCaptionColumn(*StringGrid3, 0, 0,
                   {QStringLiteral("Имя параметра"), QStringLiteral("Количество строк"),
                    QStringLiteral("Максимальное значение"), QStringLiteral("Минимальное значение"),
                    QStringLiteral("Среднее значение")});
  SetParameterValueHeader(*StringGrid4);
  SetCaptionColumn(*StringGrid4, 0, 1,
                   {QStringLiteral("Медиана"), QStringLiteral("Дисперсия"), QStringLiteral("СКО"),
                    QStringLiteral("Вариация")});
  StringGrid5->SetColWidth(0, 50);
  SetCaptionRow(*StringGrid5, 0,
                {QStringLiteral("№ п/п"), QStringLiteral("Время"), QStringLiteral("Значение")});
  for (TStringGrid* grid : {StringGrid3, StringGrid4, StringGrid5}) grid->WidenColumnToTexts(0);
}

void TStatisticsPage::ClearPage() {
  for (int row = 0; row < StringGrid3->RowCount(); ++row) StringGrid3->SetCells(1, row, {});
  ClearValueColumn(*StringGrid4);
  ClearGridRows(*StringGrid5, 2);
  Edit16->clear();
}

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The largest and the smallest of the values that are not empty; "-" when there are none.
std::pair<QString, QString> ValueRange(const TStatisticSeries& series) {
  double largest = -std::numeric_limits<double>::infinity();
  double smallest = std::numeric_limits<double>::infinity();
  bool any = false;
  for (const TSeriesPoint& p : series.Points()) {
    if (std::isnan(p.Y)) continue;
    any = true;
    largest = std::max(largest, p.Y);
    smallest = std::min(smallest, p.Y);
  }
  if (!any) return {QStringLiteral("-"), QStringLiteral("-")};
  return {Text(FormatValue(largest)), Text(FormatValue(smallest))};
}

constexpr int kPointColumns = 3;  // number, time, value

// The points grid's rows: row 0 left empty for the captions, then per point its number, its time
// stamp and its value; one row "-" | "-" | "-" for a series without points.
TStringTable PointTexts(const TStatisticSeries& series, const TFormatSettings& formats) {
  if (series.Count() == 0) {
    TStringTable empty(kPointColumns, 2);
    for (int col = 0; col < kPointColumns; ++col) empty.SetCell(col, 1, "-");
    return empty;
  }
  TStringTable table(kPointColumns, series.Count() + 1);
  TTimeStampWriter stamps(formats, TStampPrecision::Seconds);
  int row = 1;
  for (const TSeriesPoint& p : series.Points()) {
    table.SetCell(0, row, std::to_string(row));
    table.SetCell(1, row, std::string(stamps.Text(p.X)));
    table.SetCell(2, row, FormatValue(p.Y));
    ++row;
  }
  return table;
}

}  // namespace

void TStatisticsPage::WidenPointColumns() {
  // The widest number is the last row's; time stamps and values vary little from row to row.
  TStringGrid& grid = *StringGrid5;
  const int sampled = std::min(grid.RowCount(), kSampledPointRows);
  for (int col = 0; col < grid.ColCount(); ++col) {
    int width = grid.ColWidth(col);
    for (int row = 0; row < sampled; ++row)
      width = std::max(width, grid.CellTextSize(col, row).width());
    width = std::max(width, grid.CellTextSize(col, grid.RowCount() - 1).width());
    grid.SetColWidth(col, width);
  }
}

void TStatisticsPage::LinksSet() {
  if (Links().SeriesTree == nullptr) {
    RemoveSeriesDropTarget(*Edit16);
    return;
  }
  InstallSeriesDropTarget(*Edit16, *Links().SeriesTree,
                          [this](const TSeriesDrop&) { ShowSeriesStatistics(); });
}

void TStatisticsPage::ShowSeriesStatistics() {
  TWorkSpaceTree* tree = Links().SeriesTree;
  if (Links().Korvel == nullptr || tree == nullptr || tree->topLevelItemCount() == 0) return;
  TProject& project = Links().Korvel->Project();
  int index = tree->SelectedIndex();
  if (index <= 0) {
    tree->SelectIndex(0);
    index = 0;
  }
  if (index >= project.SeriesCount()) return;
  TStatisticSeries& series = *project.Series[static_cast<std::size_t>(index)];

  // The statistics and the points' texts on the worker (a million points take a second), the
  // grids filled at once on the GUI thread after it.
  struct TOutcome {
    bool Done = false;
    std::pair<QString, QString> Range;
    TStringTable Points;
  };
  auto outcome = std::make_shared<TOutcome>();
  TDialogJob job;
  job.ShowProgress = false;
  job.Work = [&series, outcome, formats = FormatSettings()](TProgressToken*) {
    CalcSeriesStatistics(series);
    outcome->Range = ValueRange(series);
    outcome->Points = PointTexts(series, formats);
    outcome->Done = true;
  };
  job.Finish = [this, &series, outcome] {
    if (!outcome->Done) return;  // the failure is shown; the page keeps what it showed
    Edit16->setText(Text(series.Title));
    const auto& [largest, smallest] = outcome->Range;
    StringGrid3->SetCells(1, 0, Text(series.Title));
    StringGrid3->SetCells(1, 1, QString::number(series.Count()));
    StringGrid3->SetCells(1, 2, largest);
    StringGrid3->SetCells(1, 3, smallest);
    StringGrid3->SetCells(1, 4, Text(FormatValue(series.Mean)));
    StringGrid4->SetCells(1, 1, Text(FormatValue(series.Median)));
    StringGrid4->SetCells(1, 2, Text(FormatValue(series.Variance)));
    StringGrid4->SetCells(1, 3, Text(FormatValue(series.StdDeviation)));
    StringGrid4->SetCells(1, 4, Text(FormatValue(series.Variation)));
    // The captions of row 0 stay.
    for (int col = 0; col < kPointColumns; ++col)
      outcome->Points.SetCell(col, 0, StringGrid5->Cells(col, 0).toStdString());
    StringGrid5->TakeCells(std::move(outcome->Points));
    StringGrid3->FitToTexts();
    StringGrid4->FitToTexts();
    WidenPointColumns();
  };
  RunJob(std::move(job));
}
