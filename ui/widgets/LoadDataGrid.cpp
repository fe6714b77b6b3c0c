/*
 * Shows TLoadData in a table view through a model that reads the table on demand. Every index is
 * shifted by one, because the table's row 0 and column 0 become the headers. The grid installs
 * callbacks on the table: a change asks the model whether the size changed, and a reset also
 * widens the columns, while a repaint only updates the viewport. Edits go back into the table
 * through setData. Detach, which the destructor also runs, clears those callbacks.
 */
#include "ui/widgets/LoadDataGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

#include "core/xlsx/classGridExcelData.h"
#include "ui/charts/classChartSeries.h"

class TLoadDataModel final : public QAbstractTableModel {
 public:
  TLoadDataModel(TLoadData& data, QObject* parent) : QAbstractTableModel(parent), data_(data) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // The header row and column do not count: a table of 5 rows and 3 columns gives 4 view rows
    // and 2 view columns, and a table with no rows gives 0, not -1.
    return parent.isValid() ? 0 : std::max(data_.RowCount() - 1, 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(data_.ColCount() - 1, 0);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // View index (0, 0) is table cell (1, 1); the table is addressed column first.
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return Text(data_.Cells(col, row));
      case Qt::BackgroundRole:
        // A cell the table gives no colour returns no background, so the view's default is used.
        if (const std::optional<TColor> color = data_.DrawCellColor(col, row))
          return ToQColor(*color);
        return {};
      case Qt::ForegroundRole:
        return QColor(Qt::black);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    // Horizontal section 0 reads table cell (1, 0), and vertical section 0 reads cell (0, 1).
    return orientation == Qt::Horizontal ? Text(data_.Cells(section + 1, 0))
                                         : Text(data_.Cells(0, section + 1));
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }
  // A cell typed by the user: the table keeps the text; the parameter list is not rebuilt.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // The edited text is stored as UTF-8 at the table's coordinates, and only that cell is
    // signalled as changed.
    data_.SetCells(index.column() + 1, index.row() + 1, value.toString().toStdString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
  }
  // A change of the table: a new size resets the view, the same size only repaints it (the
  // scroll position and the current cell stay where the user left them). True for a reset.
  bool TableChanged() {
    // rows_ and cols_ hold the size last reported to the view; comparing them with the table's
    // size decides between a repaint and a reset.
    if (rows_ == data_.RowCount() && cols_ == data_.ColCount()) {
      // A table with no data cells has no valid corner index, so nothing is signalled for it.
      if (rowCount() > 0 && columnCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
      }
      return false;
    }
    // The stored size changes between begin and end, so the view only sees the model in a
    // consistent state.
    beginResetModel();
    rows_ = data_.RowCount();
    cols_ = data_.ColCount();
    endResetModel();
    return true;
  }

 private:
  static QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }

  TLoadData& data_;
  // Starting at 1 by 1, a table of headers only matches at first and is not reset, while any
  // larger table resets on its first change.
  int rows_ = 1;
  int cols_ = 1;
};

TLoadDataGrid::TLoadDataGrid(TLoadData& data, QWidget* parent)
    : QTableView(parent), data_(data), model_(new TLoadDataModel(data, this)) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);  // a cell's text on one line from its top left corner, as a string grid
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // OnChange and OnRepaint hold this view; Detach clears them so that the table does not call a
  // destroyed view.
  data_.OnChange = [this](TLoadData&) {
    if (model_->TableChanged()) WidenColumnsToTexts();
  };
  data_.OnRepaint = [this](TLoadData&) { viewport()->update(); };
}

TLoadDataGrid::~TLoadDataGrid() { Detach(); }

void TLoadDataGrid::SetDefaultColWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
}

void TLoadDataGrid::SetColWidth(int col, int width) {
  // Column 0 is the row header, whose width is fixed rather than resized; table column 1 is view
  // section 0.
  if (col == 0)
    verticalHeader()->setFixedWidth(width);
  else
    horizontalHeader()->resizeSection(col - 1, width);
}

void TLoadDataGrid::WidenColumnsToTexts() {
  // The rows measured per column shrink as the number of columns grows: 50 columns give 20000 / 50
  // = 400, clamped to 200, and 1000 columns give 20; with no columns the divisor is 1.
  const int cols = model_->columnCount();
  // A column's measure walks the rows the vertical header's precision names.
  verticalHeader()->setResizeContentsPrecision(
      std::clamp(kMeasuredCells / std::max(cols, 1), 1, kMeasuredRows));
  const auto* view = static_cast<const QAbstractItemView*>(this);
  for (int col = 0; col < cols; ++col) {
    const int needs =
        std::max(view->sizeHintForColumn(col), horizontalHeader()->sectionSizeHint(col));
    // Columns are only widened, so a column that the user or SetColWidth made wider keeps its
    // width.
    if (needs > horizontalHeader()->sectionSize(col)) horizontalHeader()->resizeSection(col, needs);
  }
  const int numbers = verticalHeader()->sizeHint().width();
  // The row header has a fixed width, so it is set to its size hint only when the row numbers no
  // longer fit.
  if (numbers > verticalHeader()->width()) verticalHeader()->setFixedWidth(numbers);
}

int TLoadDataGrid::ColWidth(int col) const {
  return col == 0 ? verticalHeader()->width() : horizontalHeader()->sectionSize(col - 1);
}

int TLoadDataGrid::Col() const {
  return currentIndex().isValid() ? currentIndex().column() + 1 : -1;
}

int TLoadDataGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : -1; }

void TLoadDataGrid::mousePressEvent(QMouseEvent* event) {
  // A right click skips the table view's own press handling, so it never selects a cell by itself;
  // the table decides whether the cell becomes current.
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() &&
        data_.GridMouseDownSelects(TMouseButton::Right, index.column() + 1, index.row() + 1))
      setCurrentIndex(index);
    return;
  }
  QTableView::mousePressEvent(event);
}

void TLoadDataGrid::SetCurrentCell(int col, int row) {
  const QModelIndex index = model_->index(row - 1, col - 1);
  // Coordinates outside the data cells, including row 0 or column 0, give an invalid index and
  // leave the current cell as it is.
  if (index.isValid()) setCurrentIndex(index);
}

void TLoadDataGrid::Detach() {
  // The flag makes a second call, such as the destructor's after an explicit Detach, clear nothing
  // the table may have been given since.
  if (!attached_) return;
  attached_ = false;
  data_.OnChange = nullptr;
  data_.OnRepaint = nullptr;
}
