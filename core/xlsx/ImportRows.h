#pragma once
// The data rows of the import table and their time stamps: the one row reader of every import of
// columns into series (the quick import, the filter page's source).
//
// The data rows run from the first data row (never above the row below the header) to the
// table's last row. A row's time is the next manual stamp when manual stamps are enabled (the
// start, then the previous stamp plus the step, by repeated addition: TManualStampSequence), or
// else its time-column cell read as ReadCellTimeStamp reads it; a row whose time cell does not
// read gives no point. Reads the table only; any thread.

#include <optional>

#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "core/xlsx/ImportTimeStamps.h"

class TLoadData;

class TImportRowReader {
 public:
  // Throws EConvertError, as TManualStampSequence does, for manual stamps whose step is not a
  // whole number of days and a time of day.
  TImportRowReader(const TLoadData& table, const TManualTimeStamps& manual,
                   const TFormatSettings& timeSettings);

  int FirstRow() const { return first_; }
  int LastRow() const { return last_; }
  // LastRow - FirstRow + 1, 0 for a table without data rows.
  int RowCount() const { return last_ < first_ ? 0 : last_ - first_ + 1; }

  // The time of `row`, asked for in row order, each row once: false when its time cell does not
  // read. A manual stamp outside the calendar throws EConvertError naming its row.
  bool Time(int row, TDateTime& time);

 private:
  const TLoadData& table_;
  int first_;
  int last_;
  std::optional<TManualStampSequence> manual_;
  TTimeStampReader cells_;
};

// The manual stamps of the table's data rows made and checked beforehand (CheckManualStamps), for
// a command that refuses them before anything changes; nothing to check unless they are enabled.
void CheckManualStampsOfRows(const TLoadData& table, const TManualTimeStamps& manual);

// The number in a value cell read with `decimalSeparator`; NaN when it does not read.
double ImportCellValue(const TLoadData& table, int column, int row, char decimalSeparator);
