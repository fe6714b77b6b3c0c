/*
 * Shows a TStringTable through a flat table model, with the leading fixed rows and columns drawn
 * in place over the cells scrolled beneath them. The model reads cells from the table, gives fixed
 * cells the button background and no item flags, and is reset on every resize, TakeCells or
 * fixed-count change. The grid maps points and rectangles with fixed sections counted from the
 * viewport's edge, repaints the fixed cells after the view's paint once it is scrolled, and sizes
 * columns and rows by mouse itself, as its headers are hidden. Its size hints can follow all its
 * contents in chosen directions.
 */
#include "ui/widgets/StringGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/grid/StringTable.h"
#include "ui/widgets/PlainToolTip.h"
#include "ui/widgets/uComponents.h"

// The cells of the grid. Fixed cells are not enabled, so that neither the mouse nor the keyboard
// can make them current; the delegate draws them with the normal text colour.
class TStringGridModel final : public QAbstractTableModel {
 public:
  explicit TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat table: only the root has rows and columns.
    return parent.isValid() ? 0 : cells_.RowCount();
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : cells_.ColCount();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    switch (role) {
      case Qt::DisplayRole:
        // TStringTable is addressed column first, while Qt indexes are row first.
        return QString::fromStdString(cells_.Cell(index.column(), index.row()));
      case Qt::BackgroundRole:
        // Fixed cells take the application palette's button brush; other cells leave the
        // background to the view.
        if (IsFixed(index)) return QApplication::palette().button();
        return {};
      default:
        return {};
    }
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || IsFixed(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  // Either condition is enough: with one fixed column and one fixed row, both (0, 3) and (3, 0)
  // are fixed.
  bool IsFixed(const QModelIndex& index) const {
    return index.column() < FixedCols || index.row() < FixedRows;
  }
  const TStringTable& Cells() const { return cells_; }
  void SetCell(int col, int row, const QString& text) {
    // Outside the table nothing is written and no signal goes out.
    if (!cells_.Contains(col, row)) return;
    cells_.SetCell(col, row, text.toStdString());
    const QModelIndex i = index(row, col);
    // Only the one cell is announced, so the view repaints it without a reset.
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
  }
  void SetSize(int cols, int rows) {
    // A reset makes the view reload every count, and its modelReset signal lets a grid shown whole
    // ask for new room.
    beginResetModel();
    cells_.SetSize(cols, rows);
    endResetModel();
  }
  void TakeCells(TStringTable&& cells) {
    beginResetModel();
    cells_ = std::move(cells);
    endResetModel();
  }
  void SetFixed(int cols, int rows) {
    beginResetModel();
    // Negative counts become 0. Counts beyond the table are kept; FixedExtent and PaintFixedCells
    // clamp them to the present size.
    FixedCols = std::max(cols, 0);
    FixedRows = std::max(rows, 0);
    endResetModel();
  }

  // The grid reads these directly; change them only through SetFixed, so that the view is reset.
  int FixedCols = 0;
  int FixedRows = 0;

 private:
  TStringTable cells_;
};

namespace {

class StringGridDelegate final : public QStyledItemDelegate {
 public:
  // Parented to the grid, and holding a pointer back to it to reach OnDrawCell.
  explicit StringGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // The owner draws after the standard drawing, over the same rectangle; save and restore keep
    // its pen, brush and clip from reaching later cells.
    if (grid_->OnDrawCell) {
      painter->save();
      grid_->OnDrawCell(*painter, option.rect, index.column(), index.row());
      painter->restore();
    }
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state |= QStyle::State_Enabled;  // fixed cells read like captions, not greyed out
  }

 private:
  TStringGrid* grid_;
};

// A new grid has 5 columns and 5 rows, one fixed row and one fixed column, columns 64 px wide.
constexpr int kDefaultCount = 5;
constexpr int kDefaultColWidth = 64;
// The distance in pixels on either side of a column's right edge or a row's bottom edge within
// which a left press starts sizing.
constexpr int kSizingMargin = 3;
// The least width or row height that a mouse drag can leave; it is used for both.
constexpr int kMinColWidth = 4;

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new TStringGridModel(this)) {
  setModel(model_);
  setItemDelegate(new StringGridDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Mouse tracking lets mouseMoveEvent switch to the sizing cursor while no button is pressed.
  setMouseTracking(true);
  model_->SetSize(kDefaultCount, kDefaultCount);
  model_->SetFixed(1, 1);
  SetDefaultColWidth(kDefaultColWidth);
  // A grid shown whole asks its layout for new room whenever its columns or rows change.
  const auto follow = [this] {
    if (shownWhole_) updateGeometry();
  };
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    // Section resizes cover changed column widths and row heights, section count changes cover
    // added or removed sections, and the model's reset covers TakeCells and the count setters.
    connect(header, &QHeaderView::sectionResized, this, follow);
    connect(header, &QHeaderView::sectionCountChanged, this, follow);
  }
  connect(model_, &QAbstractItemModel::modelReset, this, follow);
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const { return model_->Cells().ColCount(); }
int TStringGrid::RowCount() const { return model_->Cells().RowCount(); }
void TStringGrid::SetColCount(int count) { model_->SetSize(count, RowCount()); }
void TStringGrid::SetRowCount(int count) { model_->SetSize(ColCount(), count); }
int TStringGrid::FixedCols() const { return model_->FixedCols; }
int TStringGrid::FixedRows() const { return model_->FixedRows; }
void TStringGrid::SetFixedCols(int count) { model_->SetFixed(count, FixedRows()); }
void TStringGrid::SetFixedRows(int count) { model_->SetFixed(FixedCols(), count); }

QString TStringGrid::Cells(int col, int row) const {
  return QString::fromStdString(model_->Cells().Cell(col, row));
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  model_->SetCell(col, row, text);
}

void TStringGrid::TakeCells(TStringTable&& cells) { model_->TakeCells(std::move(cells)); }

int TStringGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
int TStringGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TStringGrid::SetCurrentCell(int col, int row) {
  // A cell outside the table or a fixed cell is ignored, and the current cell stays as it was.
  if (!model_->Cells().Contains(col, row) || IsFixedCell(col, row)) return;
  // This reaches currentChanged and so CellSelected.
  setCurrentIndex(model_->index(row, col));
}

// Goes through the grid's own visualRect, so a fixed cell reports the place where it stays.
QRect TStringGrid::CellRect(int col, int row) const { return visualRect(model_->index(row, col)); }

namespace {

// The fixed columns or rows along one header: the first `fixed` of its sections stay in place,
// the others are where the view scrolled them.
int FixedExtent(const QHeaderView& header, int fixed) {
  // Sums the sizes of the first `fixed` sections, stopping at the header's last section when the
  // count is larger. Example: one fixed column of 64 px gives 64.
  int extent = 0;
  for (int i = 0; i < std::min(fixed, header.count()); ++i) extent += header.sectionSize(i);
  return extent;
}

int SectionStart(const QHeaderView& header, int fixed, int section) {
  // A fixed section starts after the fixed ones before it, counted from the viewport's edge
  // whatever the scroll. Any other section starts where the header scrolled it, which may be under
  // the fixed ones or at a negative position.
  return section < fixed ? FixedExtent(header, section) : header.sectionViewportPosition(section);
}

int SectionAt(const QHeaderView& header, int fixed, int pos) {
  // Left of, or above, the viewport there is no section.
  if (pos < 0) return -1;
  int end = 0;
  for (int i = 0; i < std::min(fixed, header.count()); ++i) {
    end += header.sectionSize(i);
    // The fixed sections are checked first because they cover whatever scrolled beneath them.
    // Example: with one fixed column of 64 px, x 30 is column 0, and x 100 falls to the header's
    // scrolled mapping.
    if (pos < end) return i;
  }
  // -1 past the last section.
  return header.logicalIndexAt(pos);
}

}  // namespace

int TStringGrid::FixedWidth() const { return FixedExtent(*horizontalHeader(), FixedCols()); }
int TStringGrid::FixedHeight() const { return FixedExtent(*verticalHeader(), FixedRows()); }
int TStringGrid::ColumnLeft(int col) const {
  return SectionStart(*horizontalHeader(), FixedCols(), col);
}
int TStringGrid::RowTop(int row) const { return SectionStart(*verticalHeader(), FixedRows(), row); }
int TStringGrid::ColumnAtPos(int x) const { return SectionAt(*horizontalHeader(), FixedCols(), x); }
int TStringGrid::RowAtPos(int y) const { return SectionAt(*verticalHeader(), FixedRows(), y); }

QModelIndex TStringGrid::indexAt(const QPoint& pos) const {
  const int col = ColumnAtPos(pos.x());
  const int row = RowAtPos(pos.y());
  // A coordinate beyond the table in either direction gives an invalid index.
  if (col < 0 || row < 0) return {};
  return model_->index(row, col);
}

QRect TStringGrid::visualRect(const QModelIndex& index) const {
  // A cell that is not fixed, or an invalid index, keeps the view's own rectangle.
  if (!index.isValid() || !IsFixedCell(index.column(), index.row()))
    return QTableView::visualRect(index);
  const int line = showGrid() ? 1 : 0;  // the view keeps its line out of the cell's rectangle
  // Example: a fixed column 64 px wide with 30 px rows gives a 63 by 29 rectangle at its
  // unscrolled place while the grid shows its lines.
  return QRect(ColumnLeft(index.column()), RowTop(index.row()), columnWidth(index.column()) - line,
               rowHeight(index.row()) - line);
}

void TStringGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // The base scroll runs first. For a fixed cell it is all there is, since fixed cells do not move
  // with the scroll.
  QTableView::scrollTo(index, hint);
  if (!index.isValid() || IsFixedCell(index.column(), index.row())) return;
  // The view takes a cell under the fixed rows or columns for a visible one: scroll on until it
  // comes out from under them.
  const auto uncover = [](QScrollBar& bar, bool perItem, int hidden) {
    bar.setValue(perItem ? bar.value() - 1 : bar.value() - hidden);
  };
  // Each pass moves the bar back one item, or by the hidden pixels, and repeats while the row's
  // top is still under the fixed rows. It stops at the bar's minimum, where nothing is scrolled
  // under them.
  while (RowTop(index.row()) < FixedHeight() &&
         verticalScrollBar()->value() > verticalScrollBar()->minimum())
    uncover(*verticalScrollBar(), verticalScrollMode() == ScrollPerItem,
            FixedHeight() - RowTop(index.row()));
  // The same for a column under the fixed columns.
  while (ColumnLeft(index.column()) < FixedWidth() &&
         horizontalScrollBar()->value() > horizontalScrollBar()->minimum())
    uncover(*horizontalScrollBar(), horizontalScrollMode() == ScrollPerItem,
            FixedWidth() - ColumnLeft(index.column()));
}

void TStringGrid::SetDefaultColWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
}
void TStringGrid::SetColWidth(int col, int width) { horizontalHeader()->resizeSection(col, width); }
int TStringGrid::ColWidth(int col) const { return horizontalHeader()->sectionSize(col); }

int TStringGrid::TextMargins() const {
  // Example: with a grid line of 0 or 1 pixel this is the delegate's margins plus 2; with a 3 px
  // line it is the margins plus 4.
  return ItemTextMargins(*this) + std::max(gridLineWidth_, 1) + 1;
}

QSize TStringGrid::CellTextSize(int col, int row) const {
  // An owner's measure replaces the text's and is returned as it stands, without margins added.
  if (OnMeasureCell) return OnMeasureCell(col, row);
  const QString text = Cells(col, row);
  // An empty text needs no room; the empty size widens nothing in the callers' maximums.
  if (text.isEmpty()) return {};
  // The text's size in the grid's font, with line breaks counted as lines. Margins are added to
  // the width only; FitToTexts adds the height margins itself.
  return fontMetrics().size(0, text) + QSize(TextMargins(), 0);
}

void TStringGrid::WidenColumnToTexts(int col) {
  // A column outside the table is ignored.
  if (col < 0 || col >= ColCount()) return;
  int width = ColWidth(col);
  for (int row = 0; row < RowCount(); ++row)
    width = std::max(width, CellTextSize(col, row).width());
  SetColWidth(col, width);
}

void TStringGrid::FitToTexts() {
  // Each cell measured once, for its column's width and its row's height.
  // An owner's measure is the whole room its drawing needs, in height as in width.
  const int margins = OnMeasureCell ? 0 : TextMargins();
  // One width per column, seeded with the present widths so that none shrinks.
  std::vector<int> widths(static_cast<std::size_t>(std::max(ColCount(), 0)));
  for (int col = 0; col < ColCount(); ++col) widths[static_cast<std::size_t>(col)] = ColWidth(col);
  for (int row = 0; row < RowCount(); ++row) {
    // Each row starts from its present height, so it never gets lower.
    int height = RowHeight(row);
    for (int col = 0; col < ColCount(); ++col) {
      const QSize size = CellTextSize(col, row);
      int& width = widths[static_cast<std::size_t>(col)];
      width = std::max(width, size.width());
      // Text sizes carry margins in their width only, so the height margins are added here; an
      // owner's measure already includes them.
      height = std::max(height, size.height() + margins);
    }
    // Each row height is set as soon as its row is measured. The widths wait until every row is
    // done, so each column is set only once.
    setRowHeight(row, height);
  }
  for (int col = 0; col < ColCount(); ++col)
    SetColWidth(col, widths[static_cast<std::size_t>(col)]);
}

QSize TStringGrid::ContentsSize() const {
  // The frame is counted on both sides in each direction. A header's length is the sum of all its
  // sections, whether or not the header is shown.
  const int frame = 2 * frameWidth();
  return {horizontalHeader()->length() + frame, verticalHeader()->length() + frame};
}

void TStringGrid::SetShownWhole(Qt::Orientations directions) {
  shownWhole_ = directions;
  updateGeometry();
}

bool TStringGrid::ScrollsAcross(Qt::Orientation whole) const {
  const Qt::Orientation other = whole == Qt::Vertical ? Qt::Horizontal : Qt::Vertical;
  // Only a single whole direction, with the other one free, can have a scroll bar across it; with
  // both or neither there is no bar to add.
  if (!(shownWhole_ & whole) || (shownWhole_ & other)) return false;
  const QSize contents = ContentsSize();
  // Shown whole vertically, a horizontal bar appears when the columns are wider than the grid;
  // shown whole horizontally, a vertical bar appears when the rows are taller.
  return whole == Qt::Vertical ? contents.width() > width() : contents.height() > height();
}

QSize TStringGrid::WholeSize() const {
  QSize size = ContentsSize();
  // Example: shown whole vertically, with 400 px of columns in a 300 px wide grid, the height
  // gains the horizontal bar's height so that the bar does not cover the last row.
  if (ScrollsAcross(Qt::Vertical) && horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
    size.rheight() += horizontalScrollBar()->sizeHint().height();
  if (ScrollsAcross(Qt::Horizontal) && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
    size.rwidth() += verticalScrollBar()->sizeHint().width();
  return size;
}

QSize TStringGrid::WithWholeDirections(QSize size) const {
  // With no whole direction the view's own hints pass unchanged.
  if (!shownWhole_) return size;
  const QSize whole = WholeSize();
  // Only the whole directions are replaced; the other direction keeps the view's hint.
  if (shownWhole_ & Qt::Horizontal) size.setWidth(whole.width());
  if (shownWhole_ & Qt::Vertical) size.setHeight(whole.height());
  return size;
}

QSize TStringGrid::sizeHint() const { return WithWholeDirections(QTableView::sizeHint()); }

QSize TStringGrid::minimumSizeHint() const {
  return WithWholeDirections(QTableView::minimumSizeHint());
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // Only a grid shown whole has hints that depend on its present size.
  if (!shownWhole_) return;
  // A scroll bar that comes or goes across a whole direction changes the room it needs.
  const bool sideways = ScrollsAcross(Qt::Vertical);
  const bool down = ScrollsAcross(Qt::Horizontal);
  // Asking the layout only when a bar's presence changes keeps the layout's own resize from asking
  // again on every resize.
  if (sideways == scrollsSideways_ && down == scrollsDown_) return;
  scrollsSideways_ = sideways;
  scrollsDown_ = down;
  updateGeometry();
}

bool TStringGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // The grid's own indexAt is used, so a fixed cell answers where it is drawn.
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? Cells(index.column(), index.row()) : QString();
    const QRect cell = visualRect(index);
    // Only a text wider than its column gets a tip. An empty cell, or a point outside the table,
    // passes the event to the view.
    if (!text.isEmpty() &&
        CellTextSize(index.column(), index.row()).width() > columnWidth(index.column())) {
      // With the cell's rectangle, the tip lasts only while the pointer stays over that cell, and
      // the text is shown literally.
      ShowPlainToolTip(help->globalPos(), text, viewport(), cell);
      return true;
    }
  }
  return QTableView::viewportEvent(event);
}
void TStringGrid::SetDefaultRowHeight(int height) {
  // The header's least section size is lowered when the new height is below it, and it is never
  // raised, so heights below the header's minimum can be set.
  verticalHeader()->setMinimumSectionSize(std::min(height, verticalHeader()->minimumSectionSize()));
  verticalHeader()->setDefaultSectionSize(height);
}

// Does nothing here; subclasses override it.
void TStringGrid::CellSelected(int, int) {}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Only a valid cell that is not fixed is reported; clearing the current cell reports nothing.
  if (current.isValid() && !IsFixedCell(current.column(), current.row()))
    CellSelected(current.column(), current.row());
}

int TStringGrid::SizingColumnAt(const QPoint& pos) const {
  // With sizing off, no column edge is ever found.
  if (!colSizing_) return -1;
  const int row = RowAtPos(pos.y());
  // With fixed rows, sizing starts only inside them; with none, at any height.
  if (FixedRows() > 0 && (row < 0 || row >= FixedRows())) return -1;
  // The scan starts at the column one margin to the left, so an edge just left of the point is
  // found. Example: with an unscrolled 64 px column 0 and x 66, the scan starts at column 0 (x
  // 63), whose right edge at 64 is within 3 px, so column 0 is sized.
  for (int col = ColumnAtPos(pos.x() - kSizingMargin); col >= 0 && col < ColCount(); ++col) {
    const int right = ColumnLeft(col) + columnWidth(col);
    if (col >= FixedCols() && right <= FixedWidth()) continue;  // scrolled under the fixed ones
    if (std::abs(pos.x() - right) <= kSizingMargin) return col;
    // Once an edge lies beyond the margin to the right, no later column can match.
    if (right > pos.x() + kSizingMargin) break;
  }
  return -1;
}

int TStringGrid::SizingRowAt(const QPoint& pos) const {
  // The same rules as SizingColumnAt, turned for rows: with fixed columns, sizing starts only
  // inside them.
  if (!rowSizing_) return -1;
  const int col = ColumnAtPos(pos.x());
  if (FixedCols() > 0 && (col < 0 || col >= FixedCols())) return -1;
  for (int row = RowAtPos(pos.y() - kSizingMargin); row >= 0 && row < RowCount(); ++row) {
    const int bottom = RowTop(row) + rowHeight(row);
    if (row >= FixedRows() && bottom <= FixedHeight()) continue;
    if (std::abs(pos.y() - bottom) <= kSizingMargin) return row;
    if (bottom > pos.y() + kSizingMargin) break;
  }
  return -1;
}

int TStringGrid::RowHeight(int row) const { return rowHeight(row); }

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const bool left = event->button() == Qt::LeftButton;
  // Only the left button starts sizing, and a column edge takes precedence over a row edge.
  const int col = left ? SizingColumnAt(pos) : -1;
  const int row = left && col < 0 ? SizingRowAt(pos) : -1;
  if (col >= 0) {
    sizingCol_ = col;
    // The start point and the start size let mouseMoveEvent size by the distance dragged.
    sizingStartX_ = pos.x();
    sizingStartWidth_ = columnWidth(col);
  } else if (row >= 0) {
    sizingRow_ = row;
    sizingStartY_ = pos.y();
    sizingStartHeight_ = rowHeight(row);
  } else {
    // A press away from any edge goes to the view, which selects and scrolls as usual.
    QTableView::mousePressEvent(event);
  }
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (sizingCol_ >= 0) {
    // Example: started at x 100 on a 64 px column, the pointer at x 130 gives 94 px, and at x 30
    // the least width of 4 px.
    setColumnWidth(sizingCol_, std::max(kMinColWidth, sizingStartWidth_ + pos.x() - sizingStartX_));
    // While sizing, the view gets no move events, so no selection follows the drag.
    return;
  }
  if (sizingRow_ >= 0) {
    setRowHeight(sizingRow_, std::max(kMinColWidth, sizingStartHeight_ + pos.y() - sizingStartY_));
    return;
  }
  // Without a drag under way, the cursor shows where a press would start sizing.
  if (SizingColumnAt(pos) >= 0)
    viewport()->setCursor(Qt::SplitHCursor);
  else if (SizingRowAt(pos) >= 0)
    viewport()->setCursor(Qt::SplitVCursor);
  else
    viewport()->unsetCursor();
  QTableView::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (sizingCol_ >= 0 || sizingRow_ >= 0) {
    // Ends sizing. The release is kept from the view, which never saw the press.
    sizingCol_ = -1;
    sizingRow_ = -1;
    return;
  }
  QTableView::mouseReleaseEvent(event);
}

void TStringGrid::SetGridLineWidth(int width) {
  // Negative widths become 0. Only a 1-pixel width uses the view's own lines; wider lines are
  // painted in paintEvent, and 0 draws none.
  gridLineWidth_ = std::max(width, 0);
  setShowGrid(gridLineWidth_ == 1);
  // Repaints so that the new lines show at once.
  viewport()->update();
}

QColor TStringGrid::GridLineColor() const {
  QStyleOptionViewItem option;
  // The view's item options give the style the same context as for the view's own lines.
  initViewItemOption(&option);
  return QColor::fromRgba(
      static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

void TStringGrid::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  // An empty table has nothing to draw and no last column or row to measure.
  if (ColCount() == 0 || RowCount() == 0) return;
  QPainter painter(viewport());
  // A 1-pixel grid has already been drawn by the view; only wider lines are painted here.
  if (gridLineWidth_ > 1) {
    const QColor colour = GridLineColor();
    // The lines stop where the last column and the last row end in the viewport, so they do not
    // run into the empty area beyond the table.
    const int right = columnViewportPosition(ColCount() - 1) + columnWidth(ColCount() - 1);
    const int bottom = rowViewportPosition(RowCount() - 1) + rowHeight(RowCount() - 1);
    // Each line ends at its cell's right or bottom edge and lies inside the cell.
    for (int col = 0; col < ColCount(); ++col) {
      // Each vertical line lies just inside its column's right edge and runs from the viewport's
      // top to the table's bottom.
      const int x = columnViewportPosition(col) + columnWidth(col) - gridLineWidth_;
      painter.fillRect(QRect(x, 0, gridLineWidth_, bottom), colour);
    }
    for (int row = 0; row < RowCount(); ++row) {
      const int y = rowViewportPosition(row) + rowHeight(row) - gridLineWidth_;
      painter.fillRect(QRect(0, y, right, gridLineWidth_), colour);
    }
  }
  // Fixed cells are painted last, over the wide lines of the cells scrolled beneath them.
  PaintFixedCells(painter);
}

void TStringGrid::PaintFixedCells(QPainter& painter) {
  // Fixed counts larger than the table are clamped to it here.
  const int fixedCols = std::min(FixedCols(), ColCount());
  const int fixedRows = std::min(FixedRows(), RowCount());
  // Not scrolled, the view drew every cell where it stays.
  if (horizontalScrollBar()->value() == horizontalScrollBar()->minimum() &&
      verticalScrollBar()->value() == verticalScrollBar()->minimum())
    return;
  // columnAt and rowAt give -1 past the last section, and then everything up to the last one is
  // shown.
  const auto lastShown = [](int at, int count) { return at < 0 ? count - 1 : at; };
  // The first scrolled column is the one just right of the fixed ones; the max keeps it out of the
  // fixed range when that point is under a fixed column or beyond the table.
  const int firstCol = std::max(fixedCols, columnAt(FixedWidth()));
  const int lastCol = lastShown(columnAt(viewport()->width() - 1), ColCount());
  const int firstRow = std::max(fixedRows, rowAt(FixedHeight()));
  const int lastRow = lastShown(rowAt(viewport()->height() - 1), RowCount());
  // What every cell is drawn with, taken once for the paint.
  TFixedCellLook look;
  // Taken once per paint, with the state flags cleared, so a repainted fixed cell never shows
  // selection, focus or hover.
  initViewItemOption(&look.Option);
  look.Option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
  // Lines as the view drew them: 1 when it shows its grid, otherwise the wide width, or 0 for
  // none.
  look.Line = showGrid() ? 1 : gridLineWidth_;
  look.LineColour = GridLineColor();
  // The fixed rows over their scrolled columns, the fixed columns over their scrolled rows, and
  // the corner of both last, over everything.
  for (int row = 0; row < fixedRows; ++row)
    for (int col = firstCol; col <= lastCol; ++col) PaintCell(painter, look, col, row);
  for (int col = 0; col < fixedCols; ++col)
    for (int row = firstRow; row <= lastRow; ++row) PaintCell(painter, look, col, row);
  for (int row = 0; row < fixedRows; ++row)
    for (int col = 0; col < fixedCols; ++col) PaintCell(painter, look, col, row);
}

void TStringGrid::PaintCell(QPainter& painter, TFixedCellLook& look, int col, int row) {
  const QModelIndex index = model_->index(row, col);
  const QRect cell(ColumnLeft(col), RowTop(row), columnWidth(col), rowHeight(row));
  // The base colour first hides the pixels of the scrolled cell beneath.
  painter.fillRect(cell, palette().base());
  // The delegate paints into the grid's visualRect, which keeps the view's one-pixel line out of a
  // fixed cell.
  look.Option.rect = visualRect(index);
  itemDelegate()->paint(&painter, look.Option, index);
  const int line = look.Line;
  if (line <= 0) return;
  // The lines lie inside the cell, as in paintEvent; QRect's right() is the last pixel, hence the
  // + 1. Example: a 64 px cell at x 0 with a 2 px line fills x 62 and 63.
  painter.fillRect(QRect(cell.right() + 1 - line, cell.top(), line, cell.height()),
                   look.LineColour);
  painter.fillRect(QRect(cell.left(), cell.bottom() + 1 - line, cell.width(), line),
                   look.LineColour);
}

void TStringGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The view moves the pixels it drew, the fixed cells among them: draw them all again in place.
  if (FixedCols() > 0 || FixedRows() > 0) viewport()->update();
}
