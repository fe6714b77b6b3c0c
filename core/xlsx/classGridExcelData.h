#pragma once
// TLoadData: the imported worksheet as a table of text cells, with the engineer's marks on it
// (time column, row of parameter names, first data row) and the parameter list built from them.
//
// Cells are addressed (column, row) from 0; row 0 and column 0 are the header row and column,
// numbering the sheet's rows and columns from 1, so sheet cell (row r, column c), both from 0, is
// table cell (c + 1, r + 1). The table holds data only: the grid widget of the load page shows it
// and asks DrawCellColor and GridMouseDownSelects for its cell colours and its right-click rule.
//
// The table also holds the manual time stamps (TManualTimeStamps: the "Ручной ввод даты" switch
// and the start and step), the engineer's settings of how its rows are stamped when its time
// column is not read; a new sheet or Clear keeps them.
//
// Threads: LoadFromFile may run on a worker (the messages go through the message seam, which
// marshals them); its events are fired on the calling thread. A worker may instead call
// ReadFile and hand the result to ApplyRead on the GUI thread. Everything else belongs to one
// thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/Colors.h"
#include "core/xlsx/ImportTimeStamps.h"
#include "core/xlsx/SheetCells.h"
#include "core/xlsx/XlsxReader.h"

// Brush colours of DrawCell.
inline constexpr TColor kLoadDataDataColor = 0x00FFBDB3;   // light blue: data rows
inline constexpr TColor kLoadDataTimeColor = 0x00D9FFC6;   // light green: the time column
inline constexpr TColor kLoadDataNamesColor = 0x00FFC6EF;  // light violet: the parameter names

// Width of the header column 0 after a load, in pixels.
constexpr int kLoadDataHeaderColumnWidth = 50;

enum class TMouseButton { Left, Right, Middle };

class TLoadData {
 public:
  using TEvent = std::function<void(TLoadData& sender)>;

  // Parameter names are cut to this many bytes (at a character boundary).
  static constexpr std::size_t kMaxParamNameBytes = 255;

  TLoadData() = default;
  virtual ~TLoadData() = default;
  TLoadData(const TLoadData&) = delete;
  TLoadData& operator=(const TLoadData&) = delete;

  // Reads the first worksheet of an xlsx file into the cells and sets the default marks.
  //   Not readable as a workbook: "Ошибка открытия файла!"; cells, counts and marks stay, Loaded
  //   becomes true, FileName names the file, no OnChange.
  //   A cell that cannot be read: "Ошибка загрузки!" + table row + "/" + table column; the table
  //   has the size the sheet declares (at least up to the failing cell) with the cells before the
  //   failure (the rest empty), the default marks are set and OnChange fires.
  //   An empty worksheet gives the 1 x 1 table with no marks and no parameters.
  //   Cancelled through `progress`: the table stays as it was.
  void LoadFromFile(const std::string& fileName, const TXlsxProgress& progress = {});
  // The two halves of LoadFromFile: the reading (no change to the table, any thread) and the
  // taking over of what was read. With `dateTimeFormats`, date and time cells are shown with its
  // date and time patterns and separators instead of the system's (the import's formats, so that
  // a time column of date cells reads back with them whatever the system's formats are); numbers
  // keep the system's settings.
  static TXlsxReadResult ReadFile(const std::string& fileName, const TXlsxProgress& progress = {},
                                  const TFormatSettings* dateTimeFormats = nullptr);
  void ApplyRead(const std::string& fileName, TXlsxReadResult&& read);

  // Each setter acts only for 1 <= value <= ColCount - 1 (columns) or RowCount - 1 (rows).
  void SetTimeColumn(int column);  // repaint, BuildParameterList, DoChange
  void SetNameRow(int row);        // repaint, BuildParameterList, DoChange
  void SetFirstDataRow(int row);   // and only for a new value: DoFirstRowChanged, repaint, DoChange
  // The named columns (name cell not blank after trimming) other than the time column, in column
  // order; the names are kept untrimmed. With NameRow 0 the names are the header numbers.
  void BuildParameterList();
  // Loaded := false, every cell emptied, 1 x 1; marks and parameter list untouched.
  void Clear();

  virtual void DoFirstRowChanged();
  // OnChange, then every follower's Changed.
  virtual void DoChange();
  // The table's columns were imported into project series through the analysis root's
  // preparation (the quick import, which calls it on the GUI thread at the import's end): every
  // follower's Imported.
  void DoImported();

  // The followers of the table besides its view (the pages that show what it holds), told in
  // the order they were added; a follower removed while the followers are told is not told
  // afterwards, one added then is told from the next event on.
  struct TFollower {
    TEvent Changed;                  // after OnChange (DoChange)
    TEvent Imported;                 // DoImported
    TEvent ManualTimeStampsChanged;  // SetManualTimeStamps with other stamps
  };
  using TFollowerKey = int;
  TFollowerKey AddFollower(TFollower follower);
  // Nothing for a key that names no follower.
  void RemoveFollower(TFollowerKey key);

  // The manual time stamps: what was set last (initially TManualTimeStamps' defaults). Other
  // stamps than the table holds are told to the followers (ManualTimeStampsChanged).
  const TManualTimeStamps& ManualTimeStamps() const { return manualTimeStamps_; }
  void SetManualTimeStamps(const TManualTimeStamps& manual);

  // Cell text; "" outside the table. The view stays valid until the next change of the table.
  std::string_view Cells(int column, int row) const;
  // An edit of the user (inside the table; ignored outside). Edits do not rebuild the parameter
  // list.
  void SetCells(int column, int row, std::string_view text);

  int RowCount() const { return rowCount_; }
  int ColCount() const { return colCount_; }
  // The header row and column are fixed.
  int FixedRows() const { return 1; }
  int FixedCols() const { return 1; }

  int TimeColumn() const { return timeColumn_; }
  int NameRow() const { return nameRow_; }
  int FirstDataRow() const { return firstDataRow_; }
  const std::vector<std::string>& ParamNames() const { return paramNames_; }
  const std::vector<int>& ParamColumns() const { return paramColumns_; }
  int ParamCount() const { return static_cast<int>(paramNames_.size()); }
  bool Loaded() const { return loaded_; }
  const std::string& FileName() const { return fileName_; }

  // The brush DrawCell fills cell (column, row) with; nullopt where the grid's own brush stays
  // (header cells, a table not loaded, cells no rule covers). The view then writes the text in
  // black at the cell's top left corner moved 3 pixels right and 1 down.
  std::optional<TColor> DrawCellColor(int column, int row) const;
  // GridMouseDown: true when a press of `button` on cell (column, row) makes that column and then
  // that row current (the right button, a loaded table, a cell outside the header).
  bool GridMouseDownSelects(TMouseButton button, int column, int row) const;

  TEvent OnFirstRowChanged;
  TEvent OnChange;   // the view's (TLoadDataGrid): it takes the new layout first
  TEvent OnRepaint;  // the view repaints the grid

 private:
  void Repaint();
  void TellFollowers(TEvent TFollower::*event);
  void ResetMarks();
  // A mark the parameter list depends on (time column, name row), within 1 ... count - 1.
  void SetListMark(int& mark, int value, int count);

  int rowCount_ = 1;
  int colCount_ = 1;
  TSheetCells sheet_;                                     // sheet coordinates
  std::unordered_map<std::uint64_t, std::string> edits_;  // table coordinates
  TSheetCells headerTexts_;  // column 0: "1", "2", ... for the header cells

  int timeColumn_ = 0;
  int nameRow_ = 0;
  int firstDataRow_ = 0;
  std::vector<std::string> paramNames_;
  std::vector<int> paramColumns_;
  bool loaded_ = false;
  std::string fileName_;
  TManualTimeStamps manualTimeStamps_;
  // With their keys, in the order they were added.
  std::vector<std::pair<TFollowerKey, TFollower>> followers_;
  TFollowerKey nextFollowerKey_ = 1;
};
