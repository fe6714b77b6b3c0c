#include "core/xlsx/ImportRows.h"

#include <algorithm>
#include <limits>

#include "core/text/NumberText.h"
#include "core/xlsx/classGridExcelData.h"

TImportRowReader::TImportRowReader(const TLoadData& table, const TManualTimeStamps& manual,
                                   const TFormatSettings& timeSettings)
    : table_(table),
      first_(std::max(table.FirstDataRow(), table.FixedRows())),
      last_(table.RowCount() - 1),
      cells_(timeSettings) {
  // Made only for rows to stamp: a table without data rows refuses no step.
  if (manual.Enabled && RowCount() > 0) manual_.emplace(manual);
}

bool TImportRowReader::Time(int row, TDateTime& time) {
  if (manual_.has_value()) {
    time = manual_->Next(row);
    return true;
  }
  return cells_.TryParse(table_.Cells(table_.TimeColumn(), row), time);
}

void CheckManualStampsOfRows(const TLoadData& table, const TManualTimeStamps& manual) {
  if (!manual.Enabled) return;
  const TImportRowReader rows(table, {}, {});
  // Also without data rows: a step that is no whole number of days is refused all the same.
  CheckManualStamps(manual, rows.FirstRow(), rows.LastRow());
}

double ImportCellValue(const TLoadData& table, int column, int row, char decimalSeparator) {
  double value = 0;
  return TryParseDouble(table.Cells(column, row), decimalSeparator, value)
             ? value
             : std::numeric_limits<double>::quiet_NaN();
}
