#include "core/grid/FiltredTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/text/NumberText.h"

namespace {

const std::string kEmpty;
const TFilterArray kNoFilters;

}  // namespace

// ---- conditions -------------------------------------------------------------------------------

const char* FilterKindSign(std::uint8_t kind) {
  switch (kind) {
    case TFilter::kEqual:
      return "=";
    case TFilter::kLess:
      return "<";
    case TFilter::kGreater:
      return ">";
    case TFilter::kLessOrEqual:
      return "≤";
    case TFilter::kGreaterOrEqual:
      return "≥";
    case TFilter::kNotEqual:
      return "≠";
    default:
      return "";
  }
}

bool ReadCellNumber(std::string_view cellText, long double& value) {
  return TryParseReal(cellText, FormatSettings().DecimalSeparator, value);
}

bool TFilter::AcceptsValue(long double c) const {
  switch (Kind) {
    case kEqual:
      return c == Value;
    case kLess:
      return c < Value;
    case kGreater:
      return c > Value;
    case kLessOrEqual:
      return c <= Value;
    case kGreaterOrEqual:
      return c >= Value;
    case kNotEqual:
      return c != Value;
    default:
      return false;
  }
}

bool TFilter::Accepts(std::string_view cellText) const {
  long double c = 0;
  return ReadCellNumber(cellText, c) && AcceptsValue(c);
}

namespace {

// The exponent of a general-format text written with at least four digits ("1E-9" becomes
// "1E-0009", "1.5E15" "1.5E0015"); a text without exponent stays.
std::string WithFourDigitExponent(std::string text) {
  const std::size_t mark = text.find('E');
  if (mark == std::string::npos) return text;
  std::size_t digits = mark + 1;
  if (digits < text.size() && text[digits] == '-') ++digits;
  const std::size_t count = text.size() - digits;
  if (count < 4) text.insert(digits, 4 - count, '0');
  return text;
}

}  // namespace

std::string TFilter::GetText() const {
  return std::string(FilterKindSign(Kind)) + " " +
         WithFourDigitExponent(FormatGeneralExtended(Value, 8));
}

// ---- sort values ------------------------------------------------------------------------------

long double NumericSortKey(std::string_view cellText) {
  long double value = 0;
  if (ReadCellNumber(cellText, value)) return value;
  return std::numeric_limits<long double>::denorm_min();
}

int CompareNumericAsc(std::string_view a, std::string_view b) {
  const long double x = NumericSortKey(a);
  const long double y = NumericSortKey(b);
  if (x < y) return -1;
  if (x > y) return 1;
  return 0;
}

int CompareNumericDesc(std::string_view a, std::string_view b) { return -CompareNumericAsc(a, b); }

// ---- the visible table ------------------------------------------------------------------------

std::int32_t TFiltredTable::RowCount() const {
  return (hasCaptionRow_ ? 1 : 0) + static_cast<std::int32_t>(rows_.size());
}

std::int32_t TFiltredTable::SourceRow(std::int32_t row) const {
  if (row < 0 || row >= RowCount()) return -1;
  if (hasCaptionRow_ && row == 0) return 0;
  return rows_[static_cast<std::size_t>(row - (hasCaptionRow_ ? 1 : 0))];
}

const std::string& TFiltredTable::Cell(std::int32_t col, std::int32_t row) const {
  if (col < 0 || col >= visibleCols_) return kEmpty;
  const std::int32_t source = SourceRow(row);
  return source < 0 ? kEmpty : source_.Cell(col, source);
}

void* TFiltredTable::Object(std::int32_t row) const {
  const std::int32_t source = SourceRow(row);
  return source < 0 ? nullptr : source_.Object(source);
}

const TFilterArray& TFiltredTable::ColumnFilters(std::int32_t col) const {
  if (col < 0 || static_cast<std::size_t>(col) >= filters_.size()) return kNoFilters;
  return filters_[static_cast<std::size_t>(col)];
}

bool TFiltredTable::ColumnFiltered(std::int32_t col) const {
  return col >= 0 && static_cast<std::size_t>(col) < columnFiltered_.size() &&
         columnFiltered_[static_cast<std::size_t>(col)] != 0;
}

void TFiltredTable::Reload() {
  const auto cols = static_cast<std::size_t>(source_.ColCount());
  filters_.resize(cols);
  columnFiltered_.resize(cols, 0);
  visibleCols_ = source_.ColCount();
  hasCaptionRow_ = source_.RowCount() > 0;
  rows_.resize(static_cast<std::size_t>(std::max(source_.RowCount() - 1, 0)));
  std::iota(rows_.begin(), rows_.end(), 1);
}

void TFiltredTable::ApplyFilters() {
  Reload();
  if (filtered_ && !FilterRows()) return;
  SetSort(sortColumn_, sortAscending_);
}

void TFiltredTable::ClearFilters() {
  for (TFilterArray& list : filters_) list.clear();
  ApplyFilters();
}

void TFiltredTable::SetColumnFilters(TFilterArray filters) {
  if (filterColumn_ >= 0 && static_cast<std::size_t>(filterColumn_) < filters_.size())
    filters_[static_cast<std::size_t>(filterColumn_)] = std::move(filters);
  ApplyFilters();
}

void TFiltredTable::SetFiltered(bool filtered) {
  filtered_ = filtered;
  if (filtered_) ApplyFilters();
}

void TFiltredTable::SetSort(std::int32_t column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  if (sortingEnabled_) SortRows(column, ascending);
}

// The columns of the list are taken in list order; every active condition of a column removes the
// rows it rejects. A row is shown when every active condition of every filterable column accepts
// it, so the conditions of one column are applied together on one reading of its cells. When no row
// is left, one empty row without an object stays and filtering ends.
bool TFiltredTable::FilterRows() {
  std::vector<const TFilter*> active;
  for (std::size_t i = 0; i < filterableCols_.size(); ++i) {
    const std::int32_t c = filterableCols_[i];
    if (c < 0 || c >= visibleCols_) continue;
    active.clear();
    for (const TFilter& f : filters_[static_cast<std::size_t>(c)])
      if (f.Active) active.push_back(&f);
    columnFiltered_[static_cast<std::size_t>(c)] = active.empty() ? 0 : 1;
    if (active.empty() || rows_.empty()) continue;
    std::erase_if(rows_, [&](std::int32_t row) {
      long double value = 0;
      if (!ReadCellNumber(source_.Cell(c, row), value)) return true;
      for (const TFilter* f : active)
        if (!f->AcceptsValue(value)) return true;
      return false;
    });
    if (rows_.empty()) {
      rows_.push_back(-1);
      MarkFilteredColumns(i + 1);
      return false;
    }
  }
  return true;
}

// After an early end the marks of the columns not visited still tell which columns hold an active
// condition, so that the captions show every condition that emptied the table.
void TFiltredTable::MarkFilteredColumns(std::size_t fromListPosition) {
  for (std::size_t i = fromListPosition; i < filterableCols_.size(); ++i) {
    const std::int32_t c = filterableCols_[i];
    if (c < 0 || c >= visibleCols_) continue;
    const TFilterArray& list = filters_[static_cast<std::size_t>(c)];
    columnFiltered_[static_cast<std::size_t>(c)] =
        std::any_of(list.begin(), list.end(), [](const TFilter& f) { return f.Active; }) ? 1 : 0;
  }
}

// Sorts by a key read once per row. NaN keys go after every number in either direction; equal keys
// keep their order (the comparison is a strict weak order, as std::stable_sort requires).
void TFiltredTable::SortRows(std::int32_t column, bool ascending) {
  if (column < 0 || column >= visibleCols_ || rows_.size() < 2) return;
  struct Keyed {
    long double Key;
    std::int32_t Row;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(rows_.size());
  for (std::int32_t row : rows_)
    keyed.push_back(
        {row < 0 ? NumericSortKey({}) : NumericSortKey(source_.Cell(column, row)), row});
  auto before = [ascending](const Keyed& a, const Keyed& b) {
    const bool aNan = std::isnan(a.Key);
    const bool bNan = std::isnan(b.Key);
    if (aNan || bNan) return !aNan && bNan;
    return ascending ? a.Key < b.Key : a.Key > b.Key;
  };
  std::stable_sort(keyed.begin(), keyed.end(), before);
  for (std::size_t i = 0; i < keyed.size(); ++i) rows_[i] = keyed[i].Row;
}
