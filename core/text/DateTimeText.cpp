#include "core/text/DateTimeText.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/text/TextUtils.h"

namespace {

// Days from 1.1.1970 of a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

constexpr std::int64_t kEpochFrom1970 = -25569;  // 30.12.1899 counted from 1.1.1970
constexpr std::int64_t kMSecs = 86400000;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

int CurrentYear() {
  using namespace std::chrono;
  return static_cast<int>(year_month_day(floor<days>(system_clock::now())).year());
}

void AppendNumber(std::string& out, int value, int width) {
  char buffer[16];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  for (auto n = r.ptr - buffer; n < width; ++n) out += '0';
  out.append(buffer, r.ptr);
}

class DateTimeFormatter {
 public:
  // `fractionMilliseconds`: a millisecond field ("z" too) is written with three digits, a
  // fraction of the second that the standard conversion reads back (the texts of time stamps);
  // otherwise "z" is the milliseconds without leading zeros (7 ms: "7").
  DateTimeFormatter(const TFormatSettings& settings, const TDateTimeParts& parts, bool midnight,
                    bool fractionMilliseconds = false)
      : settings_(settings),
        p_(parts),
        midnight_(midnight),
        fractionMilliseconds_(fractionMilliseconds) {}

  // A millisecond field was formatted since the last call.
  bool TakeMillisecondsShown() { return std::exchange(millisecondsShown_, false); }

  void Format(std::string_view format, std::string& out, int depth = 0) {
    bool outerTwelveHour = twelveHour_;
    twelveHour_ = false;
    for (std::size_t i = 0; i < format.size(); ++i)
      if (StartsWithIgnoringCase(format, i, "am/pm") || StartsWithIgnoringCase(format, i, "a/p"))
        twelveHour_ = true;
    FormatTokens(format, out, depth);
    twelveHour_ = outerTwelveHour;
  }

 private:
  void FormatTokens(std::string_view format, std::string& out, int depth) {
    std::size_t i = 0;
    while (i < format.size()) {
      char c = format[i];
      char lower = AsciiLower(c);
      std::size_t run = 1;
      while (i + run < format.size() && AsciiLower(format[i + run]) == lower) ++run;
      switch (lower) {
        case '"':
        case '\'': {
          std::size_t close = format.find(c, i + 1);
          if (close == std::string_view::npos) close = format.size();
          out.append(format.substr(i + 1, close - i - 1));
          i = close + 1;
          continue;
        }
        case 'd':
          FormatDay(run, out, depth);
          lastWasHour_ = false;
          break;
        case 'm':
          if (lastWasHour_ && run <= 2) {
            AppendNumber(out, p_.Minute, static_cast<int>(run));
          } else {
            FormatMonth(run, out);
          }
          lastWasHour_ = false;
          break;
        case 'y':
          if (run <= 2)
            AppendNumber(out, p_.Year % 100, 2);
          else
            AppendNumber(out, p_.Year, 4);
          lastWasHour_ = false;
          break;
        case 'h': {
          int hour = p_.Hour;
          if (twelveHour_) hour = hour % 12 == 0 ? 12 : hour % 12;
          AppendNumber(out, hour, run >= 2 ? 2 : 1);
          lastWasHour_ = true;
          break;
        }
        case 'n':
          AppendNumber(out, p_.Minute, run >= 2 ? 2 : 1);
          lastWasHour_ = false;
          break;
        case 's':
          AppendNumber(out, p_.Second, run >= 2 ? 2 : 1);
          lastWasHour_ = false;
          break;
        case 'z':
          AppendNumber(out, p_.Millisecond, run >= 3 || fractionMilliseconds_ ? 3 : 1);
          millisecondsShown_ = true;
          lastWasHour_ = false;
          break;
        case 't':
          if (depth == 0) Format(run >= 2 ? settings_.LongTimeFormat : "hh:nn", out, depth + 1);
          lastWasHour_ = false;
          break;
        case 'c':
          if (depth == 0) {
            Format(settings_.ShortDateFormat, out, depth + 1);
            if (!midnight_) {
              out += ' ';
              Format(settings_.LongTimeFormat, out, depth + 1);
            }
          }
          lastWasHour_ = false;
          break;
        case 'a':
          if (StartsWithIgnoringCase(format, i, "am/pm")) {
            out += p_.Hour < 12 ? "AM" : "PM";
            i += 5;
            continue;
          }
          if (StartsWithIgnoringCase(format, i, "a/p")) {
            out += p_.Hour < 12 ? 'a' : 'p';
            i += 3;
            continue;
          }
          out.append(run, c);
          break;
        case '/':
          out.append(run, settings_.DateSeparator);
          break;
        case ':':
          out.append(run, settings_.TimeSeparator);
          break;
        default:
          out.append(format.substr(i, run));
          break;
      }
      i += run;
    }
  }

  void FormatDay(std::size_t run, std::string& out, int depth) {
    if (run <= 2) {
      AppendNumber(out, p_.Day, static_cast<int>(run));
    } else if (run == 3) {
      out += settings_.ShortDayNames[p_.DayOfWeek];
    } else if (run == 4) {
      out += settings_.LongDayNames[p_.DayOfWeek];
    } else if (depth == 0) {
      Format(settings_.ShortDateFormat, out, depth + 1);
    }
  }

  void FormatMonth(std::size_t run, std::string& out) {
    if (run <= 2)
      AppendNumber(out, p_.Month, static_cast<int>(run));
    else if (run == 3)
      out += settings_.ShortMonthNames[p_.Month - 1];
    else
      out += settings_.LongMonthNames[p_.Month - 1];
  }

  const TFormatSettings& settings_;
  const TDateTimeParts& p_;
  bool midnight_;
  bool fractionMilliseconds_;
  bool twelveHour_ = false;
  bool lastWasHour_ = false;
  bool millisecondsShown_ = false;
};

// Reads up to `most` unsigned decimal numbers of `text` separated by `separator` into `numbers`
// (and their digit counts into `widths`); the count read, or 0 unless the whole text is such
// numbers, each with at least one digit.
int ReadNumbersUpTo(std::string_view text, char separator, int most, int* numbers, int* widths) {
  int n = 0;
  std::size_t i = 0;
  while (true) {
    if (n == most) return 0;
    std::size_t start = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (value < 100000) value = value * 10 + (text[i] - '0');
      ++i;
    }
    if (i == start) return 0;
    numbers[n] = static_cast<int>(value);
    widths[n] = static_cast<int>(i - start);
    ++n;
    if (i == text.size()) return n;
    if (text[i] != separator) return 0;
    ++i;
  }
}

// Where day, month and year stand among a date's three numbers.
struct TDateOrder {
  int Day, Month, Year;
  bool operator==(const TDateOrder&) const = default;
};
constexpr TDateOrder kDayMonthYear{0, 1, 2};
constexpr TDateOrder kYearMonthDay{2, 1, 0};

// The order of day, month and year is the order of their first letters in the short date format
// (day, month, year when it lacks one of them).
TDateOrder DateOrderOf(std::string_view pattern) {
  int order[3] = {-1, -1, -1};  // position of day, month, year
  int next = 0;
  for (char c : pattern) {
    int field = AsciiLower(c) == 'd' ? 0 : AsciiLower(c) == 'm' ? 1 : AsciiLower(c) == 'y' ? 2 : -1;
    if (field >= 0 && order[field] < 0) order[field] = next++;
  }
  if (next != 3) return kDayMonthYear;
  return {order[0], order[1], order[2]};
}

// The three numbers of a date separated by `separator`; one separator after the last one is
// allowed, as date patterns that end in their separator write it ("04.03.2026.").
bool ReadDateNumbers(std::string_view text, char separator, int* numbers, int* widths) {
  if (!text.empty() && text.back() == separator) text.remove_suffix(1);
  return ReadNumbersUpTo(text, separator, 3, numbers, widths) == 3;
}

// The date of the numbers in that order; a year of one or two digits is placed by the century
// window of `window`.
bool EncodeDateNumbers(const int* numbers, const int* widths, TDateOrder order,
                       const TFormatSettings& window, TDateTime& date) {
  int year = numbers[order.Year];
  if (widths[order.Year] <= 2) {
    int start = (window.ReferenceYear != 0 ? window.ReferenceYear : CurrentYear()) -
                window.TwoDigitYearCenturyWindow;
    year += start / 100 * 100;
    if (window.TwoDigitYearCenturyWindow > 0 && year < start) year += 100;
  }
  return TryEncodeDate(year, numbers[order.Month], numbers[order.Day], date);
}

bool TryParseDate(std::string_view text, const TFormatSettings& s, TDateTime& date) {
  int numbers[3];
  int widths[3];
  return ReadDateNumbers(text, s.DateSeparator, numbers, widths) &&
         EncodeDateNumbers(numbers, widths, DateOrderOf(s.ShortDateFormat), s, date);
}

// A time of hours, minutes and optional seconds separated by `separator`, with an optional
// fraction of a second (up to three digits: ".5" is 500 ms, ".050" 50 ms, ".007" 7 ms) after a
// "." or the decimal separator that is not the time separator, or else as a fourth number after
// the seconds ("16:00:00:007", "16.00.00.5").
bool TryParseTimeWith(std::string_view text, char separator, char decimalSeparator,
                      TDateTime& time) {
  std::size_t point = separator != '.' ? text.find('.') : std::string_view::npos;
  if (decimalSeparator != '\0' && decimalSeparator != separator && decimalSeparator != '.')
    point = std::min(point, text.find(decimalSeparator));
  int fraction = 0;
  int fractionDigits = 0;
  if (point != std::string_view::npos) {
    const std::string_view digits = text.substr(point + 1);
    if (digits.empty() || digits.size() > 3) return false;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      fraction = fraction * 10 + (c - '0');
    }
    fractionDigits = static_cast<int>(digits.size());
    text = text.substr(0, point);
  }
  int numbers[4];
  int widths[4];
  const int count = ReadNumbersUpTo(text, separator, 4, numbers, widths);
  if (count < 2) return false;
  if (count == 2) numbers[2] = 0;
  if (count == 4) {
    if (fractionDigits != 0 || widths[3] > 3) return false;
    fraction = numbers[3];
    fractionDigits = widths[3];
  }
  static constexpr int kFractionScale[4] = {1000, 100, 10, 1};  // by the fraction's digits
  return TryEncodeTime(numbers[0], numbers[1], numbers[2],
                       fraction * kFractionScale[fractionDigits], time);
}

bool TryParseTime(std::string_view text, const TFormatSettings& s, TDateTime& time) {
  return TryParseTimeWith(text, s.TimeSeparator, s.DecimalSeparator, time);
}

// A text without white space is a time of day alone when it holds the time separator; with equal
// separators, when it does not read as a date.
bool IsTimeAlone(std::string_view text, const TFormatSettings& s) {
  TDateTime date = 0;
  if (s.TimeSeparator == s.DateSeparator) return !TryParseDate(text, s, date);
  return text.find(s.TimeSeparator) != std::string_view::npos;
}

// The files' date: see TryParseFileDateTime.
bool TryParseFileDate(std::string_view text, const TFormatSettings& machine, TDateTime& date) {
  int numbers[3];
  int widths[3];
  // The files' own format: the day, the month and a four-digit year, with ".".
  if (ReadDateNumbers(text, '.', numbers, widths) && widths[2] == 4 &&
      EncodeDateNumbers(numbers, widths, kDayMonthYear, machine, date))
    return true;
  // What this machine wrote before the files had a format of their own.
  if (TryParseDate(text, machine, date)) return true;
  // A layout of another machine: ".", "/" or "-" between the numbers.
  std::size_t at = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  if (at == text.size() || std::strchr("./-", text[at]) == nullptr) return false;
  if (!ReadDateNumbers(text, text[at], numbers, widths)) return false;
  // A year of three or four digits first: year, month, day (no layout puts the day second).
  if (widths[0] >= 3) return EncodeDateNumbers(numbers, widths, kYearMonthDay, machine, date);
  // Otherwise the text alone cannot tell the day from the month ("03/04/2026": 3 April under
  // "dd/mm/yyyy", 4 March under "mm/dd/yyyy"), nor, for a two-digit year, the century. Guessing
  // from the values (a first number above 12 must be a day) would read the stamps of one file in
  // two orders; so the files' order (day, month, year) comes first and then the machine's own,
  // the only orders anyone can know of, and a two-digit year takes the machine's window.
  if (EncodeDateNumbers(numbers, widths, kDayMonthYear, machine, date)) return true;
  const TDateOrder own = DateOrderOf(machine.ShortDateFormat);
  return own != kDayMonthYear && EncodeDateNumbers(numbers, widths, own, machine, date);
}

// The files' time: the files' own format (":" between the numbers, "." before the milliseconds,
// as every writer of the files put it), then the machine's.
bool TryParseFileTime(std::string_view text, const TFormatSettings& machine, TDateTime& time) {
  return TryParseTimeWith(text, ':', '\0', time) || TryParseTime(text, machine, time);
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  date = static_cast<double>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
      kEpochFrom1970);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid date");
  return date;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return false;
  time = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMSecsPerDay;
  return true;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  return date >= 0 ? date + time : date - time;
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  TDateTimeParts parts;
  if (!std::isfinite(value)) return parts;
  // Whole days and milliseconds of the day, rounded once in extended precision.
  std::int64_t days = 0;
  std::int64_t ms = 0;
  long double v = value;
  if (v >= 0) {
    auto total = static_cast<std::int64_t>(std::llroundl(v * kMSecsPerDay));
    days = total / kMSecs;
    ms = total % kMSecs;
  } else {
    long double whole = std::trunc(v);
    days = static_cast<std::int64_t>(whole);
    ms = static_cast<std::int64_t>(std::llroundl((whole - v) * kMSecsPerDay));
    if (ms >= kMSecs) {
      --days;
      ms -= kMSecs;
    }
  }
  CivilFromDays(days + kEpochFrom1970, parts.Year, parts.Month, parts.Day);
  parts.DayOfWeek = static_cast<int>(((days % 7) + 7 + 6) % 7);  // 30.12.1899 was a Saturday
  parts.Hour = static_cast<int>(ms / 3600000);
  parts.Minute = static_cast<int>(ms / 60000 % 60);
  parts.Second = static_cast<int>(ms / 1000 % 60);
  parts.Millisecond = static_cast<int>(ms % 1000);
  return parts;
}

std::string FormatDateTime(std::string_view format, TDateTime value,
                           const TFormatSettings& settings) {
  TDateTimeParts parts = DecodeDateTime(value);
  bool midnight =
      parts.Hour == 0 && parts.Minute == 0 && parts.Second == 0 && parts.Millisecond == 0;
  std::string out;
  DateTimeFormatter(settings, parts, midnight).Format(format, out);
  return out;
}

namespace {

// The time part of a stamp's text: the long time, then, when `parts` has milliseconds that the
// pattern does not show, a "." and their three digits.
void AppendStampTime(DateTimeFormatter& formatter, const TDateTimeParts& parts,
                     const TFormatSettings& settings, std::string& out) {
  formatter.TakeMillisecondsShown();
  formatter.Format(settings.LongTimeFormat, out, 1);
  if (parts.Millisecond != 0 && !formatter.TakeMillisecondsShown()) {
    out += '.';
    AppendNumber(out, parts.Millisecond, 3);
  }
}

std::string TimeStampText(TDateTime value, const TFormatSettings& settings,
                          TStampPrecision precision) {
  TDateTimeParts parts = DecodeDateTime(value);
  if (precision == TStampPrecision::Seconds) parts.Millisecond = 0;
  std::string out;
  DateTimeFormatter formatter(settings, parts, true, true);
  formatter.Format(settings.ShortDateFormat, out, 1);
  if (parts.Hour != 0 || parts.Minute != 0 || parts.Second != 0 || parts.Millisecond != 0) {
    out += ' ';
    AppendStampTime(formatter, parts, settings, out);
  }
  return out;
}

}  // namespace

std::string DateTimeText(TDateTime value, const TFormatSettings& settings) {
  return TimeStampText(value, settings, TStampPrecision::Seconds);
}

std::string DateTimeText(TDateTime value) { return DateTimeText(value, FormatSettings()); }

std::string DateTimeTextWithMilliseconds(TDateTime value, const TFormatSettings& settings) {
  return TimeStampText(value, settings, TStampPrecision::Milliseconds);
}

std::string TimeTextWithMilliseconds(TDateTime value, const TFormatSettings& settings) {
  const TDateTimeParts parts = DecodeDateTime(value);
  std::string out;
  DateTimeFormatter formatter(settings, parts, true, true);
  AppendStampTime(formatter, parts, settings, out);
  return out;
}

bool datetime_detail::IsCalendarTimeStampNearEnds(TDateTime value) {
  constexpr double kFirstDay = -693593;  // 01.01.0001
  constexpr double kLastDay = 2958465;   // 31.12.9999
  // Beyond either end by more than a day (NaN too) without rounding: a value that large would not
  // fit the milliseconds.
  if (!(value > kFirstDay - 2 && value < kLastDay + 2)) return false;
  const int year = DecodeDateTime(value).Year;
  return year >= 1 && year <= 9999;
}

namespace {

// A stamp's text trimmed and split at its first white space: the date and the time, trimmed;
// without white space, the whole text as `Date` and no time.
struct TStampParts {
  std::string_view Date;
  std::string_view Time;
  bool HasTime = false;
};

TStampParts SplitStamp(std::string_view text) {
  const std::string_view s = TrimControl(text);
  std::size_t blank = 0;
  while (blank < s.size() && !IsWhiteSpace(s[blank])) ++blank;
  if (blank == s.size()) return {s, {}, false};
  return {s.substr(0, blank), TrimControl(s.substr(blank)), true};
}

// How the parts of a stamp's text read under some settings: its date, its time, and a text
// without white space (a date or a time alone).
struct TStampSyntax {
  using TPart = bool (*)(std::string_view, const TFormatSettings&, TDateTime&);
  TPart Date;
  TPart Time;
  TPart Alone;
};

bool TryParseDateOrTime(std::string_view text, const TFormatSettings& settings, TDateTime& value) {
  TDateTime read = 0;
  const bool ok = IsTimeAlone(text, settings) ? TryParseTime(text, settings, read)
                                              : TryParseDate(text, settings, read);
  if (ok) value = read;
  return ok;
}

// The files' date first, then a date or a time alone in the files' format, then in the machine's.
bool TryParseFileDateOrTime(std::string_view text, const TFormatSettings& machine,
                            TDateTime& value) {
  TDateTime date = 0;
  if (TryParseFileDate(text, machine, date)) {
    value = date;
    return true;
  }
  return TryParseDateOrTime(text, FileFormatSettings(), value) ||
         TryParseDateOrTime(text, machine, value);
}

constexpr TStampSyntax kMachineStamps{TryParseDate, TryParseTime, TryParseDateOrTime};
constexpr TStampSyntax kFileStamps{TryParseFileDate, TryParseFileTime, TryParseFileDateOrTime};

// The stamp's text split (SplitStamp) and its parts read by `syntax`; `value` is set only when
// the whole text reads.
bool TryParseStamp(std::string_view text, const TFormatSettings& settings,
                   const TStampSyntax& syntax, TDateTime& value) {
  const TStampParts parts = SplitStamp(text);
  if (!parts.HasTime) return syntax.Alone(parts.Date, settings, value);
  TDateTime date = 0;
  TDateTime time = 0;
  if (!syntax.Date(parts.Date, settings, date) || !syntax.Time(parts.Time, settings, time))
    return false;
  value = ComposeDateTime(date, time);
  return true;
}

}  // namespace

bool TryParseDateTime(std::string_view text, const TFormatSettings& settings, TDateTime& value) {
  return TryParseStamp(text, settings, kMachineStamps, value);
}

TDateTime ParseDateTime(std::string_view text, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryParseDateTime(text, settings, value))
    throw EConvertError("\"" + std::string(text) + "\" не является датой и временем");
  return value;
}

TDateTime ParseDateTime(std::string_view text) { return ParseDateTime(text, FormatSettings()); }

bool TryParseFileDateTime(std::string_view text, const TFormatSettings& machine, TDateTime& value) {
  return TryParseStamp(text, machine, kFileStamps, value);
}

namespace {

// The date pattern formats only date fields (day, month, year, day names, separators).
bool DatePatternIsDateOnly(std::string_view pattern) {
  for (char c : pattern) {
    const char lower = AsciiLower(c);
    if (lower >= 'a' && lower <= 'z' && lower != 'd' && lower != 'm' && lower != 'y') return false;
    if (c == '"' || c == '\'') return false;
  }
  return true;
}

}  // namespace

// The pieces of the time pattern as the formatter reads it: "m" or "mm" right after an hour are
// minutes. False when it holds anything but hours, minutes, seconds, milliseconds and plain
// characters.
bool TTimeStampWriter::ReadTimePattern() {
  using TField = TTimePiece::TField;
  const std::string_view pattern = settings_.LongTimeFormat;
  bool lastWasHour = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char lower = AsciiLower(pattern[i]);
    std::size_t run = 1;
    while (i + run < pattern.size() && AsciiLower(pattern[i + run]) == lower) ++run;
    const std::string_view chars = pattern.substr(i, run);
    i += run;
    const int two = run >= 2 ? 2 : 1;
    switch (lower) {
      case 'h':
        time_.push_back({TField::Hour, two, {}});
        break;
      case 'm':
        if (!lastWasHour || run > 2) return false;
        time_.push_back({TField::Minute, static_cast<int>(run), {}});
        break;
      case 'n':
        time_.push_back({TField::Minute, two, {}});
        break;
      case 's':
        time_.push_back({TField::Second, two, {}});
        break;
      case 'z':
        time_.push_back({TField::Millisecond, 3, {}});  // a fraction: "z" too (see the formatter)
        timeHasMilliseconds_ = true;
        break;
      case ':':
        time_.push_back({TField::Text, 0, std::string(run, settings_.TimeSeparator)});
        break;
      case '/':
        time_.push_back({TField::Text, 0, std::string(run, settings_.DateSeparator)});
        break;
      default:
        if ((lower >= 'a' && lower <= 'z') || lower == '"' || lower == '\'') return false;
        time_.push_back({TField::Text, 0, std::string(chars)});
        break;
    }
    if (lower >= 'a' && lower <= 'z') lastWasHour = lower == 'h';
  }
  for (const TTimePiece& piece : time_)
    timeLength_ += piece.Field == TField::Text ? piece.Text.size() : 3;  // fields: 3 digits at most
  timeLength_ += 4;  // "." and the milliseconds after the pattern
  return true;
}

TTimeStampWriter::TTimeStampWriter(const TFormatSettings& settings, TStampPrecision precision)
    : settings_(settings),
      precision_(precision),
      fast_(DatePatternIsDateOnly(settings.ShortDateFormat) && ReadTimePattern()) {}

namespace {

// `value` >= 0 in decimal, with zeros before it up to `width` digits (as AppendNumber).
char* WriteNumber(char* p, int value, int width) {
  if (value < 100 && width <= 2) {  // hours, minutes, seconds
    if (value >= 10 || width == 2) *p++ = static_cast<char>('0' + value / 10);
    *p++ = static_cast<char>('0' + value % 10);
    return p;
  }
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) *p++ = '0';
  while (n > 0) *p++ = digits[--n];
  return p;
}

}  // namespace

std::string_view TTimeStampWriter::Text(TDateTime value) {
  if (!fast_ || !(value >= 0 && value < 2958466)) {  // 2958466: 1.1.10000
    slow_ = TimeStampText(value, settings_, precision_);
    return slow_;
  }
  // The milliseconds, rounded as DecodeDateTime rounds them (in extended precision). The double
  // product lies within 0.03 of the exact one (below 2^48), so unless it is near a half it rounds
  // the same.
  const double product = value * kMSecsPerDay;
  const auto whole = static_cast<std::int64_t>(product);
  const double fraction = product - static_cast<double>(whole);
  const std::int64_t total =
      fraction > 0.4 && fraction < 0.6
          ? static_cast<std::int64_t>(std::llroundl(static_cast<long double>(value) * kMSecsPerDay))
          : whole + (fraction >= 0.5 ? 1 : 0);
  const std::int64_t day = total / kMSecs;
  const auto second = static_cast<int>(total % kMSecs / 1000);
  const int millisecond =
      precision_ == TStampPrecision::Milliseconds ? static_cast<int>(total % 1000) : 0;
  if (day != day_) {
    const std::string date = DateTimeText(static_cast<TDateTime>(day), settings_);
    if (date.size() + 1 + timeLength_ > sizeof line_) {
      slow_ = TimeStampText(value, settings_, precision_);
      return slow_;
    }
    std::memcpy(line_, date.data(), date.size());
    dateLength_ = date.size();
    line_[dateLength_] = ' ';
    day_ = day;
  }
  if (second == 0 && millisecond == 0) return {line_, dateLength_};
  char* p = line_ + dateLength_ + 1;
  for (const TTimePiece& piece : time_) {
    switch (piece.Field) {
      case TTimePiece::TField::Text:
        if (piece.Text.size() == 1) {  // a separator
          *p++ = piece.Text[0];
        } else {
          std::memcpy(p, piece.Text.data(), piece.Text.size());
          p += piece.Text.size();
        }
        break;
      case TTimePiece::TField::Hour:
        p = WriteNumber(p, second / 3600, piece.Width);
        break;
      case TTimePiece::TField::Minute:
        p = WriteNumber(p, second / 60 % 60, piece.Width);
        break;
      case TTimePiece::TField::Second:
        p = WriteNumber(p, second % 60, piece.Width);
        break;
      case TTimePiece::TField::Millisecond:
        p = WriteNumber(p, millisecond, piece.Width);
        break;
    }
  }
  if (millisecond != 0 && !timeHasMilliseconds_) {
    *p++ = '.';
    p = WriteNumber(p, millisecond, 3);
  }
  return {line_, static_cast<std::size_t>(p - line_)};
}

TTimeStampReader::TTimeStampReader(const TFormatSettings& settings) : settings_(settings) {}

TTimeStampReader TTimeStampReader::ForFiles(const TFormatSettings& machine) {
  TTimeStampReader reader(machine);
  reader.files_ = true;
  return reader;
}

bool TTimeStampReader::TryParse(std::string_view text, TDateTime& value) {
  const TStampSyntax& syntax = files_ ? kFileStamps : kMachineStamps;
  const TStampParts parts = SplitStamp(text);
  if (!parts.HasTime) return syntax.Alone(parts.Date, settings_, value);
  if (!hasDate_ || parts.Date != dateText_) {
    TDateTime date = 0;
    if (!syntax.Date(parts.Date, settings_, date)) return false;
    dateText_.assign(parts.Date);
    date_ = date;
    hasDate_ = true;
  }
  TDateTime time = 0;
  if (!syntax.Time(parts.Time, settings_, time)) return false;
  value = ComposeDateTime(date_, time);
  return true;
}

TDateTime TTimeStampReader::Parse(std::string_view text) {
  TDateTime value = 0;
  if (!TryParse(text, value))
    throw EConvertError("\"" + std::string(text) + "\" не является датой и временем");
  return value;
}
