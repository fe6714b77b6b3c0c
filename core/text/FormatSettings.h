#pragma once
// The number and date text settings of the whole program.
//
// One process-wide instance is filled from the locale once at start-up and then only read (it is
// safe to read from worker threads). Every conversion of number or date text in core goes through
// these settings and never through the C locale, which the GUI toolkit changes behind our back.
// Tests set the settings explicitly so that they never depend on the machine's locale.

#include <array>
#include <string>
#include <string_view>

struct TFormatSettings {
  char DecimalSeparator = '.';
  char DateSeparator = '.';
  // Pattern letters: d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy; "/" stands for DateSeparator.
  std::string ShortDateFormat = "dd.mm.yyyy";
  char TimeSeparator = ':';
  // Pattern letters: h, hh, n, nn (or m, mm right after an hour), s, ss, z, zzz; ":" stands for
  // TimeSeparator.
  std::string LongTimeFormat = "hh:nn:ss";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  // Index 0 is Sunday.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  // A year read with one or two digits lands in the hundred years that start
  // TwoDigitYearCenturyWindow years before ReferenceYear (0: the current year of the clock).
  int TwoDigitYearCenturyWindow = 50;
  int ReferenceYear = 0;
};

// The process-wide settings. Fill them once at start-up (InitFormatSettingsFromLocale) or, in
// tests, assign them directly. They are the machine's: the displays, the entry fields and the CSV
// exports use them; the project's files do not (FileFormatSettings).
TFormatSettings& FormatSettings();

// The one format of the project's files and the single-model export files, whatever the
// machine's settings: decimal ",", date "dd.mm.yyyy" with ".", time "hh:nn:ss" with ":" (the
// texts a machine with Russian settings has always written). A project written on one machine
// thus reads back on every other. The month and day names are the defaults; the file texts use
// none.
const TFormatSettings& FileFormatSettings();

// A date-time pattern with every one- or two-letter year field (both write two digits) made
// "yyyy"; quoted text and everything else stay as they are.
std::string FourDigitYearPattern(std::string_view pattern);

// The settings with the short date pattern's years made four-digit (FourDigitYearPattern), so
// that a date text never carries a two-digit year (which would read back in a window that moves
// with the clock). Everything else stays as it is.
TFormatSettings WithFourDigitYears(const TFormatSettings& settings);

// The settings the user's locale (LC_NUMERIC, LC_TIME from the environment) asks for. Under the
// C/POSIX locale, or when the locale's date or time pattern uses anything but day, month, year,
// hour, minute, second and one separator, that part falls back to the defaults above.
TFormatSettings FormatSettingsFromLocale();

// What FormatSettingsFromLocale reads of a locale: the LC_NUMERIC radix and the LC_TIME date and
// time formats (strftime patterns).
struct TLocaleFormats {
  std::string Radix;
  std::string DateFormat;  // D_FMT, "%d.%m.%Y"
  std::string TimeFormat;  // T_FMT, "%T"
};
// The settings of those formats: the radix when it is one byte, each pattern that
// StrftimeDatePattern / StrftimeTimePattern translate; the rest as the defaults.
TFormatSettings FormatSettingsOf(const TLocaleFormats& locale);

// Pattern translation used by FormatSettingsFromLocale: a strftime-style date or time pattern
// ("%d.%m.%Y", "%H:%M:%S") to pattern letters and its separator. False when the pattern uses
// anything else or more than one kind of separator.
bool StrftimeDatePattern(const std::string& pattern, std::string& letters, char& separator);
bool StrftimeTimePattern(const std::string& pattern, std::string& letters, char& separator);

void InitFormatSettingsFromLocale();
