#pragma once
// The string grid the pages and dialogs build on: a table view over compact text storage, with
// cells addressed (column, row) as the system's grids address them, fixed rows and columns
// included.
//
// A new grid has 5 columns and 5 rows with one fixed row and one fixed column, as the system's
// grids start. Fixed rows (at the top) and fixed columns (at the left) are drawn on the button face
// like captions and can never become the current cell; they stay in place while the other cells
// scroll beneath them (a fixed row scrolls sideways with its columns, a fixed column up and down
// with its rows), so captions stay beside their values. The grid has no in-cell editor: cells
// change only through SetCells and TakeCells. With column sizing on, the user drags a column's
// right edge in a fixed row (anywhere when there is none) to resize it; with row sizing on, a
// row's bottom edge in a fixed column.

#include <QColor>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <functional>

class QPainter;
class TStringGridModel;
class TStringTable;

class TStringGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TStringGrid(QWidget* parent = nullptr);
  ~TStringGrid() override;

  int ColCount() const;
  int RowCount() const;
  // Cells inside both sizes keep their text. Fixed counts larger than the table are kept and take
  // effect when the table grows.
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const;
  int FixedRows() const;
  void SetFixedCols(int count);
  void SetFixedRows(int count);
  bool IsFixedCell(int col, int row) const { return col < FixedCols() || row < FixedRows(); }

  // The empty text outside the table; writing outside the table changes nothing.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  // The size and every cell of `cells` at once, in one reset of the view (a table too large for a
  // call per cell, made on a worker); the fixed counts and the widths stay.
  void TakeCells(TStringTable&& cells);

  // The current cell; -1 while there is none.
  int Col() const;
  int Row() const;
  // Makes a cell that is not fixed the current (and only selected) cell.
  void SetCurrentCell(int col, int row);
  // The cell's rectangle in the coordinates of the viewport (it moves as the grid scrolls; a fixed
  // cell's stays where the fixed rows and columns are drawn).
  QRect CellRect(int col, int row) const;

  // Where the cells are shown: a fixed cell where it stays, every other cell where it scrolled
  // to (beneath the fixed rows and columns when it scrolled under them).
  QModelIndex indexAt(const QPoint& pos) const override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  void SetDefaultColWidth(int width);
  void SetColWidth(int col, int width);
  int ColWidth(int col) const;
  // Widens the column, where it is narrower, until every text it holds is shown whole in the
  // grid's font (the designed widths were measured with a smaller font than this system's).
  void WidenColumnToTexts(int col);
  // A grid of results sized to what it holds once it is filled: every column widened to its
  // texts, every row made as tall as its tallest text needs (never narrower or lower than they
  // are); the user may still resize them. One pass over every cell: for grids of results, not
  // for long tables of points.
  void FitToTexts();
  // The room a cell needs to show its text whole: the text in the grid's font with the margins
  // beside it, or what OnMeasureCell says for a cell its owner draws.
  QSize CellTextSize(int col, int row) const;
  // The room every cell takes with the grid's frame: the grid's size without a scroll bar.
  QSize ContentsSize() const;
  // The directions in which the grid shows all its cells (none at start): there its size hint
  // and its least size follow its columns (rows) as they are sized, so that a layout gives it the
  // room of them all first and it never scrolls that way. For grids of results that any screen
  // holds; a scroll bar across a whole direction counts in its room.
  void SetShownWhole(Qt::Orientations directions);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void SetDefaultRowHeight(int height);
  void SetColSizing(bool on) { colSizing_ = on; }
  bool ColSizing() const { return colSizing_; }
  // The width of the lines between the cells, in pixels (1 at start; 0 draws none). Lines wider
  // than one pixel are drawn over the cells' right and bottom edges.
  void SetGridLineWidth(int width);
  int GridLineWidth() const { return gridLineWidth_; }
  // The style's colour of the lines, as the view draws its own.
  QColor GridLineColor() const;
  // With row sizing on, the user drags a row's bottom edge in a fixed column (anywhere when there
  // is none) to resize it.
  void SetRowSizing(bool on) { rowSizing_ = on; }
  bool RowSizing() const { return rowSizing_; }
  int RowHeight(int row) const;

  // Called after a cell has been drawn the standard way, with the cell's rectangle (the painter is
  // restored afterwards): the owner's drawing of a coloured or aligned cell.
  std::function<void(QPainter& painter, const QRect& rect, int col, int row)> OnDrawCell;
  // The room the owner's drawing of a cell needs for its text, where it draws the text otherwise
  // than as one line (CellTextSize).
  std::function<QSize(int col, int row)> OnMeasureCell;

 protected:
  // A cell that is not fixed became the current cell (mouse, keyboard or SetCurrentCell).
  virtual void CellSelected(int col, int row);

  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  // A tooltip request over a cell too narrow for its text shows the whole text.
  bool viewportEvent(QEvent* event) override;

 private:
  // The left edge of a column and the top edge of a row in the viewport, where they are shown.
  int ColumnLeft(int col) const;
  int RowTop(int row) const;
  // The column and the row shown at a point of the viewport (-1 beyond the table).
  int ColumnAtPos(int x) const;
  int RowAtPos(int y) const;
  // The delegate's margins beside a cell's text, the grid line and a pixel to spare.
  int TextMargins() const;
  // The width of the fixed columns and the height of the fixed rows.
  int FixedWidth() const;
  int FixedHeight() const;
  // ContentsSize, in the whole directions with the room of a scroll bar across them where the
  // other direction scrolls at the grid's present size.
  QSize WholeSize() const;
  // `size` (a size hint of the view) with WholeSize's extent in the whole directions.
  QSize WithWholeDirections(QSize size) const;
  // Whether the other direction scrolls at the present size (for the room of its scroll bar).
  bool ScrollsAcross(Qt::Orientation whole) const;
  // Draws the fixed cells over the scrolled ones, where they stay.
  void PaintFixedCells(QPainter& painter);
  // The view's item options (without selection, focus or hover) and the grid lines, for a paint.
  struct TFixedCellLook {
    QStyleOptionViewItem Option;
    int Line = 0;
    QColor LineColour;
  };
  void PaintCell(QPainter& painter, TFixedCellLook& look, int col, int row);

  // The column whose right edge lies within a few pixels of the point, where sizing may start.
  int SizingColumnAt(const QPoint& viewportPos) const;
  // The row whose bottom edge lies within a few pixels of the point, where sizing may start.
  int SizingRowAt(const QPoint& viewportPos) const;

  TStringGridModel* model_;  // owned through the Qt parent
  Qt::Orientations shownWhole_;
  // Whether the grid scrolled sideways (down) across its whole height (width) when its room was
  // last given to the layout.
  bool scrollsSideways_ = false;
  bool scrollsDown_ = false;
  bool colSizing_ = false;
  int gridLineWidth_ = 1;
  int sizingCol_ = -1;
  int sizingStartX_ = 0;
  int sizingStartWidth_ = 0;
  bool rowSizing_ = false;
  int sizingRow_ = -1;
  int sizingStartY_ = 0;
  int sizingStartHeight_ = 0;
};
