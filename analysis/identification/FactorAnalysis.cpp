/*
 * Checks the factor page's series list and computes the factor significance of the series on a
 * private least-squares table. Every listed series goes into its own column with its title in the
 * header row. The values are cut to the first factor's point count, and the result grid is copied
 * out.
 */
#include "analysis/identification/FactorAnalysis.h"

#include <algorithm>
#include <utility>

#include "analysis/leastsquares/uApprox.h"
#include "core/text/TextUtils.h"

bool TFactorTableRequest::Validate(std::string* error) const {
  const auto refused = [&error](std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
  };
  if (Series.empty()) return refused(kFactorNoSeriesText);
  if (Series.size() == 1) return refused(kFactorNoInputText);
  if (Series.size() > static_cast<std::size_t>(kMaxFactorSeries))
    return refused(kFactorTooManySeriesText);
  // A missing series is refused with an empty message, so nothing is shown.
  if (std::find(Series.begin(), Series.end(), nullptr) != Series.end()) return refused({});
  // Every series is read at the point indexes of the first factor.
  for (const TStatisticSeries* other : Series)
    if (other->Count() < Series.front()->Count())
      return refused(WithArgument(kFactorShortSeriesText, other->Title));
  return true;
}

TStringGridData TFactorTableRequest::Run() const { return FactorTable(Series); }

TStringGridData FactorTable(const ArrayOfStatSeries& series) {
  TApproxTableAutoGrid table;
  table.Clear();
  // There is one row per point of the first factor plus the header row 0. Column 0 stays unused
  // for data.
  const int points = series.front()->Count();
  const int columns = static_cast<int>(series.size()) + 1;
  table.DataGrid->SetColCount(columns);
  table.DataGrid->SetRowCount(points + 1);
  for (int j = 0; j + 1 < columns; ++j) {
    const TStatisticSeries& source = *series[static_cast<std::size_t>(j)];
    table.DataGrid->SetCell(j + 1, 0, source.Title);
    TStridedValues values = ValuesOf(source);
    // Longer series are cut. For example, a first factor of 100 points and an output of 120 give
    // 100 rows of values.
    values.Count = std::min(values.Count, static_cast<std::size_t>(points));
    table.DataGrid->SetColumnValues(j + 1, 1, values);
  }
  table.CurrentRole = kRoleInput;
  // The input role is set before the toggles, so every series column, the output's included, is
  // toggled while that role is current.
  for (int col = 1; col < columns; ++col) table.ToggleColumn(col);
  table.FirstDataRow = 1;
  table.HeaderRow = 0;
  table.FactorSignificance();
  // The grid starts empty, so it stays empty when the fit copies back nothing.
  TStringGridData result(0, 0);
  table.CopyResultGrid(result);
  return result;
}
