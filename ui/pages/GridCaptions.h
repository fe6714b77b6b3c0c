#pragma once
// The designed captions of the pages' result grids, which each page writes into its grids when the
// window sets its grid texts (TMainPage::SetGridTexts) and which the general reset keeps.

#include <QString>
#include <QStringList>

class TStringGrid;

// `texts` down column `col` from row `firstRow`.
void SetCaptionColumn(TStringGrid& grid, int col, int firstRow, const QStringList& texts);
// `texts` along row `row` from column 0.
void SetCaptionRow(TStringGrid& grid, int row, const QStringList& texts);
// Row 0: "Параметр", "Значение".
void SetParameterValueHeader(TStringGrid& grid);
// A grid of a regression model's nine metrics: 10 rows and 2 columns, the fixed header row
// "Параметр", "Значение", the metric names in column 0 (its width 200 px, then as wide as they
// need in the grid's font).
void SetRegressionMetricCaptions(TStringGrid& grid);
