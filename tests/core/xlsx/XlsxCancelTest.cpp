// The xlsx read with a progress-and-cancel token.

#include <gtest/gtest.h>

#include <string>

#include "core/concurrency/ProgressToken.h"
#include "core/xlsx/XlsxReader.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// Builds `count` rows in which row r holds r in column A and "0.r" in column B as plain values, so
// 100000 rows end at the zero-based last row 99999.
std::string NumberRows(int count) {
  std::string rows;
  for (int r = 1; r <= count; ++r) {
    const std::string n = std::to_string(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
            "\"><v>0." + n + "</v></c></row>";
  }
  return rows;
}

TEST(XlsxCancel, ACancelThroughTheTokenReturnsNothingWhereverItComes) {
  TempDir dir;
  TWorkbookXml workbook;
  workbook.Sheet = "<worksheet><sheetData>" + NumberRows(100000) + "</sheetData></worksheet>";
  WriteWorkbook(dir / "t.xlsx", workbook);
  TXlsxReadOptions options;
  options.FileName = dir / "t.xlsx";
  // At 64 KiB per chunk the 100000 rows take many chunks, so a cancel can arrive while several are
  // still being parsed.
  options.ChunkBytes = 64 << 10;  // many chunks on their way when the cancel comes

  // The first read has a token but no cancel and must finish with the token at fraction 1.0.
  TProgressToken whole;
  options.Token = &whole;
  const TXlsxReadResult read = ReadFirstWorksheet(options);
  ASSERT_EQ(read.Status, TXlsxStatus::Ok);
  EXPECT_EQ(read.LastRow, 99999);
  EXPECT_EQ(whole.Fraction(), 1.0);

  // Before the sheet, and part way through it (asked from the progress callback).
  for (double at : {0.0, 0.3, 0.9}) {
    SCOPED_TRACE(at);
    TProgressToken token;
    // With `at` 0 the cancel is requested before the read starts; otherwise the progress callback
    // requests it once the fraction reaches `at`, and still returns true, so only the token stops
    // the read.
    if (at == 0) token.RequestCancel();
    options.Token = &token;
    options.Progress = [&](double f) {
      if (f >= at) token.RequestCancel();
      return true;
    };
    const TXlsxReadResult r = ReadFirstWorksheet(options);
    EXPECT_EQ(r.Status, TXlsxStatus::Cancelled);
    // A cancelled read keeps no last row and no cells, whether it stopped before the sheet or part
    // way through.
    EXPECT_EQ(r.LastRow, -1);
    EXPECT_EQ(r.Cells.Get(0, 0), "");
  }
}

}  // namespace
