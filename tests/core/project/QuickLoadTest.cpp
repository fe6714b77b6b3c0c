#include "core/project/QuickLoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/project/classProject.h"
#include "core/series/classFilteringObject.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/LoadDataRows.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"

namespace {

TDateTime Minute(int m) { return EncodeDate(2023, 1, 1) + m / 1440.0; }

// A sheet with a time column, a numeric column with a gap, a text column and a column of a
// multi-line header.
std::vector<std::vector<std::string>> Sheet() {
  return {
      {"Время", "T1", "Текст", "P\nнижн."}, {"01.01.2023 00:00", "1", "a", "10"},
      {"01.01.2023 00:01", "", "b", "20"},  {"01.01.2023 00:02", "4", "c", "30"},
      {"01.01.2023 00:03", "7", "d", "40"},
  };
}

struct QuickLoadFixture : ::testing::Test {
  ScopedFormatSettings settings;  // decimal separator "."
  ScopedRecordingPrompter prompter;
  TLoadData table;
  TPrepareSeries pipeline;
  TProject project;
  int seriesEvents = 0;

  void SetUp() override {
    LoadRows(table, Sheet());
    project.OnSeriesChanged = [this](TProject&) { ++seriesEvents; };
  }
  TQuickLoadOptions Options(std::vector<int> parameters) {
    TQuickLoadOptions options;
    options.Parameters = std::move(parameters);
    int part = 0;
    options.RandomColorPart = [part]() mutable { return 10 * ++part; };
    return options;
  }
  std::vector<double> Ys(int index) const {
    std::vector<double> ys;
    for (const TSeriesPoint& p : project.Series[index]->Points()) ys.push_back(p.Y);
    return ys;
  }
  std::vector<double> Xs(int index) const {
    std::vector<double> xs;
    for (const TSeriesPoint& p : project.Series[index]->Points()) xs.push_back(p.X);
    return xs;
  }
};

TEST_F(QuickLoadFixture, ColumnsBecomeFilledSeriesWithTitlesTimesAndColours) {
  const TQuickLoadResult result = QuickLoadSeries(table, pipeline, project, Options({0, 1, 2}));
  EXPECT_EQ(result.Status, TQuickLoadStatus::Ok);
  EXPECT_EQ(result.AddedSeries, 2);
  // The text column yields no value: left out with its message, the others go on.
  EXPECT_EQ(result.FailedColumns, std::vector<std::string>{"Текст"});
  EXPECT_EQ(result.Messages(), std::vector<std::string>{"Ошибка! Ряд (Текст) не загружен!"});
  ASSERT_EQ(project.SeriesCount(), 2);
  EXPECT_EQ(project.Series[0]->Title, "T1");
  EXPECT_EQ(project.Series[1]->Title, "P нижн.");  // no line break in a title
  EXPECT_FALSE(project.Series[0]->IsLab);
  // The gap is filled with the mean of 1, 4, 7; one point per table row.
  EXPECT_EQ(Ys(0), (std::vector<double>{1, 4, 4, 7}));
  EXPECT_EQ(Ys(1), (std::vector<double>{10, 20, 30, 40}));
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Xs(0)[i], Minute(i), 1e-9);
  // Red 10, green 20, blue 30 for the first column; the failed column drew none.
  EXPECT_EQ(project.Series[0]->Appearance.SeriesColor, 10 | 20 << 8 | 30 << 16);
  EXPECT_EQ(project.Series[1]->Appearance.SeriesColor, 40 | 50 << 8 | 60 << 16);
  EXPECT_EQ(seriesEvents, 1);
  // The pipeline keeps the last column's stages.
  EXPECT_EQ(pipeline.SeriesName, "P нижн.");
  EXPECT_FALSE(pipeline.SourceLoaded);
  // Nothing is shown by the import itself.
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST_F(QuickLoadFixture, GapFillModes) {
  struct Case {
    TGapFillMode Mode;
    std::vector<double> Ys;
  };
  for (const Case& c : std::vector<Case>{{TGapFillMode::Mean, {1, 4, 4, 7}},
                                         {TGapFillMode::Median, {1, 4, 4, 7}},
                                         {TGapFillMode::Previous, {1, 1, 4, 7}}}) {
    project.Clear();
    TQuickLoadOptions options = Options({0});
    options.FillMode = c.Mode;
    QuickLoadSeries(table, pipeline, project, options);
    EXPECT_EQ(Ys(0), c.Ys) << static_cast<int>(c.Mode);
  }
  // Mean and median differ here: 1, 2, 9 give 4 and 2.
  TLoadData skewed;
  LoadRows(skewed, {{"t", "A"},
                    {"01.01.2023", "1"},
                    {"02.01.2023", ""},
                    {"03.01.2023", "2"},
                    {"04.01.2023", "9"}});
  for (auto [mode, fill] : std::vector<std::pair<TGapFillMode, double>>{
           {TGapFillMode::Mean, 4}, {TGapFillMode::Median, 2}}) {
    project.Clear();
    TQuickLoadOptions options = Options({0});
    options.FillMode = mode;
    QuickLoadSeries(skewed, pipeline, project, options);
    EXPECT_EQ(Ys(0)[1], fill);
  }
}

TEST_F(QuickLoadFixture, SmoothingTitlesAndTheTooLongWindow) {
  struct Case {
    int Window;
    std::vector<std::string> Titles;
    bool Cancelled;
  };
  const std::vector<Case> cases = {
      {4, {"T1_av4", "P нижн._av4"}, false},
      {1, {"T1", "P нижн."}, false},
      {0, {"T1", "P нижн."}, false},
      {5, {"T1", "P нижн."}, true},  // 4 rows: off for this and every later column
  };
  for (const Case& c : cases) {
    project.Clear();
    TQuickLoadOptions options = Options({0, 2});
    options.SmoothWindow = c.Window;
    const TQuickLoadResult result = QuickLoadSeries(table, pipeline, project, options);
    ASSERT_EQ(project.SeriesCount(), 2) << c.Window;
    EXPECT_EQ(project.Series[0]->Title, c.Titles[0]);
    EXPECT_EQ(project.Series[1]->Title, c.Titles[1]);
    EXPECT_EQ(result.SmoothingCancelled, c.Cancelled);
    if (c.Cancelled) {
      EXPECT_EQ(result.Messages(), std::vector<std::string>{kSmoothingCancelledText});
    }
  }
  // The window 4 over 10, 20, 30, 40: one point at the last stamp.
  project.Clear();
  TQuickLoadOptions options = Options({2});
  options.SmoothWindow = 4;
  QuickLoadSeries(table, pipeline, project, options);
  EXPECT_EQ(Ys(0), std::vector<double>{25});
  EXPECT_NEAR(Xs(0)[0], Minute(3), 1e-9);
  // The smoothing message of the pipeline itself is never shown.
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST_F(QuickLoadFixture, UnreadableTimeCellsLeaveTheirRowOut) {
  table.SetCells(1, 3, "вчера");
  const TQuickLoadResult result = QuickLoadSeries(table, pipeline, project, Options({0, 2}));
  ASSERT_EQ(result.Warnings.size(), 1u);  // the cell once, not once per column
  EXPECT_EQ(result.Warnings[0].Row, 3);
  EXPECT_EQ(result.Warnings[0].Column, 1);
  EXPECT_EQ(result.Messages(), std::vector<std::string>{kRowsLeftOutText});
  EXPECT_EQ(Ys(1), (std::vector<double>{10, 30, 40}));
  EXPECT_EQ(Ys(0), (std::vector<double>{1, 4, 7}));  // the gap's row went with its time
}

TEST_F(QuickLoadFixture, ManualStampsAndTheTimeColumnIgnored) {
  table.SetCells(1, 3, "вчера");
  TQuickLoadOptions options = Options({2});
  options.Manual.Enabled = true;
  options.Manual.StartDate = EncodeDate(2023, 1, 1);
  options.Manual.StartTime = 0;
  options.Manual.StepDaysText = "0";
  options.Manual.StepTime = 1.0 / 1440;
  const TQuickLoadResult result = QuickLoadSeries(table, pipeline, project, options);
  EXPECT_TRUE(result.Warnings.empty());
  ASSERT_EQ(project.SeriesCount(), 1);
  EXPECT_EQ(Ys(0).size(), 4u);
  EXPECT_NEAR(Xs(0)[2], Minute(2), 1e-9);
  // Repeated addition, as the stamps are defined.
  TDateTime stamp = options.Manual.Start();
  for (int i = 0; i < 4; ++i, stamp += options.Manual.Step()) EXPECT_EQ(Xs(0)[i], stamp);
}

// Manual stamps that leave the calendar refuse the whole import, naming the first row beyond it
// (the table's data rows are 2 to 5).
TEST_F(QuickLoadFixture, ManualStampsOutsideTheCalendarRefuseTheImport) {
  struct Case {
    const char* What;
    TDateTime StartDate;
    TDateTime StartTime;
    const char* StepDays;
    TDateTime StepTime;
    int Row;  // 0: imported
  };
  const TDateTime lastDay = EncodeDate(9999, 12, 31);
  const Case cases[] = {
      {"past 31.12.9999 at midnight", lastDay, 1438.0 / 1440, "0", 1.0 / 1440, 4},
      {"a step of days far beyond", EncodeDate(2023, 1, 1), 0, "3000000", 0, 3},
      {"a start beyond", lastDay + 1, 0, "0", 1.0 / 1440, 2},
      {"up to the last millisecond", lastDay, 1 - 4 / kMSecsPerDay, "0", 1 / kMSecsPerDay, 0},
  };
  for (const Case& c : cases) {
    TProject fresh;
    TQuickLoadOptions options = Options({0, 2});
    options.Manual.Enabled = true;
    options.Manual.StartDate = c.StartDate;
    options.Manual.StartTime = c.StartTime;
    options.Manual.StepDaysText = c.StepDays;
    options.Manual.StepTime = c.StepTime;
    if (c.Row == 0) {
      QuickLoadSeries(table, pipeline, fresh, options);
      EXPECT_EQ(fresh.SeriesCount(), 2) << c.What;
      continue;
    }
    try {
      QuickLoadSeries(table, pipeline, fresh, options);
      ADD_FAILURE() << c.What << ": imported";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()),
                kManualStampOutsideCalendarText + std::to_string(c.Row) + ")")
          << c.What;
    }
    EXPECT_EQ(fresh.SeriesCount(), 0) << c.What;
  }
}

TEST_F(QuickLoadFixture, TwoImportsOfOneColumnGetUniqueTitles) {
  QuickLoadSeries(table, pipeline, project, Options({0}));
  QuickLoadSeries(table, pipeline, project, Options({0}));
  ASSERT_EQ(project.SeriesCount(), 2);
  EXPECT_EQ(project.Series[0]->Title, "T1");
  EXPECT_EQ(project.Series[1]->Title, "T1 (1)");
}

TEST_F(QuickLoadFixture, ProgressAndCancelBetweenColumns) {
  TProgressToken token;
  TQuickLoadOptions options = Options({0, 1, 2});
  options.Token = &token;
  std::vector<int> done;
  options.OnColumnDone = [&](int n) {
    done.push_back(n);
    if (n == 1) token.RequestCancel();
  };
  const TQuickLoadResult result = QuickLoadSeries(table, pipeline, project, options);
  EXPECT_EQ(result.Status, TQuickLoadStatus::Cancelled);
  EXPECT_EQ(done, std::vector<int>{1});
  EXPECT_EQ(project.SeriesCount(), 1);  // the column before the cancel stays
  EXPECT_NEAR(token.Fraction(), 1.0 / 3, 1e-12);
}

// A time column sampled ten times a second under a time-only format, from a workbook through the
// import's default formats: every row on a stamp of its own, to the millisecond.
TEST_F(QuickLoadFixture, TenSamplesASecondUnderATimeOnlyFormat) {
  constexpr int kRows = 50;
  const double start = 0.5;       // 12:00:00
  for (int format : {164, 47}) {  // hh:mm:ss.000 and the built-in mm:ss.0
    SCOPED_TRACE(format);
    TempDir dir;
    TWorkbookXml w;
    w.Styles = StylesXml({0, format}, {{164, "hh:mm:ss.000"}});
    w.SheetData = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Время</t></is></c>)"
                  R"(<c r="B1" t="inlineStr"><is><t>T1</t></is></c></row>)";
    for (int i = 0; i < kRows; ++i) {
      const std::string n = std::to_string(i + 2);
      w.SheetData += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"><v>" +
                     FormatGeneral(start + i * 0.1 / 86400.0, 17, '.') + "</v></c><c r=\"B" + n +
                     "\"><v>" + std::to_string(i) + "</v></c></row>";
    }
    WriteWorkbook(dir / "fast.xlsx", w);
    TLoadData fast;
    fast.LoadFromFile(dir / "fast.xlsx");
    project.Clear();
    const TQuickLoadResult result = QuickLoadSeries(fast, pipeline, project, Options({0}));
    EXPECT_TRUE(result.Warnings.empty());
    ASSERT_EQ(project.SeriesCount(), 1);
    std::vector<long long> read, expected;
    for (double x : Xs(0)) read.push_back(std::llround((x - start) * kMSecsPerDay));
    for (int i = 0; i < kRows; ++i) expected.push_back(100LL * i);
    EXPECT_EQ(read, expected);  // milliseconds after the start
  }
}

TEST_F(QuickLoadFixture, NoTableLoadedDoesNothing) {
  TLoadData empty;
  const TQuickLoadResult result = QuickLoadSeries(empty, pipeline, project, Options({0}));
  EXPECT_EQ(result.AddedSeries, 0);
  EXPECT_EQ(project.SeriesCount(), 0);
  EXPECT_EQ(seriesEvents, 0);
}

}  // namespace
