/*
 * Tests the CSV exports and the lag shift on a small project of two series and two work intervals.
 * Each export test builds a fresh Fixture, writes into its temporary folder and compares whole
 * file texts, or a map of relative path to text from Files, with expected strings built from T1 to
 * T3. The fixture's scoped format settings and recording prompter stay in force for the whole
 * test, so messages are captured rather than shown. The locale test writes under several machine
 * formats and parses each stamp back. The lag tests check points, titles, the dirty flag, change
 * events and prompter texts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/project/classProject.h"
#include "core/project/uInterface.h"
#include "core/text/DateTimeText.h"
#include "core/text/TextFiles.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const double kDay = EncodeDate(2023, 2, 1);
const double t1 = kDay + 10.0 / 24;
// One second after t1: 10 h is 36000 s, plus 1 s, divided by 86400 s a day, so T2 differs from T1
// only in its seconds.
const double t2 = kDay + (10 * 3600 + 1) / 86400.0;
const double t3 = kDay + 1;
const std::string T1 = "01.02.2023 10:00:00";
const std::string T2 = "01.02.2023 10:00:01";
// t3 falls exactly at midnight, and the expected text for such a stamp is its date alone, with no
// time part.
const std::string T3 = "02.02.2023";

// A at t1, t2 and B at t2, t3 as project series, and two work intervals [t1, t2] and [t2, t3],
// the second with a "/" in its name.
struct Fixture {
  // Members are built before this body runs, so the format settings and prompter are already in
  // force when series and intervals are added; UpdateIntervalSeries is called only after Intervals
  // is assigned.
  Fixture() {
    TStatisticSeries a = SeriesOf({t1, t2}, {1, 2});
    a.Title = "A";
    TStatisticSeries b = SeriesOf({t2, t3}, {5, 6});
    b.Title = "B";
    project.AddSeries(a, false, false);
    project.AddSeries(b, false, false);
    TFragment first(1, true, t1, t2);
    first.Name = "I1";
    TFragment second(1, true, t2, t3);
    second.Name = "I/2";
    project.Intervals = {first, second};
    project.UpdateIntervalSeries();
    chosen = {project.Series[0].get(), project.Series[1].get()};
  }
  ScopedFormatSettings settings;
  ScopedRecordingPrompter prompter;
  TempDir dir;
  TProject project;
  // Raw pointers into project.Series, valid only while project lives; declared after project, so
  // they are destroyed first.
  ArrayOfStatSeries chosen;
};

// Only regular files get a key, so an empty subfolder leaves no trace in the map.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = ReadTextFile(entry.path().string());
  return files;
}

TEST(CsvExport, MergedIntoOneFile) {
  Fixture f;
  ASSERT_TRUE(SaveSeriesToCsv(f.dir / "out.csv", f.chosen));
  EXPECT_EQ(ReadTextFile(f.dir / "out.csv"),
            "time;A;B\n" + T1 + ";1;\n" + T2 + ";2;5\n" + T3 + ";;6\n");

  // An empty value is an empty field, a point without a time stamp is left out, a series
  // without points has its column, and stamps less than a second apart make rows of their own,
  // told apart by their milliseconds.
  TStatisticSeries c = SeriesOf({t1, std::nan(""), t3, t3 + 0.4 / 86400}, {std::nan(""), 3, 7, 8});
  c.Title = "C";
  TStatisticSeries empty;
  empty.Title = "E";
  ASSERT_TRUE(SaveSeriesToCsv(f.dir / "more.csv", {f.chosen[0], f.chosen[1], &c, &empty}));
  EXPECT_EQ(ReadTextFile(f.dir / "more.csv"), "time;A;B;C;E\n" + T1 + ";1;;;\n" + T2 + ";2;5;;\n" +
                                                  T3 + ";;6;7;\n" + T3 + " 00:00:00.400;;;8;\n");

  ASSERT_TRUE(SaveSeriesToCsv(f.dir / "none.csv", {}));
  EXPECT_EQ(ReadTextFile(f.dir / "none.csv"), "time\n");
  // The merged export throws when the folder is missing, while the per-series export below returns
  // false and reports.
  EXPECT_THROW(SaveSeriesToCsv(f.dir / "missing/out.csv", f.chosen), EInOutError);
}

TEST(CsvExport, OneFilePerSeriesInNumberedFolders) {
  Fixture f;
  // The folder takes the file name without its extension, "out"; each series gets its own file
  // named by its title, and every header and row ends with ";".
  ASSERT_TRUE(SaveSeriesToCsvFiles(f.dir / "out.csv", f.chosen));
  const std::map<std::string, std::string> expected = {
      {"A.csv", "time;A;\n" + T1 + ";1;\n" + T2 + ";2;\n"},
      {"B.csv", "time;B;\n" + T2 + ";5;\n" + T3 + ";6;\n"}};
  EXPECT_EQ(Files(f.dir / "out"), expected);
  // "out" already exists, so this run writes to "out(1)"; the repeated title makes "A(1).csv".
  ASSERT_TRUE(SaveSeriesToCsvFiles(f.dir / "out.csv", {f.chosen[0], f.chosen[0]}));
  EXPECT_EQ(Files(f.dir / "out(1)"),
            (std::map<std::string, std::string>{{"A.csv", expected.at("A.csv")},
                                                {"A(1).csv", expected.at("A.csv")}}));

  // A folder that cannot be created for another reason is reported and nothing is written.
  EXPECT_FALSE(SaveSeriesToCsvFiles(f.dir / "missing/out.csv", f.chosen));
  // Exactly one message, of kind Error, for the folder that could not be made.
  ASSERT_EQ(f.prompter->Entries().size(), 1u);
  EXPECT_EQ(f.prompter->Entries()[0].MessageKind, TMessageKind::Error);
}

TEST(CsvExport, OneFilePerWorkInterval) {
  Fixture f;
  // The "/" of "I/2" is dropped from the file name but kept in the column titles; t2 lies in both
  // intervals, so its row appears in both files.
  ASSERT_TRUE(SaveFragmentsToCsv(f.dir / "frag.csv", f.chosen, f.project));
  EXPECT_EQ(Files(f.dir / "frag"),
            (std::map<std::string, std::string>{
                {"I1.csv", "time;A_I1;B_I1\n" + T1 + ";1;\n" + T2 + ";2;5\n"},
                {"I2.csv", "time;A_I/2;B_I/2\n" + T2 + ";2;5\n" + T3 + ";;6\n"}}));
  ASSERT_TRUE(SaveFragmentsToCsv(f.dir / "frag.csv", f.chosen, f.project));
  EXPECT_TRUE(fs::exists(f.dir / "frag(1)/I1.csv"));

  // A chosen series the project does not hold has no column; without work intervals the folder
  // stays empty.
  TStatisticSeries stranger = SeriesOf({t1}, {9});
  // The stranger is not in the project, so only B's column appears.
  ASSERT_TRUE(SaveFragmentsToCsv(f.dir / "strange.csv", {&stranger, f.chosen[1]}, f.project));
  EXPECT_EQ(ReadTextFile(f.dir / "strange/I1.csv"), "time;B_I1\n" + T2 + ";5\n");
  f.project.Intervals.clear();
  ASSERT_TRUE(SaveFragmentsToCsv(f.dir / "empty.csv", f.chosen, f.project));
  // The folder is still created when there are no intervals.
  EXPECT_TRUE(fs::is_empty(f.dir / "empty"));
}

TEST(CsvExport, OneFolderPerSeriesNumberedFromTwo) {
  Fixture f;
  // A ends at t2, so its file for the second interval holds only the T2 row.
  ASSERT_TRUE(SaveSeriesFragmentsToCsv(f.dir / "out.csv", f.chosen, f.project));
  EXPECT_EQ(Files(f.dir / "out"),
            (std::map<std::string, std::string>{
                {"A/A_I1.csv", "time;A_I1;\n" + T1 + ";1;\n" + T2 + ";2;\n"},
                {"A/A_I2.csv", "time;A_I/2;\n" + T2 + ";2;\n"},
                {"B/B_I1.csv", "time;B_I1;\n" + T2 + ";5;\n"},
                {"B/B_I2.csv", "time;B_I/2;\n" + T2 + ";5;\n" + T3 + ";6;\n"}}));
  // With "out" taken, numbering here starts at 2: the folder becomes "out(2)" and the repeated
  // series folder "A(2)".
  ASSERT_TRUE(SaveSeriesFragmentsToCsv(f.dir / "out.csv", {f.chosen[0], f.chosen[0]}, f.project));
  EXPECT_TRUE(fs::exists(f.dir / "out(2)/A/A_I1.csv"));
  EXPECT_TRUE(fs::exists(f.dir / "out(2)/A(2)/A_I1.csv"));
  EXPECT_FALSE(fs::exists(f.dir / "out(1)"));
}

// The CSV keeps the machine's formats for its spreadsheets, with a four-digit year, and every
// stamp reads back under the same settings to the millisecond.
TEST(CsvExport, MachineFormatsWithFourDigitYears) {
  struct Case {
    const char* Locale;
    TLocaleFormats Formats;
    const char* File;
  };
  // The "%y" formats still come out with four-digit years, and the en_US "%r" time still appears
  // in the expected text as 16:00:00.437.
  const Case cases[] = {
      {"uk_UA",
       {",", "%d.%m.%y", "%T"},
       "time;P;\n04.03.2026;1,5;\n04.03.2026 16:00:00.437;;\n05.03.2026 00:00:00.007;-0,25;\n"},
      {"en_GB",
       {".", "%d/%m/%y", "%T"},
       "time;P;\n04/03/2026;1.5;\n04/03/2026 16:00:00.437;;\n05/03/2026 00:00:00.007;-0.25;\n"},
      {"sr_RS",
       {",", "%d.%m.%Y.", "%T"},
       "time;P;\n04.03.2026.;1,5;\n04.03.2026. 16:00:00.437;;\n05.03.2026. 00:00:00.007;-0,25;\n"},
      {"lv_LV",
       {",", "%Y.%m.%d.", "%T"},
       "time;P;\n2026.03.04.;1,5;\n2026.03.04. 16:00:00.437;;\n2026.03.05. 00:00:00.007;-0,25;\n"},
      {"en_US",
       {".", "%m/%d/%Y", "%r"},
       "time;P;\n03/04/2026;1.5;\n03/04/2026 16:00:00.437;;\n03/05/2026 00:00:00.007;-0.25;\n"},
  };
  const double day = EncodeDate(2026, 3, 4);
  // Midnight, 16:00:00.437 the same day, and 7 ms past the next midnight; the midnight stamp
  // prints as a date only, the others with milliseconds.
  const std::vector<double> stamps = {day, day + (16 * 3600000.0 + 437) / kMSecsPerDay,
                                      day + 1 + 7 / kMSecsPerDay};
  TStatisticSeries p = SeriesOf(stamps, {1.5, std::nan(""), -0.25});
  p.Title = "P";
  ScopedRecordingPrompter prompter;
  for (const Case& c : cases) {
    const TFormatSettings machine = FormatSettingsOf(c.Formats);
    ScopedFormatSettings settings(machine);
    TempDir dir;
    ASSERT_TRUE(SaveSeriesToCsvFiles(dir / "out.csv", {&p}));
    const std::string file = ReadTextFile(dir / "out/P.csv");
    EXPECT_EQ(file, c.File) << c.Locale;
    TLineCursor lines(file);
    std::string_view line;
    // The first Next skips the header line.
    lines.Next(line);
    for (double stamp : stamps) {
      ASSERT_TRUE(lines.Next(line)) << c.Locale;
      TDateTime back = 0;
      ASSERT_TRUE(TryParseDateTime(line.substr(0, line.find(';')), machine, back)) << line;
      // Rounding the difference in milliseconds to 0 means the parsed stamp is within half a
      // millisecond of the original.
      EXPECT_EQ(std::llround((back - stamp) * kMSecsPerDay), 0) << line;
    }
  }
}

TEST(LagShift, ShiftsTrimsAndRenames) {
  struct Case {
    int Lag;
    std::vector<double> Xs, Ys;
    std::string Title;
    bool Message;
  };
  // Lag 2 on five points keeps Y 1..3 at X 2..4; lag -2 keeps Y 3..5 at X 0..2. A lag whose size
  // reaches the point count (5, -5, INT_MIN) leaves the series untouched and shows the message;
  // lag 0 changes nothing and shows none.
  const std::vector<Case> cases = {
      {2, {2, 3, 4}, {1, 2, 3}, "S_delay(2)", false},
      {-2, {0, 1, 2}, {3, 4, 5}, "S_delay(-2)", false},
      {0, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, "S", false},
      {5, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, "S", true},
      {-5, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, "S", true},
      {INT_MIN, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, "S", true},
  };
  for (const Case& c : cases) {
    ScopedRecordingPrompter prompter;
    TProject p;
    TStatisticSeries s = SeriesOfY({1, 2, 3, 4, 5});
    s.Title = "S";
    p.AddSeries(s, false, false);
    p.UpdateIntervalSeries();  // the sub-series up to date: the flag clear
    int events = 0;
    p.OnSeriesChanged = [&](TProject&) { ++events; };
    TStatisticSeries& target = *p.Series[0];
    ShiftSeriesByLag(target, c.Lag, false, p);
    EXPECT_EQ(Xs(target), c.Xs) << c.Lag;
    EXPECT_EQ(Ys(target), c.Ys) << c.Lag;
    EXPECT_EQ(target.Title, c.Title) << c.Lag;
    // An in-place shift fires no OnSeriesChanged.
    EXPECT_EQ(events, 0);
    // The dirty flag is raised exactly in the cases that shifted, which are the ones whose title
    // changed.
    EXPECT_EQ(p.IntervalSeriesDirty(), c.Title != "S") << c.Lag;
    EXPECT_EQ(prompter->Texts(), c.Message ? std::vector<std::string>{"Лаг не может быть больше "
                                                                      "колличества точек!"}
                                           : std::vector<std::string>{})
        << c.Lag;
  }

  // With a copy the series stays and the shifted copy joins the project, notified; in place the
  // new title is kept unique.
  TProject p;
  TStatisticSeries s = SeriesOfY({1, 2, 3, 4, 5});
  s.Title = "S";
  p.AddSeries(s, false, false);
  int events = 0;
  p.OnSeriesChanged = [&](TProject&) { ++events; };
  // Copy mode keeps the five-point original, appends the shifted copy with Mean recomputed,
  // (1+2+3)/3 = 2, and fires one event.
  ShiftSeriesByLag(*p.Series[0], 2, true, p);
  ASSERT_EQ(p.SeriesCount(), 2);
  EXPECT_EQ(p.Series[0]->Count(), 5);
  EXPECT_EQ(p.Series[1]->Title, "S_delay(2)");
  EXPECT_EQ(Ys(*p.Series[1]), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(p.Series[1]->Mean, 2);
  EXPECT_EQ(events, 1);
  ShiftSeriesByLag(*p.Series[0], 2, false, p);
  // The in-place title "S_delay(2)" is already held by the copy, so " (1)" is appended.
  EXPECT_EQ(p.Series[0]->Title, "S_delay(2) (1)");
}

TEST(LagShift, SpreadsheetCheckFindsNothing) {
  ScopedRecordingPrompter prompter;
  // The check finds no spreadsheet application, and only CheckExcelInstalled shows the message
  // recorded below.
  EXPECT_FALSE(IsExcelInstalled());
  EXPECT_FALSE(CheckExcelInstalled());
  EXPECT_EQ(prompter->Texts(),
            std::vector<std::string>{"Приложение MS Excel не установлено на этом компьютере"});
}

}  // namespace
