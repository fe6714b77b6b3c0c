#include "ui/widgets/LoadDataGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <algorithm>

#include "core/xlsx/classGridExcelData.h"
#include "ui/charts/classChartSeries.h"

class TLoadDataModel final : public QAbstractTableModel {
 public:
  TLoadDataModel(const TLoadData& data, QObject* parent)
      : QAbstractTableModel(parent), data_(data) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(data_.RowCount() - 1, 0);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(data_.ColCount() - 1, 0);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
      case Qt::DisplayRole:
        return Text(data_.Cells(col, row));
      case Qt::BackgroundRole:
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
    return orientation == Qt::Horizontal ? Text(data_.Cells(section + 1, 0))
                                         : Text(data_.Cells(0, section + 1));
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  static QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }

  const TLoadData& data_;
};

TLoadDataGrid::TLoadDataGrid(TLoadData& data, QWidget* parent)
    : QTableView(parent), data_(data), model_(new TLoadDataModel(data, this)) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  data_.OnChange = [this](TLoadData&) {
    model_->Reset();
    if (OnTableChanged) OnTableChanged();
  };
  data_.OnRepaint = [this](TLoadData&) { viewport()->update(); };
}

TLoadDataGrid::~TLoadDataGrid() { Detach(); }

void TLoadDataGrid::SetDefaultColWidth(int width) {
  horizontalHeader()->setDefaultSectionSize(width);
}

void TLoadDataGrid::SetColWidth(int col, int width) {
  if (col == 0)
    verticalHeader()->setFixedWidth(width);
  else
    horizontalHeader()->resizeSection(col - 1, width);
}

int TLoadDataGrid::ColWidth(int col) const {
  return col == 0 ? verticalHeader()->width() : horizontalHeader()->sectionSize(col - 1);
}

int TLoadDataGrid::Col() const {
  return currentIndex().isValid() ? currentIndex().column() + 1 : -1;
}

int TLoadDataGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : -1; }

void TLoadDataGrid::Detach() {
  if (!attached_) return;
  attached_ = false;
  data_.OnChange = nullptr;
  data_.OnRepaint = nullptr;
  OnTableChanged = nullptr;
}
