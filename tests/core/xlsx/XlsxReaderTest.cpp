#include "core/xlsx/XlsxReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/xlsx/ImportTimeStamps.h"
#include "core/xlsx/XlsxStyles.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/TempDir.h"

namespace {

TXlsxReadResult Read(const std::string& path, char decimalSeparator = '.') {
  TXlsxReadOptions options;
  options.FileName = path;
  options.Settings = TFormatSettings();
  options.Settings.DecimalSeparator = decimalSeparator;
  return ReadFirstWorksheet(options);
}

struct CellCase {
  std::string Cell;  // attributes and content of <c> (without r)
  std::string Text;
};

// Cell formats of the kinds table, by index.
const std::vector<int> kFormatIds = {0,   2,   10,  4,   14,  22,  21, 20,
                                     164, 165, 166, 167, 168, 169, 45, 170};
const std::vector<std::pair<int, std::string>> kCodes = {{164, "dd/mm/yyyy hh:mm"},
                                                         {165, "\"Day \"0.00"},
                                                         {166, "[Red]0.00"},
                                                         {167, "[h]:mm:ss"},
                                                         {168, "yyyy\\-mm"},
                                                         {169, "mm:ss"},
                                                         {170, "#,##0 ;[Red]\\-#,##0 "}};

const std::vector<std::string> kSharedStrings = {
    "<si><t>plain</t></si>",
    "<si><r><t>Hello</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> world</t></r></si>",
    "<si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh><phoneticPr fontId=\"1\"/></si>",
    "<si><t>a_x000D_b_x005F_x0041_c_xD83D__xDE00_</t></si>",
    "<si><t/></si>",
};

const std::vector<CellCase> kCellCases = {
    // Strings
    {R"(t="s"><v>0</v>)", "plain"},
    {R"(t="s"><v>1</v>)", "Hello world"},
    {R"(t="s"><v>2</v>)", "漢字"},
    {R"(t="s"><v>3</v>)", "a\rb_x0041_c\xF0\x9F\x98\x80"},
    {R"(t="inlineStr"><is><t>inline</t></is>)", "inline"},
    {R"(t="inlineStr"><is><r><t>in</t></r><r><t>line_x0021_</t></r><rPh><t>x</t></rPh></is>)",
     "inline!"},
    {R"(t="str"><f>A1&amp;"x"</f><v>abc</v>)", "abc"},
    // Booleans and errors
    {R"(t="b"><v>1</v>)", "TRUE"},
    {R"(t="b"><v>0</v>)", "FALSE"},
    {R"(t="e"><f>NA()</f><v>#N/A</v>)", "#N/A"},
    {R"(t="e"><v>#DIV/0!</v>)", "#DIV/0!"},
    // Numbers: general format with 15 digits whatever the cell's number format
    {R"(><f>1/3</f><v>0.33333333333333331</v>)", "0,333333333333333"},
    {R"(s="1"><v>1234.5</v>)", "1234,5"},
    {R"(s="2"><v>0.1234</v>)", "0,1234"},
    {R"(s="3"><v>1234567.891</v>)", "1234567,891"},
    {R"(s="15"><v>-1234567.25</v>)", "-1234567,25"},
    {R"(><v>1E+20</v>)", "1E20"},
    {R"(><v>0.30000000000000004</v>)", "0,3"},
    {R"(s="9"><v>2.5</v>)", "2,5"},   // letters inside quotes
    {R"(s="10"><v>2.5</v>)", "2,5"},  // letters inside brackets
    // Dates and times
    {R"(s="4"><v>44927</v>)", "01.01.2023"},
    {R"(s="5"><v>44927.5</v>)", "01.01.2023 12:00:00"},
    {R"(s="5"><v>44927</v>)", "01.01.2023"},
    {R"(s="6"><v>0.75</v>)", "18:00:00"},
    {R"(s="7"><v>44927.25</v>)", "06:00:00"},
    {R"(s="8"><v>44927.5</v>)", "01.01.2023 12:00:00"},
    {R"(s="11"><v>1.5</v>)", "12:00:00"},
    {R"(s="12"><v>45000</v>)", "15.03.2023"},
    {R"(s="13"><v>0.010416666666666666</v>)", "00:15:00"},
    {R"(s="14"><v>0.0006944444444444445</v>)", "00:01:00"},
    {R"(s="4"><v>1</v>)", "01.01.1900"},
    // The 1900 system counts a 29.02.1900 that never was (serial 60): before it the serials run
    // one day behind the calendar, and the day itself reads as the 28th.
    {R"(s="4"><v>59</v>)", "28.02.1900"},
    {R"(s="5"><v>59.5</v>)", "28.02.1900 12:00:00"},
    {R"(s="4"><v>60</v>)", "28.02.1900"},
    {R"(s="5"><v>60.5</v>)", "28.02.1900 12:00:00"},
    {R"(s="4"><v>61</v>)", "01.03.1900"},
    {R"(s="4"><v>-1</v>)", "-1"},  // no calendar date: the number, with a warning
    {R"(s="5"><v>2958465.5</v>)", "31.12.9999 12:00:00"},
    {R"(s="5"><v>2958465.9999999953</v>)", "2958466"},  // 01.01.10000 once rounded
    {R"(s="6"><v>2958466.25</v>)", "2958466,25"},
    {R"(t="d"><v>2023-05-17T10:30:00</v>)", "17.05.2023 10:30:00"},
    {R"(t="d" s="4"><v>2023-05-17T10:30:00Z</v>)", "17.05.2023"},
    {R"(t="d"><v>2023-05-17</v>)", "17.05.2023"},
    // An unknown type reads as its stored text, with a warning
    {R"(t="x"><v>raw</v>)", "raw"},
};

TEST(XlsxReader, CellKindsGiveTheirTexts) {
  TempDir dir;
  TWorkbookXml w;
  w.HasSharedStrings = true;
  for (const std::string& si : kSharedStrings) w.SharedStrings += si;
  w.Styles = StylesXml(kFormatIds, kCodes);
  for (std::size_t i = 0; i < kCellCases.size(); ++i) {
    std::string row = std::to_string(i + 1);
    w.SheetData +=
        "<row r=\"" + row + "\"><c r=\"B" + row + "\" " + kCellCases[i].Cell + "</c></row>";
  }
  WriteWorkbook(dir / "kinds.xlsx", w);

  TXlsxReadResult r = Read(dir / "kinds.xlsx", ',');
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  for (std::size_t i = 0; i < kCellCases.size(); ++i)
    EXPECT_EQ(r.Cells.Get(1, static_cast<int>(i)), kCellCases[i].Text) << kCellCases[i].Cell;
  EXPECT_EQ(r.LastRow, static_cast<int>(kCellCases.size()) - 1);
  EXPECT_EQ(r.LastColumn, 1);
  EXPECT_EQ(r.Cells.Get(0, 0), "");

  // Warnings name their cells: the serials without a date, the unknown type.
  std::vector<std::string> warned;
  for (const TXlsxWarning& warning : r.Warnings)
    warned.emplace_back(r.Cells.Get(warning.Column, warning.Row));
  EXPECT_EQ(warned, (std::vector<std::string>{"-1", "2958466", "2958466,25", "raw"}));
}

TEST(XlsxReader, TheDate1904SystemShiftsSerials) {
  TempDir dir;
  TWorkbookXml w;
  w.WorkbookPr = R"(<workbookPr date1904="1"/>)";
  w.Styles = StylesXml({0, 14, 22});
  w.SheetData = R"(<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="2"><v>43465.5</v></c>)"
                R"(<c r="C1" t="d" s="1"><v>2023-05-17</v></c></row>)";
  WriteWorkbook(dir / "d1904.xlsx", w);
  TXlsxReadResult r = Read(dir / "d1904.xlsx");
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  EXPECT_EQ(r.Cells.Get(0, 0), "01.01.1904");
  EXPECT_EQ(r.Cells.Get(1, 0), "01.01.2023 12:00:00");
  EXPECT_EQ(r.Cells.Get(2, 0), "17.05.2023");  // ISO dates are not serials
}

// Positions from r, else the next column or row; the last row and column count only cells that
// carry a value.
TEST(XlsxReader, PositionsAndTheExtentOfValues) {
  TempDir dir;
  TWorkbookXml w;
  w.Styles = StylesXml({0, 2});
  w.Sheet =
      R"(<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<x:dimension ref="A1:Z100"/><x:sheetData>)"
      R"(<x:row><x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c><x:c r="E1"><x:v>5</x:v></x:c><x:c><x:v>6</x:v></x:c></x:row>)"
      R"(<x:row><x:c><x:v>7</x:v></x:c></x:row>)"
      R"(<x:row r="5"><x:c r="C5"><x:v>8</x:v></x:c><x:c s="1"/><x:c r="J5" s="1"/></x:row>)"
      R"(<x:row><x:c><x:v>9</x:v></x:c><x:c r="K6"><x:f>1+1</x:f></x:c></x:row>)"
      R"(<x:row r="20" s="1" customFormat="1"/>)"
      R"(</x:sheetData></x:worksheet>)";
  WriteWorkbook(dir / "pos.xlsx", w);
  TXlsxReadResult r = Read(dir / "pos.xlsx");
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  EXPECT_EQ(r.DeclaredLastRow, 99);  // the declared size is reported beside
  EXPECT_EQ(r.DeclaredLastColumn, 25);
  EXPECT_EQ(r.Cells.Get(0, 0), "1");
  EXPECT_EQ(r.Cells.Get(1, 0), "2");
  EXPECT_EQ(r.Cells.Get(4, 0), "5");
  EXPECT_EQ(r.Cells.Get(5, 0), "6");
  EXPECT_EQ(r.Cells.Get(0, 1), "7");
  EXPECT_EQ(r.Cells.Get(2, 4), "8");
  EXPECT_EQ(r.Cells.Get(0, 5), "9");
  EXPECT_EQ(r.LastRow, 5);
  EXPECT_EQ(r.LastColumn, 5);
}

// The first <sheet> of the workbook, through the relationships, wherever its part lies.
TEST(XlsxReader, FirstSheetThroughTheRelationships) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string relsNs =
      R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
  auto sheet = [](const std::string& text) {
    return R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)" + text +
           "</t></is></c></row></sheetData></worksheet>";
  };
  struct Case {
    std::string WorkbookFolder;  // where the workbook part lies
    std::string Target;          // of the first sheet, as the workbook's relationships give it
    std::string SheetPart;
  };
  const std::vector<Case> cases = {
      {"xl", "worksheets/data.xml", "xl/worksheets/data.xml"},
      {"xl", "/xl/other/first.xml", "xl/other/first.xml"},
      {"book", "../sheets/./first.xml", "sheets/first.xml"},
      {"xl", "Worksheets/DATA.xml", "xl/worksheets/data.xml"},  // part names ignore case
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string wb = c.WorkbookFolder + "/workbook.xml";
    std::vector<TZipPart> parts = {
        {"_rels/.rels", "<Relationships " + relsNs + "><Relationship Id=\"a\" Type=\"" + rel +
                            "/officeDocument\" Target=\"/" + wb + "\"/></Relationships>"},
        {wb, "<workbook xmlns:r=\"" + rel +
                 "\"><sheets><sheet name=\"First\" sheetId=\"2\" r:id=\"rId7\"/>"
                 "<sheet name=\"Second\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {c.WorkbookFolder + "/_rels/workbook.xml.rels",
         "<Relationships " + relsNs + "><Relationship Id=\"rId1\" Type=\"" + rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId7\" Type=\"" +
             rel + "/worksheet\" Target=\"" + c.Target + "\"/></Relationships>"},
        {c.WorkbookFolder + "/worksheets/sheet1.xml", sheet("second")},
        {c.SheetPart, sheet("first")},
    };
    WriteZip(dir / "rels.xlsx", parts);
    TXlsxReadResult r = Read(dir / "rels.xlsx");
    ASSERT_EQ(r.Status, TXlsxStatus::Ok) << c.Target << ": " << r.Error;
    EXPECT_EQ(r.Cells.Get(0, 0), "first") << c.Target;
  }
}

}  // namespace

namespace {

TEST(XlsxReader, FormatCodesByTheirLetters) {
  using xlsx_detail::KindOfFormatCode;
  using xlsx_detail::TValueKind;
  const std::vector<std::pair<std::string, TValueKind>> cases = {
      {"General", TValueKind::Number},
      {"0.00E+00", TValueKind::Number},
      {"#,##0.00 \"сум\";[Red]-#,##0.00", TValueKind::Number},
      {"[>=100]0;0.0", TValueKind::Number},
      {"\\d0 _m *y", TValueKind::Number},  // escaped, space-width and fill characters
      {"dd/mm/yyyy;@", TValueKind::Date},
      {"[$-409]mmmm d, yyyy", TValueKind::Date},
      {"mmm-yy", TValueKind::Date},
      {"h:mm AM/PM", TValueKind::Time},
      {"A/P", TValueKind::Time},
      {"[mm]:ss", TValueKind::Time},
      {"mm:ss.0", TValueKind::Time},
      {"yyyy-mm-dd hh:mm:ss", TValueKind::DateTime},
      {"d.m.yy h:mm", TValueKind::DateTime},
  };
  for (const auto& [code, kind] : cases) EXPECT_EQ(KindOfFormatCode(code), kind) << code;
}

}  // namespace

namespace {

// Number texts as writers store them, of every shape, against the literal conversion (the real
// value in general format with 15 digits).
TEST(XlsxReader, NumberTextsAgreeWithTheGeneralFormat) {
  std::mt19937_64 rng(3);
  auto digits = [&](int n, bool leadingZeroAllowed) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + rng() % 10);
    if (!leadingZeroAllowed && n > 1 && d[0] == '0') d[0] = '1';
    return d;
  };
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "0.0",
                                    "5.",
                                    "1000",
                                    "-0.5",
                                    "0.00001",
                                    "0.000001",
                                    "999999999999999",
                                    "1000000000000000",
                                    "0.30000000000000004",
                                    "1E+20",
                                    "1.5E-7",
                                    "00.5",
                                    "123456789012345.5"};
  for (int i = 0; i < 3000; ++i) {
    std::string t = rng() % 4 == 0 ? "-" : "";
    t += digits(1 + static_cast<int>(rng() % 17), rng() % 10 == 0);
    if (rng() % 3 != 0)
      t += "." + std::string(rng() % 6, '0') + digits(1 + static_cast<int>(rng() % 17), true);
    if (rng() % 8 == 0) t += "E" + std::string(rng() % 2 ? "-" : "+") + std::to_string(rng() % 30);
    texts.push_back(t);
  }
  TempDir dir;
  TWorkbookXml w;
  for (std::size_t i = 0; i < texts.size(); ++i)
    w.SheetData += "<row><c><v>" + texts[i] + "</v></c></row>";
  WriteWorkbook(dir / "numbers.xlsx", w);
  TXlsxReadResult r = Read(dir / "numbers.xlsx", ',');
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  for (std::size_t i = 0; i < texts.size(); ++i)
    ASSERT_EQ(r.Cells.Get(0, static_cast<int>(i)),
              FormatGeneral(ParseDouble(texts[i], '.'), 15, ','))
        << texts[i];
}

}  // namespace

namespace {

// The first tab that is a worksheet (by its relationship's type) is the sheet read; chart and
// dialog sheets before it are skipped, and a workbook without a worksheet does not open.
TEST(XlsxReader, TheFirstWorksheetAmongTheTabs) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string relsNs =
      R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
  struct Case {
    std::vector<std::string> Kinds;  // relationship type of each tab, in tab order
    std::string Text;                // of A1; "" when the workbook does not open
  };
  const std::vector<Case> cases = {
      {{"chartsheet", "worksheet", "worksheet"}, "tab 2"},
      {{"dialogsheet", "chartsheet", "worksheet"}, "tab 3"},
      {{"worksheet", "chartsheet"}, "tab 1"},
      {{"chartsheet"}, ""},
      {{"chartsheet", "dialogsheet"}, ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string sheets, rels;
    std::vector<TZipPart> parts = {
        {"_rels/.rels", "<Relationships " + relsNs + "><Relationship Id=\"a\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"}};
    for (std::size_t i = 0; i < c.Kinds.size(); ++i) {
      std::string n = std::to_string(i + 1);
      sheets += "<sheet name=\"T" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
      rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/" + c.Kinds[i] +
              "\" Target=\"sheets/tab" + n + ".xml\"/>";
      parts.push_back(
          {"xl/sheets/tab" + n + ".xml",
           c.Kinds[i] == "worksheet"
               ? R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>tab )" + n +
                     "</t></is></c></row></sheetData></worksheet>"
               : "<chartsheet><sheetPr/><drawing r:id=\"rId1\"/></chartsheet>"});
    }
    parts.push_back({"xl/workbook.xml", "<workbook xmlns:r=\"" + rel + "\"><sheets>" + sheets +
                                            "</sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels",
                     "<Relationships " + relsNs + ">" + rels + "</Relationships>"});
    WriteZip(dir / "tabs.xlsx", parts);
    TXlsxReadResult r = Read(dir / "tabs.xlsx");
    if (c.Text.empty()) {
      EXPECT_EQ(r.Status, TXlsxStatus::OpenFailed) << c.Kinds[0];
      continue;
    }
    ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
    EXPECT_EQ(r.Cells.Get(0, 0), c.Text);
  }
}

// An empty cached value (<v></v> or <v/>, as some writers store every formula) is no value, of
// whatever type: the cell reads "", does not widen the sheet, and the rows after it are read.
TEST(XlsxReader, AnEmptyCachedValueIsNoValue) {
  const std::vector<std::string> cells = {
      R"(<f>1+2</f><v></v>)",        R"(t="b"><f>TRUE()</f><v></v>)",
      R"(t="s"><f>A1</f><v/>)",      R"(t="d"><f>NOW()</f><v></v>)",
      R"(t="e"><f>1/0</f><v></v>)",  R"(t="str"><f>""&amp;""</f><v></v>)",
      R"(s="1"><f>TODAY()</f><v/>)", R"(t="n"><v></v>)",
  };
  TempDir dir;
  TWorkbookXml w;
  w.HasSharedStrings = true;
  w.SharedStrings = "<si><t>s</t></si>";
  w.Styles = StylesXml({0, 14});
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::string n = std::to_string(i + 1);
    w.SheetData += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"C" + n +
                   "\" " + (cells[i][0] == '<' ? ">" : "") + cells[i] + "</c></row>";
  }
  w.SheetData += R"(<row r="20"><c r="B20" t="s"><v>0</v></c></row>)";
  WriteWorkbook(dir / "empty.xlsx", w);
  TXlsxReadResult r = Read(dir / "empty.xlsx");
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(r.Cells.Get(0, static_cast<int>(i)), std::to_string(i + 1)) << cells[i];
    EXPECT_EQ(r.Cells.Get(2, static_cast<int>(i)), "") << cells[i];
  }
  EXPECT_EQ(r.Cells.Get(1, 19), "s");
  EXPECT_EQ(r.LastRow, 19);
  EXPECT_EQ(r.LastColumn, 1);
  EXPECT_TRUE(r.Warnings.empty());
}

// ISO date-times keep the millisecond rounded (half up) as serials do before they are shown, so
// that the same instant reads the same either way.
TEST(XlsxReader, IsoTimesRoundToTheMillisecondAsSerialsDo) {
  struct Case {
    std::string Iso;
    double Serial;  // the same instant
    std::string Text;
  };
  const double day = 45063.0;  // 17.05.2023
  auto at = [&](double h, double m, double s) { return day + ((h * 60 + m) * 60 + s) / 86400.0; };
  const std::vector<Case> cases = {
      {"2023-05-17T12:30:15.9996", at(12, 30, 15.9996), "17.05.2023 12:30:16"},
      {"2023-05-17T12:30:15.9994", at(12, 30, 15.9994), "17.05.2023 12:30:15.999"},
      {"2023-05-17T12:30:59.99951", at(12, 30, 59.99951), "17.05.2023 12:31:00"},
      {"2023-05-17T12:30:15.5", at(12, 30, 15.5), "17.05.2023 12:30:15.500"},
      {"2023-05-17T00:00:00.0004", at(0, 0, 0.0004), "17.05.2023"},
      {"2023-05-17T23:59:59.9996", at(23, 59, 59.9996), "18.05.2023"},
  };
  TempDir dir;
  TWorkbookXml w;
  w.Styles = StylesXml({0, 22});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string n = std::to_string(i + 1);
    w.SheetData += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"d\"><v>" + cases[i].Iso +
                   "</v></c><c r=\"B" + n + "\" s=\"1\"><v>" +
                   FormatGeneral(cases[i].Serial, 17, '.') + "</v></c></row>";
  }
  WriteWorkbook(dir / "iso.xlsx", w);
  TXlsxReadResult r = Read(dir / "iso.xlsx");
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(r.Cells.Get(0, static_cast<int>(i)), cases[i].Text) << cases[i].Iso;
    EXPECT_EQ(r.Cells.Get(1, static_cast<int>(i)), cases[i].Text) << cases[i].Iso << " as a serial";
  }
}

// Data sampled ten times a second: each date-time cell keeps its fraction of a second, so that
// the import reads every row on its own stamp, to the millisecond and ascending.
TEST(XlsxReader, DateTimesKeepTheirFractionOfASecond) {
  const double start = 45063.5;  // 17.05.2023 12:00
  TempDir dir;
  TWorkbookXml w;
  w.Styles = StylesXml({0, 22});
  constexpr int kRows = 12;
  for (int i = 0; i < kRows; ++i) {
    std::string n = std::to_string(i + 1);
    w.SheetData += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"><v>" +
                   FormatGeneral(start + i * 0.1 / 86400.0, 17, '.') + "</v></c></row>";
  }
  WriteWorkbook(dir / "fast.xlsx", w);
  TXlsxReadResult r = Read(dir / "fast.xlsx");
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  EXPECT_EQ(r.Cells.Get(0, 0), "17.05.2023 12:00:00");  // whole seconds as ever
  EXPECT_EQ(r.Cells.Get(0, 1), "17.05.2023 12:00:00.100");
  EXPECT_EQ(r.Cells.Get(0, 11), "17.05.2023 12:00:01.100");
  for (int i = 0; i < kRows; ++i) {
    TDateTime stamp = 0;
    ASSERT_TRUE(ReadCellTimeStamp(r.Cells.Get(0, i), ImportFormatSettings(), stamp)) << i;
    EXPECT_EQ(std::llround((stamp - start) * kMSecsPerDay), 100LL * i) << i;
  }
}

// A time-only format keeps the fraction of a second as a date and time does: the settings' long
// time, and when the time, rounded to the millisecond, has milliseconds, "." and their digits
// (whatever the format's own fields); a date-only format shows the date alone.
TEST(XlsxReader, TimeOnlyFormatsKeepTheirFractionOfASecond) {
  struct Case {
    int Format;        // a built-in id, or a custom code's id (164 on)
    std::string Cell;  // the rest of <c ...> after its style
    std::string Text;
  };
  const std::vector<std::pair<int, std::string>> codes = {{164, "hh:mm:ss.000"},
                                                          {165, "hh:mm:ss.0"},
                                                          {166, "[mm]:ss.00"},
                                                          {167, "h:mm"},
                                                          {168, "dd/mm/yyyy"}};
  const std::string day = "45063";              // 17.05.2023
  const std::string t = "0.52426839120370375";  // 12:34:56.789
  const std::vector<Case> cases = {
      {164, "><v>" + day + t.substr(1) + "</v>", "12:34:56.789"},
      {164, "><v>0.5000011574074074</v>", "12:00:00.100"},
      {164, "><v>0.52425925925925926</v>", "12:34:56"},  // whole seconds as ever
      {164, "><v>0.99999999537037035</v>", "00:00:00"},  // 23:59:59.9996: the next midnight
      {164, "><v>0.0000011574074074074073</v>", "00:00:00.100"},
      {165, "><v>" + t + "</v>", "12:34:56.789"},
      {166, "><v>" + t + "</v>", "12:34:56.789"},
      {167, "><v>" + t + "</v>", "12:34:56.789"},
      {18, "><v>" + t + "</v>", "12:34:56.789"},             // h:mm AM/PM
      {21, "><v>" + t + "</v>", "12:34:56.789"},             // h:mm:ss
      {45, "><v>" + t + "</v>", "12:34:56.789"},             // mm:ss
      {46, "><v>1" + t.substr(1) + "</v>", "12:34:56.789"},  // [h]:mm:ss, the time of day
      {47, "><v>" + t + "</v>", "12:34:56.789"},             // mm:ss.0
      {47, R"( t="d"><v>2023-05-17T12:34:56.789</v>)", "12:34:56.789"},
      {14, "><v>" + day + t.substr(1) + "</v>", "17.05.2023"},
      {168, "><v>" + day + t.substr(1) + "</v>", "17.05.2023"},
      {14, "><v>" + day + ".99999999537037035</v>", "18.05.2023"},
      {22, "><v>" + day + t.substr(1) + "</v>", "17.05.2023 12:34:56.789"},
      {164, "><v>0.50000008101851852</v>", "12:00:00.007"},
  };
  std::vector<int> ids;
  for (const Case& c : cases) ids.push_back(c.Format);
  TempDir dir;
  TWorkbookXml w;
  w.Styles = StylesXml(ids, codes);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string n = std::to_string(i + 1);
    w.SheetData += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"" + std::to_string(i) + "\"" +
                   cases[i].Cell + "</c></row>";
  }
  WriteWorkbook(dir / "times.xlsx", w);
  TXlsxReadResult r = Read(dir / "times.xlsx");
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(r.Cells.Get(0, static_cast<int>(i)), cases[i].Text)
        << cases[i].Format << ": " << cases[i].Cell;

  // A long time pattern with its own millisecond field shows them there, once.
  TXlsxReadOptions options;
  options.FileName = dir / "times.xlsx";
  options.Settings.LongTimeFormat = "hh:nn:ss.zzz";
  r = ReadFirstWorksheet(options);
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  EXPECT_EQ(r.Cells.Get(0, 0), "12:34:56.789");
  EXPECT_EQ(r.Cells.Get(0, 2), "12:34:56.000");

  // A one-letter field too writes the three digits of a fraction of the second, which read back
  // as 7 ms, not 700.
  options.Settings.LongTimeFormat = "hh:nn:ss.z";
  r = ReadFirstWorksheet(options);
  ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
  EXPECT_EQ(r.Cells.Get(0, static_cast<int>(cases.size()) - 1), "12:00:00.007");
}

}  // namespace
