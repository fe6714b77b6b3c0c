// Workbooks made by an independent writer, in its shared-string mode and in its constant-memory
// mode (inline strings), read back.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <string>

#include "core/xlsx/XlsxReader.h"
#include "tests/support/TempDir.h"

namespace {

// Builds a sheet of three timestamped rows under a header row, each row covering columns 0 to 5,
// plus an empty second sheet so that the reader has to pick the first sheet by its order.
void WriteWithXlsxWriter(const std::string& path, bool constantMemory) {
  lxw_workbook_options options = {};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Данные");
  workbook_add_worksheet(book, "Second");
  lxw_format* dateTime = workbook_add_format(book);
  format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");
  lxw_format* date = workbook_add_format(book);
  // Built-in number format 14 is given by its index with no format string, so the reader must know
  // it is a date from the index alone.
  format_set_num_format_index(date, 14);
  lxw_format* time = workbook_add_format(book);
  format_set_num_format(time, "hh:mm");
  lxw_format* fixed = workbook_add_format(book);
  format_set_num_format(fixed, "#,##0.00");

  worksheet_write_string(sheet, 0, 0, "Время", nullptr);
  worksheet_write_string(sheet, 0, 1, "T1", nullptr);
  worksheet_write_string(sheet, 0, 2, " padded ", nullptr);
  worksheet_write_string(sheet, 0, 3, "Flag", nullptr);
  for (int r = 1; r <= 3; ++r) {
    // The minute follows the row: row 2 holds 10:02:30, which the checks below expect.
    lxw_datetime stamp = {2023, 5, 17, 10, r, 30.0};
    worksheet_write_datetime(sheet, static_cast<lxw_row_t>(r), 0, &stamp, dateTime);
    // Row 2 gives 2469.125; the "#,##0.00" format is not applied when it is read back.
    worksheet_write_number(sheet, static_cast<lxw_row_t>(r), 1, 1234.5 * r + 0.125, fixed);
    // Every row caches 2/3 as the formula's result, and that cached value is what is read back.
    worksheet_write_formula_num(sheet, static_cast<lxw_row_t>(r), 2, "=B2*2", nullptr, 2.0 / 3.0);
    // Odd rows are TRUE and even rows are FALSE: row 1 is TRUE and row 2 is FALSE.
    worksheet_write_boolean(sheet, static_cast<lxw_row_t>(r), 3, r % 2, nullptr);
    worksheet_write_datetime(sheet, static_cast<lxw_row_t>(r), 4, &stamp, date);
    worksheet_write_datetime(sheet, static_cast<lxw_row_t>(r), 5, &stamp, time);
  }
  worksheet_write_blank(sheet, 9, 9, fixed);  // styled and empty: not part of the extent
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

TEST(XlsxWriterRoundTrip, BothWriterModesReadBack) {
  for (bool constantMemory : {false, true}) {
    TempDir dir;
    std::string path = dir / "writer.xlsx";
    WriteWithXlsxWriter(path, constantMemory);
    TXlsxReadOptions options;
    options.FileName = path;
    options.Settings = TFormatSettings();
    TXlsxReadResult r = ReadFirstWorksheet(options);
    ASSERT_EQ(r.Status, TXlsxStatus::Ok) << r.Error;
    SCOPED_TRACE(constantMemory ? "constant memory" : "shared strings");
    // Rows and columns count from zero, so the blank at 9/9 gives no extent of 9.
    EXPECT_EQ(r.LastRow, 3);
    EXPECT_EQ(r.LastColumn, 5);
    // Get takes the column and then the row.
    EXPECT_EQ(r.Cells.Get(0, 0), "Время");
    EXPECT_EQ(r.Cells.Get(1, 0), "T1");
    EXPECT_EQ(r.Cells.Get(2, 0), " padded ");
    EXPECT_EQ(r.Cells.Get(0, 2), "17.05.2023 10:02:30");
    EXPECT_EQ(r.Cells.Get(1, 2), "2469.125");
    EXPECT_EQ(r.Cells.Get(2, 2), "0.666666666666667");
    EXPECT_EQ(r.Cells.Get(3, 1), "TRUE");
    EXPECT_EQ(r.Cells.Get(3, 2), "FALSE");
    EXPECT_EQ(r.Cells.Get(4, 3), "17.05.2023");
    EXPECT_EQ(r.Cells.Get(5, 3), "10:03:30");
  }
}

}  // namespace
