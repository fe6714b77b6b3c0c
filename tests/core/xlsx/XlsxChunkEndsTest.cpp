// The ends of a sheet's data read in small blocks and chunks: the end tag of the sheet data split
// across two inflated blocks at every position, and a sheet whose last chunks hold only styled
// rows without values. The result is that of a reading in one piece.

#include <gtest/gtest.h>

#include <string>

#include "core/xlsx/XlsxReader.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// A chunk of 4 KiB reads the part in blocks of 4 KiB.
constexpr std::size_t kChunk = 4096;

TXlsxReadResult Read(const std::string& path, std::size_t chunk, int threads) {
  return ReadFirstWorksheet(ChunkedReading(path, chunk, threads));
}

TEST(XlsxChunkEnds, TheSheetDataEndSplitAcrossTwoBlocks) {
  TempDir dir;
  const std::string head = "<worksheet><sheetData>" + InlineStringRows(1, 100);
  const std::string end = "</sheetData>";
  ASSERT_LT(head.size(), 2 * kChunk);
  for (std::size_t before = 0; before <= end.size(); ++before) {
    SCOPED_TRACE(before);  // bytes of the end tag in the first block
    const std::string blanks(2 * kChunk - before - head.size(), ' ');
    const std::string path = dir / ("end" + std::to_string(before) + ".xlsx");
    TWorkbookXml workbook;
    workbook.Sheet = head + blanks + end + "</worksheet>";
    WriteWorkbook(path, workbook);
    for (int threads : {1, 3}) {
      const TXlsxReadResult r = Read(path, kChunk, threads);
      ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
      EXPECT_EQ(r.LastRow, 99);
      EXPECT_EQ(r.LastColumn, 0);
      EXPECT_EQ(r.Cells.Get(0, 0), "r1");
      EXPECT_EQ(r.Cells.Get(0, 99), "r100");
    }
  }
}

// Styled cells without a value do not count for the last row and column, also where whole chunks
// of them come after the last value.
TEST(XlsxChunkEnds, StyledRowsWithoutValuesAfterTheLastValue) {
  TempDir dir;
  std::string styled;
  for (int r = 301; r <= 600; ++r) {
    const std::string n = std::to_string(r);
    styled +=
        "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"/><c r=\"D" + n + "\" s=\"1\"/></row>";
  }
  const std::string path = dir / "styled.xlsx";
  TWorkbookXml workbook;
  workbook.SheetData = InlineStringRows(1, 300) + styled;
  workbook.Styles = StylesXml({0, 0});
  WriteWorkbook(path, workbook);
  const TXlsxReadResult whole = Read(path, std::size_t{2} << 20, 1);
  ASSERT_EQ(whole.Status, TXlsxStatus::Ok) << whole.Error;
  EXPECT_EQ(whole.LastRow, 299);
  EXPECT_EQ(whole.LastColumn, 0);
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    const TXlsxReadResult r = Read(path, kChunk, threads);
    ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
    EXPECT_EQ(r.LastRow, 299);
    EXPECT_EQ(r.LastColumn, 0);
    EXPECT_EQ(r.Cells.Get(0, 299), "r300");
    EXPECT_EQ(r.Cells.Get(0, 300), "");
  }
}

}  // namespace
