/*
 * Stores a grid of text cells as one array of doubles per column, so that numeric columns can be
 * read and written as plain number arrays while every cell still reads back as text. A text is
 * kept as a number when it is exactly the 15-digit general format of that number, as a tagged NaN
 * for "", "Nan", "+Inf" and "-Inf", and otherwise as an index into a shared text store whose freed
 * slots are reused. Each column counts its cells without a number and its text cells; every write
 * keeps these counts exact, and NumericCells and ReleaseRange rely on them to skip scans. Bulk
 * column writes convert values on several threads and store the remaining texts afterwards on one
 * thread.
 */
#include "core/grid/StringGridData.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/concurrency/ParallelFor.h"
#include "core/expression/UnitStringExpression.h"
#include "core/text/GeneralTextValue.h"
#include "core/text/NumberText.h"

namespace {

// A cell is one double. A finite double is a number cell. Every other cell is a quiet NaN whose
// payload says what it holds: bits 48..50 the kind, bits 0..47 the index of a stored text.
enum class Kind : std::uint64_t {
  Number = 0,
  Empty = 1,
  Nan = 2,
  PlusInf = 3,
  MinusInf = 4,
  Text = 5
};

// kTagBits sets the exponent and the top fraction bit, which makes a quiet NaN; kExponentBits is
// the exponent alone, all ones for every infinity and NaN, so IsNumber holds exactly for finite
// doubles.
constexpr std::uint64_t kTagBits = 0x7FF8'0000'0000'0000ULL;
constexpr std::uint64_t kExponentBits = 0x7FF0'0000'0000'0000ULL;
constexpr std::uint64_t kIndexBits = (1ULL << 48) - 1;

// The index is ORed in unmasked, so it is expected below 2^48 and must not reach the kind bits.
double Tag(Kind kind, std::uint64_t index = 0) {
  return std::bit_cast<double>(kTagBits | (static_cast<std::uint64_t>(kind) << 48) | index);
}

bool IsNumber(double slot) {
  return (std::bit_cast<std::uint64_t>(slot) & kExponentBits) != kExponentBits;
}

// Only the three kind bits are read, so the index of a text cell never changes its kind.
Kind KindOf(double slot) {
  if (IsNumber(slot)) return Kind::Number;
  return static_cast<Kind>((std::bit_cast<std::uint64_t>(slot) >> 48) & 7);
}

std::size_t TextIndex(double slot) {
  return static_cast<std::size_t>(std::bit_cast<std::uint64_t>(slot) & kIndexBits);
}

// The empty tag carries index 0; cells filled by FillEmpty and InsertRow hold it and count as
// non-numbers.
const double kEmpty = Tag(Kind::Empty);

// The texts of the non-finite values as the general format writes them.
Kind SpecialKind(std::string_view text) {
  // Kind::Number here only means "none of the special texts"; StoreText then chooses between a
  // number cell and a stored text.
  if (text.empty()) return Kind::Empty;
  if (text == "Nan") return Kind::Nan;
  if (text == "+Inf") return Kind::PlusInf;
  if (text == "-Inf") return Kind::MinusInf;
  return Kind::Number;
}

double NonFiniteTag(double value) {
  if (std::isnan(value)) return Tag(Kind::Nan);
  return Tag(value > 0 ? Kind::PlusInf : Kind::MinusInf);
}

// The number of a text that is exactly the 15-digit general format of that number, when the
// number can be kept instead of the text.
bool CanonicalNumber(std::string_view text, double& value) {
  char separator = FormatSettings().DecimalSeparator;
  if (text.size() >= kGeneralTextCapacity) return false;
  // Only digits, '-', 'E' and the separator pass, so "+1" or " 1" is kept as a text and reads back
  // unchanged.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == 'E' || c == separator)) return false;
  double r = 0;
  if (!TryParseDouble(text, separator, r) || !KeepsItsText(r)) return false;
  char out[kGeneralTextCapacity];
  std::size_t n = FormatGeneralTo(out, r, 15, separator);
  // The round trip is what lets a number cell read back as the same text: a text the format would
  // write differently stays a text.
  if (std::string_view(out, n) != text) return false;
  value = r;
  return true;
}

}  // namespace

// Rows first: with no columns yet SetRowCount only records the count, and SetColCount then makes
// each new column that many cells long.
TStringGridData::TStringGridData(int colCount, int rowCount) {
  SetRowCount(rowCount);
  SetColCount(colCount);
}

void TStringGridData::FillEmpty(TCells& cells, std::size_t first) {
  if (first >= cells.size()) return;
  double* const empty = cells.data() + first;
  // Only writes the empty tags, in parallel; each caller adds these cells to NonNumbers itself.
  ParallelFor(cells.size() - first, kSmallWork, [empty](int, std::size_t begin, std::size_t end) {
    std::fill(empty + begin, empty + end, kEmpty);
  });
}

bool TStringGridData::Inside(int col, int row) const {
  return col >= 0 && col < ColCount() && row >= 0 && row < rowCount_;
}

// Undoes the counting of a slot before it is overwritten or dropped. A text slot's string memory
// is given up by swapping with an empty string and its index goes on freeTexts_ for StoreText to
// reuse, so a text index is valid only while its cell holds it.
void TStringGridData::Release(Column& column, double slot) {
  if (IsNumber(slot)) return;
  --column.NonNumbers;
  if (KindOf(slot) != Kind::Text) return;
  --column.Texts;
  std::size_t i = TextIndex(slot);
  std::string().swap(texts_[i]);
  freeTexts_.push_back(i);
}

// Single-cell writes go through here so that NonNumbers and Texts stay equal to what the column's
// cells hold.
void TStringGridData::Put(int col, int row, double slot) {
  Column& column = columns_[Index(col)];
  Release(column, column.Cells[Index(row)]);
  column.Cells[Index(row)] = slot;
  if (!IsNumber(slot)) ++column.NonNumbers;
  if (KindOf(slot) == Kind::Text) ++column.Texts;
}

double TStringGridData::StoreText(std::string_view text) {
  Kind special = SpecialKind(text);
  if (special != Kind::Number) return Tag(special);
  double value = 0;
  if (CanonicalNumber(text, value)) return value;
  std::size_t index = 0;
  // The most recently freed index is reused before the store grows.
  if (!freeTexts_.empty()) {
    index = static_cast<std::size_t>(freeTexts_.back());
    freeTexts_.pop_back();
    texts_[index] = text;
  } else {
    index = texts_.size();
    texts_.emplace_back(text);
  }
  return Tag(Kind::Text, index);
}

double TStringGridData::StoreValue(double value) {
  if (!std::isfinite(value)) return NonFiniteTag(value);
  // The number kept is the one the value's 15-digit text reads back as, so the cell's text and
  // number agree; a value whose text that double does not render again is stored as the text.
  double r = GeneralTextValue(value);
  if (KeepsItsText(r)) return r;
  return StoreText(FormatGeneral(value, 15));
}

std::string TStringGridData::SlotText(double slot) const {
  switch (KindOf(slot)) {
    case Kind::Number:
      return FormatGeneral(slot, 15);
    case Kind::Empty:
      return {};
    case Kind::Nan:
      return "Nan";
    case Kind::PlusInf:
      return "+Inf";
    case Kind::MinusInf:
      return "-Inf";
    case Kind::Text:
      return texts_[TextIndex(slot)];
  }
  return {};
}

double TStringGridData::SlotNumber(double slot) const {
  switch (KindOf(slot)) {
    case Kind::Number:
      return slot;
    case Kind::Text:
      // Text cells are parsed leniently, so a text cell may still give a number; the special kinds
      // give 0.
      return ParseNumberLenient(texts_[TextIndex(slot)]);
    default:
      return 0;  // "", "Nan", "+Inf" and "-Inf" hold no digits
  }
}

void TStringGridData::SetColCount(int count) {
  // Negative counts become 0. Cells of dropped columns are released first so their texts go back
  // to the free list.
  count = std::max(count, 0);
  for (std::size_t c = Index(count); c < columns_.size(); ++c)
    for (double slot : columns_[c].Cells) Release(columns_[c], slot);
  // New columns are made one by one: copying one made beforehand would write their cells twice.
  columns_.resize(std::min(columns_.size(), Index(count)));
  columns_.reserve(Index(count));
  while (columns_.size() < Index(count)) {
    // A new column is all empty, so its NonNumbers starts at the row count.
    columns_.push_back(Column{TCells(Index(rowCount_)), Index(rowCount_)});
    FillEmpty(columns_.back().Cells, 0);
  }
  // -1 marks a column that uses DefaultColWidth.
  widths_.resize(Index(count), -1);
}

void TStringGridData::SetRowCount(int count) {
  count = std::max(count, 0);
  for (Column& column : columns_) {
    for (std::size_t r = Index(count); r < column.Cells.size(); ++r)
      Release(column, column.Cells[r]);
    const std::size_t kept = std::min(column.Cells.size(), Index(count));
    // Added cells will be empty, so they are counted as non-numbers before FillEmpty writes them.
    if (Index(count) > column.Cells.size()) column.NonNumbers += Index(count) - column.Cells.size();
    column.Cells.resize(Index(count));
    FillEmpty(column.Cells, kept);
  }
  rowCount_ = count;
}

std::string TStringGridData::Cell(int col, int row) const {
  return Inside(col, row) ? SlotText(SlotValue(col, row)) : std::string();
}

void TStringGridData::SetCell(int col, int row, std::string_view text) {
  if (!Inside(col, row)) return;
  Put(col, row, StoreText(text));
}

void TStringGridData::SetCellValue(int col, int row, double value) {
  if (!Inside(col, row)) return;
  Put(col, row, StoreValue(value));
}

double TStringGridData::CellValue(int col, int row) const {
  return Inside(col, row) ? SlotNumber(SlotValue(col, row)) : 0;
}

bool TStringGridData::CellIsEmpty(int col, int row) const {
  return !Inside(col, row) || KindOf(SlotValue(col, row)) == Kind::Empty;
}

void TStringGridData::SetColumnValues(int col, int firstRow, std::span<const double> values) {
  SetColumnValues(col, firstRow, TStridedValues{values.data(), 1, values.size()});
}

void TStringGridData::SetColumnValues(int col, int firstRow, std::size_t count,
                                      const std::function<double(std::size_t)>& value) {
  PutColumnValues(col, firstRow, count, value);
}

void TStringGridData::SetColumnValues(int col, int firstRow, TStridedValues values) {
  PutColumnValues(col, firstRow, values.Count, values);
}

namespace {

// What a conversion of values into cells left: the indexes of the values whose cells are still
// to take their texts (ascending) and the number of cells without a number, those included.
struct TConverted {
  std::vector<std::size_t> Texts;
  std::size_t NonNumbers = 0;
};

// cells[i] of value v and r = GeneralTextValue(v): the number r, a non-finite value's tag, or
// empty for a value whose text the nearest double does not render again (listed in `texts`).
inline void PutConverted(double v, double r, std::size_t i, double* cells,
                         std::vector<std::size_t>& texts, std::size_t& nonNumbers) {
  // For example v = +Inf gives the PlusInf tag and counts as a non-number; a finite v whose r
  // keeps its text becomes r itself.
  if (!std::isfinite(v)) {
    cells[i] = NonFiniteTag(v);
    ++nonNumbers;
  } else if (KeepsItsText(r)) {
    cells[i] = r;
  } else {
    // The Empty placeholder is later replaced by a stored text; since both are non-numbers, the
    // cell is counted here already.
    cells[i] = kEmpty;
    texts.push_back(i);
    ++nonNumbers;
  }
}

// The values converted on the cores, `share(begin, end, texts, nonNumbers)` converting one range
// of them; the texts are stored afterwards on one thread (a grid's text store is not shared).
template <class Share>
TConverted ConvertShares(std::size_t count, const Share& share) {
  // One text list and one count per worker, so the workers share no written state; the worker
  // count follows from the number of kSmallWork-sized pieces.
  const int workers = WorkerCount(0, (count + kSmallWork - 1) / kSmallWork);
  std::vector<std::vector<std::size_t>> texts(static_cast<std::size_t>(workers));
  std::vector<std::size_t> nonNumbers(static_cast<std::size_t>(workers), 0);
  ParallelFor(count, kSmallWork, [&](int worker, std::size_t begin, std::size_t end) {
    const std::size_t w = static_cast<std::size_t>(worker);
    share(begin, end, texts[w], nonNumbers[w]);
  });
  TConverted converted;
  // The per-worker lists are joined in worker order.
  for (std::size_t w = 0; w < texts.size(); ++w) {
    converted.Texts.insert(converted.Texts.end(), texts[w].begin(), texts[w].end());
    converted.NonNumbers += nonNumbers[w];
  }
  return converted;
}

// cells[i] := the cell of values(i) for i < count (see PutConverted), one value at a time.
template <class Value>
TConverted ConvertValues(std::size_t count, const Value& values, double* cells) {
  return ConvertShares(count, [&](std::size_t begin, std::size_t end,
                                  std::vector<std::size_t>& texts, std::size_t& nonNumbers) {
    for (std::size_t i = begin; i < end; ++i) {
      const double v = values(i);
      PutConverted(v, std::isfinite(v) ? GeneralTextValue(v) : 0, i, cells, texts, nonNumbers);
    }
  });
}

// The same for strided values, their numbers computed many at a time (GeneralTextValues) into
// the cells, then classified.
TConverted ConvertValues(std::size_t count, const TStridedValues& values, double* cells) {
  return ConvertShares(count, [&](std::size_t begin, std::size_t end,
                                  std::vector<std::size_t>& texts, std::size_t& nonNumbers) {
    // Each r is written straight into the destination cells, which PutConverted then reads as r
    // and overwrites with the final slot.
    GeneralTextValues(values.First + begin * values.Stride, values.Stride, end - begin,
                      cells + begin);
    for (std::size_t i = begin; i < end; ++i)
      PutConverted(values(i), cells[i], i, cells, texts, nonNumbers);
  });
}

std::size_t NonNumbersIn(const double* cells, std::size_t count) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) n += IsNumber(cells[i]) ? 0 : 1;
  return n;
}

}  // namespace

// Takes the range's cells out of the counts before a bulk write overwrites them.
void TStringGridData::ReleaseRange(Column& column, std::size_t first, std::size_t count) {
  if (column.NonNumbers == 0) return;  // numbers alone: nothing to release
  double* cells = column.Cells.data() + first;
  if (column.Texts == 0) {  // no text to drop: only the count of the cells without a number
    const std::size_t size = column.Cells.size();
    // When every cell is a non-number, so is each one in the range, and subtracting count is
    // exact.
    if (column.NonNumbers == size) {
      column.NonNumbers -= count;
    } else if (count <= size - count) {
      column.NonNumbers -= NonNumbersIn(cells, count);
    } else {  // the cells around the range (typically a header row) are fewer
      const double* all = column.Cells.data();
      column.NonNumbers =
          NonNumbersIn(all, first) + NonNumbersIn(all + first + count, size - first - count);
    }
    return;
  }
  // With texts present each cell is released so its text index is freed.
  for (std::size_t i = 0; i < count; ++i) Release(column, cells[i]);
}

template <class Value>
void TStringGridData::StoreValueTexts(Column& column, double* cells,
                                      std::span<const std::size_t> indexes, const Value& value) {
  // Only the listed cells are visited; Texts grows here, while NonNumbers was already counted by
  // the conversion.
  for (std::size_t i : indexes) {
    cells[i] = StoreText(FormatGeneral(value(i), 15));
    if (KindOf(cells[i]) == Kind::Text) ++column.Texts;
  }
}

template <class Value>
void TStringGridData::PutColumnValues(int col, int firstRow, std::size_t size,
                                      const Value& values) {
  if (col < 0 || col >= ColCount() || firstRow < 0 || firstRow >= rowCount_) return;
  // Writes past the last row are cut off: with 10 rows, firstRow 8 and 5 values, only 2 cells are
  // written.
  std::size_t count = std::min(size, Index(rowCount_ - firstRow));
  Column& column = columns_[Index(col)];
  // Releasing comes first; converting over the old cells would leave their texts in the store and
  // their counts behind.
  ReleaseRange(column, Index(firstRow), count);
  double* cells = column.Cells.data() + firstRow;
  const TConverted converted = ConvertValues(count, values, cells);
  StoreValueTexts(column, cells, converted.Texts, values);
  column.NonNumbers += converted.NonNumbers;
}

void TStringGridData::SetColumnCells(int col, int firstRow, const TColumnCells& source,
                                     std::size_t from, std::size_t size) {
  if (col < 0 || col >= ColCount() || firstRow < 0 || firstRow >= rowCount_ ||
      from >= source.Size())
    return;
  std::size_t count = std::min({size, Index(rowCount_ - firstRow), source.Size() - from});
  Column& column = columns_[Index(col)];
  ReleaseRange(column, Index(firstRow), count);
  double* cells = column.Cells.data() + firstRow;
  std::copy_n(source.cells_.begin() + static_cast<std::ptrdiff_t>(from), count, cells);
  const auto& texts = source.texts_;
  // lower_bound needs texts_ ordered by index; it finds the first entry at or after `from`.
  auto text = std::lower_bound(texts.begin(), texts.end(), from,
                               [](const auto& entry, std::size_t i) { return entry.first < i; });
  for (; text != texts.end() && text->first < from + count; ++text) {
    double& cell = cells[text->first - from];
    // The source keeps the value, not its text, so each is formatted and stored in this grid's own
    // text store, at its index shifted by `from`.
    cell = StoreText(FormatGeneral(text->second, 15));
    if (KindOf(cell) == Kind::Text) ++column.Texts;
  }
  // The copied tags and placeholders are counted by a scan only when the source had any
  // non-number.
  if (source.nonNumbers_ > 0) column.NonNumbers += NonNumbersIn(cells, count);
}

// Converts values once without a grid, so that SetColumnCells can later copy the cells into a
// grid; values that need a text are kept as (index, value) pairs.
TColumnCells::TColumnCells(std::size_t count, const std::function<double(std::size_t)>& value)
    : cells_(count) {
  const TConverted converted = ConvertValues(count, value, cells_.data());
  for (std::size_t i : converted.Texts) texts_.emplace_back(i, value(i));
  nonNumbers_ = converted.NonNumbers;
}

TColumnCells::TColumnCells(TStridedValues values) : cells_(values.Count) {
  const TConverted converted = ConvertValues(values.Count, values, cells_.data());
  for (std::size_t i : converted.Texts) texts_.emplace_back(i, values(i));
  nonNumbers_ = converted.NonNumbers;
}

const double* TStringGridData::NumericCells(int col, int firstRow, int count) const {
  // Written as firstRow > rowCount_ - count so that firstRow + count cannot overflow.
  if (col < 0 || col >= ColCount() || firstRow < 0 || count < 0 || firstRow > rowCount_ - count)
    return nullptr;
  const Column& column = columns_[Index(col)];
  const double* cells = column.Cells.data() + firstRow;
  static const double kNone = 0;
  // An empty range still gets a non-null pointer, so nullptr only ever means that some cell holds
  // no number.
  if (count == 0) return &kNone;
  if (column.NonNumbers == 0) return cells;
  // Count the cells without a number on the shorter side of the range: inside it, or around it
  // (typically a header row) against the column's count.
  auto nonNumbers = [&](std::size_t begin, std::size_t end) {
    std::size_t n = 0;
    for (std::size_t r = begin; r < end; ++r) n += IsNumber(column.Cells[r]) ? 0 : 1;
    return n;
  };
  const std::size_t first = Index(firstRow);
  const std::size_t last = first + Index(count);
  bool allNumbers = false;
  // Scans the shorter side. Example: 1001 cells, a caption in row 0, firstRow 1 and count 1000:
  // 1000 exceeds 1, so only row 0 is scanned; if it is the column's only non-number, the range
  // holds none.
  if (Index(count) <= column.Cells.size() - Index(count)) {
    allNumbers = nonNumbers(first, last) == 0;
  } else {
    allNumbers = nonNumbers(0, first) + nonNumbers(last, column.Cells.size()) == column.NonNumbers;
  }
  return allNumbers ? cells : nullptr;
}

void TStringGridData::ReadCellValues(int col, int firstRow, int count, double* out) const {
  for (int i = 0; i < count; ++i) out[i] = CellValue(col, firstRow + i);
}

void TStringGridData::ExchangeCells(int col, int rowA, int rowB) {
  if (!Inside(col, rowA) || !Inside(col, rowB)) return;
  TCells& cells = columns_[Index(col)].Cells;
  std::swap(cells[Index(rowA)], cells[Index(rowB)]);
}

void TStringGridData::DeleteRow(int row) {
  if (row < 0 || row >= rowCount_) return;
  for (Column& column : columns_) {
    // Release before erase so that a text index goes back to the free list.
    Release(column, column.Cells[Index(row)]);
    column.Cells.erase(column.Cells.begin() + row);
  }
  --rowCount_;
}

void TStringGridData::InsertRow(int row) {
  // row == rowCount_ is allowed and appends a row.
  if (row < 0 || row > rowCount_) return;
  for (Column& column : columns_) {
    column.Cells.insert(column.Cells.begin() + row, kEmpty);
    ++column.NonNumbers;
  }
  ++rowCount_;
}

int TStringGridData::ColWidth(int col) const {
  // A negative stored width means the default.
  if (col < 0 || col >= ColCount() || widths_[Index(col)] < 0) return DefaultColWidth;
  return widths_[Index(col)];
}

void TStringGridData::SetColWidth(int col, int width) {
  // Widths are clamped to 0; a width of 0 is how HideGridColumn hides a column.
  if (col >= 0 && col < ColCount()) widths_[Index(col)] = std::max(width, 0);
}

void TStringGridData::ResetColWidth(int col) {
  if (col >= 0 && col < ColCount()) widths_[Index(col)] = -1;
}

// Uses the grid's cells in place when every cell of the range is a number; otherwise copy_ holds
// CellValue of each cell (0 where nothing parses), and with a null grid it is count zeros.
TColumnNumbers::TColumnNumbers(const TStringGridData* grid, int col, int firstRow, int count) {
  count = std::max(count, 0);
  if (grid != nullptr) view_ = grid->NumericCells(col, firstRow, count);
  if (view_ != nullptr) return;
  copy_.assign(static_cast<std::size_t>(count), 0.0);
  if (grid != nullptr) grid->ReadCellValues(col, firstRow, count, copy_.data());
}

std::vector<TColumnNumbers> ReadColumnNumbers(const TStringGridData* grid,
                                              std::span<const int> columns, int firstRow,
                                              int count) {
  std::vector<TColumnNumbers> out;
  out.reserve(columns.size());
  for (int column : columns) out.emplace_back(grid, column, firstRow, count);
  return out;
}
