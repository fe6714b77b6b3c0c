#pragma once
// The raw points of one series to prepare, read from the import table: one column's cells as
// numbers, or a checked formula evaluated on every data row, each at its row's time stamp.
//
// Rows run from the table's first data row to its last. A row's time is the next manual time stamp
// (the start, then the previous stamp plus the step, by repeated addition), or else its
// time-column cell read as ReadCellTimeStamp reads it with `TimeSettings`; a row whose time does
// not read is left out and reported. A value cell that does not read as a number with
// `DecimalSeparator`, or a formula that fails on the row, gives an empty value (NaN) at that time.
// Reads the table only; any thread.

#include <vector>

#include "core/concurrency/ProgressToken.h"
#include "core/series/classTimeSeries.h"
#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"
#include "core/xlsx/ImportTimeStamps.h"

class TExpression;
class TLoadData;

struct TPreparationSourceOptions {
  const TLoadData* Table = nullptr;
  // The column read as numbers, unless Formula is given.
  int Column = 0;
  // A formula that passed its check on Table; evaluated per row instead of reading Column.
  const TExpression* Formula = nullptr;
  // When Enabled, the stamps are made instead of read (its step must be a whole number of days
  // and a time of day: EConvertError otherwise, before any row is read; a stamp outside the
  // calendar throws EConvertError naming its row, TManualStampSequence, and nothing is returned).
  TManualTimeStamps Manual;
  // How the time column's cells are read (the import's date and time formats).
  TFormatSettings TimeSettings;
  char DecimalSeparator = '.';
  // Progress over the rows; a cancel throws ECancelled.
  TProgressToken* Token = nullptr;
};

struct TPreparationSourceResult {
  std::vector<TSeriesPoint> Points;
  // At least one row was left out because its time cell did not read.
  bool TimeUnreadable = false;
};

TPreparationSourceResult ReadPreparationSource(const TPreparationSourceOptions& options);
