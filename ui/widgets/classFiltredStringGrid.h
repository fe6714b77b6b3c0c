#pragma once
// The filtered grid: a table whose rows can be filtered by numeric conditions per column and
// sorted by a column's numeric value, with check boxes in front of the rows.
//
// The owner fills the source table (captions in row 0, data below, the row's object in column 0)
// and reloads; the visible grid, a table view over the UI-free TFiltredTable, is derived from it
// again on every reload, filtering and sort, so filtering never loses rows. The caption row is the
// view's column header and column 0 its row header, both frozen while the table scrolls; grid
// numbering (column 0 = the check column, row 0 = the captions) is used throughout. A click on a
// filterable column's caption opens the filter list window 20 px below the mouse pointer; a click
// on a row's header cell reports the check box click to the owner.

#include <QPixmap>
#include <QPointer>
#include <QTableView>

#include <functional>

#include "core/grid/FiltredTable.h"

class TFiltredGridModel;
class TFiltredGridHeader;
class TFormFilterShow;

// Whether the check box of data row Arow is checked.
using TChooseChecked = std::function<bool(int Arow)>;
// The header cell (check box) of data row Arow was clicked.
using TClickCheckBox = std::function<void(int Arow)>;

class TFiltredStringGrid {
 public:
  // Creates the visible grid and the filter window on `form` (the owner may place both elsewhere
  // afterwards), then reloads.
  explicit TFiltredStringGrid(QWidget* form);
  virtual ~TFiltredStringGrid();
  TFiltredStringGrid(const TFiltredStringGrid&) = delete;
  TFiltredStringGrid& operator=(const TFiltredStringGrid&) = delete;

  TChooseChecked OnChooseChecked;
  TClickCheckBox OnClickCheckBox;

  // The owner's full table; write it, then Reload, ApplyFilters or ClearFilters.
  TStringTable& SourceGrid() { return table_.SourceGrid(); }
  const TFiltredTable& Table() const { return table_; }
  QTableView* Grid() const { return grid_; }
  TFormFilterShow* FormFilterShow() const;

  bool Filtered() const { return table_.Filtered(); }
  bool SortingEnabled() const { return table_.SortingEnabled(); }
  void SetSortingEnabled(bool on) { table_.SetSortingEnabled(on); }
  int SortColumn() const { return table_.SortColumn(); }
  bool SortAscending() const { return table_.SortAscending(); }
  // The column whose conditions the filter window edits (set by a click on its caption).
  int FilterColumn() const { return table_.FilterColumn(); }
  void SetFilterColumn(int col) { table_.SetFilterColumn(col); }
  const TFilterArray& Filters(int col) const { return table_.ColumnFilters(col); }
  bool ColumnFiltered(int col) const { return table_.ColumnFiltered(col); }
  const std::vector<std::int32_t>& FilterableCols() const { return table_.FilterableCols(); }
  void SetFilterableCols(std::vector<std::int32_t> cols);

  // The picture drawn into the caption of a filtered column; its size is also the check boxes'.
  const QPixmap& FilterIcon() const { return filterIcon_; }
  void SetFilterIcon(const QPixmap& icon);
  bool ShowCheckColumn() const { return showCheckColumn_; }
  void SetShowCheckColumn(bool on);

  void Reload();
  void ApplyFilters();
  void ClearFilters();
  // The conditions of FilterColumn (called by the filter window's "Сохранить"), then filtering.
  void SetColumnFilters(TFilterArray filters);
  // Stores the flag; switching it on filters again.
  void SetFiltered(bool filtered);
  // Stores the request; with sorting enabled the shown rows are reordered at once.
  void SetSort(int column, bool ascending);

  // OnChooseChecked's answer, false when it is not set.
  virtual bool DoChooseChecked(int row);
  // Calls OnClickCheckBox when it is set.
  virtual void DoClickCheckBox(int row);

  // The visible table in grid numbering.
  int RowCount() const { return table_.RowCount(); }
  int ColCount() const { return table_.ColCount(); }
  QString Cells(int col, int row) const { return QString::fromStdString(table_.Cell(col, row)); }
  void* Objects(int row) const { return table_.Object(row); }
  // What the check box of a data row shows: DoChooseChecked when OnChooseChecked is set, else
  // whether column 0 of the row reads "+".
  bool RowChecked(int row);
  // The visible grid's current column; -1 while there is none.
  int CurrentColumn() const;
  // The header cell of a data row, in the visible grid's coordinates.
  QRect RowHeaderRect(int row) const;

  // The shown columns (not the check column) sized to their captions and cells, once the table is
  // filled: each as wide as its widest text, with the filter picture beside a filterable caption.
  void FitColumnsToTexts();
  void SetDefaultColWidth(int width);
  // Column 0 is the row header's width.
  void SetColWidth(int col, int width);
  int ColWidth(int col) const;

  // A click on a caption (isColumn, the column) or on a data row's header cell (the row), at
  // `gridPos` in the visible grid's coordinates.
  void GridHeaderClick(bool isColumn, int index, const QPoint& gridPos);

 private:
  template <class Change>
  void Rebuild(Change change);

  TFiltredTable table_;
  QPointer<QTableView> grid_;
  TFiltredGridModel* model_;  // owned by the grid
  TFiltredGridHeader* captions_;
  TFiltredGridHeader* rowHeaders_;
  QPointer<TFormFilterShow> formFilterShow_;
  QPixmap filterIcon_;
  bool showCheckColumn_ = false;
};
