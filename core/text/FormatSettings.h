#pragma once
// The number and date text settings of the whole program.
//
// One process-wide instance is filled from the locale once at start-up and then only read (it is
// safe to read from worker threads). Every conversion of number or date text in core goes through
// these settings and never through the C locale, which the GUI toolkit changes behind our back.
// Tests set the settings explicitly so that they never depend on the machine's locale.

#include <array>
#include <string>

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
// tests, assign them directly.
TFormatSettings& FormatSettings();

// The settings the user's locale (LC_NUMERIC, LC_TIME from the environment) asks for. Under the
// C/POSIX locale, or when the locale's date or time pattern uses anything but day, month, year,
// hour, minute, second and one separator, that part falls back to the defaults above.
TFormatSettings FormatSettingsFromLocale();

// Pattern translation used by FormatSettingsFromLocale: a strftime-style date or time pattern
// ("%d.%m.%Y", "%H:%M:%S") to pattern letters and its separator. False when the pattern uses
// anything else or more than one kind of separator.
bool StrftimeDatePattern(const std::string& pattern, std::string& letters, char& separator);
bool StrftimeTimePattern(const std::string& pattern, std::string& letters, char& separator);

void InitFormatSettingsFromLocale();
