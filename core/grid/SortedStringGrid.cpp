#include "core/grid/SortedStringGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/expression/UnitStringExpression.h"
#include "core/text/TextFiles.h"

namespace {

// The key of a row's cell in the order of the user's locale (LC_COLLATE): two keys compare with
// the byte order as the texts compare with the locale's collation.
std::string CollationKey(const std::string& text) {
  std::size_t n = std::strxfrm(nullptr, text.c_str(), 0);
  std::string key(n + 1, '\0');
  std::strxfrm(key.data(), text.c_str(), n + 1);
  key.resize(n);
  return key;
}

// Exchange sort of keys[0 ..]: for every i and every later j the pair is exchanged when out of
// order. Returns, for each position, the index of the key that ends there.
template <typename Key>
std::vector<std::size_t> ExchangeOrder(std::vector<Key> keys, bool descending) {
  std::vector<std::size_t> from(keys.size());
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = i;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j)
      if (descending ? keys[i] < keys[j] : keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        std::swap(from[i], from[j]);
      }
  return from;
}

// The fields of every line of a text file, held by what the lines hold: one text per field and
// one count per line (an empty line costs four bytes).
struct SplitText {
  std::vector<std::string> Fields;  // the fields of all lines, line after line
  std::vector<std::uint32_t> Ends;  // per line: the end of its fields in Fields

  std::size_t Lines() const { return Ends.size(); }
  std::size_t Begin(std::size_t line) const { return line == 0 ? 0 : Ends[line - 1]; }
  int Count(std::size_t line) const { return static_cast<int>(Ends[line] - Begin(line)); }
};

// Lines end with LF, CR LF or CR; a line end at the very end starts no further line. Each line is
// split into one reused vector and only its fields are kept. An error reading the file is thrown.
template <typename Split>
SplitText SplitFile(const std::string& fileName, Split split) {
  const std::string text = ReadTextFile(fileName);
  SplitText out;
  StrVector items;
  auto take = [&](std::string_view line) {
    const int count = split(line, items);
    for (int k = 0; k < count; ++k)
      out.Fields.push_back(std::move(items[static_cast<std::size_t>(k)]));
    out.Ends.push_back(static_cast<std::uint32_t>(out.Fields.size()));
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    take(std::string_view(text).substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) take(std::string_view(text).substr(start));
  return out;
}

int MostFields(const SplitText& lines) {
  int most = 0;
  for (std::size_t i = 0; i < lines.Lines(); ++i) most = std::max(most, lines.Count(i));
  return most;
}

// The index of the last line with a field, -1 when none has one.
int LastLineWithField(const SplitText& lines) {
  for (std::size_t i = lines.Lines(); i-- > 0;)
    if (lines.Count(i) > 0) return static_cast<int>(i);
  return -1;
}

// Field k of line i into cell (k + offset, i + offset).
void WriteFields(const SplitText& lines, int offset, TStringGridData& grid) {
  for (std::size_t i = 0; i < lines.Lines(); ++i)
    for (int k = 0; k < lines.Count(i); ++k)
      grid.SetCell(k + offset, static_cast<int>(i) + offset,
                   lines.Fields[lines.Begin(i) + static_cast<std::size_t>(k)]);
}

// The layout with a numbered header row and column.
void FillNumbered(const SplitText& lines, TStringGridData& grid) {
  grid.SetRowCount(static_cast<int>(lines.Lines()) + 1);
  grid.SetColCount(std::max(grid.ColCount(), MostFields(lines) + 1));
  WriteFields(lines, 1, grid);
  grid.SetRowCount(LastLineWithField(lines) + 2);
  for (int k = 1; k < grid.ColCount(); ++k) grid.SetCell(k, 0, IntegerToText(k));
  for (int i = 1; i < grid.RowCount(); ++i) grid.SetCell(0, i, IntegerToText(i));
}

}  // namespace

void TSortedStringGrid::Init(TStringGridData* grid, int lastColumn, int firstRow) {
  Grid = grid;
  LastColumn = lastColumn;
  FirstRow = firstRow;
  SavedRowCount = grid != nullptr ? grid->RowCount() : 0;
  Filtered = false;
  hiddenRows_.clear();
}

int TSortedStringGrid::MovingColumns() const {
  return Grid == nullptr ? 0 : std::min(LastColumn, Grid->ColCount() - 1) + 1;
}

void TSortedStringGrid::Restore() {
  if (Grid == nullptr) return;
  if (Filtered) {
    int visible = Grid->RowCount();
    Grid->SetRowCount(SavedRowCount);
    for (std::size_t h = 0; h < hiddenRows_.size(); ++h) {
      int row = visible + static_cast<int>(h);
      for (std::size_t c = 0; c < hiddenRows_[h].size(); ++c)
        Grid->SetCell(static_cast<int>(c), row, hiddenRows_[h][c]);
    }
    hiddenRows_.clear();
  } else {
    SavedRowCount = Grid->RowCount();
  }
  Filtered = false;
}

void TSortedStringGrid::SwapRows(int a, int b) {
  for (int c = 0; c < MovingColumns(); ++c) Grid->ExchangeCells(c, a, b);
}

void TSortedStringGrid::Sort(int column, int mode, int order) {
  if (Grid == nullptr || FirstRow < 0 || Grid->RowCount() - FirstRow <= 1) return;
  const int rows = Grid->RowCount() - FirstRow;
  std::vector<std::size_t> from;
  if (mode == 0) {
    std::vector<std::int32_t> keys;
    for (int r = 0; r < rows; ++r) keys.push_back(TextToInteger(Grid->Cell(column, FirstRow + r)));
    from = ExchangeOrder(std::move(keys), order == 1);
  } else {
    std::vector<std::string> keys;
    for (int r = 0; r < rows; ++r) keys.push_back(CollationKey(Grid->Cell(column, FirstRow + r)));
    from = ExchangeOrder(std::move(keys), order == 1);
  }
  // Apply the order with exchanges, one cycle of the permutation at a time.
  std::vector<bool> done(from.size(), false);
  for (std::size_t start = 0; start < from.size(); ++start) {
    if (done[start]) continue;
    done[start] = true;
    for (std::size_t cur = start; from[cur] != start; cur = from[cur]) {
      SwapRows(FirstRow + static_cast<int>(cur), FirstRow + static_cast<int>(from[cur]));
      done[from[cur]] = true;
    }
  }
}

void TSortedStringGrid::FilterRows(int column, std::string_view text) {
  if (Grid == nullptr || FirstRow < 0 || Grid->RowCount() - FirstRow <= 1) return;
  const int rows = Grid->RowCount();
  if (!Filtered) {
    SavedRowCount = rows;
    Filtered = true;
    hiddenRows_.clear();
  }
  int next = FirstRow;
  for (int r = FirstRow; r < rows; ++r)
    if (Grid->Cell(column, r) == text) SwapRows(r, next++);
  std::vector<std::vector<std::string>> hidden;
  for (int r = next; r < rows; ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < Grid->ColCount(); ++c) cells.push_back(Grid->Cell(c, r));
    hidden.push_back(std::move(cells));
  }
  hiddenRows_.insert(hiddenRows_.begin(), std::make_move_iterator(hidden.begin()),
                     std::make_move_iterator(hidden.end()));
  Grid->SetRowCount(next);
}

void DeleteGridRow(TPStringGrid grid, int row) { DeleteGridRow(*grid, row); }

void DeleteGridRow(TStringGridData& grid, int row) {
  if (row < 0 || row >= grid.RowCount()) return;
  grid.Row = row;
  grid.DeleteRow(row);
}

void InsertGridRow(TPStringGrid grid, int row) { InsertGridRow(*grid, row); }

void InsertGridRow(TStringGridData& grid, int row) {
  if (row < 0 || row >= grid.RowCount()) return;
  grid.Row = row;
  grid.InsertRow(row == grid.RowCount() - 1 ? grid.RowCount() : row);
}

void HideGridColumn(TPStringGrid grid, int column) { HideGridColumn(*grid, column); }

void HideGridColumn(TStringGridData& grid, int column) { grid.SetColWidth(column, 0); }

void ScaleGridColumn(TPStringGrid grid, int column, double factor) {
  grid->SetColWidth(column, static_cast<int>(RoundToInteger(grid->DefaultColWidth * factor)));
}

void ResetGridColumn(TStringGridData& grid, int column) { grid.ResetColWidth(column); }

bool LoadGridFromTextFile(const std::string& fileName, TStringGridData& grid) {
  FillNumbered(SplitFile(fileName, SplitByBlanks), grid);
  return true;
}

bool LoadGridFromTextFileSep(const std::string& fileName, std::string_view separators,
                             bool withHeaders, TStringGridData& grid) {
  const SplitText lines = SplitFile(fileName, [separators](std::string_view s, StrVector& items) {
    return SplitByDelimiters(s, separators, items);
  });
  grid.FixedRows = 0;
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < std::min(grid.ColCount(), 100); ++c) grid.SetCell(c, r, "");
  if (withHeaders) {
    FillNumbered(lines, grid);
    return true;
  }
  grid.SetRowCount(static_cast<int>(lines.Lines()));
  grid.SetColCount(MostFields(lines));
  WriteFields(lines, 0, grid);
  grid.SetRowCount(LastLineWithField(lines) + 1);
  return true;
}
