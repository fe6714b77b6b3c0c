/*
 * Keeps one mutable process-wide settings object and one fixed file-format set, both
 * function-local statics. FormatSettingsFromLocale reads the environment's radix, its LC_TIME
 * patterns and its month and day names through newlocale and nl_langinfo_l, so the process locale
 * is never changed. FormatSettingsOf then turns the strftime patterns into pattern letters and
 * keeps the defaults for any part that does not translate. FourDigitYearPattern widens short year
 * fields.
 */
#include "core/text/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>
#include <cstring>
#include <span>

#include "core/text/TextUtils.h"

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

const TFormatSettings& FileFormatSettings() {
  // The lambda runs once, under the language's thread-safe static initialisation.
  static const TFormatSettings settings = [] {
    TFormatSettings s;
    s.DecimalSeparator = ',';
    s.DateSeparator = '.';
    s.ShortDateFormat = "dd.mm.yyyy";
    s.TimeSeparator = ':';
    s.LongTimeFormat = "hh:nn:ss";
    return s;
  }();
  return settings;
}

std::string FourDigitYearPattern(std::string_view pattern) {
  std::string out;
  // Example: "d/m/yy" splits into the runs d, /, m, / and yy and becomes "d/m/yyyy". A run of
  // three y's is longer than two and is copied unchanged. An unclosed quote copies everything to
  // the end.
  for (std::size_t i = 0; i < pattern.size();) {
    // Quoted text stands as it is.
    if (pattern[i] == '"' || pattern[i] == '\'') {
      const std::size_t close = pattern.find(pattern[i], i + 1);
      const std::size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
      out.append(pattern, i, end - i);
      i = end;
      continue;
    }
    std::size_t run = 1;
    // Case is ignored when runs are formed, so "Yy" counts as one year run of two.
    while (i + run < pattern.size() && AsciiLower(pattern[i + run]) == AsciiLower(pattern[i]))
      ++run;
    if (AsciiLower(pattern[i]) == 'y' && run <= 2)
      out += "yyyy";
    else
      out.append(pattern, i, run);
    i += run;
  }
  return out;
}

TFormatSettings WithFourDigitYears(const TFormatSettings& settings) {
  TFormatSettings result = settings;
  result.ShortDateFormat = FourDigitYearPattern(settings.ShortDateFormat);
  return result;
}

namespace {

// Translates a strftime pattern whose conversions are all in `map` and whose other characters are
// one and the same separator.
struct PatternLetter {
  // The strftime character that follows '%'.
  char Conversion;
  const char* Letters;
};

// Example: "%d.%m.%Y" gives "dd.mm.yyyy" with '.'. "%T" fails because 'T' is not in either map, so
// the default time pattern stays.
bool TranslatePattern(const std::string& pattern, std::span<const PatternLetter> map,
                      std::string& letters, char& separator) {
  std::string out;
  char sep = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%') {
      // A lone '%' at the end is rejected.
      if (i + 1 >= pattern.size()) return false;
      char conv = pattern[++i];
      const char* letter = nullptr;
      for (const PatternLetter& entry : map)
        if (entry.Conversion == conv) letter = entry.Letters;
      if (letter == nullptr) return false;
      out += letter;
      continue;
    }
    // A literal letter that is also a pattern letter would be read as a field, so it is rejected,
    // as is any non-ASCII byte.
    if (static_cast<unsigned char>(c) >= 0x80 || std::strchr("dmyhnsz%", c) != nullptr)
      return false;
    if (sep != 0 && sep != c) return false;
    sep = c;
    out += c;
  }
  // An empty pattern, or one without a separator such as "%d", is rejected.
  if (out.empty() || sep == 0) return false;
  // The output arguments are written only on success, so on failure the caller keeps its values.
  letters = out;
  separator = sep;
  return true;
}

const PatternLetter kDateLetters[] = {
    {'d', "dd"}, {'m', "mm"}, {'Y', "yyyy"}, {'y', "yy"}, {'e', "d"}};
const PatternLetter kTimeLetters[] = {{'H', "hh"}, {'M', "nn"}, {'S', "ss"}, {'k', "h"}};

// "C" and "POSIX", also with a code set ("C.UTF-8", Debian's default when no language is set): the
// plain locale, whose month-first date would otherwise become the program's date text.
bool IsPlainCLocale(const char* name) {
  // The name is null when _NL_LOCALE_NAME is not defined, so on such systems the defaults are kept
  // for the patterns and names. "C.UTF-8" matches; "Cy" does not.
  if (name == nullptr) return true;
  for (const char* plain : {"C", "POSIX"}) {
    const std::size_t n = std::strlen(plain);
    if (std::strncmp(name, plain, n) == 0 && (name[n] == '\0' || name[n] == '.')) return true;
  }
  return false;
}

}  // namespace

bool StrftimeDatePattern(const std::string& pattern, std::string& letters, char& separator) {
  return TranslatePattern(pattern, kDateLetters, letters, separator);
}

bool StrftimeTimePattern(const std::string& pattern, std::string& letters, char& separator) {
  return TranslatePattern(pattern, kTimeLetters, letters, separator);
}

TFormatSettings FormatSettingsOf(const TLocaleFormats& locale) {
  TFormatSettings settings;
  // A radix longer than one byte leaves the default '.'.
  if (locale.Radix.size() == 1) settings.DecimalSeparator = locale.Radix[0];
  std::string letters;
  char sep = 0;
  if (StrftimeDatePattern(locale.DateFormat, letters, sep)) {
    settings.ShortDateFormat = letters;
    settings.DateSeparator = sep;
  }
  if (StrftimeTimePattern(locale.TimeFormat, letters, sep)) {
    settings.LongTimeFormat = letters;
    settings.TimeSeparator = sep;
  }
  return settings;
}

TFormatSettings FormatSettingsFromLocale() {
  TLocaleFormats formats;
  // Read the environment's locale without installing it: the process locale stays "C".
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric != static_cast<locale_t>(0)) {
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    // The text belongs to the locale, so it is copied into a std::string before freelocale.
    if (radix != nullptr) formats.Radix = radix;
    freelocale(numeric);
  }
  // The names are collected apart so that the English defaults stay when the locale is the plain C
  // one.
  TFormatSettings names;
  locale_t time = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (time != static_cast<locale_t>(0)) {
    const char* name = nullptr;
#ifdef _NL_LOCALE_NAME
    name = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), time);
#endif
    if (!IsPlainCLocale(name)) {
      formats.DateFormat = nl_langinfo_l(D_FMT, time);
      formats.TimeFormat = nl_langinfo_l(T_FMT, time);
      for (int i = 0; i < 12; ++i) {
        names.ShortMonthNames[i] = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), time);
        names.LongMonthNames[i] = nl_langinfo_l(static_cast<nl_item>(MON_1 + i), time);
      }
      for (int i = 0; i < 7; ++i) {
        // ABDAY_1 is Sunday, which matches index 0 in the arrays.
        names.ShortDayNames[i] = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), time);
        names.LongDayNames[i] = nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), time);
      }
    }
    freelocale(time);
  }
  TFormatSettings settings = FormatSettingsOf(formats);
  settings.ShortMonthNames = names.ShortMonthNames;
  settings.LongMonthNames = names.LongMonthNames;
  settings.ShortDayNames = names.ShortDayNames;
  settings.LongDayNames = names.LongDayNames;
  return settings;
}

// This replaces the whole object without any locking, so it must run before other threads read
// FormatSettings().
void InitFormatSettingsFromLocale() { FormatSettings() = FormatSettingsFromLocale(); }
