/*
 * Handles the table's setup and interaction: resetting its state, attaching the grids and the
 * report memo, the column selection with its roles, reading observations back from the grid,
 * loading a text file, and the click and colour handlers of a grid view. The selection lives in
 * the 1-based parallel arrays selColumns_ and selRoles_, with selCount_ entries in use and one
 * count per role. ToggleColumn and Deselect keep the counts equal to the entries, and
 * PrepareColumns orders the entries by role. GetX, GetY and ReadObservations rely on that order,
 * since they take the output from the position just after the inputs.
 */
#include "analysis/leastsquares/uApprox.h"

#include <filesystem>

#include "core/base/Messages.h"
#include "core/expression/UnitStringExpression.h"
#include "core/grid/SortedStringGrid.h"

namespace {

constexpr TCellColour kWhite = 0xFFFFFF;
constexpr TCellColour kHeaderGrey = 0xD0D0D0;
constexpr TCellColour kHeaderRowColour = 0xB0B0FF;
// Indexed by role; entries 1..5 colour the cells of selected columns.
constexpr TCellColour kRoleColours[6] = {kWhite, 0xFFFFBC, 0xE0FFE0, 0xFFECEB, 0xFFE5B4, 0xDCE6FF};

// Turns a 1-based selection position into an index of the std::array members.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

TApproxTable::TApproxTable() {
  // Clear runs with nothing attached yet, so it resets fields only and touches no grid.
  UpdateDecimalSeparator();
  Clear();
}

TApproxTable::~TApproxTable() = default;

void TApproxTable::Clear() {
  if (DataGridAttached && DataGrid != nullptr) {
    DataGrid->SetRowCount(1);
    DataGrid->SetColCount(1);
    DataGrid->SetCell(0, 0, "");
  }
  FileName.clear();
  Loaded = false;
  // The DataGrid pointer is kept, so GetX and DataGridClick still use the grid, while LoadFromFile
  // does nothing until AttachGrid is called again.
  DataGridAttached = false;
  HeaderRow = -1;
  FirstDataRow = -1;
  ClickMode = 0;
  CurrentRole = 0;
  roleLimits_.fill(0);
  roleCounts_.fill(0);
  // Roles 3..5 keep a limit of 0, so toggling with them can only deselect.
  roleLimits_[kRoleInput] = 99;
  roleLimits_[kRoleOutput] = 1;
  selColumns_.fill(0);
  selRoles_.fill(kRoleUnused);
  selCount_ = 0;
  for (std::string& name : VarNames) name.clear();
  if (CorrelationGridAttached && CorrelationGrid != nullptr) {
    CorrelationGrid->SetRowCount(1);
    CorrelationGrid->SetColCount(1);
    CorrelationGrid->SetCell(0, 0, "");
  }
  if (MemoAttached && ReportMemo != nullptr) ReportMemo->clear();
  CorrelationGridAttached = false;
  MemoAttached = false;
  DataRowCount = 0;
  InputCount = 0;
  SampleStep = 1.0;
  WithFreeTerm = true;
  FreeTerm = 0;
}

void TApproxTable::AttachGrid(TStringGridData* grid) {
  DataGrid = grid;
  DataGridAttached = true;
}

void TApproxTable::SetGrid(TStringGridData* grid) { AttachGrid(grid); }

void TApproxTable::AttachCorrelationGrid(TStringGridData* grid) {
  CorrelationGrid = grid;
  CorrelationGridAttached = true;
}

void TApproxTable::AttachMemo(TReportMemo* memo) {
  ReportMemo = memo;
  MemoAttached = true;
}

void TApproxTable::ToggleColumn(int column) {
  if (CurrentRole == 0) return;
  const std::size_t role = CurrentRole;
  const int position = FindSelected(column);
  // Roles beyond the known five have no room.
  if (position == 0 && role < roleLimits_.size() && roleCounts_[role] < roleLimits_[role]) {
    ++roleCounts_[role];
    ++selCount_;
    selColumns_[At(selCount_)] = column;
    selRoles_[At(selCount_)] = CurrentRole;
    return;
  }
  Deselect(position);
}

void TApproxTable::ToggleInputColumn(int column) {
  CurrentRole = kRoleInput;
  ToggleColumn(column);
}

void TApproxTable::ToggleOutputColumn(int column) {
  CurrentRole = kRoleOutput;
  ToggleColumn(column);
}

int TApproxTable::FindSelected(int column) const {
  int found = 0;
  for (int i = 1; i <= selCount_; ++i)
    if (selColumns_[At(i)] == column) found = i;
  return found;
}

std::uint8_t TApproxTable::ColumnRole(int column) const {
  int position = FindSelected(column);
  return position == 0 ? 0 : selRoles_[At(position)];
}

void TApproxTable::Deselect(int position) {
  if (position < 1 || position > selCount_) return;
  // The role count drops first; the later entries then shift down one place, so positions
  // 1..selCount_ stay contiguous and keep their order.
  --roleCounts_[At(selRoles_[At(position)])];
  for (int i = position; i < selCount_; ++i) {
    selColumns_[At(i)] = selColumns_[At(i + 1)];
    selRoles_[At(i)] = selRoles_[At(i + 1)];
  }
  selColumns_[At(selCount_)] = 0;
  selRoles_[At(selCount_)] = kRoleUnused;
  --selCount_;
}

void TApproxTable::ClearSelection() {
  roleCounts_.fill(0);
  selColumns_.fill(0);
  selRoles_.fill(kRoleUnused);
  selCount_ = 0;
}

void TApproxTable::PrepareColumns() {
  // An exchange sort by role number, after which every input (role 1) comes before the output
  // (role 2).
  for (int i = 1; i < selCount_; ++i)
    for (int j = i + 1; j <= selCount_; ++j)
      if (selRoles_[At(i)] > selRoles_[At(j)]) {
        std::swap(selColumns_[At(i)], selColumns_[At(j)]);
        std::swap(selRoles_[At(i)], selRoles_[At(j)]);
      }
  for (int i = 1; i <= selCount_; ++i)
    if (selRoles_[At(i)] == kRoleInput) InputCount = i;
  // The output is taken from the position just after the inputs.
  const int output = selColumns_[At(InputCount + 1)];
  if (HeaderRow >= 0) {
    VarNames[0] = DataGrid != nullptr ? DataGrid->Cell(output, HeaderRow) : std::string();
    for (int i = 1; i <= InputCount; ++i)
      VarNames[At(i)] =
          DataGrid != nullptr ? DataGrid->Cell(selColumns_[At(i)], HeaderRow) : std::string();
  } else {
    VarNames[0] = "y";
    for (int i = 1; i <= InputCount; ++i) VarNames[At(i)] = "x" + IntegerToText(selColumns_[At(i)]);
  }
}

int TApproxTable::GridRowCount() const { return DataGrid != nullptr ? DataGrid->RowCount() : 0; }

double TApproxTable::GetX(int row, int input) const {
  if (DataGrid == nullptr || input < 1 || input > kApproxMaxColumns) return 0;
  // Observation `row` maps to grid row row + FirstDataRow - 1; with FirstDataRow = 1, observation
  // 3 reads grid row 3.
  return DataGrid->CellValue(selColumns_[At(input)], row + FirstDataRow - 1);
}

double TApproxTable::GetY(int row) const { return GetX(row, InputCount + 1); }

std::vector<TColumnNumbers> TApproxTable::ReadObservations(int count) const {
  std::vector<int> columns;
  for (int i = 1; i <= count; ++i) columns.push_back(selColumns_[At(i)]);
  return ReadColumnNumbers(DataGrid, columns, FirstDataRow, DataRowCount);
}

void TApproxTable::Report(const std::string& line) {
  if (MemoAttached && ReportMemo != nullptr) ReportMemo->push_back(line);
}

void TApproxTable::CopyResultGrid(TStringGridData& grid) const {
  if (!ResultGrid) return;
  grid.SetColCount(ResultGrid->ColCount());
  grid.SetRowCount(ResultGrid->RowCount());
  for (int c = 0; c < ResultGrid->ColCount(); ++c)
    for (int r = 0; r < ResultGrid->RowCount(); ++r) grid.SetCell(c, r, ResultGrid->Cell(c, r));
}

void TApproxTable::LoadFromFile(const std::string& name) {
  if (!DataGridAttached || DataGrid == nullptr) return;
  std::error_code error;
  if (!std::filesystem::exists(name, error)) {
    ShowWarning("Файл " + name + " на указанном месте не обнаружено!");
    Loaded = false;
    FileName.clear();
    return;
  }
  FileName = name;
  // Rows and columns 1..100 are emptied; row 0 and column 0, which hold the names and row labels,
  // are left as they are.
  for (int c = 1; c <= 100; ++c)
    for (int r = 1; r <= 100; ++r) DataGrid->SetCell(c, r, "");
  const std::string extension = std::filesystem::path(name).extension().string();
  if (extension == ".txt" || extension == ".dat") Loaded = LoadGridFromTextFile(name, *DataGrid);
}

void TApproxTable::DataGridClick() {
  if (DataGrid == nullptr) return;
  const int col = DataGrid->Col;
  const int row = DataGrid->Row;
  // The previously marked row gets its number back in column 0, the clicked row gets the label,
  // and the mode returns to 0, so each mark takes one click. For example, with HeaderRow = 2, a
  // click on row 5 writes "2" to cell (0, 2) and moves the header to 5.
  auto mark = [&](std::int32_t& marked, const char* label) {
    if (marked > 0) DataGrid->SetCell(0, marked, IntegerToText(marked));
    marked = row;
    DataGrid->SetCell(0, row, label);
    ClickMode = 0;
  };
  switch (ClickMode) {
    case 1:
      mark(HeaderRow, "Загол.");
      break;
    case 2:
      mark(FirstDataRow, "Данные");
      break;
    case 3:
      // Mode 3 stays set, so every further click toggles another column.
      ToggleColumn(col);
      break;
    default:
      break;
  }
}

TCellColour TApproxTable::DataGridDrawCell(int col, int row) const {
  TCellColour colour = kWhite;
  std::uint8_t role = ColumnRole(col);
  // Later rules win: row 0 and column 0 override the role colour, and the header row overrides
  // both. kRoleUnused and other roles above 5 stay white.
  if (role >= 1 && role <= 5) colour = kRoleColours[role];
  if (row == 0 || col == 0) colour = kHeaderGrey;
  if (row == HeaderRow) colour = kHeaderRowColour;
  return colour;
}

TCellColour TApproxTable::CorrelationGridDrawCell(int col, int row) const {
  return row == 0 || col == 0 ? kHeaderGrey : kWhite;
}

TApproxTableAutoGrid::TApproxTableAutoGrid() : ownGrid_(std::make_unique<TStringGridData>()) {
  // The grid is created before it is attached and is owned by this object, so DataGrid stays valid
  // for the table's lifetime.
  AttachGrid(ownGrid_.get());
}

TApproxTableAutoGrid::~TApproxTableAutoGrid() = default;
