/*
 * Reads one series' raw points from the import table. A row reader fixes the row range and each
 * row's time stamp, and RowValue gives the value from either the checked formula or the column
 * cell. Rows are walked in order, with the cancel check and progress handled in blocks of rows.
 */
#include "core/project/PreparationSource.h"

#include <limits>

#include "core/expression/UnitStringExpression.h"
#include "core/xlsx/ImportRows.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kRowsPerProgressStep = 1 << 16;

// When a formula is given it wins over Column, and its error flag becomes NaN rather than a
// failure.
double RowValue(const TPreparationSourceOptions& options, int row) {
  const TLoadData& table = *options.Table;
  if (options.Formula != nullptr) {
    bool error = false;
    const double value = options.Formula->Evaluate(row, error, table);
    return error ? kNaN : value;
  }
  return ImportCellValue(table, options.Column, row, options.DecimalSeparator);
}

}  // namespace

TPreparationSourceResult ReadPreparationSource(const TPreparationSourceOptions& options) {
  TPreparationSourceResult result;
  if (options.Table == nullptr) return result;
  TImportRowReader rows(*options.Table, options.Manual, options.TimeSettings);
  if (rows.RowCount() == 0) return result;
  const int first = rows.FirstRow();
  result.Points.reserve(static_cast<std::size_t>(rows.RowCount()));
  SetProgressSteps(options.Token, static_cast<std::uint64_t>(rows.RowCount()));
  for (int row = first; row <= rows.LastRow(); ++row) {
    // This fires at row offsets 65535, 131071, and so on, giving one cancel check and 65536
    // progress steps per block.
    if ((row - first) % kRowsPerProgressStep == kRowsPerProgressStep - 1) {
      ThrowIfCancelled(options.Token);
      AddProgressSteps(options.Token, kRowsPerProgressStep);
    }
    TDateTime time = 0;
    if (!rows.Time(row, time)) {
      result.TimeUnreadable = true;
      continue;
    }
    result.Points.push_back({time, RowValue(options, row)});
  }
  return result;
}
