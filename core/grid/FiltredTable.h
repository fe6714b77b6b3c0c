#pragma once
// The table behind the filtered grid: a source table the owner fills, and the visible table derived
// from it by numeric conditions per column and a numeric sort, without any widget.
//
// The visible table is a list of source row numbers under the source's caption row, so filtering
// never loses a row and a reload brings every row back. Its cells are read through that list; the
// owner writes the source and then calls Reload or ApplyFilters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/grid/StringTable.h"

// One numeric condition on the cells of a column.
struct TFilter {
  // The kinds; any other value rejects every cell.
  static constexpr std::uint8_t kEqual = 0;
  static constexpr std::uint8_t kLess = 1;
  static constexpr std::uint8_t kGreater = 2;
  static constexpr std::uint8_t kLessOrEqual = 3;
  static constexpr std::uint8_t kGreaterOrEqual = 4;
  static constexpr std::uint8_t kNotEqual = 5;

  TFilter() = default;
  TFilter(std::uint8_t kind, bool active, long double value)
      : Active(active), Kind(kind), Value(value) {}

  // The cell read as a number with the system's decimal separator, compared with Value by Kind
  // (exactly, in extended precision). A text that is no number is rejected by every kind.
  bool Accepts(std::string_view cellText) const;
  bool AcceptsValue(long double cellValue) const;
  // The operator sign, a blank and Value in general format with 8 digits, an exponent written
  // with at least four digits: "≤ 0.9", "> 1E-0009".
  std::string GetText() const;

  bool Active = true;
  std::uint8_t Kind = kEqual;
  long double Value = 0;
};

using TFilterArray = std::vector<TFilter>;

// "=", "<", ">", "≤", "≥", "≠" for the kinds 0 to 5, the empty text for any other.
const char* FilterKindSign(std::uint8_t kind);

// The cell read as a number with the system's decimal separator; false for a text that is none.
bool ReadCellNumber(std::string_view cellText, long double& value);

// The sort value of a cell: its number, or the smallest positive number (just above zero) for a
// text that is no number. NaN stays NaN.
long double NumericSortKey(std::string_view cellText);
// The two comparisons of sort values: -1, 0 or 1 (0 also when the values cannot be ordered).
int CompareNumericAsc(std::string_view a, std::string_view b);
int CompareNumericDesc(std::string_view a, std::string_view b);

class TFiltredTable {
 public:
  TFiltredTable() { Reload(); }

  // The owner's full table: row 0 holds the captions, column 0 of a row may carry the row's object.
  TStringTable& SourceGrid() { return source_; }
  const TStringTable& SourceGrid() const { return source_; }

  // The visible table, as sized by the last reload: the caption row, then the shown rows.
  std::int32_t RowCount() const;
  std::int32_t ColCount() const { return visibleCols_; }
  const std::string& Cell(std::int32_t col, std::int32_t row) const;
  void* Object(std::int32_t row) const;
  // The source row shown as visible row `row` (0 for the caption row); -1 for the one empty row
  // left when the conditions reject every row, and outside the table.
  std::int32_t SourceRow(std::int32_t row) const;

  bool Filtered() const { return filtered_; }
  // Stores the flag; switching it on filters again.
  void SetFiltered(bool filtered);

  bool SortingEnabled() const { return sortingEnabled_; }
  // Only stores the flag; a remembered sort request is applied by the next filtering.
  void SetSortingEnabled(bool enabled) { sortingEnabled_ = enabled; }
  std::int32_t SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }
  // Stores the request; when sorting is enabled, reorders the shown rows by the column's sort
  // values, stably, a NaN value after every number in either direction. A column outside the
  // table sorts nothing.
  void SetSort(std::int32_t column, bool ascending);

  const std::vector<std::int32_t>& FilterableCols() const { return filterableCols_; }
  // Columns outside the table are ignored when filtering.
  void SetFilterableCols(std::vector<std::int32_t> cols) { filterableCols_ = std::move(cols); }

  std::int32_t FilterColumn() const { return filterColumn_; }
  void SetFilterColumn(std::int32_t column) { filterColumn_ = column; }

  // The conditions of a column (empty outside the table).
  const TFilterArray& ColumnFilters(std::int32_t col) const;
  // Whether the column had an active condition at the last filtering.
  bool ColumnFiltered(std::int32_t col) const;

  // Sizes the condition lists to the source's columns (lists of existing columns are kept) and
  // shows every source row in source order.
  void Reload();
  // Reload, filter (when Filtered), then sort as last requested.
  void ApplyFilters();
  // Drops every condition of every column, then ApplyFilters.
  void ClearFilters();
  // `filters` become the conditions of FilterColumn (ignored when that column is outside the
  // table), then ApplyFilters.
  void SetColumnFilters(TFilterArray filters);

 private:
  // False when the conditions rejected every row, which leaves one empty row and ends filtering.
  bool FilterRows();
  void MarkFilteredColumns(std::size_t fromListPosition);
  void SortRows(std::int32_t column, bool ascending);

  TStringTable source_;
  std::vector<TFilterArray> filters_;
  std::vector<char> columnFiltered_;
  std::vector<std::int32_t> filterableCols_;
  std::vector<std::int32_t> rows_;  // source rows of the visible data rows; -1: the empty row
  std::int32_t visibleCols_ = 0;
  bool hasCaptionRow_ = false;
  bool filtered_ = false;
  bool sortingEnabled_ = false;
  std::int32_t sortColumn_ = 0;
  bool sortAscending_ = false;
  std::int32_t filterColumn_ = 0;
};
