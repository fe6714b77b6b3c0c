#include "core/project/PreparationSource.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/expression/UnitStringExpression.h"
#include "core/text/NumberText.h"
#include "core/xlsx/classGridExcelData.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kRowsPerProgressStep = 1 << 16;

double RowValue(const TPreparationSourceOptions& options, int row) {
  const TLoadData& table = *options.Table;
  if (options.Formula != nullptr) {
    bool error = false;
    const double value = options.Formula->Evaluate(row, error, table);
    return error ? kNaN : value;
  }
  double value = 0;
  return TryParseDouble(table.Cells(options.Column, row), options.DecimalSeparator, value) ? value
                                                                                           : kNaN;
}

}  // namespace

TPreparationSourceResult ReadPreparationSource(const TPreparationSourceOptions& options) {
  TPreparationSourceResult result;
  if (options.Table == nullptr) return result;
  const TLoadData& table = *options.Table;
  const int first = std::max(table.FirstDataRow(), table.FixedRows());
  const int last = table.RowCount() - 1;
  if (last < first) return result;
  result.Points.reserve(static_cast<std::size_t>(last - first + 1));
  SetProgressSteps(options.Token, static_cast<std::uint64_t>(last - first + 1));

  const bool manual = options.Manual.Enabled;
  std::optional<TManualStampSequence> manualStamps;
  if (manual) manualStamps.emplace(options.Manual);
  // The same values as ReadCellTimeStamp, the date text of the last row kept.
  TTimeStampReader reader(options.TimeSettings);
  for (int row = first; row <= last; ++row) {
    if ((row - first) % kRowsPerProgressStep == kRowsPerProgressStep - 1) {
      ThrowIfCancelled(options.Token);
      AddProgressSteps(options.Token, kRowsPerProgressStep);
    }
    TDateTime time = 0;
    if (manual) {
      time = manualStamps->Next(row);
    } else if (!reader.TryParse(table.Cells(table.TimeColumn(), row), time)) {
      result.TimeUnreadable = true;
      continue;
    }
    result.Points.push_back({time, RowValue(options, row)});
  }
  return result;
}
