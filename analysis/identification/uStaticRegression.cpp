/*
 * Shared helpers for the static regressions. FitStaticModel writes the series' Y values into a
 * least-squares table grid, marks the input columns and then the output column, and solves the
 * linear regression. It then copies the solution into the model. SeriesList lends owned series as
 * the pointer list the models take.
 */
#include "analysis/identification/uStaticRegression.h"

#include <algorithm>

#include "analysis/leastsquares/uApprox.h"

ArrayOfStatSeries SeriesList(const TOwnedSeriesList& series) {
  ArrayOfStatSeries list;
  list.reserve(series.size());
  for (const auto& s : series) list.push_back(s.get());
  return list;
}

std::string UnsynchronizedSeriesText(const std::string& a, const std::string& b) {
  return "Ряды " + a + " и " + b + " не синхронизированы между собой!";
}

namespace {

// Rows 1.. of a grid column := the Y values of the series, read from its points (no copy of
// them); values beyond the grid's rows are left out.
void WriteValues(TStringGridData& grid, int col, const TStatisticSeries& series) {
  grid.SetColumnValues(col, 1, ValuesOf(series));
}

}  // namespace

double FitStaticModel(const ArrayOfStatSeries& inputs, const TStatisticSeries& output,
                      bool withFreeTerm, int firstColumn, TStaticModel& model) {
  const int k = static_cast<int>(inputs.size());
  const int rows = output.Count();
  TApproxTableAutoGrid table;
  table.Clear();
  // For example, 2 inputs, firstColumn 1 and 10 output points give 4 columns and 11 rows: inputs
  // in columns 1 and 2, output in column 3, data in rows 1 to 10.
  table.DataGrid->SetColCount(firstColumn + k + 1);
  table.DataGrid->SetRowCount(rows + 1);
  table.CurrentRole = kRoleInput;
  for (int i = 0; i < k; ++i) {
    WriteValues(*table.DataGrid, firstColumn + i, *inputs[static_cast<std::size_t>(i)]);
    table.ToggleColumn(firstColumn + i);
  }
  WriteValues(*table.DataGrid, firstColumn + k, output);
  table.CurrentRole = kRoleOutput;
  table.ToggleColumn(firstColumn + k);
  table.FirstDataRow = 1;
  table.LinearRegression(withFreeTerm);

  // The count of unknowns includes the free term when the table used one. CoefCount adds one for
  // the unused slot 0.
  const int unknowns = table.Coefficients.n;
  model.CoefCount = unknowns + 1;
  model.Coefficients.assign(static_cast<std::size_t>(unknowns) + 1, 0);
  for (int j = 1; j <= unknowns; ++j)
    model.Coefficients[static_cast<std::size_t>(j)] =
        table.Coefficients.x[static_cast<std::size_t>(j)];
  model.HasFreeTerm = table.WithFreeTerm;
  return table.FreeTerm;
}
