#pragma once
// The quick import: chosen columns of the import table become prepared project series in one
// step ("Автоматическая загрузка рядов").
//
// For every chosen parameter, in the order given: the pipeline is reset and named after the
// parameter (control characters made blanks, so that a header with line breaks gives a title on
// one line); the column's rows from the first data row on become its source points, timed by the
// manual stamps or by the time column read with the import settings (a time cell that does not
// read leaves its row out and gives one warning naming that cell); the value is the cell read as
// a number with the system's decimal separator, NaN when it does not read. The limits are set
// just outside the values (nothing is filtered; mean and median are computed), the gaps filled
// by the chosen mode, the series smoothed when the window is 2 or more, coloured, and added to
// the project (the project stores a copy and makes the title unique). Manual stamps of which one
// lies outside the calendar refuse the whole import before anything changes (EConvertError naming
// the row, TManualStampSequence), as does a step that is not a number of days. A column without one
// readable value, or one whose preparation fails, is left out and named in FailedColumns; the
// others go on. The project's series event fires once at the end when a series was added.
//
// Any one thread, the caller holding the busy lock: the pipeline is shared with the filter page
// and the project with the window (the load page runs the import on a job's worker thread, where
// OnColumnDone is told too).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Colors.h"
#include "core/concurrency/ProgressToken.h"
#include "core/text/FormatSettings.h"
#include "core/xlsx/ImportTimeStamps.h"

class TLoadData;
class TPrepareSeries;
class TProject;

inline constexpr const char* kColumnNotLoadedText = "Ошибка! Ряд (%s) не загружен!";
inline constexpr const char* kRowsLeftOutText = "Загружены не все строки. Ошибка чтения даты!";
inline constexpr const char* kSmoothingCancelledText =
    "Введенно количество точек для сглаживания больше длины ряды. Сглаживание отменено.";

enum class TGapFillMode { Mean = 0, Median = 1, Previous = 2 };

struct TQuickLoadOptions {
  // Indexes into the table's parameter list, in the order of import.
  std::vector<int> Parameters;
  TGapFillMode FillMode = TGapFillMode::Mean;
  // The moving average's window; below 2 nothing is smoothed.
  int SmoothWindow = 0;
  // When Enabled, the stamps are the start and its repeated additions of the step instead of the
  // time column.
  TManualTimeStamps Manual;
  TFormatSettings ImportSettings = ImportFormatSettings();
  // Red, green, blue in turn, each 0 ... 254; by default a pseudo-random draw.
  std::function<int()> RandomColorPart;
  // Told after each chosen column (loaded or not) with the number done so far.
  std::function<void(int done)> OnColumnDone;
  // Progress in columns, and a cancel between columns (the columns added before it stay).
  TProgressToken* Token = nullptr;
};

struct TQuickLoadWarning {
  int Row = 0;  // table row and column of the cell
  int Column = 0;
  std::string Text;
};

enum class TQuickLoadStatus { Ok, Cancelled };

struct TQuickLoadResult {
  TQuickLoadStatus Status = TQuickLoadStatus::Ok;
  int AddedSeries = 0;
  // The names (as titled) of the columns left out, in order.
  std::vector<std::string> FailedColumns;
  // One per time cell that did not read (kRowsLeftOutText).
  std::vector<TQuickLoadWarning> Warnings;
  // The smoothing window was longer than a column: it was dropped for that and later columns.
  bool SmoothingCancelled = false;

  // What the user is told, in order: the columns left out (one line each, in one text), then
  // kRowsLeftOutText once, then kSmoothingCancelledText once.
  std::vector<std::string> Messages() const;
};

// A series' name made from a header cell: control characters (line breaks) made blanks.
std::string SeriesNameOfHeader(std::string_view header);

TQuickLoadResult QuickLoadSeries(const TLoadData& table, TPrepareSeries& pipeline,
                                 TProject& project, const TQuickLoadOptions& options);
