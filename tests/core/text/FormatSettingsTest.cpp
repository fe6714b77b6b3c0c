/*
 * These tests check how locale data becomes format settings. Single strftime date or time patterns
 * turn into letter formats with one separator. A locale's radix and date and time patterns become
 * a TFormatSettings, with defaults kept wherever a part cannot be used. Year fields widen to four
 * digits, the files' settings are fixed, and plain locales fall back to the defaults.
 */
#include "core/text/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

// A pattern is refused when it mixes two separators or holds fields other than day, month, year,
// hour, minute and second: "%a", "%b", "%p" and the compound "%T" are all refused, while "%e"
// gives a single "d".
TEST(FormatSettings, LocalePatternsMapToLetters) {
  struct Case {
    const char* Pattern;
    bool Date;
    bool Ok;
    const char* Letters;
    char Separator;
  };
  const Case cases[] = {
      {"%d.%m.%Y", true, true, "dd.mm.yyyy", '.'},
      {"%m/%d/%y", true, true, "mm/dd/yy", '/'},
      {"%Y-%m-%d", true, true, "yyyy-mm-dd", '-'},
      {"%e.%m.%Y", true, true, "d.mm.yyyy", '.'},
      {"%d.%m/%Y", true, false, "", 0},
      {"%a %d %b", true, false, "", 0},
      {"%H:%M:%S", false, true, "hh:nn:ss", ':'},
      {"%I:%M:%S %p", false, false, "", 0},
      {"%T", false, false, "", 0},
  };
  for (const auto& c : cases) {
    std::string letters;
    char sep = 0;
    bool ok = c.Date ? StrftimeDatePattern(c.Pattern, letters, sep)
                     : StrftimeTimePattern(c.Pattern, letters, sep);
    EXPECT_EQ(ok, c.Ok) << c.Pattern;
    // Letters and separator are compared only on success, since nothing is expected of them after
    // a refusal.
    if (ok) {
      EXPECT_EQ(letters, c.Letters);
      EXPECT_EQ(sep, c.Separator);
    }
  }
}

// The settings of the locales a project travels between, from their LC_NUMERIC and LC_TIME
// strings.
TEST(FormatSettings, SettingsOfLocaleStrings) {
  struct Case {
    const char* Locale;
    TLocaleFormats Formats;
    char Decimal;
    const char* Date;
    char DateSeparator;
  };
  // A trailing separator, as in "%d.%m.%Y.", stays in the letter format. Empty patterns ("C") and
  // a radix of more than one byte keep the defaults "." and "dd.mm.yyyy".
  const Case cases[] = {
      {"ru_RU", {",", "%d.%m.%Y", "%T"}, ',', "dd.mm.yyyy", '.'},
      {"uk_UA", {",", "%d.%m.%y", "%T"}, ',', "dd.mm.yy", '.'},
      {"en_US", {".", "%m/%d/%Y", "%r"}, '.', "mm/dd/yyyy", '/'},
      {"en_GB", {".", "%d/%m/%y", "%T"}, '.', "dd/mm/yy", '/'},
      {"sr_RS", {",", "%d.%m.%Y.", "%T"}, ',', "dd.mm.yyyy.", '.'},
      {"lv_LV", {",", "%Y.%m.%d.", "%T"}, ',', "yyyy.mm.dd.", '.'},
      {"C", {".", "", ""}, '.', "dd.mm.yyyy", '.'},
      {"a radix of two bytes", {"\xd9\xab", "%d.%m.%Y", "%H:%M:%S"}, '.', "dd.mm.yyyy", '.'},
  };
  for (const Case& c : cases) {
    const TFormatSettings s = FormatSettingsOf(c.Formats);
    EXPECT_EQ(s.DecimalSeparator, c.Decimal) << c.Locale;
    EXPECT_EQ(s.ShortDateFormat, c.Date) << c.Locale;
    EXPECT_EQ(s.DateSeparator, c.DateSeparator) << c.Locale;
    // "%T" and "%r" are not translated: the time keeps the default.
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss") << c.Locale;
    // The time separator keeps its default ':' along with the format.
    EXPECT_EQ(s.TimeSeparator, ':') << c.Locale;
  }
}

// Every unquoted year run becomes "yyyy", so "y" and "yy" alike widen while a quoted 'yy' stays,
// and the other fields, such as the decimal separator, carry over unchanged.
TEST(FormatSettings, FourDigitYearsAndTheFilesFormat) {
  const std::pair<const char*, const char*> cases[] = {
      {"dd.mm.yy", "dd.mm.yyyy"}, {"d/m/y", "d/m/yyyy"},          {"mm/dd/yyyy", "mm/dd/yyyy"},
      {"yy-mm-dd", "yyyy-mm-dd"}, {"yyyy.mm.dd.", "yyyy.mm.dd."}, {"dd 'yy' yy", "dd 'yy' yyyy"},
  };
  for (const auto& [from, to] : cases) {
    TFormatSettings s;
    s.ShortDateFormat = from;
    s.DecimalSeparator = ',';
    const TFormatSettings wide = WithFourDigitYears(s);
    EXPECT_EQ(wide.ShortDateFormat, to) << from;
    EXPECT_EQ(wide.DecimalSeparator, ',') << from;
  }
  const TFormatSettings& files = FileFormatSettings();
  EXPECT_EQ(files.DecimalSeparator, ',');
  EXPECT_EQ(files.DateSeparator, '.');
  EXPECT_EQ(files.ShortDateFormat, "dd.mm.yyyy");
  EXPECT_EQ(files.TimeSeparator, ':');
  EXPECT_EQ(files.LongTimeFormat, "hh:nn:ss");
}

TEST(FormatSettings, PlainLocaleFallsBack) {
  // The value is copied because setenv may overwrite the string getenv returned.
  const char* saved = std::getenv("LC_ALL");
  std::string keep = saved ? saved : "";
  for (const char* plain : {"C", "POSIX", "C.UTF-8"}) {
    setenv("LC_ALL", plain, 1);
    TFormatSettings s = FormatSettingsFromLocale();
    EXPECT_EQ(s.DecimalSeparator, '.') << plain;
    EXPECT_EQ(s.DateSeparator, '.') << plain;
    EXPECT_EQ(s.ShortDateFormat, "dd.mm.yyyy") << plain;
    EXPECT_EQ(s.TimeSeparator, ':') << plain;
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss") << plain;
  }
  // The original LC_ALL is restored, or removed if it was unset, so later tests see the
  // environment they started with.
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
