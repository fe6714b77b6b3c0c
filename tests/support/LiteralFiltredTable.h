#pragma once
// The filtered table computed the literal way, as an independent reference for TFiltredTable:
// the visible grid is a copy of the source, every active condition walks the rows from the top and
// deletes each rejected row by moving the rows below it up, and the sort compares cell texts with
// CompareNumericAsc / CompareNumericDesc. Header-only, for the tests and the benchmark.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/grid/FiltredTable.h"

struct LiteralGrid {
  std::vector<std::vector<std::string>> Rows;  // Rows[row][col]
  std::vector<void*> Objects;
};

inline LiteralGrid LiteralCopy(const TStringTable& source) {
  LiteralGrid grid;
  for (std::int32_t r = 0; r < source.RowCount(); ++r) {
    std::vector<std::string> row;
    for (std::int32_t c = 0; c < source.ColCount(); ++c) row.push_back(source.Cell(c, r));
    grid.Rows.push_back(std::move(row));
    grid.Objects.push_back(source.Object(r));
  }
  return grid;
}

// Returns false when the last data row was rejected (it is then emptied and filtering ends).
inline bool LiteralFilter(LiteralGrid& grid, const std::vector<std::int32_t>& filterableCols,
                          const std::vector<TFilterArray>& filters) {
  for (std::int32_t c : filterableCols) {
    for (const TFilter& f : filters[static_cast<std::size_t>(c)]) {
      if (!f.Active) continue;
      std::size_t r = 1;
      while (r < grid.Rows.size()) {
        if (f.Accepts(grid.Rows[r][static_cast<std::size_t>(c)])) {
          ++r;
        } else if (grid.Rows.size() == 2) {
          for (std::string& cell : grid.Rows[r]) cell.clear();
          grid.Objects[r] = nullptr;
          return false;
        } else {
          grid.Rows.erase(grid.Rows.begin() + static_cast<std::ptrdiff_t>(r));
          grid.Objects.erase(grid.Objects.begin() + static_cast<std::ptrdiff_t>(r));
        }
      }
    }
  }
  return true;
}

// Valid only for columns without NaN: the literal comparison treats NaN as equal to everything.
inline void LiteralSort(LiteralGrid& grid, std::int32_t column, bool ascending) {
  std::vector<std::size_t> order(grid.Rows.size() - 1);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i + 1;
  const auto col = static_cast<std::size_t>(column);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::string& x = grid.Rows[a][col];
    const std::string& y = grid.Rows[b][col];
    return (ascending ? CompareNumericAsc(x, y) : CompareNumericDesc(x, y)) < 0;
  });
  LiteralGrid sorted;
  sorted.Rows.push_back(grid.Rows[0]);
  sorted.Objects.push_back(grid.Objects[0]);
  for (std::size_t i : order) {
    sorted.Rows.push_back(grid.Rows[i]);
    sorted.Objects.push_back(grid.Objects[i]);
  }
  grid = std::move(sorted);
}
