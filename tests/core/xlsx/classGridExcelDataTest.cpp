#include "core/xlsx/classGridExcelData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/DateTimeText.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"

namespace {

// A sheet of inline strings, row by row ("" leaves the cell out).
std::string SheetOf(const std::vector<std::vector<std::string>>& rows) {
  std::string xml;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    xml += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c].empty()) continue;
      xml += "<c r=\"" + std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1) +
             "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + XmlEscape(rows[r][c]) +
             "</t></is></c>";
    }
    xml += "</row>";
  }
  return xml;
}

std::string WriteSheet(const TempDir& dir, const std::string& name,
                       const std::vector<std::vector<std::string>>& rows) {
  std::string path = dir / name;
  TWorkbookXml w;
  w.SheetData = SheetOf(rows);
  WriteWorkbook(path, w);
  return path;
}

// Counts the events of a table.
struct Events {
  int Changes = 0;
  int FirstRowChanges = 0;
  explicit Events(TLoadData& table) {
    table.OnChange = [this](TLoadData&) { ++Changes; };
    table.OnFirstRowChanged = [this](TLoadData&) { ++FirstRowChanges; };
  }
};

const std::vector<std::vector<std::string>> k3x5 = {
    {"Время", "T1", "T2"},
    {"01.01.2023 00:00:00", "1", "2"},
    {"01.01.2023 00:01:00", "3", "4"},
    {"01.01.2023 00:02:00", "5", "6"},
    {"01.01.2023 00:03:00", "7", "8"},
};

TEST(LoadData, ThreeColumnsByFiveRows) {
  ScopedFormatSettings settings;
  ScopedRecordingPrompter recorder;
  TempDir dir;
  TLoadData table;
  Events events(table);
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));

  EXPECT_TRUE(table.Loaded());
  EXPECT_EQ(table.FileName(), "plant.xlsx");
  EXPECT_EQ(table.ColCount(), 4);
  EXPECT_EQ(table.RowCount(), 6);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(table.Cells(0, i), std::to_string(i));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(table.Cells(i, 0), std::to_string(i));
  EXPECT_EQ(table.Cells(0, 0), "");
  EXPECT_EQ(table.Cells(1, 1), "Время");
  EXPECT_EQ(table.Cells(3, 5), "8");
  EXPECT_EQ(table.NameRow(), 1);
  EXPECT_EQ(table.TimeColumn(), 1);
  EXPECT_EQ(table.FirstDataRow(), 2);
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"T1", "T2"}));
  EXPECT_EQ(table.ParamColumns(), (std::vector<int>{2, 3}));
  EXPECT_EQ(table.ParamCount(), 2);
  // Each of the three setters, then the load itself.
  EXPECT_EQ(events.Changes, 4);
  EXPECT_EQ(events.FirstRowChanges, 1);
  EXPECT_TRUE(recorder->Texts().empty());
  // Outside the table there is nothing.
  EXPECT_EQ(table.Cells(4, 1), "");
  EXPECT_EQ(table.Cells(1, 6), "");
  EXPECT_EQ(table.Cells(-1, 1), "");
}

TEST(LoadData, OneRowSheet) {
  TempDir dir;
  TLoadData table;
  table.LoadFromFile(WriteSheet(dir, "one.xlsx", {{"Время", "T1"}}));
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.FirstDataRow(), 1);
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"T1"}));
}

TEST(LoadData, NamesBlankPaddedAndLong) {
  TempDir dir;
  std::string longName;
  for (int i = 0; i < 150; ++i) longName += "ж";  // 300 bytes
  TLoadData table;
  table.LoadFromFile(
      WriteSheet(dir, "names.xlsx",
                 {{"t", "   ", " T1 ", longName, "", "T5"}, {"1", "2", "3", "4", "5", "6"}}));
  ASSERT_EQ(table.ParamCount(), 3);
  EXPECT_EQ(table.ParamNames()[0], " T1 ");
  EXPECT_EQ(table.ParamNames()[1], longName.substr(0, 254));  // cut between two characters
  EXPECT_EQ(table.ParamNames()[2], "T5");
  EXPECT_EQ(table.ParamColumns(), (std::vector<int>{3, 4, 6}));
}

TEST(LoadData, SettersCheckTheirRanges) {
  TempDir dir;
  TLoadData table;
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  Events events(table);
  struct Case {
    const char* What;
    void (TLoadData::*Setter)(int);
    int Value;
  };
  const std::vector<Case> ignored = {
      {"time column 0", &TLoadData::SetTimeColumn, 0},
      {"time column ColCount", &TLoadData::SetTimeColumn, 4},
      {"name row 0", &TLoadData::SetNameRow, 0},
      {"name row RowCount", &TLoadData::SetNameRow, 6},
      {"first data row 0", &TLoadData::SetFirstDataRow, 0},
      {"first data row RowCount", &TLoadData::SetFirstDataRow, 6},
      {"first data row unchanged", &TLoadData::SetFirstDataRow, 2},
  };
  for (const Case& c : ignored) {
    (table.*c.Setter)(c.Value);
    EXPECT_EQ(events.Changes, 0) << c.What;
    EXPECT_EQ(table.TimeColumn(), 1) << c.What;
    EXPECT_EQ(table.NameRow(), 1) << c.What;
    EXPECT_EQ(table.FirstDataRow(), 2) << c.What;
  }
  EXPECT_EQ(events.FirstRowChanges, 0);

  // The first data row does not rebuild the parameter list; the name row does.
  table.SetCells(2, 1, "Edited");
  table.SetFirstDataRow(5);
  EXPECT_EQ(table.FirstDataRow(), 5);
  EXPECT_EQ(events.FirstRowChanges, 1);
  EXPECT_EQ(events.Changes, 1);
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"T1", "T2"}));
  table.SetNameRow(1);  // the same row still rebuilds and notifies
  EXPECT_EQ(events.Changes, 2);
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"Edited", "T2"}));
  // With the name row on data the names are the row's values.
  table.SetNameRow(3);
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"3", "4"}));
}

TEST(LoadData, TimeColumnMovedOntoANamedColumn) {
  TempDir dir;
  TLoadData table;
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  table.SetTimeColumn(3);
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"Время", "T1"}));
  EXPECT_EQ(table.ParamColumns(), (std::vector<int>{1, 2}));
  // A former time column without a name does not come back.
  table.SetCells(3, 1, " ");
  table.SetTimeColumn(2);
  EXPECT_EQ(table.ParamColumns(), (std::vector<int>{1}));
}

TEST(LoadData, OpenErrors) {
  ScopedRecordingPrompter recorder;
  TempDir dir;
  std::string bad = dir / "report.xls";
  {
    TWorkbookXml w;
    w.SheetData = SheetOf({{"x"}});
    auto parts = WorkbookParts(w);
    parts.erase(parts.begin() + 2);  // no workbook part
    WriteZip(bad, parts);
  }
  // A fresh table stays 1 x 1 and is loaded.
  TLoadData fresh;
  Events freshEvents(fresh);
  fresh.LoadFromFile(bad);
  EXPECT_EQ(recorder->Texts(), (std::vector<std::string>{"Ошибка открытия файла!"}));
  EXPECT_TRUE(fresh.Loaded());
  EXPECT_EQ(fresh.FileName(), "report.xls");
  EXPECT_EQ(fresh.RowCount(), 1);
  EXPECT_EQ(fresh.ColCount(), 1);
  EXPECT_EQ(freshEvents.Changes, 0);

  // A loaded table keeps its cells, counts and marks.
  TLoadData table;
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  table.SetTimeColumn(2);
  Events events(table);
  table.LoadFromFile(dir / "missing.xlsx");
  EXPECT_EQ(table.FileName(), "missing.xlsx");
  EXPECT_EQ(table.RowCount(), 6);
  EXPECT_EQ(table.Cells(3, 5), "8");
  EXPECT_EQ(table.TimeColumn(), 2);
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"Время", "T2"}));
  EXPECT_EQ(events.Changes, 0);
}

TEST(LoadData, ReadErrorKeepsTheCellsBefore) {
  ScopedRecordingPrompter recorder;
  TempDir dir;
  TLoadData table;
  // A bigger previous table: none of its cells may show through.
  std::vector<std::vector<std::string>> big(20, std::vector<std::string>(5, "old"));
  table.LoadFromFile(WriteSheet(dir, "big.xlsx", big));
  Events events(table);

  std::string path = dir / "broken.xlsx";
  TWorkbookXml w;
  w.Sheet = "<worksheet><sheetData>" +
            SheetOf(k3x5).substr(0, SheetOf(k3x5).find("<row r=\"4\">")) +
            R"(<row r="4"><c r="A4" t="inlineStr"><is><t>t3</t></is></c><c r="B4"><v>x</v></c>)" +
            "</row></sheetData></worksheet>";
  WriteWorkbook(path, w);
  table.LoadFromFile(path);

  EXPECT_EQ(recorder->Texts(), (std::vector<std::string>{"Ошибка загрузки!4/2"}));
  EXPECT_TRUE(table.Loaded());
  EXPECT_EQ(table.RowCount(), 5);
  EXPECT_EQ(table.ColCount(), 4);
  EXPECT_EQ(table.Cells(1, 4), "t3");
  EXPECT_EQ(table.Cells(2, 4), "");
  EXPECT_EQ(table.Cells(3, 4), "");
  EXPECT_EQ(table.Cells(3, 3), "4");
  EXPECT_EQ(table.FirstDataRow(), 2);
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"T1", "T2"}));
  EXPECT_GE(events.Changes, 1);
}

// After a read error the table keeps the size the sheet declares, the cells after the failure
// empty; a declaration that does not read, or none, leaves the size of what was read.
TEST(LoadData, ReadErrorKeepsTheDeclaredSize) {
  struct Case {
    std::string Dimension;
    int Rows;
    int Cols;
  };
  const std::vector<Case> cases = {
      {R"(<dimension ref="A1:C5"/>)", 6, 4},
      {R"(<dimension ref="A1:F30"/>)", 31, 7},
      {R"(<dimension ref="A1"/>)", 5, 4},     // smaller than what was read
      {R"(<dimension ref="A1:??"/>)", 5, 4},  // does not read
      {"", 5, 4},
  };
  for (const Case& c : cases) {
    ScopedRecordingPrompter recorder;
    TempDir dir;
    std::string path = dir / "broken.xlsx";
    TWorkbookXml w;
    w.Sheet = "<worksheet>" + c.Dimension + "<sheetData>" +
              SheetOf(k3x5).substr(0, SheetOf(k3x5).find("<row r=\"4\">")) +
              R"(<row r="4"><c r="A4" t="inlineStr"><is><t>t3</t></is></c><c r="B4"><v>x</v></c>)" +
              "</row></sheetData></worksheet>";
    WriteWorkbook(path, w);
    TLoadData table;
    table.LoadFromFile(path);
    EXPECT_EQ(recorder->Texts(), (std::vector<std::string>{"Ошибка загрузки!4/2"})) << c.Dimension;
    EXPECT_EQ(table.RowCount(), c.Rows) << c.Dimension;
    EXPECT_EQ(table.ColCount(), c.Cols) << c.Dimension;
    EXPECT_EQ(table.Cells(1, 4), "t3");
    EXPECT_EQ(table.Cells(2, 4), "");
    EXPECT_EQ(table.Cells(3, 4), "");
    EXPECT_EQ(table.Cells(0, c.Rows - 1), std::to_string(c.Rows - 1));
    EXPECT_EQ(table.Cells(c.Cols - 1, 0), std::to_string(c.Cols - 1));
  }
}

TEST(LoadData, EmptySheetResetsTheMarks) {
  TempDir dir;
  TLoadData table;
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  Events events(table);
  TWorkbookXml empty;
  empty.Sheet = R"(<worksheet><dimension ref="A1"/><sheetData/></worksheet>)";
  WriteWorkbook(dir / "empty.xlsx", empty);
  table.LoadFromFile(dir / "empty.xlsx");
  EXPECT_TRUE(table.Loaded());
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_EQ(table.TimeColumn(), 0);
  EXPECT_EQ(table.NameRow(), 0);
  EXPECT_EQ(table.FirstDataRow(), 0);
  EXPECT_EQ(table.ParamCount(), 0);
  EXPECT_EQ(events.Changes, 1);
}

TEST(LoadData, CancelledLoadChangesNothing) {
  TempDir dir;
  TLoadData table;
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  Events events(table);
  table.LoadFromFile(WriteSheet(dir, "other.xlsx", {{"a", "b"}}), [](double) { return false; });
  EXPECT_EQ(table.FileName(), "plant.xlsx");
  EXPECT_EQ(table.RowCount(), 6);
  EXPECT_EQ(events.Changes, 0);
}

TEST(LoadData, EditsAndClear) {
  TempDir dir;
  TLoadData table;
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  table.SetCells(2, 3, "edited");
  table.SetCells(0, 2, "h");
  table.SetCells(9, 9, "outside");
  EXPECT_EQ(table.Cells(2, 3), "edited");
  EXPECT_EQ(table.Cells(0, 2), "h");
  EXPECT_EQ(table.Cells(2, 0), "2");  // the column header is a cell of its own
  EXPECT_EQ(table.Cells(9, 9), "");
  EXPECT_EQ(table.ParamNames(), (std::vector<std::string>{"T1", "T2"}));

  table.Clear();
  EXPECT_FALSE(table.Loaded());
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_EQ(table.Cells(2, 3), "");
  EXPECT_EQ(table.TimeColumn(), 1);  // marks and parameters stay
  EXPECT_EQ(table.ParamCount(), 2);
}

TEST(LoadData, CellColoursAndRightClicks) {
  TempDir dir;
  TLoadData table;
  EXPECT_FALSE(table.DrawCellColor(1, 1).has_value());  // not loaded
  EXPECT_FALSE(table.GridMouseDownSelects(TMouseButton::Right, 1, 1));
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  table.SetNameRow(2);
  table.SetFirstDataRow(4);
  table.SetTimeColumn(2);
  struct Case {
    int Column, Row;
    std::optional<TColor> Color;
  };
  const std::vector<Case> cases = {
      {0, 4, std::nullopt},        {3, 0, std::nullopt},         // headers
      {1, 1, std::nullopt},        {1, 3, std::nullopt},         // above the data, no mark
      {1, 4, kLoadDataDataColor},  {3, 5, kLoadDataDataColor},   // data
      {2, 5, kLoadDataTimeColor},  {2, 2, kLoadDataTimeColor},   // time column: data and name
      {2, 3, std::nullopt},                                      // time column elsewhere
      {1, 2, kLoadDataNamesColor}, {3, 2, kLoadDataNamesColor},  // names
  };
  for (const Case& c : cases)
    EXPECT_EQ(table.DrawCellColor(c.Column, c.Row), c.Color) << c.Column << "/" << c.Row;
  // The name row on the first data row: names win over data, the time cell stays green.
  table.SetNameRow(4);
  EXPECT_EQ(table.DrawCellColor(1, 4), kLoadDataNamesColor);
  EXPECT_EQ(table.DrawCellColor(2, 4), kLoadDataTimeColor);

  EXPECT_TRUE(table.GridMouseDownSelects(TMouseButton::Right, 1, 1));
  EXPECT_TRUE(table.GridMouseDownSelects(TMouseButton::Right, 3, 5));
  EXPECT_FALSE(table.GridMouseDownSelects(TMouseButton::Left, 2, 2));
  EXPECT_FALSE(table.GridMouseDownSelects(TMouseButton::Right, 0, 2));
  EXPECT_FALSE(table.GridMouseDownSelects(TMouseButton::Right, 2, 0));
  EXPECT_FALSE(table.GridMouseDownSelects(TMouseButton::Right, 4, 2));
}

// The time stamps of a date-time column read back under the load page's default import settings.
TEST(LoadData, TimeStampsReadBackWithTheImportSettings) {
  ScopedFormatSettings settings;
  TempDir dir;
  TWorkbookXml w;
  w.Styles = StylesXml({0, 22, 14, 21});
  w.SheetData = R"(<row r="1"><c r="A1" s="1"><v>44927.000694444444</v></c>)"
                R"(<c r="B1" s="2"><v>44928</v></c><c r="C1" s="1"><v>44927.75</v></c>)"
                R"(<c r="D1" s="3"><v>0.5</v></c></row>)";
  WriteWorkbook(dir / "times.xlsx", w);
  TLoadData table;
  table.LoadFromFile(dir / "times.xlsx");
  TFormatSettings import;
  import.DateSeparator = '.';
  import.ShortDateFormat = "dd.mm.yyyy";
  import.TimeSeparator = ':';
  import.LongTimeFormat = "hh:mm:ss";
  const std::vector<std::pair<int, double>> expected = {
      {1, EncodeDate(2023, 1, 1) + 60.0 / 86400},
      {2, EncodeDate(2023, 1, 2)},
      {3, EncodeDate(2023, 1, 1) + 0.75},
      {4, 0.5},
  };
  for (const auto& [column, value] : expected) {
    TDateTime read = 0;
    ASSERT_TRUE(TryParseDateTime(table.Cells(column, 1), import, read)) << table.Cells(column, 1);
    EXPECT_NEAR(read, value, 1e-9) << table.Cells(column, 1);
  }
}

}  // namespace

namespace {

// One cell in the sheet's last row and column: the table has the sheet's full size but holds one
// cell, not rows x columns texts.
TEST(LoadData, OneFarAwayCell) {
  TempDir dir;
  TWorkbookXml w;
  w.SheetData = R"(<row r="1048576"><c r="XFD1048576" t="inlineStr"><is><t>far</t></is></c></row>)";
  WriteWorkbook(dir / "far.xlsx", w);
  TLoadData table;
  table.LoadFromFile(dir / "far.xlsx");
  EXPECT_EQ(table.RowCount(), 1048577);
  EXPECT_EQ(table.ColCount(), 16385);
  EXPECT_EQ(table.Cells(16384, 1048576), "far");
  EXPECT_EQ(table.Cells(16384, 1048575), "");
  EXPECT_EQ(table.Cells(0, 1048576), "1048576");
  EXPECT_EQ(table.Cells(16384, 0), "16384");
  EXPECT_EQ(table.ParamCount(), 0);  // the name row is empty
}

}  // namespace

namespace {

// The followers are told after the view, in the order they were added; one removed, even by a
// follower told before it, is told no more; Imported reaches only the followers' Imported.
TEST(LoadData, FollowersToldAfterTheView) {
  TempDir dir;
  TLoadData table;
  std::vector<std::string> told;
  table.OnChange = [&told](TLoadData&) { told.push_back("view"); };
  TLoadData::TFollowerKey second = 0;
  const TLoadData::TFollowerKey first =
      table.AddFollower({[&](TLoadData& sender) {
                           EXPECT_EQ(&sender, &table);
                           told.push_back("first");
                         },
                         [&told](TLoadData&) { told.push_back("first imported"); },
                         {}});
  second = table.AddFollower({[&told](TLoadData&) { told.push_back("second"); }, {}, {}});
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  // The load's marks and its end each tell once.
  const std::vector<std::string> load = {"view", "first", "second"};
  ASSERT_EQ(told.size() % 3, 0U);
  for (std::size_t i = 0; i < told.size(); i += 3)
    EXPECT_EQ(std::vector<std::string>(told.begin() + i, told.begin() + i + 3), load);

  told.clear();
  table.DoImported();
  EXPECT_EQ(told, std::vector<std::string>{"first imported"});

  // The first follower takes the second one away while it is told.
  told.clear();
  table.RemoveFollower(first);
  table.AddFollower({[&](TLoadData&) {
                       told.push_back("third");
                       table.RemoveFollower(second);
                     },
                     {},
                     {}});
  table.SetTimeColumn(2);
  EXPECT_EQ(told, (std::vector<std::string>{"view", "second", "third"}));
  told.clear();
  table.SetTimeColumn(1);
  EXPECT_EQ(told, (std::vector<std::string>{"view", "third"}));
  table.RemoveFollower(12345);  // names no follower: nothing
}

// The manual time stamps are the engineer's settings: what was set stays through a new sheet and
// a Clear, and a fresh table holds the defaults. Only other stamps are told to the followers.
TEST(LoadData, ManualTimeStampsKeptThroughLoadsAndClear) {
  TempDir dir;
  TLoadData table;
  EXPECT_FALSE(table.ManualTimeStamps().Enabled);
  EXPECT_EQ(table.ManualTimeStamps().Start(), TManualTimeStamps().Start());
  EXPECT_EQ(table.ManualTimeStamps().StepDaysText, "0");
  int told = 0;
  table.AddFollower({{}, {}, [&told](TLoadData&) { ++told; }});

  TManualTimeStamps manual;
  manual.Enabled = true;
  manual.StartDate = EncodeDate(2024, 2, 3);
  manual.StepDaysText = "2";
  table.SetManualTimeStamps(manual);
  EXPECT_EQ(told, 1);
  table.SetManualTimeStamps(manual);
  EXPECT_EQ(told, 1);
  table.LoadFromFile(WriteSheet(dir, "plant.xlsx", k3x5));
  table.Clear();
  EXPECT_TRUE(table.ManualTimeStamps().Enabled);
  EXPECT_EQ(table.ManualTimeStamps().StartDate, EncodeDate(2024, 2, 3));
  EXPECT_EQ(table.ManualTimeStamps().StepDaysText, "2");
  EXPECT_EQ(table.ManualTimeStamps().Step(), 2 + TManualTimeStamps().StepTime);
  EXPECT_EQ(told, 1);  // neither a load nor Clear changes them
}

}  // namespace
