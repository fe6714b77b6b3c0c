/*
 * Tests the date-time conversions: calendar days to and from TDateTime (days counted from
 * 30.12.1899, the time of day as the fraction), decoding rounded to the millisecond, text with and
 * without milliseconds, parsing under format settings, reading file stamps under other machines'
 * layouts, and the writer and reader of many stamps held to the single conversions. Each test
 * builds its settings from Russian() and changes only the fields it exercises, so the tests share
 * no state and run in any order.
 */
#include "core/text/DateTimeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The two-digit years below rest on ReferenceYear 2026: "01.02.23" reads as 2023, "01.02.80" as
// 1980 and "01.02.75" as 2075.
TFormatSettings Russian() {
  TFormatSettings s;  // ".", "dd.mm.yyyy", ":", "hh:nn:ss"
  s.ReferenceYear = 2026;
  return s;
}

// Day 0 is 30.12.1899, so 01.01.1900 is day 2 and 01.01.0001 falls below zero. The Try forms
// return false on a day, month or year outside the calendar, while EncodeDate throws
// EConvertError.
TEST(DateTime, EncodeDecodeCalendar) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2023, 1, 1), 44927);
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
  TDateTime d = 0;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, d));
  EXPECT_FALSE(TryEncodeDate(2023, 13, 1, d));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, d));
  EXPECT_THROW(EncodeDate(2023, 4, 31), EConvertError);

  // 44927 is 01.01.2023 and the fraction 0.75 is 18 hours.
  TDateTimeParts p = DecodeDateTime(44927.75);
  EXPECT_EQ(p.Year, 2023);
  EXPECT_EQ(p.Month, 1);
  EXPECT_EQ(p.Day, 1);
  EXPECT_EQ(p.Hour, 18);
  EXPECT_EQ(p.DayOfWeek, 0);  // a Sunday
  // Below zero the integral part is the day and the absolute fraction the time.
  p = DecodeDateTime(-1.25);
  // For -1.25 the integral part -1 is 29.12.1899 and the fraction 0.25 gives 06:00, not 18:00.
  EXPECT_EQ(p.Day, 29);
  EXPECT_EQ(p.Hour, 6);
  // The time is subtracted from a negative day, so composing -1 and 0.25 gives -1.25, not -0.75.
  EXPECT_EQ(ComposeDateTime(-1, 0.25), -1.25);
}

TEST(DateTime, DecodeRoundsToTheMillisecond) {
  TDateTime date = EncodeDate(2023, 5, 17);
  TDateTime t = 0;
  ASSERT_TRUE(TryEncodeTime(10, 0, 0, 0, t));
  // One nanosecond early still reads as 10:00:00.000.
  TDateTimeParts p = DecodeDateTime(date + t - 1e-14);
  EXPECT_EQ(p.Hour, 10);
  EXPECT_EQ(p.Minute, 0);
  EXPECT_EQ(p.Second, 0);
  EXPECT_EQ(p.Millisecond, 0);
  // Less than half a millisecond before midnight rounds into the next day.
  p = DecodeDateTime(date + 1 - 0.4 / kMSecsPerDay);
  // Midnight less 0.4 ms rounds to the next whole millisecond, which is 00:00:00.000 on the 18th.
  EXPECT_EQ(p.Day, 18);
  EXPECT_EQ(p.Hour, 0);
}

// DateTimeText writes only the date when the stamp, rounded to the millisecond, falls on midnight;
// otherwise it adds the whole seconds of LongTimeFormat.
TEST(DateTime, SystemTextOfTimeStamps) {
  const TFormatSettings s = Russian();
  TDateTime date = EncodeDate(2023, 1, 1);
  EXPECT_EQ(DateTimeText(date, s), "01.01.2023");
  EXPECT_EQ(DateTimeText(date + 0.5, s), "01.01.2023 12:00:00");
  // Whole seconds after rounding to the millisecond: 23:59:59.991 keeps its second ...
  EXPECT_EQ(DateTimeText(date + 86399991.0 / kMSecsPerDay, s), "01.01.2023 23:59:59");
  // ... a stamp a hair below a whole second is that second, not the one before ...
  TDateTime t = 0;
  ASSERT_TRUE(TryEncodeTime(8, 46, 39, 0, t));
  EXPECT_EQ(DateTimeText(date + t - 1e-12, s), "01.01.2023 08:46:39");
  // ... and half a second past midnight is still "midnight" for the text.
  EXPECT_EQ(DateTimeText(date + 500 / kMSecsPerDay, s), "01.01.2023");

  TFormatSettings us = s;
  us.ShortDateFormat = "m/d/yyyy";
  us.DateSeparator = '/';
  // date + 31 is 01.02.2023 and 0.25 day is 06:00. The "m/d" fields drop leading zeros, and the
  // time still follows the Russian LongTimeFormat.
  EXPECT_EQ(DateTimeText(date + 31 + 0.25, us), "2/1/2023 06:00:00");
}

// The files' text: the milliseconds after the seconds when the stamp has them, else exactly the
// displays' text.
TEST(DateTime, TextWithMilliseconds) {
  const TFormatSettings s = Russian();
  const TDateTime day = EncodeDate(2026, 3, 4);
  // Builds a stamp on that day from its milliseconds since midnight; ms may be fractional to test
  // rounding.
  auto at = [day](int h, int m, int sec, double ms) {
    return day + (((h * 60.0 + m) * 60 + sec) * 1000 + ms) / kMSecsPerDay;
  };
  // A pattern carrying zzz writes the milliseconds itself, so nothing is appended and even whole
  // seconds show ".000".
  TFormatSettings zzz = s;
  zzz.LongTimeFormat = "hh:nn:ss.zzz";
  // With '.' as the time separator the milliseconds follow with a dot as well, as the dots case
  // shows.
  TFormatSettings dots = s;
  dots.TimeSeparator = '.';
  dots.LongTimeFormat = "hh.nn.ss";
  struct Case {
    const char* What;
    TDateTime Value;
    const TFormatSettings* Settings;
    const char* Text;
  };
  // 999.6 ms rounds up to 1000 and becomes a whole second, so no suffix is written; 437.4 rounds
  // down to 437.
  const Case cases[] = {
      {"milliseconds", at(16, 0, 0, 437), &s, "04.03.2026 16:00:00.437"},
      {"a tenth of a second", at(8, 30, 5, 100), &s, "04.03.2026 08:30:05.100"},
      {"midnight and some milliseconds", at(0, 0, 0, 5), &s, "04.03.2026 00:00:00.005"},
      {"midnight", day, &s, "04.03.2026"},
      {"whole seconds", at(16, 0, 1, 0), &s, "04.03.2026 16:00:01"},
      {"rounded into the next second", at(16, 0, 0, 999.6), &s, "04.03.2026 16:00:01"},
      {"rounded to the millisecond", at(16, 0, 0, 437.4), &s, "04.03.2026 16:00:00.437"},
      {"rounded into the next day", day + 1 - 0.4 / kMSecsPerDay, &s, "05.03.2026"},
      {"a pattern with its own milliseconds", at(16, 0, 0, 42), &zzz, "04.03.2026 16:00:00.042"},
      {"whole seconds, that pattern", at(16, 0, 0, 0), &zzz, "04.03.2026 16:00:00.000"},
      {"dots between the time's numbers", at(16, 0, 0, 437), &dots, "04.03.2026 16.00.00.437"},
      {"before 30.12.1899", -1.25 - 250 / kMSecsPerDay, &s, "29.12.1899 06:00:00.250"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateTimeTextWithMilliseconds(c.Value, *c.Settings), c.Text) << c.What;
  // The displays keep whole seconds.
  EXPECT_EQ(DateTimeText(at(16, 0, 0, 437), s), "04.03.2026 16:00:00");
  EXPECT_EQ(DateTimeText(at(0, 0, 0, 5), s), "04.03.2026");
}

// The files' text reads back to the millisecond under every arrangement of separators.
TEST(DateTime, TextWithMillisecondsReadsBack) {
  // settings[3] uses ',' both as the decimal and the time separator, and settings[4] and [5] end
  // the date in its separator. Every form must still read back.
  std::vector<TFormatSettings> settings(8, Russian());
  settings[1].DecimalSeparator = ',';
  settings[2].TimeSeparator = '.';
  settings[2].LongTimeFormat = "hh.nn.ss";
  settings[3].DecimalSeparator = ',';
  settings[3].TimeSeparator = ',';
  settings[3].LongTimeFormat = "hh,nn,ss";
  settings[4].ShortDateFormat = "dd.mm.yyyy.";  // a date pattern ending in its separator
  settings[5].ShortDateFormat = "yyyy.mm.dd.";
  settings[6].TimeSeparator = '.';  // the milliseconds a field of the pattern
  settings[6].LongTimeFormat = "hh.nn.ss.z";
  settings[7].LongTimeFormat = "hh:nn:ss:zzz";
  const TDateTime day = EncodeDate(2026, 3, 4);
  for (const TFormatSettings& s : settings) {
    // 86399999 ms is 23:59:59.999, the last millisecond of a day; base -1.0 covers stamps before
    // day 0.
    for (int ms : {0, 1, 50, 100, 250, 437, 999, 86399999}) {
      for (TDateTime base : {day, day + 0.5, -1.0}) {
        const TDateTime v = ComposeDateTime(base, ms / kMSecsPerDay);
        const std::string text = DateTimeTextWithMilliseconds(v, s);
        TDateTime back = 0;
        ASSERT_TRUE(TryParseDateTime(text, s, back)) << text << " " << s.LongTimeFormat;
        EXPECT_EQ(DateTimeTextWithMilliseconds(back, s), text);
        // Half a millisecond is the most that rounding to the millisecond may move a stamp.
        EXPECT_NEAR(back, v, 0.5 / kMSecsPerDay) << text;
      }
    }
  }
}

// The stamps of the project's files read under any machine's settings: the files' format, what
// the machine's own settings wrote, and the layouts of other machines whose field order the text
// tells; where it cannot tell, the files' order and then the machine's.
TEST(DateTime, FileStampsReadUnderEveryMachine) {
  TFormatSettings plain = Russian();  // also C and ru_RU
  plain.DecimalSeparator = ',';
  // Builds a machine's settings from strftime-style patterns given as radix, date and time.
  auto of = [](const char* date, const char* time, const char* radix) {
    TFormatSettings s = FormatSettingsOf({radix, date, time});
    s.ReferenceYear = 2026;
    return s;
  };
  const TFormatSettings us = of("%m/%d/%Y", "%r", ".");
  const TFormatSettings ukraine = of("%d.%m.%y", "%T", ",");
  const TFormatSettings britain = of("%d/%m/%y", "%T", ".");
  const TFormatSettings dots = of("%d.%m.%Y", "%H.%M.%S", ",");
  const double day = EncodeDate(2026, 3, 4);
  const double ms437 = (16 * 3600000.0 + 437) / kMSecsPerDay;
  struct Case {
    const char* What;
    const TFormatSettings* Machine;
    const char* Text;
    double Value;  // NaN: does not read
  };
  // A NaN value marks a case that must not read.
  const double no = std::nan("");
  // "03-04-2026" under the US layout reads as 3 April because the files' day-first order is tried
  // first. "03-24-2026" fails that order (month 24), so the machine's month-first order applies.
  const Case cases[] = {
      {"the files' format", &us, "04.03.2026 16:00:00.437", day + ms437},
      {"the files' format, midnight", &britain, "04.03.2026", day},
      {"this machine's own", &us, "03/04/2026 16:00:00.437", day + ms437},
      {"this machine's own, two-digit year", &ukraine, "04.03.26 16:00:00", day + 16 / 24.0},
      {"this machine's own, two-digit year", &britain, "04/03/26", day},
      {"this machine's own time separator", &dots, "04.03.2026 16.00.00.437", day + ms437},
      {"separator after the day", &plain, "04.03.2026. 16:00:00.437", day + ms437},
      {"separator after the day, midnight", &us, "04.03.2026.", day},
      {"year first", &plain, "2026.03.04. 16:00:00.437", day + ms437},
      {"year first", &us, "2026.03.04", day},
      {"year first, dashes", &plain, "2026-03-04 16:00:00", day + 16 / 24.0},
      {"year first, slashes", &britain, "2026/03/04", day},
      {"year last, slashes: the files' order", &plain, "04/03/2026 16:00:00.437", day + ms437},
      {"year last, slashes: the files' order", &britain, "04/03/2026", day},
      {"year last, dashes: the files' order", &plain, "04-03-2026", day},
      {"year last, dashes, another machine: the files' order", &us, "03-04-2026",
       EncodeDate(2026, 4, 3)},
      {"the files' order fails: the machine's", &us, "03-24-2026", EncodeDate(2026, 3, 24)},
      {"two-digit year of another machine", &plain, "04/03/26", day},
      {"no order fits", &plain, "03/24/2026", no},
      {"two kinds of separator", &plain, "04.03/2026", no},
      {"another separator", &plain, "04_03_2026", no},
      {"two separators after the day", &plain, "04.03.2026..", no},
      {"year in the middle", &plain, "04.2026.03", no},
      {"outside the calendar", &plain, "30.02.2026", no},
      {"a time the machine does not write", &plain, "04.03.2026 16.00.00", no},
      {"not a stamp", &plain, "Nan", no},
  };
  for (const Case& c : cases) {
    TDateTime v = -7;
    const bool read = TryParseFileDateTime(c.Text, *c.Machine, v);
    EXPECT_EQ(read, !std::isnan(c.Value)) << c.What << ": " << c.Text;
    if (read) {
      // Compares in whole milliseconds, so a difference under half a millisecond passes.
      EXPECT_EQ(std::llround((v - c.Value) * kMSecsPerDay), 0) << c.What << ": " << c.Text;
    }
    // The reader of many stamps reads the same, its date kept from the stamp before.
    TTimeStampReader reader = TTimeStampReader::ForFiles(*c.Machine);
    TDateTime many = -7;
    ASSERT_TRUE(reader.TryParse("04.03.2026 12:00:00", many));
    ASSERT_EQ(reader.TryParse(c.Text, many), read) << c.What << ": " << c.Text;
    if (read) {
      EXPECT_EQ(many, v) << c.Text;
    }
  }
}

TEST(DateTime, CalendarOfTheTexts) {
  // Inside means the stamp, after rounding to the millisecond, lies in the years 1 to 9999; NaN
  // and infinities are outside.
  const double ms = 1 / kMSecsPerDay;
  struct Case {
    const char* What;
    TDateTime Value;
    bool Inside;
  };
  const Case cases[] = {
      {"30.12.1899", 0, true},
      {"01.01.0001", EncodeDate(1, 1, 1), true},
      {"01.01.0001 23:59:59.999", EncodeDate(1, 1, 1) - 1 + ms, true},
      {"31.12.0000", EncodeDate(1, 1, 1) - 1, false},
      {"31.12.9999 23:59:59.999", EncodeDate(9999, 12, 31) + 1 - ms, true},
      {"rounded into 01.01.10000", EncodeDate(9999, 12, 31) + 1 - 0.4 * ms, false},
      {"01.01.10000", EncodeDate(9999, 12, 31) + 1, false},
      {"far beyond", 1e300, false},
      {"far before", -1e300, false},
      {"NaN", std::nan(""), false},
      {"infinity", INFINITY, false},
  };
  // Midnight of 01.01.10000 less 0.4 ms rounds into that year and so is outside, while less 1 ms
  // stays inside.
  for (const Case& c : cases) EXPECT_EQ(IsCalendarTimeStamp(c.Value), c.Inside) << c.What;
}

TEST(DateTime, FormatLetters) {
  TFormatSettings s = Russian();
  // 05.02.2023 is a Sunday; the time 09:07:03 and 42 ms gives distinct hour, minute, second and
  // millisecond digits.
  TDateTime v = EncodeDate(2023, 2, 5) + (((9 * 60.0 + 7) * 60 + 3) * 1000 + 42) / kMSecsPerDay;
  struct Case {
    const char* Format;
    const char* Text;
  };
  // "mm" after an hour field is minutes, elsewhere the month. A '/' in the format writes
  // DateSeparator ('.'), "z" writes unpadded milliseconds and "zzz" three digits. Quoted text is
  // copied as it stands.
  const Case cases[] = {
      {"dd.mm.yyyy", "05.02.2023"},
      {"d.m.yy", "5.2.23"},
      {"hh:mm:ss", "09:07:03"},
      {"h:n:s.z", "9:7:3.42"},
      {"hh:nn:ss.zzz", "09:07:03.042"},
      {"ddd dddd", "Sun Sunday"},
      {"mmm mmmm", "Feb February"},
      {"yyyy/mm/dd", "2023.02.05"},
      {"hh:nn", "09:07"},
      {"'d' \"mm\" d", "d mm 5"},
      {"c", "05.02.2023 09:07:03"},
      {"hh:nn am/pm", "09:07 AM"},
      {"ddddd", "05.02.2023"},
      {"tt", "09:07:03"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.Format, v, s), c.Text) << c.Format;
  // "c" drops the time when the stamp is at midnight.
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2023, 2, 5), s), "05.02.2023");
  // 0.75 day is 18:00, written on the twelve-hour clock as 6 PM.
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeDate(2023, 2, 5) + 0.75, s), "6 PM");
}

TEST(DateTime, StandardConversion) {
  const TFormatSettings s = Russian();
  TDateTime date = EncodeDate(2023, 2, 1);
  struct Case {
    const char* Text;
    double Value;
  };
  // Spaces around the text, single-digit fields and a tab between date and time are accepted, and
  // a fractional second may have up to three digits.
  const Case cases[] = {
      {"01.02.2023", date},
      {" 1.2.2023 ", date},
      {"01.02.2023 10:20:30", date + (10 * 3600 + 20 * 60 + 30) / 86400.0},
      {"01.02.2023\t10:20", date + (10 * 3600 + 20 * 60) / 86400.0},
      {"01.02.2023 10:20:30.5", date + (10 * 3600 + 20 * 60 + 30.5) / 86400.0},
      {"01.02.2023 00:00:00.123", date + 0.123 / 86400.0},
      {"10:20", (10 * 3600 + 20 * 60) / 86400.0},
      {"01.02.23", date},
      {"01.02.80", EncodeDate(1980, 2, 1)},
      {"01.02.75", EncodeDate(2075, 2, 1)},
      {"01.02.0023", EncodeDate(23, 2, 1)},
  };
  for (const auto& c : cases) {
    TDateTime v = 0;
    ASSERT_TRUE(TryParseDateTime(c.Text, s, v)) << c.Text;
    EXPECT_NEAR(v, c.Value, 1e-9) << c.Text;
  }
  // Rejected: fields outside the calendar, a date without a year, an hour without minutes, the
  // wrong date separator, trailing text, an empty field and a fourth fractional digit.
  for (const char* text : {"", "abc", "32.01.2023", "01.13.2023", "29.02.2023", "01.02",
                           "01.02.2023 25:00", "01.02.2023 10", "01/02/2023", "01.02.2023 10:20 x",
                           "10:61", "01..2023", "01.02.2023 10:20:30.1234"}) {
    TDateTime v = 0;
    EXPECT_FALSE(TryParseDateTime(text, s, v)) << text;
  }
  // ParseDateTime reports the same failures by throwing EConvertError.
  EXPECT_THROW(ParseDateTime("x", s), EConvertError);
}

TEST(DateTime, ConversionFollowsTheSettings) {
  TFormatSettings s = Russian();
  s.ShortDateFormat = "mm/dd/yyyy";
  s.DateSeparator = '/';
  s.TimeSeparator = '-';
  // Month-first order and the '/' and '-' separators all come from the settings.
  EXPECT_EQ(ParseDateTime("02/01/2023 10-20", s), EncodeDate(2023, 2, 1) + (10 * 60 + 20) / 1440.0);
  // Equal separators: a text that reads as a date is a date, otherwise a time.
  s = Russian();
  s.TimeSeparator = '.';
  EXPECT_EQ(ParseDateTime("01.02.2023", s), EncodeDate(2023, 2, 1));
  EXPECT_EQ(ParseDateTime("10.30", s), (10 * 60 + 30) / 1440.0);
}

TEST(DateTime, TextReadsBack) {
  const TFormatSettings s = Russian();
  for (double v : {44927.0, 44927.5, 45000.123456, 1.0 / 3.0 + 40000}) {
    TDateTime back = ParseDateTime(DateTimeText(v, s), s);
    // DateTimeText drops the milliseconds, so a round trip is only held to within one second.
    EXPECT_NEAR(back, v, 1.0 / 86400) << v;
  }
}

}  // namespace

namespace {

// The writer and reader of many time stamps give DateTimeText (DateTimeTextWithMilliseconds) and
// ParseDateTime to the byte and to the bit, under patterns their caches take and under patterns
// they must leave alone.
TEST(DateTime, TimeStampWriterAndReaderMatchTheSingleConversions) {
  // settings[2] through [5] hold patterns the caches must leave to the general formatter;
  // settings[7] changes only the decimal separator.
  std::vector<TFormatSettings> settings(8, Russian());
  settings[1].ShortDateFormat = "d/m/yy";
  settings[1].DateSeparator = '-';
  settings[1].LongTimeFormat = "h:mm:ss";
  settings[2].LongTimeFormat = "hh:nn:mm";  // the second "mm" is a month: not cached
  settings[3].LongTimeFormat = "hh:nn am/pm";
  settings[4].ShortDateFormat = "dddd dd mmm yyyy";
  settings[5].LongTimeFormat = "h.n.s,zzz z/";
  settings[6].TimeSeparator = '.';
  settings[6].LongTimeFormat = "hh.nn.ss";
  settings[7].DecimalSeparator = ',';
  // A fixed seed keeps the 24 000 generated values the same on every run.
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> days(-800, 80000);
  std::vector<double> values = {
      0, 1, 44927.5, 44927 + 0.5 / 86400, 44927 - 0.0004 / 86400, -1.25, std::nan(""), 1e12};
  for (int i = 0; i < 4000; ++i) {
    const double day = std::floor(days(rng));
    // The value lines push stamps on whole seconds, just around them, tenths and quarters of a
    // second, and milliseconds with a fraction just under one half.
    values.push_back(day + std::floor(days(rng) * 86400 / 80000) / 86400);  // whole seconds
    values.push_back(day + (i % 7) / 86400.0 + 0.0005 / 86400 * (i % 3));   // near a second
    values.push_back(days(rng));
    values.push_back(day + (i % 11) * 0.1 / 86400);        // tenths of a second from midnight
    values.push_back(day + 0.5 + (i % 5) * 0.25 / 86400);  // quarters of a second
    values.push_back(day + (i % 997 + 0.4999 * (i % 3)) / kMSecsPerDay);  // milliseconds
  }
  for (const TFormatSettings& s : settings) {
    for (const TStampPrecision precision :
         {TStampPrecision::Seconds, TStampPrecision::Milliseconds}) {
      TTimeStampWriter writer(s, precision);
      TTimeStampReader reader(s);
      for (double v : values) {
        std::string text;
        writer.Append(v, text);
        // Each precision must match its single conversion: Seconds gives DateTimeText and
        // Milliseconds gives DateTimeTextWithMilliseconds.
        ASSERT_EQ(text, precision == TStampPrecision::Seconds ? DateTimeText(v, s)
                                                              : DateTimeTextWithMilliseconds(v, s))
            << v << " " << s.ShortDateFormat << " " << s.LongTimeFormat;
        TDateTime single = 0, many = 0;
        const bool ok = TryParseDateTime(text, s, single);
        ASSERT_EQ(reader.TryParse(text, many), ok) << text;
        if (ok) {
          // memcmp rather than == demands the same bits, so results that would compare equal but
          // differ in their bits fail.
          ASSERT_EQ(std::memcmp(&single, &many, sizeof single), 0) << text;
        }
      }
    }
  }
}

}  // namespace
