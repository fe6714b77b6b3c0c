/*
 * Helpers shared by the pages: chart mark texts and data-point hints, aligned cell painting, key
 * filters, clearing of grids, trees and charts, pop-up menus and cell hints. Menus and hints keep
 * their state in helper objects parented to the menu or grid. A child of the menu remembers the
 * component the menu was last opened for. A named child of the grid filters its viewport's
 * tool-tip events. Both are deleted with their parent and found again by type or by object name.
 */
#include "ui/pages/uPageHelpers.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QChar>
#include <QEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QTreeWidget>

#include "core/base/Messages.h"
#include "core/series/uCompHelper.h"
#include "core/text/NumberText.h"
#include "ui/charts/classChart.h"
#include "ui/charts/uChartHelper.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/PlainToolTip.h"
#include "ui/widgets/StringGrid.h"

namespace {

// The largest spacing given to a date-time ticker between its marks.
constexpr int kDateMarkSpacing = 100;  // pixels
constexpr int kCellTextMargin = 3;     // pixels

QString FixedText(double value) { return QString::fromStdString(FormatFixed(value, 2)); }

// The object name of a grid's hint filter, by which RemoveCellHint finds it.
const QString kCellHintName = QStringLiteral("CellHint");

// Shows the cell hint of a grid on the tool tip event of its viewport.
class TCellHintFilter final : public QObject {
 public:
  // The filter is parented to the grid, not to the viewport it watches, so RemoveCellHint finds it
  // among the grid's direct children.
  TCellHintFilter(TStringGrid& grid, std::function<QString(int, int)> hint)
      : QObject(&grid), grid_(grid), hint_(std::move(hint)) {}

 protected:
  // Only tool-tip events are handled. The event position is in viewport coordinates, which indexAt
  // expects. An empty hint hides any tip, and returning true keeps the default tip from showing.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = grid_.indexAt(help->pos());
    const QString text = index.isValid() ? hint_(index.column(), index.row()) : QString();
    if (text.isEmpty())
      QToolTip::hideText();
    else
      ShowPlainToolTip(help->globalPos(), text, grid_.viewport(), grid_.visualRect(index),
                       grid_.toolTipDuration());
    return true;
  }

 private:
  TStringGrid& grid_;
  std::function<QString(int, int)> hint_;
};

// Remembers, as a child of a pop-up menu, the component the menu was last opened for.
class TPopupOrigin final : public QObject {
 public:
  // The QPointer turns null if the remembered component is destroyed.
  explicit TPopupOrigin(QMenu& menu) : QObject(&menu) {}
  QPointer<QWidget> Component;
};

TPopupOrigin* FindPopupOrigin(const QMenu& menu) {
  for (QObject* child : menu.children())
    if (auto* origin = dynamic_cast<TPopupOrigin*>(child)) return origin;
  return nullptr;
}

// The origin is created on first use and owned by the menu, so each menu has one.
TPopupOrigin& PopupOrigin(QMenu& menu) {
  TPopupOrigin* origin = FindPopupOrigin(menu);
  return origin != nullptr ? *origin : *new TPopupOrigin(menu);
}

}  // namespace

// Each space becomes a line break, so a date and its time stack on two lines.
void ChartAxisListGetMarkText(double, QString& text) {
  text.replace(QLatin1Char(' '), QLatin1Char('\n'));
}

// Marks with a decimal comma or point are blanked, so an integer axis labels 3 but not 2.5.
void ChartAxisListGetMarkTextInt(double, QString& text) {
  if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.'))) text.clear();
}

// The mark spacing is set only when the axis's ticker is a TDateTimeTicker.
void UseDateTimeMarks(TChartAxis& axis) {
  axis.SetDateTimeMarks("dd.mm.yy hh:nn");
  if (auto* ticker = dynamic_cast<TDateTimeTicker*>(axis.Ticker().data()))
    ticker->MaxMarkSpacing = kDateMarkSpacing;
  axis.SetMarkTextHandler(ChartAxisListGetMarkText);
}

// Bar hints show both values with two decimals. Other kinds, and any value outside the
// enumeration, return current unchanged.
QString ChartDataPointHintText(THintSeriesKind kind, double x, double y, const QString& current) {
  switch (kind) {
    case THintSeriesKind::Line:
      return DataPointHintText(x, y);
    case THintSeriesKind::Bar:
      return QStringLiteral("X: ") + FixedText(x) + QStringLiteral("\nY: ") + FixedText(y);
    case THintSeriesKind::Other:
      return current;
  }
  return current;
}

// An index outside the data gives an empty hint. Bar series get bar hints and every other kind
// line hints, so Other is never chosen here.
QString ChartDataPointHint(const TChartSeries& series, int index) {
  const TStatisticSeries& data = series.Data();
  if (index < 0 || index >= data.Count()) return {};
  const THintSeriesKind kind =
      series.Kind() == TChartSeriesKind::Bar ? THintSeriesKind::Bar : THintSeriesKind::Line;
  return ChartDataPointHintText(kind, data.XValue(index), data.YValue(index));
}

// A legend click toggles the series' line drawing rather than its visibility. AppearanceChanged
// then redraws it.
void ChartLegendSeriesVisibleSeriesClick(TChartSeries& series) {
  SetShowLines(series.Data(), !GetShowLines(series.Data()));
  series.AppearanceChanged();
}

// Mode 0 left-aligns with a 3-pixel margin, 1 right-aligns and 2 centres. Any other mode is used
// as the x offset itself. For a 100×20 cell, 40×14 text and mode 1, the result is (57, 3).
QPoint CellTextOffset(int mode, QSize cell, QSize text) {
  int x = mode;
  switch (mode) {
    case 0:
      x = kCellTextMargin;
      break;
    case 1:
      x = cell.width() - text.width() - kCellTextMargin;
      break;
    case 2:
      x = (cell.width() - text.width()) / 2;
      break;
    default:
      break;
  }
  return {x, (cell.height() - text.height()) / 2};
}

// drawText places text by its baseline, so the ascent is added to the top-based offset. save and
// restore keep the pen change from leaking.
void DrawCellAligned(QPainter& painter, const QRect& rect, const QString& text, int mode,
                     const QColor& background, const QColor& fontColor) {
  painter.save();
  painter.fillRect(rect, background);
  const QFontMetrics metrics = painter.fontMetrics();
  const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
  const QPoint offset = CellTextOffset(mode, rect.size(), textSize);
  painter.setPen(fontColor);
  painter.drawText(rect.topLeft() + offset + QPoint(0, metrics.ascent()), text);
  painter.restore();
}

void DrawCellAligned(const TStringGrid& grid, QPainter& painter, const QRect& rect, int col,
                     int row, int mode, const QColor& background, const QColor& fontColor) {
  DrawCellAligned(painter, rect, grid.Cells(col, row), mode, background, fontColor);
}

// A rejected key is replaced by a null QChar.
void DigitKeyFilter(QObject*, QChar& key) {
  if (!KeyFilterAccepts(TKeyFilter::Digits, key)) key = QChar();
}

void NumberKeyFilter(QObject*, QChar& key) {
  if (!KeyFilterAccepts(TKeyFilter::Number, key)) key = QChar();
}

bool ShowSyncProblemDialog(const std::string& message) {
  return MessagePrompter().WarningWithCheckBox(message, kDontShowAgainCaption);
}

// takeTopLevelItem detaches each item and delete frees it. Walking from the last index keeps the
// remaining indexes valid.
void ClearTree(QTreeWidget& tree) {
  for (int i = tree.topLevelItemCount() - 1; i >= 0; --i) delete tree.takeTopLevelItem(i);
}

// Row 0, the captions, is kept. With rowCount 2, the captions and one empty row remain.
void ClearGridRows(TStringGrid& grid, int rowCount) {
  for (int row = 1; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) grid.SetCells(col, row, {});
  grid.SetRowCount(rowCount);
}

void ClearValueColumn(TStringGrid& grid) {
  for (int row = 1; row < grid.RowCount(); ++row) grid.SetCells(1, row, {});
}

// Unlike the other clearers, this one also empties the captions and shrinks the grid to one cell.
void ClearGridAll(TStringGrid& grid) {
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) grid.SetCells(col, row, {});
  grid.SetRowCount(1);
  grid.SetColCount(1);
}

void ClearChartSeries(TChart& chart) {
  chart.RemoveAllSeries();
  chart.Repaint();
}

// Every earlier receiver of the request is disconnected first, so attaching again replaces the old
// menu instead of opening two. The connection's context is the menu, so it ends with the menu. For
// scroll areas the position is in viewport coordinates and is mapped from the viewport.
void AttachPopupMenu(QWidget& component, QMenu& menu) {
  component.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::disconnect(&component, &QWidget::customContextMenuRequested, nullptr, nullptr);
  QPointer<QMenu> guarded(&menu);
  QObject::connect(&component, &QWidget::customContextMenuRequested, &menu,
                   [&component, guarded](const QPoint& pos) {
                     if (guarded.isNull()) return;
                     PopupOrigin(*guarded).Component = &component;
                     auto* area = qobject_cast<QAbstractScrollArea*>(&component);
                     const QWidget* origin = area != nullptr ? area->viewport() : &component;
                     guarded->popup(origin->mapToGlobal(pos));
                   });
}

void DetachPopupMenu(QWidget& component) {
  QObject::disconnect(&component, &QWidget::customContextMenuRequested, nullptr, nullptr);
  component.setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Gives null when the menu was never opened through AttachPopupMenu or when its component is gone.
QWidget* PopupComponent(const QMenu& menu) {
  const TPopupOrigin* origin = FindPopupOrigin(menu);
  return origin != nullptr ? origin->Component.data() : nullptr;
}

// Searches the menu's descendants by object name. It gives null when no action has that name.
QAction* FindMenuItem(const QMenu& menu, const char* name) {
  return menu.findChild<QAction*>(QString::fromLatin1(name));
}

// Any earlier filter is removed first, so each grid has at most one hint.
void InstallCellHint(TStringGrid& grid, std::function<QString(int col, int row)> hint) {
  RemoveCellHint(grid);
  auto* filter = new TCellHintFilter(grid, std::move(hint));
  filter->setObjectName(kCellHintName);
  grid.viewport()->installEventFilter(filter);
}

void RemoveCellHint(TStringGrid& grid) {
  for (QObject* filter : grid.findChildren<QObject*>(kCellHintName, Qt::FindDirectChildrenOnly))
    delete filter;
}
