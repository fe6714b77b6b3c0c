#pragma once
// Date-time values and their text.
//
// A date-time value is a double counting days since 30.12.1899 00:00; the fraction is the time of
// day. For values below zero the integral part still counts the days (towards zero) and the
// absolute fraction is the time of day, so -1.25 is 29.12.1899 06:00. All conversions use integer
// calendar arithmetic (proleptic Gregorian), never time zones.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/FormatSettings.h"
#include "core/text/NumberText.h"

using TDateTime = double;

constexpr double kMSecsPerDay = 86400000.0;

struct TDateTimeParts {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  int DayOfWeek = 0;  // 0 = Sunday
};

// Days since 30.12.1899 of a calendar date; false for a date outside 1.1.1 ... 31.12.9999.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
TDateTime EncodeDate(int year, int month, int day);  // throws EConvertError
// The fraction of a day; false outside 0:00:00.000 ... 23:59:59.999.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
// A date and a time of day joined by the sign rule above.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// The parts of a value rounded to the nearest millisecond.
TDateTimeParts DecodeDateTime(TDateTime value);

// The value as text under a format of pattern letters (case does not matter):
//   d dd ddd dddd: day, two-digit day, short and long day name; ddddd: the short date;
//   m mm mmm mmmm: month, two-digit month, short and long month name (m and mm right after an
//   hour mean minutes); yy yyyy: two- and four-digit year; h hh, n nn, s ss: hour, minute,
//   second; z zzz: milliseconds; t tt: short and long time; c: short date and, unless the time is
//   midnight, a blank and the long time; am/pm and a/p: twelve-hour clock with that marker;
//   "/" and ":": the date and time separators; text in single or double quotes as it stands.
std::string FormatDateTime(std::string_view format, TDateTime value,
                           const TFormatSettings& settings);

// The system's text of a time stamp as the displays show it: the short date, a blank and the long
// time, in whole seconds after rounding to the millisecond; the date alone when hours, minutes
// and seconds are all 0. A millisecond field of the long time ("z" or "zzz") is written with three
// digits, a fraction of the second, so that the text reads back ("hh.nn.ss.z": 7 ms is "007").
std::string DateTimeText(TDateTime value, const TFormatSettings& settings);
std::string DateTimeText(TDateTime value);

// The text of a time stamp in the files (the project's files under FileFormatSettings, the CSV
// exports, the import table's date-time cells), which the standard conversion under the same
// settings reads back to the millisecond: DateTimeText, and when the stamp, rounded to the
// millisecond, has milliseconds, a "." and their three digits after the long time ("04.03.2026
// 16:00:00.437"; a long time pattern with its own millisecond field shows them there instead,
// with three digits). The date alone only when hours, minutes, seconds and milliseconds are all
// 0. A stamp of whole seconds has exactly the text of DateTimeText.
std::string DateTimeTextWithMilliseconds(TDateTime value, const TFormatSettings& settings);

// The time of day as DateTimeTextWithMilliseconds writes it, without the date: the long time and,
// when the value, rounded to the millisecond, has milliseconds, a "." and their three digits
// unless the pattern shows them itself ("12:34:56.789"). The import table's time-only cells.
std::string TimeTextWithMilliseconds(TDateTime value, const TFormatSettings& settings);

// The calendar of the texts: a value whose text the standard conversion reads back, 01.01.0001
// 00:00:00.000 ... 31.12.9999 23:59:59.999 once rounded to the millisecond. NaN and the
// infinities lie outside it. Inline for passes over many stamps: those well inside both ends
// take two comparisons.
namespace datetime_detail {
bool IsCalendarTimeStampNearEnds(TDateTime value);
}
inline bool IsCalendarTimeStamp(TDateTime value) {
  return (value > -693593.5 && value < 2958465.5) ||  // 01.01.0001 12:00 ... 31.12.9999 12:00
         datetime_detail::IsCalendarTimeStampNearEnds(value);
}

// The standard date-time conversion under the given settings. The text is trimmed; the part up to
// the first white space is the date and the rest, trimmed, the time. A text without white space is
// a time of day alone when it holds the time separator (when both separators are the same: when
// it does not read as a date), else a date alone at midnight. A date is three numbers separated
// by the date separator in the order in which day, month and year stand in the short date format,
// with one optional date separator after the last ("04.03.2026." of a pattern that ends in its
// separator); a year of one or two digits is placed by the century window. A time is hours and
// minutes and optional seconds separated by the time separator, with an optional fraction of a
// second of one to three digits, always a fraction (".5" is 500 ms, ".007" 7 ms): after a "." or
// the decimal separator that is not the time separator, or else as a fourth number after the
// seconds, behind the time separator ("16:00:00:007", "16.00.00.5"), as a time pattern with a
// millisecond field writes it. Anything else does not convert.
bool TryParseDateTime(std::string_view text, const TFormatSettings& settings, TDateTime& value);
TDateTime ParseDateTime(std::string_view text, const TFormatSettings& settings);  // throws
TDateTime ParseDateTime(std::string_view text);  // the system's settings

// The conversion of the stamps of the project's files, whatever settings they were written under;
// `machine` is the settings of the machine that reads (FormatSettings()). A stamp is read as the
// first of these that fits:
//   1. the files' format (FileFormatSettings): "04.03.2026 16:00:00.437", a four-digit year;
//   2. the machine's own settings (ParseDateTime): what this machine wrote before the files had
//      a format of their own reads as it always did, a two-digit year by its century window;
//   3. a date of another machine whose field order the text tells: ".", "/" or "-" between three
//      numbers, one optional separator after the last ("04.03.2026.", "2026.03.04."); a year of
//      three or four digits first is year, month, day. Where the text cannot tell (a year last,
//      "03/04/2026", or of two digits) the day, month, year of the files is taken, and failing
//      that the machine's own order; a two-digit year takes the machine's century window.
// The time is the files' format, then the machine's own (the fraction as ParseDateTime reads it).
bool TryParseFileDateTime(std::string_view text, const TFormatSettings& machine, TDateTime& value);

// What a time stamp's text keeps of its milliseconds: nothing (DateTimeText, the displays' text)
// or, when it has any, their digits (DateTimeTextWithMilliseconds, the files' text).
enum class TStampPrecision : std::uint8_t { Seconds, Milliseconds };

// DateTimeText or DateTimeTextWithMilliseconds for writers of many time stamps: appends exactly
// the text of that precision, keeping the date text of the last day and writing the time from the
// time pattern read once, so that a long series costs little more than copying. Patterns whose
// date text could depend on the time, or the reverse, are formatted afresh every time. The
// settings are copied. One thread.
class TTimeStampWriter {
 public:
  TTimeStampWriter(const TFormatSettings& settings, TStampPrecision precision);
  // The text, valid until the next call.
  std::string_view Text(TDateTime value);
  void Append(TDateTime value, std::string& out) { out.append(Text(value)); }

 private:
  // One piece of the time pattern: a text, or a field with its width.
  struct TTimePiece {
    enum class TField : std::uint8_t { Text, Hour, Minute, Second, Millisecond } Field;
    int Width;
    std::string Text;
  };
  bool ReadTimePattern();

  TFormatSettings settings_;
  TStampPrecision precision_;
  std::vector<TTimePiece> time_;
  bool timeHasMilliseconds_ = false;  // the time pattern shows them itself
  std::size_t timeLength_ = 0;        // the most characters the time pieces write
  bool fast_;
  std::int64_t day_ = -1;  // the day whose date text, and a blank, line_ starts with
  std::size_t dateLength_ = 0;
  char line_[128];
  std::string slow_;  // the text of the last value formatted afresh
};

// ParseDateTime (or TryParseFileDateTime) for readers of many time stamps: the same value for
// every text, keeping the value of the last date text read. The settings are copied. One thread.
class TTimeStampReader {
 public:
  // ParseDateTime under `settings`.
  explicit TTimeStampReader(const TFormatSettings& settings);
  // TryParseFileDateTime with `machine` as the machine's settings.
  static TTimeStampReader ForFiles(const TFormatSettings& machine);
  bool TryParse(std::string_view text, TDateTime& value);
  TDateTime Parse(std::string_view text);  // throws EConvertError

 private:
  TFormatSettings settings_;
  bool files_ = false;
  std::string dateText_;  // the last date part read, valid when hasDate_
  bool hasDate_ = false;
  TDateTime date_ = 0;
};
