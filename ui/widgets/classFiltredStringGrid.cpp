/*
 * Binds the UI-free TFiltredTable to a QTableView. A table model shows the visible table without
 * its caption row and column 0, two header views draw the filter picture and the check boxes, and
 * a delegate repaints the shaded columns. Every change of the table goes through Rebuild, which
 * resets the model around the change and then restores the current cell, clamped into the new
 * size. Header clicks are turned into grid numbering and passed to GridHeaderClick. It either
 * reports a check box click or places and opens the filter window, whose save hands the new
 * conditions back to SetColumnFilters.
 */
#include "ui/widgets/classFiltredStringGrid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <algorithm>

#include "ui/widgets/fFilterShow.h"

namespace {

// Width of each caption section and of the row header until the owner sets another.
constexpr int kDefaultColWidth = 64;
// Vertical gap in pixels between the pointer and the filter window's top-left corner.
constexpr int kFilterWindowBelowPointer = 20;
// Edge of the square default picture; an icon set later may have another size.
constexpr int kIconSize = 16;

// Model rows and columns are the visible table's data rows and columns 1 ...; the caption row and
// column 0 are the header sections.
int GridCol(const QModelIndex& index) { return index.column() + 1; }
// Example: model index (row 0, column 0) is grid cell (1, 1), and header section 2 is grid column
// or row 3.
int GridRow(const QModelIndex& index) { return index.row() + 1; }

// Columns 5, 7, 9, ... of the model table hold the coefficients; they are drawn on the button face.
bool IsShadedColumn(int gridCol) { return gridCol > 3 && gridCol % 2 == 1; }

// A small funnel, the default filter picture.
QPixmap DefaultFilterIcon() {
  // Filled transparent first, so only the funnel itself covers the caption it is drawn into.
  QPixmap icon(kIconSize, kIconSize);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  // The outline runs along the wide top, down one side of the stem and back up the other;
  // closeSubpath joins the last point to the first.
  QPainterPath funnel;
  funnel.moveTo(1.5, 2.5);
  funnel.lineTo(14.5, 2.5);
  funnel.lineTo(9.5, 8.5);
  funnel.lineTo(9.5, 14.0);
  funnel.lineTo(6.5, 12.5);
  funnel.lineTo(6.5, 8.5);
  funnel.closeSubpath();
  p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.0));
  p.setBrush(QColor(0x40, 0x80, 0xe0));
  p.drawPath(funnel);
  return icon;
}

}  // namespace

// Read-only adapter: it keeps a reference to the table, so the table must outlive it.
class TFiltredGridModel final : public QAbstractTableModel {
 public:
  TFiltredGridModel(const TFiltredTable& table, QObject* parent)
      : QAbstractTableModel(parent), table_(table) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // One less than the visible table because row 0 is the caption row; std::max keeps an empty
    // table at zero rows instead of -1.
    return parent.isValid() ? 0 : std::max(table_.RowCount() - 1, 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(table_.ColCount() - 1, 0);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Only display text is served; every other role falls back to the view's defaults.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return QString::fromStdString(table_.Cell(GridCol(index), GridRow(index)));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // Horizontal section n reads caption row 0 at column n+1, and vertical section n reads column
    // 0 of row n+1.
    return orientation == Qt::Horizontal ? QString::fromStdString(table_.Cell(section + 1, 0))
                                         : QString::fromStdString(table_.Cell(0, section + 1));
  }

  template <class Change>
  void Reset(Change change) {
    // Bracketing the change makes the view drop every index and cached size while the table
    // changes under it.
    beginResetModel();
    change();
    endResetModel();
  }

 private:
  const TFiltredTable& table_;
};

// The captions (with the filter picture of a filtered column) or the row headers (with the check
// boxes); it keeps where the last press happened, so that the filter window opens there.
class TFiltredGridHeader final : public QHeaderView {
 public:
  // owner_ is read on every paint for the filter state, the check state and the icon, so the owner
  // must outlive the header.
  TFiltredGridHeader(Qt::Orientation orientation, TFiltredStringGrid& owner, QWidget* parent)
      : QHeaderView(orientation, parent), owner_(owner) {
    setSectionsClickable(true);
    setHighlightSections(false);
  }
  QPoint LastPress() const { return lastPress_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Stored before the base handler runs, so the position is ready when a sectionClicked handler
    // reads it.
    lastPress_ = event->position().toPoint();
    QHeaderView::mousePressEvent(event);
  }

  void paintSection(QPainter* painter, const QRect& rect, int section) const override {
    // save and restore keep the base painting's pen, brush and clip out of the drawing added
    // afterwards.
    painter->save();
    QHeaderView::paintSection(painter, rect, section);
    painter->restore();
    const QPixmap& icon = owner_.FilterIcon();
    if (orientation() == Qt::Horizontal) {
      // The picture sits in the top-right corner of the caption of grid column section+1.
      if (owner_.ColumnFiltered(section + 1))
        painter->drawPixmap(rect.right() + 1 - icon.width(), rect.top(), icon);
    } else if (owner_.ShowCheckColumn()) {
      // The box takes the icon's size and sits at the right edge of the row header.
      PaintCheckBox(painter,
                    QRect(rect.right() + 1 - icon.width(), rect.top(), icon.width(), icon.height()),
                    owner_.RowChecked(section + 1));
    }
  }

 private:
  void PaintCheckBox(QPainter* painter, const QRect& box, bool checked) const {
    // The button colour goes behind the bevel, and the check indicator is drawn 2 px inside it.
    painter->fillRect(box, palette().button());
    QStyleOptionButton frame;
    frame.initFrom(this);
    frame.rect = box;
    frame.state = QStyle::State_Enabled | QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &frame, painter, this);
    QStyleOptionButton check;
    check.initFrom(this);
    check.rect = box.adjusted(2, 2, -2, -2);
    check.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, this);
  }

  TFiltredStringGrid& owner_;
  QPoint lastPress_;
};

namespace {

class FiltredCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // Other columns keep the standard painting; shaded cells are painted over completely, so no
    // selection highlight shows on them.
    if (!IsShadedColumn(GridCol(index))) return;
    painter->save();
    painter->fillRect(option.rect, option.palette.button());
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    // Text starts 3 px from the left and 1 px from the top of the cell.
    painter->drawText(option.rect.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data().toString());
    painter->restore();
  }
};

}  // namespace

// table_ is constructed before model_, which keeps a reference to it; the model, headers and
// delegate are children of grid_ and go with it.
TFiltredStringGrid::TFiltredStringGrid(QWidget* form)
    : grid_(new QTableView(form)),
      model_(new TFiltredGridModel(table_, grid_)),
      captions_(new TFiltredGridHeader(Qt::Horizontal, *this, grid_)),
      rowHeaders_(new TFiltredGridHeader(Qt::Vertical, *this, grid_)),
      formFilterShow_(new TFormFilterShow(form)),
      filterIcon_(DefaultFilterIcon()) {
  grid_->setModel(model_);
  grid_->setHorizontalHeader(captions_);
  grid_->setVerticalHeader(rowHeaders_);
  grid_->setItemDelegate(new FiltredCellDelegate(grid_));
  // The view never edits; cell contents change only through the source table and a reload.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  captions_->setSectionResizeMode(QHeaderView::Interactive);
  captions_->setDefaultSectionSize(kDefaultColWidth);
  // Row heights are fixed, and column 0's width is the row header's fixed width.
  rowHeaders_->setSectionResizeMode(QHeaderView::Fixed);
  rowHeaders_->setFixedWidth(kDefaultColWidth);

  // Section n becomes grid column n+1, and the stored press point is mapped from header to grid
  // coordinates, as GridHeaderClick expects.
  QObject::connect(captions_, &QHeaderView::sectionClicked, grid_, [this](int section) {
    GridHeaderClick(true, section + 1, captions_->mapTo(grid_, captions_->LastPress()));
  });
  QObject::connect(rowHeaders_, &QHeaderView::sectionClicked, grid_, [this](int section) {
    GridHeaderClick(false, section + 1, rowHeaders_->mapTo(grid_, rowHeaders_->LastPress()));
  });
  // The corner is the header cell of row 0, which acts like the caption of column 0 (its own
  // select-all does nothing in a single-selection view).
  if (auto* corner = grid_->findChild<QAbstractButton*>()) {
    // Reported as a click on the caption of grid column 0, with the corner button's centre as the
    // pointer position.
    QObject::connect(corner, &QAbstractButton::clicked, grid_,
                     [this, corner] { GridHeaderClick(true, 0, corner->geometry().center()); });
  }
  // The saved conditions go to FilterColumn, which GridHeaderClick set when it opened the window.
  formFilterShow_->OnSave = [this](TFilterArray filters) { SetColumnFilters(std::move(filters)); };
  // The model is built from the table once, so the view matches it from the start.
  Reload();
}

// The grid and the filter window belong to the form; whichever still exists goes with the object.
TFiltredStringGrid::~TFiltredStringGrid() {
  // Each QPointer reads null once the form has destroyed that widget, and deleting null does
  // nothing.
  delete formFilterShow_.data();
  delete grid_.data();
}

// Out of line: the pointer's read needs the complete window type, which the header only declares.
TFormFilterShow* TFiltredStringGrid::FormFilterShow() const { return formFilterShow_; }

// Every change of the visible table resets the view's model; the current cell keeps its place.
template <class Change>
void TFiltredStringGrid::Rebuild(Change change) {
  // Only the row and column numbers of this index are used after the reset.
  const QModelIndex current = grid_->currentIndex();
  model_->Reset(change);
  // Without a previous current cell, or with an empty table, nothing is selected.
  if (!current.isValid() || model_->rowCount() == 0 || model_->columnCount() == 0) return;
  // Example: current model row 7 and a new table of 5 data rows gives model row 4, the last one.
  const QModelIndex kept = model_->index(std::min(current.row(), model_->rowCount() - 1),
                                         std::min(current.column(), model_->columnCount() - 1));
  grid_->selectionModel()->setCurrentIndex(kept, QItemSelectionModel::ClearAndSelect);
}

void TFiltredStringGrid::SetFilterableCols(std::vector<std::int32_t> cols) {
  table_.SetFilterableCols(std::move(cols));
}

void TFiltredStringGrid::SetFilterIcon(const QPixmap& icon) {
  filterIcon_ = icon;
  // All three viewports repaint, because the picture appears in the captions and its size sets the
  // check boxes.
  grid_->viewport()->update();
  captions_->viewport()->update();
  rowHeaders_->viewport()->update();
}

void TFiltredStringGrid::SetShowCheckColumn(bool on) {
  showCheckColumn_ = on;
  rowHeaders_->viewport()->update();
}

void TFiltredStringGrid::Reload() {
  Rebuild([this] { table_.Reload(); });
}
void TFiltredStringGrid::ApplyFilters() {
  Rebuild([this] { table_.ApplyFilters(); });
}
void TFiltredStringGrid::ClearFilters() {
  Rebuild([this] { table_.ClearFilters(); });
}
void TFiltredStringGrid::SetColumnFilters(TFilterArray filters) {
  // filters is captured by reference and moved inside the change, which Rebuild calls once.
  Rebuild([&] { table_.SetColumnFilters(std::move(filters)); });
}
void TFiltredStringGrid::SetFiltered(bool filtered) {
  Rebuild([&] { table_.SetFiltered(filtered); });
}
void TFiltredStringGrid::SetSort(int column, bool ascending) {
  Rebuild([&] { table_.SetSort(column, ascending); });
}

bool TFiltredStringGrid::DoChooseChecked(int row) {
  // An unset handler gives false without being called.
  return OnChooseChecked && OnChooseChecked(row);
}

void TFiltredStringGrid::DoClickCheckBox(int row) {
  if (OnClickCheckBox) OnClickCheckBox(row);
}

bool TFiltredStringGrid::RowChecked(int row) {
  // Column 0 is read from the visible table, so the answer follows the current filtering and sort.
  return OnChooseChecked ? DoChooseChecked(row) : table_.Cell(0, row) == "+";
}

int TFiltredStringGrid::CurrentColumn() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? GridCol(current) : -1;
}

QRect TFiltredStringGrid::RowHeaderRect(int row) const {
  // sectionViewportPosition already allows for scrolling, so a row scrolled out of view yields a
  // rectangle outside the header.
  const QRect section(0, rowHeaders_->sectionViewportPosition(row - 1), rowHeaders_->width(),
                      rowHeaders_->sectionSize(row - 1));
  // Shifted by the header's offset inside the grid, which turns header coordinates into grid
  // coordinates.
  return section.translated(rowHeaders_->mapTo(grid_, QPoint(0, 0)));
}

void TFiltredStringGrid::FitColumnsToTexts() {
  const auto& filterable = table_.FilterableCols();
  // The delegate's measure of every cell of a column (the view keeps it to itself; its base
  // offers it).
  const QAbstractItemView& cells = *grid_;
  for (int section = 0; section < model_->columnCount(); ++section) {
    int caption = captions_->sectionSizeHint(section);
    // Example: a caption hint of 50 on a filterable column with a 16 px icon gives 66; cells
    // needing 80 make the column 80 wide.
    if (std::find(filterable.begin(), filterable.end(), section + 1) != filterable.end())
      caption += filterIcon_.width();
    captions_->resizeSection(section, std::max(caption, cells.sizeHintForColumn(section)));
  }
}

void TFiltredStringGrid::SetDefaultColWidth(int width) { captions_->setDefaultSectionSize(width); }

void TFiltredStringGrid::SetColWidth(int col, int width) {
  // Grid column 0 is the row header, so its width is set as the header's fixed width.
  if (col == 0)
    rowHeaders_->setFixedWidth(width);
  else
    captions_->resizeSection(col - 1, width);
}

int TFiltredStringGrid::ColWidth(int col) const {
  return col == 0 ? rowHeaders_->width() : captions_->sectionSize(col - 1);
}

void TFiltredStringGrid::GridHeaderClick(bool isColumn, int index, const QPoint& gridPos) {
  if (!isColumn) {
    // The check state may change with the click, so the row headers and cells repaint afterwards.
    DoClickCheckBox(index);
    rowHeaders_->viewport()->update();
    grid_->viewport()->update();
    return;
  }
  const auto& filterable = table_.FilterableCols();
  // A listed column at or beyond the visible column count never opens the window.
  const bool canFilter = index < table_.ColCount() &&
                         std::find(filterable.begin(), filterable.end(), index) != filterable.end();
  if (!canFilter) {
    // A click on any other caption closes an open window, dropping conditions that were not saved.
    if (formFilterShow_->isVisible()) formFilterShow_->CloseWindow();
    return;
  }
  const QPoint global = grid_->mapToGlobal(gridPos + QPoint(0, kFilterWindowBelowPointer));
  QWidget* host = formFilterShow_->parentWidget();
  // The window is a child widget, so the screen point is mapped into its parent's coordinates;
  // without a parent it is placed in screen coordinates.
  formFilterShow_->move(host != nullptr ? host->mapFromGlobal(global) : global);
  formFilterShow_->SetFilters(table_.ColumnFilters(index));
  // The window gets a copy of the column's conditions; the filter column tells SetColumnFilters
  // where a save belongs.
  table_.SetFilterColumn(index);
  formFilterShow_->show();
  formFilterShow_->raise();
  // Taking the focus lets a later move of the focus outside the window close it.
  formFilterShow_->setFocus();
}
