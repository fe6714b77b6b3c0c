#pragma once
// The time stamps of the import table: the import's date and time formats (typed with Russian
// format letters, held with Latin ones), reading a cell as a time stamp under them, the manual
// time stamps (a start and a step) and the check of the time column.
//
// The import format settings are a TFormatSettings of which only the date separator, the date
// format, the time separator and the time format are used (ImportFormatSettings gives their
// initial values). They serve only to read time stamps from table cells; they are never stored.

#include <string>
#include <string_view>

#include "core/text/DateTimeText.h"
#include "core/text/FormatSettings.h"

class TLoadData;

// The messages of this file.
inline constexpr const char* kDateFormatRefusedText = "Ошибка ввода формата даты!";
inline constexpr const char* kTimeFormatRefusedText = "Ошибка ввода формата времени!";
inline constexpr const char* kTimeColumnReadText =
    "Ошибка чтения даты! Рекомендуется использовать ручной ввод даты.";
inline constexpr const char* kTimeColumnPeriodText =
    "Ошибка периодичности даты! Рекомендуется использовать ручной ввод даты.(";
// Followed by the table row and ")".
inline constexpr const char* kManualStampOutsideCalendarText =
    "Ошибка ручного ввода даты! Дата вне диапазона 01.01.0001 - 31.12.9999.(";

// The initial import settings: ".", "dd.mm.yyyy", ":", "hh:mm:ss"; no month or day names and the
// decimal separator the null character.
TFormatSettings ImportFormatSettings();

// The Russian format letters and the Latin ones, every occurrence replaced whatever its case:
//   date: "м" <-> "m", "д" <-> "d", "г" <-> "y";
//   time: "ч" <-> "h", "м" <-> "m", "с" <-> "s", "з" <-> "z".
// Letters go in lower case; everything else stays as it is.
std::string FormatLettersToLatin(std::string_view text, bool isDate);
std::string FormatLettersToRussian(std::string_view text, bool isDate);

// A typed format judged: the text trimmed (code 32 and below at both ends); the Russian
// lower-case format letters ("д", "м", "г" of a date; "ч", "м", "с", "з" of a time) are skipped,
// every other character is a separator; a second, different separator refuses the text, and so
// does a text with nothing left once the separator is removed. Accepted: Format is the trimmed
// text in Latin letters, Separator the separator as one byte ("?" for a character outside
// ASCII, the null character when the text has none).
struct TImportFormat {
  bool Accepted = false;
  std::string Format;
  char Separator = '\0';
};
TImportFormat JudgeImportFormat(std::string_view typed, bool isDate);

// CheckDateFormat / CheckTimeFormat: a typed format into the settings. A refused text shows
// kDateFormatRefusedText or kTimeFormatRefusedText, leaves the settings unchanged and returns
// false (the cell that held it keeps its previous text).
bool CheckDateFormat(std::string_view typed, TFormatSettings& settings);
bool CheckTimeFormat(std::string_view typed, TFormatSettings& settings);

// A table cell read as a time stamp under the import settings: the text trimmed; up to the first
// white space the date, the rest (trimmed) the time; a text without white space is a time of day
// alone when it holds the time separator (with equal separators: when it does not read as a
// date), else a date alone at midnight. The date's numbers stand in the order of day, month and
// year in the date format; the time is hours, minutes, optional seconds and optional
// milliseconds. False for text that does not read (the value is then unchanged).
bool ReadCellTimeStamp(std::string_view cell, const TFormatSettings& settings, TDateTime& value);

// The manual time stamps: a start (the whole days of StartDate plus the fraction of a day of
// StartTime) and a step (StepDaysText as a whole number of days plus the fraction of StepTime);
// the first stamp is the start, each following one the one before plus the step.
struct TManualTimeStamps {
  bool Enabled = false;         // "Ручной ввод даты"
  TDateTime StartDate = 44927;  // 01.01.2023
  TDateTime StartTime = ((8 * 60.0 + 46) * 60 + 39) * 1000 / kMSecsPerDay;  // 08:46:39
  std::string StepDaysText = "0";                                           // digits
  TDateTime StepTime = 60 * 1000 / kMSecsPerDay;                            // 00:01:00

  TDateTime Start() const;
  // Throws EConvertError when StepDaysText is not a whole number.
  TDateTime Step() const;

  bool operator==(const TManualTimeStamps&) const = default;
};

// The manual stamps of the table's rows, one row after another: the start, then each the one
// before plus the step (repeated addition). A stamp outside the calendar (IsCalendarTimeStamp)
// throws EConvertError with kManualStampOutsideCalendarText, its row and ")": no stamp is made
// that a project could not store.
class TManualStampSequence {
 public:
  // Throws EConvertError when the step is not a whole number of days.
  explicit TManualStampSequence(const TManualTimeStamps& manual);
  // The stamp of table row `row`, the next one.
  TDateTime Next(int row);

 private:
  TDateTime next_;
  TDateTime step_;
};

// The manual stamps of the table rows firstRow ... lastRow made and checked as
// TManualStampSequence makes them, for a caller that refuses them before anything changes.
void CheckManualStamps(const TManualTimeStamps& manual, int firstRow, int lastRow);

// The check of the time column (TFormMain.CheckDateColumn): with F the first data row and N the
// table's row count, the stamps of rows F and F+1 give the step, and every later step must lie
// within 0.8 ... 1.2 of it. Passed is true when the check ran through (also for exactly two data
// rows); Message is what to show ("" for none: no table, fewer than two data rows, or passed).
struct TTimeColumnCheck {
  bool Passed = false;
  std::string Message;
};
TTimeColumnCheck CheckDateColumn(const TLoadData& table, const TFormatSettings& settings);
