/*
 * Turns the result of reading a workbook's first worksheet into the text table of TLoadData, and
 * keeps its marks, parameter list and listeners in step with it. ReadFile only reads and changes
 * no table. ApplyRead takes the result over: it sizes the table with one extra header row and
 * column, numbers the headers and sets the default marks. Each mark setter repaints, rebuilds the
 * parameter list where the list depends on that mark, and fires DoChange. Cells resolves a cell in
 * order: a user edit, then a header number, then the sheet cell one row and column up.
 */
#include "core/xlsx/classGridExcelData.h"

#include <algorithm>
#include <filesystem>

#include "core/base/Messages.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtils.h"

// Only the date and time separators and patterns are copied into the options; every other setting
// keeps its default, and without formats all of them do.
TXlsxReadResult TLoadData::ReadFile(const std::string& fileName, const TXlsxProgress& progress,
                                    const TFormatSettings* dateTimeFormats) {
  TXlsxReadOptions options;
  options.FileName = fileName;
  options.Progress = progress;
  if (dateTimeFormats != nullptr) {
    options.Settings.DateSeparator = dateTimeFormats->DateSeparator;
    options.Settings.ShortDateFormat = dateTimeFormats->ShortDateFormat;
    options.Settings.TimeSeparator = dateTimeFormats->TimeSeparator;
    options.Settings.LongTimeFormat = dateTimeFormats->LongTimeFormat;
  }
  return ReadFirstWorksheet(options);
}

void TLoadData::LoadFromFile(const std::string& fileName, const TXlsxProgress& progress) {
  ApplyRead(fileName, ReadFile(fileName, progress));
}

void TLoadData::ApplyRead(const std::string& fileName, TXlsxReadResult&& read) {
  // A cancelled read leaves everything as it was, Loaded and FileName included.
  if (read.Status == TXlsxStatus::Cancelled) return;
  // While this is false, DrawCellColor gives no colour. After an open failure it is set back to
  // true with the old cells and marks still in place.
  loaded_ = false;
  fileName_ = std::filesystem::path(fileName).filename().string();
  if (read.Status == TXlsxStatus::OpenFailed) {
    ShowMessage("Ошибка открытия файла!");
    Repaint();
    loaded_ = true;
    return;
  }

  // The table covers the cells read and, after a failure, the cell that could not be read and
  // the size the sheet declares (the cells after the failure empty).
  int rows = read.LastRow + 1;
  int cols = read.LastColumn + 1;
  bool failed = read.Status == TXlsxStatus::ReadFailed;
  if (failed) {
    // For example, cells read up to row 4, a failure at row 9 and a declared last row of 19 (all
    // from 0) give rows = max(5, 10, 20) = 20.
    rows = std::max({rows, read.FailedRow + 1, read.DeclaredLastRow + 1});
    cols = std::max({cols, read.FailedColumn + 1, read.DeclaredLastColumn + 1});
  }
  // One more row and one more column for the headers: a sheet of 20 rows and 3 columns becomes a
  // 21 x 4 table.
  rowCount_ = rows + 1;
  colCount_ = cols + 1;
  sheet_ = std::move(read.Cells);
  edits_.clear();
  headerTexts_.Clear();
  // Row and column headers share this one column of texts. Numbering up to the larger count serves
  // both: 20 rows and 3 columns give "1" ... "20".
  for (int i = 1; i <= std::max(rows, cols); ++i) headerTexts_.Set(0, i - 1, IntegerText(i));
  if (failed)
    ShowMessage("Ошибка загрузки!" + IntegerText(read.FailedRow + 1) + "/" +
                IntegerText(read.FailedColumn + 1));
  loaded_ = true;

  // Name row 1 and time column 1, and data from row 2, or from row 1 when the sheet has a single
  // row. Each setter fires DoChange, so one load fires OnChange several times. SetFirstDataRow
  // fires nothing when the row equals the one kept from the previous sheet.
  if (rowCount_ > 1 && colCount_ > 1) {
    SetNameRow(1);
    SetTimeColumn(1);
    SetFirstDataRow(rowCount_ < 3 ? 1 : 2);
  } else {
    ResetMarks();  // an empty sheet: no marks may point outside the 1 x 1 table
  }
  Repaint();
  DoChange();
}

void TLoadData::ResetMarks() {
  timeColumn_ = 0;
  nameRow_ = 0;
  firstDataRow_ = 0;
  paramNames_.clear();
  paramColumns_.clear();
}

void TLoadData::SetTimeColumn(int column) { SetListMark(timeColumn_, column, colCount_); }

void TLoadData::SetNameRow(int row) { SetListMark(nameRow_, row, rowCount_); }

// The range 1 ... count - 1 is the non-header columns or rows. The list is rebuilt and DoChange
// fired even when the value does not change.
void TLoadData::SetListMark(int& mark, int value, int count) {
  if (value < 1 || value > count - 1) return;
  mark = value;
  Repaint();
  BuildParameterList();
  DoChange();
}

void TLoadData::SetFirstDataRow(int row) {
  if (row < 1 || row > rowCount_ - 1 || row == firstDataRow_) return;
  firstDataRow_ = row;
  DoFirstRowChanged();
  Repaint();
  DoChange();
}

// Names are read through Cells, so an edit in the name row is taken up at the next rebuild. The
// time column is skipped even when it has a name.
void TLoadData::BuildParameterList() {
  paramNames_.clear();
  paramColumns_.clear();
  for (int i = 1; i <= colCount_ - 1; ++i) {
    std::string_view name = Cells(i, nameRow_);
    if (TrimControl(name).empty() || i == timeColumn_) continue;
    paramNames_.emplace_back(Utf8Prefix(name, kMaxParamNameBytes));
    paramColumns_.push_back(i);
  }
}

// With both counts at 1, Cells answers "" for every cell but (0, 0).
void TLoadData::Clear() {
  loaded_ = false;
  sheet_.Clear();
  edits_.clear();
  headerTexts_.Clear();
  rowCount_ = 1;
  colCount_ = 1;
}

void TLoadData::DoFirstRowChanged() {
  if (OnFirstRowChanged) OnFirstRowChanged(*this);
}

void TLoadData::DoChange() {
  if (OnChange) OnChange(*this);
  TellFollowers(&TFollower::Changed);
}

void TLoadData::DoImported() { TellFollowers(&TFollower::Imported); }

void TLoadData::SetManualTimeStamps(const TManualTimeStamps& manual) {
  // Equal stamps tell no follower.
  if (manual == manualTimeStamps_) return;
  manualTimeStamps_ = manual;
  TellFollowers(&TFollower::ManualTimeStampsChanged);
}

TLoadData::TFollowerKey TLoadData::AddFollower(TFollower follower) {
  // Keys start at 1 and only grow, so a removed follower's key is not handed out again by this
  // table.
  const TFollowerKey key = nextFollowerKey_++;
  followers_.emplace_back(key, std::move(follower));
  return key;
}

void TLoadData::RemoveFollower(TFollowerKey key) {
  std::erase_if(followers_, [key](const auto& follower) { return follower.first == key; });
}

void TLoadData::TellFollowers(TEvent TFollower::*event) {
  // The keys first: a follower may add or remove followers while it is told.
  std::vector<TFollowerKey> keys;
  keys.reserve(followers_.size());
  for (const auto& follower : followers_) keys.push_back(follower.first);
  // Each key is looked up again before its handler runs. A follower removed by an earlier handler
  // is skipped, and one added during the round is missing from keys.
  for (const TFollowerKey key : keys) {
    auto it = std::find_if(followers_.begin(), followers_.end(),
                           [key](const auto& follower) { return follower.first == key; });
    if (it == followers_.end()) continue;
    // A copy: the handler may remove its own follower.
    const TEvent handler = it->second.*event;
    if (handler) handler(*this);
  }
}

void TLoadData::Repaint() {
  if (OnRepaint) OnRepaint(*this);
}

std::string_view TLoadData::Cells(int column, int row) const {
  // Example: Cells(3, 2) is sheet cell (2, 1), and Cells(0, 5) is the header text "5". An edit
  // overrides any cell, header cells included.
  if (column < 0 || row < 0 || column >= colCount_ || row >= rowCount_) return {};
  if (!edits_.empty()) {
    auto it = edits_.find(CellKey(column, row));
    if (it != edits_.end()) return it->second;
  }
  if (column == 0 && row == 0) return {};
  if (column == 0) return headerTexts_.Get(0, row - 1);
  if (row == 0) return headerTexts_.Get(0, column - 1);
  return sheet_.Get(column - 1, row - 1);
}

void TLoadData::SetCells(int column, int row, std::string_view text) {
  if (column < 0 || row < 0 || column >= colCount_ || row >= rowCount_) return;
  // Edits are keyed by table coordinates. They last until the next ApplyRead or Clear.
  edits_[CellKey(column, row)] = std::string(text);
}

std::optional<TColor> TLoadData::DrawCellColor(int column, int row) const {
  // The rules are applied in order and a later one overwrites an earlier one. So the cell at the
  // time column and the name row gets the time colour.
  if (row == 0 || column == 0 || !loaded_) return std::nullopt;
  std::optional<TColor> color;
  if (row >= firstDataRow_) color = kLoadDataDataColor;
  if (column == timeColumn_ && (row >= firstDataRow_ || row == nameRow_))
    color = kLoadDataTimeColor;
  if (row == nameRow_ && column != timeColumn_) color = kLoadDataNamesColor;
  return color;
}

bool TLoadData::GridMouseDownSelects(TMouseButton button, int column, int row) const {
  // Column and row must be past the fixed header and inside the table.
  return button == TMouseButton::Right && loaded_ && column >= FixedCols() && row >= FixedRows() &&
         column < colCount_ && row < rowCount_;
}
