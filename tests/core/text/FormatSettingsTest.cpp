#include "core/text/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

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
    if (ok) {
      EXPECT_EQ(letters, c.Letters);
      EXPECT_EQ(sep, c.Separator);
    }
  }
}

TEST(FormatSettings, PlainLocaleFallsBack) {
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
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
