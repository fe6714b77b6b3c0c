/*
 * These tests cover the import of time stamps. They translate format letters between Russian and
 * Latin and judge typed formats for a single separator. Accepted formats are stored into settings,
 * and refused ones raise their message. Cell texts, including workbook cells shown with
 * millisecond fields or in the 1904 date system, must read as TDateTime values. Manual start and
 * step and the check of a loaded table's time column are covered too. Stamp and With build the
 * expected values and the settings, With starting each time from ImportFormatSettings.
 */
#include "core/xlsx/ImportTimeStamps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text/NumberText.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/LoadDataRows.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"

namespace {

// If the time fails to encode, the test fails and the time part stays 0, so the stamp is that
// day's midnight.
TDateTime Stamp(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  TDateTime time = 0;
  EXPECT_TRUE(TryEncodeTime(h, mi, s, ms, time));
  return ComposeDateTime(EncodeDate(y, mo, d), time);
}

// Only the date and time formats and their separators are overridden, so the decimal separator and
// the rest remain the import defaults.
TFormatSettings With(const std::string& date, char dateSep, const std::string& time, char timeSep) {
  TFormatSettings settings = ImportFormatSettings();
  settings.ShortDateFormat = date;
  settings.DateSeparator = dateSep;
  settings.LongTimeFormat = time;
  settings.TimeSeparator = timeSep;
  return settings;
}

// Each pair is checked in both directions, so the translation is a round trip here. IsDate picks
// the letter set: д, м, г become d, m, y in a date and ч, м, с, з become h, m, s, z in a time,
// "мм" giving "mm" in both.
TEST(ImportTimeStamps, FormatLettersBothWays) {
  struct Case {
    std::string Russian;
    bool IsDate;
    std::string Latin;
  };
  const std::vector<Case> cases = {
      {"дд.мм.гггг", true, "dd.mm.yyyy"}, {"чч:мм:сс", false, "hh:mm:ss"},
      {"гггг/мм/д", true, "yyyy/mm/d"},   {"чч:мм:сс.ззз", false, "hh:mm:ss.zzz"},
      {"д-м-гг", true, "d-m-yy"},         {"ч мм", false, "h mm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatLettersToLatin(c.Russian, c.IsDate), c.Latin) << c.Russian;
    EXPECT_EQ(FormatLettersToRussian(c.Latin, c.IsDate), c.Russian) << c.Latin;
  }
  // Either case is replaced; letters of the other kind stay.
  EXPECT_EQ(FormatLettersToLatin("ДД.ММ.ГГГГ", true), "dd.mm.yyyy");
  // Upper-case Latin letters are matched and come out as lower-case Russian ones.
  EXPECT_EQ(FormatLettersToRussian("HH:MM", false), "чч:мм");
  // With IsDate true, "ч" is no date letter and passes through unchanged.
  EXPECT_EQ(FormatLettersToLatin("чч:дд", true), "чч:dd");
  EXPECT_EQ(FormatLettersToRussian("hh.dd", true), "hh.дд");
}

// Surrounding spaces and tabs are trimmed. The separator is the one non-letter character, '\0'
// when there is none, and '?' for a character that takes more than one byte. Two different
// separators, separators alone, empty or blank text, and letters of the other kind (which count as
// separators) are refused.
TEST(ImportTimeStamps, TypedFormatsAcceptedAndRefused) {
  struct Case {
    std::string Typed;
    bool IsDate;
    bool Accepted;
    std::string Format;
    char Separator;
  };
  const std::vector<Case> cases = {
      {"дд.мм.гггг", true, true, "dd.mm.yyyy", '.'},
      {"  дд/мм/гг \t", true, true, "dd/mm/yy", '/'},
      {"чч-мм-сс", false, true, "hh-mm-ss", '-'},
      {"ддммгггг", true, true, "ddmmyyyy", '\0'},
      {"чч:мм:сс:ззз", false, true, "hh:mm:ss:zzz", ':'},
      {"дд№мм№гггг", true, true, "dd№mm№yyyy", '?'},  // no single byte: "?"
      {"дд.мм/гггг", true, false, "", 0},             // two separators
      {"DD.MM.YYYY", true, false, "", 0},             // Latin letters are separators
      {"..", true, false, "", 0},                     // separators only
      {"", true, false, "", 0},
      {"   ", false, false, "", 0},
      {"дд.мм.гггг", false, false, "", 0},  // date letters in a time: "д", "г" are separators
      {"чч:мм", true, false, "", 0},        // "ч" is no date letter
  };
  for (const Case& c : cases) {
    const TImportFormat f = JudgeImportFormat(c.Typed, c.IsDate);
    EXPECT_EQ(f.Accepted, c.Accepted) << c.Typed;
    // Format and Separator are compared only for accepted cases.
    if (!c.Accepted) continue;
    EXPECT_EQ(f.Format, c.Format) << c.Typed;
    EXPECT_EQ(f.Separator, c.Separator) << c.Typed;
  }
}

// An accepted date format is stored with its separator, and each refused format leaves the
// settings as they were, raising one message of its own, in call order.
TEST(ImportTimeStamps, CheckFormatsStoreOrRefuseWithTheirMessage) {
  // The recording prompter keeps the message texts so they can be compared afterwards.
  ScopedRecordingPrompter prompter;
  TFormatSettings settings = ImportFormatSettings();
  EXPECT_TRUE(CheckDateFormat("дд/мм/гг", settings));
  EXPECT_EQ(settings.ShortDateFormat, "dd/mm/yy");
  EXPECT_EQ(settings.DateSeparator, '/');
  EXPECT_EQ(FormatLettersToRussian(settings.ShortDateFormat, true), "дд/мм/гг");
  EXPECT_FALSE(CheckDateFormat("дд.мм/гггг", settings));
  EXPECT_FALSE(CheckTimeFormat("..", settings));
  EXPECT_EQ(settings.ShortDateFormat, "dd/mm/yy");
  // These show the import defaults for time, "hh:mm:ss" with ':', untouched by the refused time
  // format.
  EXPECT_EQ(settings.LongTimeFormat, "hh:mm:ss");
  EXPECT_EQ(settings.TimeSeparator, ':');
  EXPECT_EQ(prompter->Texts(),
            (std::vector<std::string>{kDateFormatRefusedText, kTimeFormatRefusedText}));
}

// A date alone reads as midnight and a time alone as a time on 30.12.1899. Spaces around and a tab
// between date and time are skipped. A separator other than the settings' own, a day of 32 or an
// hour of 25 fails.
TEST(ImportTimeStamps, CellsReadAsTimeStamps) {
  const TFormatSettings dots = ImportFormatSettings();
  struct Case {
    std::string Cell;
    TFormatSettings Settings;
    bool Reads;
    TDateTime Value;
  };
  const std::vector<Case> cases = {
      {"17.05.2023 10:30:05", dots, true, Stamp(2023, 5, 17, 10, 30, 5)},
      {"  17.05.2023\t10:30  ", dots, true, Stamp(2023, 5, 17, 10, 30)},
      {"17.05.2023", dots, true, Stamp(2023, 5, 17)},                     // date alone: midnight
      {"10:30:05", dots, true, Stamp(1899, 12, 30, 10, 30, 5)},           // time alone
      {"10:30:05.250", dots, true, Stamp(1899, 12, 30, 10, 30, 5, 250)},  // milliseconds
      {"17.05.2023 23:59:59.999", dots, true, Stamp(2023, 5, 17, 23, 59, 59, 999)},
      {"2023/05/17 10:30", With("yyyy/mm/dd", '/', "hh:mm", ':'), true, Stamp(2023, 5, 17, 10, 30)},
      {"05-17-2023 10-30-05", With("mm-dd-yyyy", '-', "hh-mm-ss", '-'), true,
       Stamp(2023, 5, 17, 10, 30, 5)},
      {"17-05-2023", With("dd-mm-yyyy", '-', "hh-mm", '-'), true, Stamp(2023, 5, 17)},
      {"17.05.2023 10:30", With("dd.mm.yyyy", '.', "hh.mm", '.'), false, 0},  // wrong separator
      {"2023-05-17", dots, false, 0},
      {"текст", dots, false, 0},
      {"", dots, false, 0},
      {"32.01.2023", dots, false, 0},
      {"17.05.2023 25:00", dots, false, 0},
  };
  for (const Case& c : cases) {
    // The sentinel -7 shows that a failed read leaves the value untouched.
    TDateTime value = -7;
    EXPECT_EQ(ReadCellTimeStamp(c.Cell, c.Settings, value), c.Reads) << c.Cell;
    EXPECT_DOUBLE_EQ(value, c.Reads ? c.Value : -7) << c.Cell;
  }
}

// A time format typed with a millisecond field: a workbook's date-time cells, shown by the reader
// with the typed formats, come in to the millisecond, and so do cell texts with a "." before the
// milliseconds or the typed format's own separator; the digits are a fraction of a second
// whether the field was typed with one letter or three.
TEST(ImportTimeStamps, TypedMillisecondFieldsReadToTheMillisecond) {
  ScopedRecordingPrompter prompter;
  // Adding 7 / kMSecsPerDay to the midnight stamp gives 7 ms past midnight, the first of the four
  // stamps.
  const double day = Stamp(2026, 3, 4);
  const std::vector<TDateTime> stamps = {day + 7 / kMSecsPerDay, Stamp(2026, 3, 4, 16, 0, 0, 437),
                                         Stamp(2026, 3, 4, 16, 0, 1), day + 1};
  TempDir dir;
  TWorkbookXml w;
  w.Styles = StylesXml({0, 22});
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // The serials are written with 17 digits so each cell holds exactly the double of its stamp.
    w.SheetData += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"><v>" +
                   FormatGeneral(stamps[i], 17, '.') + "</v></c></row>";
  }
  WriteWorkbook(dir / "ms.xlsx", w);

  struct Case {
    std::string Typed;  // Russian letters, or "" for the Latin settings below
    std::string Latin;
    char Separator;
    std::vector<std::pair<std::string, int>> Cells;  // a cell text and its milliseconds
  };
  // The digits after the last separator are a fraction of a second, so "7" reads as 700 ms, "43"
  // as 430 and "05" as 50. A "." before the milliseconds is read even when the format's separator
  // is ':'. The last case has no millisecond field at all, yet ".007" still reads as 7 ms.
  const std::vector<Case> cases = {
      {"чч:мм:сс:ззз",
       "hh:mm:ss:zzz",
       ':',
       {{"04.03.2026 00:00:00.007", 7},
        {"00:00:00.007", 7},
        {"04.03.2026 00:00:00:007", 7},
        {"00:00:00:7", 700},
        {"16:00:00:43", 430}}},
      {"чч.мм.сс.з",
       "hh.mm.ss.z",
       '.',
       {{"04.03.2026 00.00.00.007", 7},
        {"00.00.00.007", 7},
        {"00.00.00.7", 700},
        {"04.03.2026 16.00.00.437", 437}}},
      {"", "hh:nn:ss:zzz", ':', {{"04.03.2026 00:00:00:007", 7}, {"00:00:00.007", 7}}},
      {"", "hh.nn.ss.z", '.', {{"04.03.2026 00.00.00.007", 7}, {"00.00.00.05", 50}}},
      {"чч:мм:сс", "hh:mm:ss", ':', {{"04.03.2026 00:00:00.007", 7}, {"00:00:00.007", 7}}},
  };
  for (const Case& c : cases) {
    const std::string what = c.Typed.empty() ? c.Latin : c.Typed;
    TFormatSettings settings = ImportFormatSettings();
    // Latin settings, with "nn" for minutes, are set directly with no check or prompt.
    if (c.Typed.empty()) {
      settings.LongTimeFormat = c.Latin;
      settings.TimeSeparator = c.Separator;
    } else {
      // The typed Russian format must be accepted and stored as its Latin letters.
      ASSERT_TRUE(CheckTimeFormat(c.Typed, settings)) << what;
      ASSERT_EQ(settings.LongTimeFormat, c.Latin) << what;
    }
    // The reader shows the workbook's date-time cells as text in these settings, and each text
    // must read back to within a millisecond of its stamp.
    const TXlsxReadResult read = TLoadData::ReadFile(dir / "ms.xlsx", {}, &settings);
    ASSERT_EQ(read.Status, TXlsxStatus::Ok) << read.Error;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
      const std::string cell(read.Cells.Get(0, static_cast<int>(i)));
      TDateTime value = 0;
      ASSERT_TRUE(ReadCellTimeStamp(cell, settings, value)) << what << " " << cell;
      EXPECT_EQ(std::llround((value - stamps[i]) * kMSecsPerDay), 0) << what << " " << cell;
    }
    for (const auto& [cell, ms] : c.Cells) {
      TDateTime value = 0;
      ASSERT_TRUE(ReadCellTimeStamp(cell, settings, value)) << what << " " << cell;
      const double fraction = value - std::floor(value);
      // The day fraction is turned into milliseconds, and the remainder modulo 1000 is the
      // millisecond field: 16:00:00.437 gives 57600437, whose remainder is 437.
      EXPECT_EQ(std::llround(fraction * kMSecsPerDay) % 1000, ms) << what << " " << cell;
    }
  }
  // No case raises any message.
  EXPECT_TRUE(prompter->Texts().empty());
}

// Cells of a workbook in the 1904 date system read back at their own dates.
TEST(ImportTimeStamps, CellsOfThe1904DateSystem) {
  ScopedFormatSettings system;  // short date dd.mm.yyyy, long time hh:nn:ss
  ScopedRecordingPrompter prompter;
  TempDir dir;
  TWorkbookXml w;
  // With date1904 set, serial 0 is 01.01.1904: 43465.5 is noon on 01.01.2023, and 1.000011574 is
  // about one second after midnight on 02.01.1904.
  w.WorkbookPr = R"(<workbookPr date1904="1"/>)";
  w.Styles = StylesXml({0, 14, 22});
  w.SheetData = R"(<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="2"><v>43465.5</v></c>)"
                R"(<c r="C1" s="2"><v>1.000011574</v></c></row>)";
  WriteWorkbook(dir / "d1904.xlsx", w);
  TLoadData table;
  table.LoadFromFile(dir / "d1904.xlsx");
  const TFormatSettings import = ImportFormatSettings();
  const std::vector<TDateTime> expected = {Stamp(1904, 1, 1), Stamp(2023, 1, 1, 12),
                                           Stamp(1904, 1, 2, 0, 0, 1)};
  for (int column = 1; column <= 3; ++column) {
    TDateTime value = 0;
    // Cells takes the column first, then the row, both counted from 1.
    EXPECT_TRUE(ReadCellTimeStamp(table.Cells(column, 1), import, value)) << column;
    EXPECT_DOUBLE_EQ(value, expected[column - 1]) << table.Cells(column, 1);
  }
}

TEST(ImportTimeStamps, ManualStartAndStep) {
  TManualTimeStamps manual;
  // Start() keeps only the date of StartDate and only the time of day of StartTime, so the 17:00
  // here and the 3 days added below are both dropped.
  manual.StartDate = Stamp(2023, 1, 1, 17, 0);  // the date picker's time of day does not count
  TryEncodeTime(0, 0, 0, 0, manual.StartTime);
  manual.StartTime += 3;  // nor the time picker's days
  manual.StepDaysText = "0";
  TryEncodeTime(0, 1, 0, 0, manual.StepTime);
  EXPECT_DOUBLE_EQ(manual.Start(), Stamp(2023, 1, 1));
  const TDateTime third = manual.Start() + manual.Step() + manual.Step();
  // EXPECT_NEAR is used because summed steps carry rounding error.
  EXPECT_NEAR(third, Stamp(2023, 1, 1, 0, 2), 1e-9);
  manual.StepDaysText = "2";
  // The step is the whole days of StepDaysText plus StepTime: "2" with one minute gives 2 +
  // 1/1440.
  EXPECT_DOUBLE_EQ(manual.Step(), 2 + 1.0 / 1440);
  manual.StepDaysText = "2x";
  // Text that does not read as a number throws EConvertError from Step().
  EXPECT_THROW(manual.Step(), EConvertError);
  // The initial settings: 01.01.2023 08:46:39, one minute.
  const TManualTimeStamps initial;
  EXPECT_FALSE(initial.Enabled);
  EXPECT_DOUBLE_EQ(initial.Start(), Stamp(2023, 1, 1, 8, 46, 39));
  EXPECT_DOUBLE_EQ(initial.Step(), 1.0 / 1440);
}

// The header takes table row 1, so the fourth data row is row 5 in the period message. A single
// data row is not checked, and Passed is false with an empty message. Each later step is compared
// with the first: after a zero first step, any later nonzero step fails. An unreadable cell
// anywhere gives kTimeColumnReadText. An 11 s longer step still passes, so the comparison allows
// some deviation.
TEST(ImportTimeStamps, TimeColumnCheck) {
  struct Case {
    std::vector<std::string> Times;  // the data rows' time cells
    bool Passed;
    std::string Message;
  };
  const std::string period = kTimeColumnPeriodText;
  const std::vector<Case> cases = {
      {{"01.01.2023 10:00"}, false, ""},                     // one data row: not checked
      {{"01.01.2023 10:00", "01.01.2023 10:07"}, true, ""},  // two rows pass whatever the step
      {{"01.01.2023 10:00", "01.01.2023 10:01", "01.01.2023 10:02", "01.01.2023 10:03"}, true, ""},
      {{"01.01.2023 10:00", "01.01.2023 10:01", "01.01.2023 10:02", "01.01.2023 10:03:20"},
       false,
       period + "5)"},  // table row 5 holds 10:03:20
      {{"01.01.2023 10:00", "01.01.2023 10:00", "01.01.2023 10:00", "01.01.2023 10:00:01"},
       false,
       period + "5)"},  // equal first stamps: any later step fails
      {{"x", "01.01.2023 10:01", "01.01.2023 10:02"}, false, kTimeColumnReadText},
      {{"01.01.2023 10:00", "01.01.2023 10:01", "x"}, false, kTimeColumnReadText},
      {{"01.01.2023 10:00", "01.01.2023 10:01", "01.01.2023 10:02:11"}, true, ""},  // 1.18
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> rows = {{"Время", "T1"}};
    for (const std::string& t : c.Times) rows.push_back({t, "1"});
    TLoadData table;
    LoadRows(table, rows);
    const TTimeColumnCheck check = CheckDateColumn(table, ImportFormatSettings());
    EXPECT_EQ(check.Passed, c.Passed) << c.Times.back();
    EXPECT_EQ(check.Message, c.Message) << c.Times.back();
  }
  // A table with no rows gives an empty message.
  TLoadData empty;
  EXPECT_EQ(CheckDateColumn(empty, ImportFormatSettings()).Message, "");
}

}  // namespace
