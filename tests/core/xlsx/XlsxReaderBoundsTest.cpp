// Sheets laid out to exhaust the reader: long runs without a row end, long markup, long texts.
// The bytes held stay within a few chunks and the work grows linearly (shown by what the reading
// held and examined, not by timing); texts and markup beyond MaxTextBytes refuse the file, for
// any chunk size and thread count. The bounds are made small here so that the files stay small.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xlsx/XlsxPackage.h"
#include "core/xlsx/XlsxReader.h"
#include "core/xlsx/XlsxSheetStream.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::size_t kChunk = 4096;

TXlsxReadOptions Options(const std::string& path, std::size_t chunk, int threads,
                         std::size_t maxText) {
  TXlsxReadOptions options = ChunkedReading(path, chunk, threads);
  options.MaxTextBytes = maxText;
  return options;
}

// The sheet part read on its own, with what the reading held and examined.
TXlsxReadResult ReadSheet(const std::string& path, xlsx_detail::TSheetReadStats& stats) {
  xlsx_detail::TZipArchive zip;
  std::string error;
  EXPECT_TRUE(zip.Open(path, error)) << error;
  xlsx_detail::TSharedStrings strings;
  std::vector<xlsx_detail::TValueKind> formats;
  xlsx_detail::TSheetContext context;
  context.Strings = &strings;
  context.CellFormats = &formats;
  TXlsxReadOptions options = Options(path, kChunk, 3, std::size_t{1} << 20);
  TXlsxReadResult result;
  xlsx_detail::ReadSheetPart(zip, "xl/worksheets/sheet1.xml", context, options, result, &stats);
  return result;
}

// Megabytes of blanks where the reader would cut or hold: between rows (no row end to cut at),
// before the sheet data, inside a cell's value. The reading is right, holds a bounded number of
// bytes whatever the size, and examines a bounded number of bytes per byte.
TEST(XlsxReaderBounds, LongRunsWithoutRowEndsAreReadInBoundedMemory) {
  struct Case {
    const char* What;
    std::string (*Sheet)(const std::string& blanks);
  };
  const std::vector<Case> cases = {
      {"blanks between rows",
       [](const std::string& b) {
         return "<worksheet><sheetData>" + InlineStringRows(1, 50) + b + InlineStringRows(51, 100) +
                "</sheetData></worksheet>";
       }},
      {"blanks before the sheet data",
       [](const std::string& b) {
         return "<worksheet><sheetPr/>" + b + "<sheetData>" + InlineStringRows(1, 100) +
                "</sheetData></worksheet>";
       }},
      {"a comment between rows",
       [](const std::string& b) {
         return "<worksheet><sheetData>" + InlineStringRows(1, 50) + "<!--" + b + "-->" +
                InlineStringRows(51, 100) + "</sheetData></worksheet>";
       }},
      {"blanks between rows and in the end tag",
       [](const std::string& b) {
         return "<worksheet><sheetData>" + InlineStringRows(1, 50) + b + InlineStringRows(51, 100) +
                "</sheetData" + std::string(900, ' ') + "></worksheet>";
       }},
      {"blanks after the sheet data",
       [](const std::string& b) {
         return "<worksheet><sheetData>" + InlineStringRows(1, 100) + "</sheetData>" + b +
                "</worksheet>";
       }},
  };
  TempDir dir;
  for (const Case& c : cases) {
    for (std::size_t size : {std::size_t{1} << 20, std::size_t{4} << 20}) {
      std::string path = dir / "blanks.xlsx";
      TWorkbookXml w;
      w.Sheet = c.Sheet(std::string(size, ' '));
      WriteWorkbook(path, w);
      xlsx_detail::TSheetReadStats stats;
      TXlsxReadResult r = ReadSheet(path, stats);
      std::string where = std::string(c.What) + ", " + std::to_string(size);
      ASSERT_EQ(r.Status, TXlsxStatus::Ok) << where << ": " << r.Error;
      EXPECT_EQ(r.LastRow, 99) << where;
      EXPECT_EQ(r.Cells.Get(0, 49), "r50") << where;
      EXPECT_EQ(r.Cells.Get(0, 99), "r100") << where;
      EXPECT_LE(stats.PeakPendingBytes, 6 * kChunk + 8192) << where;
      EXPECT_LE(stats.ExaminedBytes, 12 * w.Sheet.size()) << where;
    }
  }
}

// Texts and markup longer than MaxTextBytes refuse the file, each case for every reading; the
// same files with a bound above their size read.
TEST(XlsxReaderBounds, TextsAndMarkupBeyondTheBoundRefuseTheFile) {
  constexpr std::size_t kBound = std::size_t{256} << 10;
  const std::string longText(kBound + 1, 'x');
  const std::string longBlanks(kBound + (std::size_t{128} << 10), ' ');
  struct Case {
    const char* What;
    TWorkbookXml Workbook;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, const std::string& sheet, const std::string& shared = "") {
    TWorkbookXml w;
    w.Sheet = sheet;
    w.HasSharedStrings = !shared.empty();
    w.SharedStrings = shared;
    cases.push_back({what, w});
  };
  add("a shared string",
      "<worksheet><sheetData>" + InlineStringRows(1, 20) +
          R"(<row r="21"><c r="A21" t="s"><v>0</v></c></row></sheetData></worksheet>)",
      "<si><r><t>" + longText.substr(0, kBound / 2) + "</t></r><r><t>" +
          longText.substr(kBound / 2) + "</t></r></si>");
  add("an inline string", "<worksheet><sheetData>" + InlineStringRows(1, 20) +
                              InlineStringRow(21, longText) + "</sheetData></worksheet>");
  add("a number's text", "<worksheet><sheetData>" + InlineStringRows(1, 20) +
                             R"(<row r="21"><c r="A21" t="str"><v>)" + longText +
                             "</v></c></row></sheetData></worksheet>");
  add("a tag of the sheet data", "<worksheet><sheetData>" + InlineStringRows(1, 20) +
                                     "<row r=\"21\"" + longBlanks + ">" +
                                     "</row></sheetData></worksheet>");
  add("a comment of the sheet data", "<worksheet><sheetData>" + InlineStringRows(1, 20) + "<!--" +
                                         longBlanks + "-->" + InlineStringRows(21, 30) +
                                         "</sheetData></worksheet>");
  add("a tag before the sheet data", "<worksheet><sheetPr" + longBlanks + "/><sheetData>" +
                                         InlineStringRows(1, 20) + "</sheetData></worksheet>");
  TempDir dir;
  for (const Case& c : cases) {
    std::string path = dir / "long.xlsx";
    WriteWorkbook(path, c.Workbook);
    for (std::size_t chunk : {std::size_t{1} << 30, std::size_t{64}, kChunk}) {
      for (int threads : {1, 3}) {
        TXlsxReadResult r = ReadFirstWorksheet(Options(path, chunk, threads, kBound));
        EXPECT_EQ(r.Status, TXlsxStatus::OpenFailed) << c.What << ", chunks of " << chunk;
        EXPECT_EQ(r.Cells.Get(0, 0), "") << c.What;
      }
    }
    TXlsxReadResult r = ReadFirstWorksheet(Options(path, kChunk, 3, 4 * kBound));
    ASSERT_EQ(r.Status, TXlsxStatus::Ok) << c.What << ": " << r.Error;
    EXPECT_EQ(r.Cells.Get(0, 19), "r20") << c.What;
  }
}

}  // namespace
