/*
 * Builds a worksheet read result from literal strings and hands it to the table as one load, so
 * tests need no file.
 */
#include "tests/support/LoadDataRows.h"

#include <algorithm>

void LoadRows(TLoadData& table, const std::vector<std::vector<std::string>>& rows) {
  TXlsxReadResult read;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c].empty()) continue;
      read.Cells.Set(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
      // The last row and last column follow only the non-empty cells.
      read.LastRow = std::max(read.LastRow, static_cast<int>(r));
      read.LastColumn = std::max(read.LastColumn, static_cast<int>(c));
    }
  }
  table.ApplyRead("rows.xlsx", std::move(read));
}
