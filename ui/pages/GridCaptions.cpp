/*
 * Writes fixed caption texts into string grids. The column and row writers place a list of texts
 * cell by cell. SetRegressionMetricCaptions sizes a grid and then fills its header row and its
 * metric names through those writers.
 */
#include "ui/pages/GridCaptions.h"

#include "ui/widgets/StringGrid.h"

namespace {

constexpr int kMetricCaptionWidth = 200;

}  // namespace

void SetCaptionColumn(TStringGrid& grid, int col, int firstRow, const QStringList& texts) {
  // The grid is never resized here. SetRegressionMetricCaptions sets 10 rows before it writes its
  // nine names from row 1.
  for (int i = 0; i < texts.size(); ++i) grid.SetCells(col, firstRow + i, texts[i]);
}

void SetCaptionRow(TStringGrid& grid, int row, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i) grid.SetCells(i, row, texts[i]);
}

void SetParameterValueHeader(TStringGrid& grid) {
  SetCaptionRow(grid, 0, {QStringLiteral("Параметр"), QStringLiteral("Значение")});
}

void SetRegressionMetricCaptions(TStringGrid& grid) {
  grid.SetRowCount(10);
  grid.SetColCount(2);
  grid.SetFixedRows(1);
  grid.SetColWidth(0, kMetricCaptionWidth);
  SetParameterValueHeader(grid);
  SetCaptionColumn(
      grid, 0, 1,
      {QStringLiteral("Коэффициент детерминации"), QStringLiteral("Коэффициент детерминации норм."),
       QStringLiteral("Среднее значение (выходной параметр)"),
       QStringLiteral("Среднее значение (модель)"), QStringLiteral("СКО (выходной параметр)"),
       QStringLiteral("СКО (модель)"), QStringLiteral("Метрика Index"),
       QStringLiteral("СКО ошибки"), QStringLiteral("Средняя абсолютная ошибка")});
  // This runs after the fixed 200 px width is set, so the column ends as wide as the longest name
  // needs.
  grid.WidenColumnToTexts(0);
}
