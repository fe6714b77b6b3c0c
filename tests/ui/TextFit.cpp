#include "tests/ui/TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

#include "ui/charts/QCustomPlotHeader.h"
#include "ui/widgets/StringGrid.h"

namespace {

// A finding: the widget, its text, the room it needs and the room it has.
QString Finding(const QWidget& widget, const QString& text, const QSize& needs, const QSize& has) {
  return QStringLiteral("%1 (%2): \"%3\" needs %4 x %5 px, has %6 x %7")
      .arg(WidgetPath(widget), QString::fromLatin1(widget.metaObject()->className()), text)
      .arg(needs.width())
      .arg(needs.height())
      .arg(has.width())
      .arg(has.height());
}

bool Exceeds(const QSize& needs, const QSize& has) {
  return needs.width() > has.width() || needs.height() > has.height();
}

// The text as drawn: mnemonic markers taken out.
QString Shown(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// The size of a text of one or more lines in the widget's font.
QSize TextSize(const QWidget& widget, const QString& text) {
  return widget.fontMetrics().size(Qt::TextShowMnemonic, text);
}

int Metric(const QWidget& widget, QStyle::PixelMetric metric) {
  return widget.style()->pixelMetric(metric, nullptr, &widget);
}

void CheckLabel(const QLabel& label, QStringList& found) {
  if (label.text().isEmpty() || !label.pixmap().isNull()) return;
  const QSize has = label.size();
  QSize needs = label.minimumSizeHint();
  if (label.wordWrap()) needs = QSize(0, label.heightForWidth(has.width()));
  if (Exceeds(needs, has)) found << Finding(label, label.text(), needs, has);
}

void CheckButton(const QAbstractButton& button, QStringList& found) {
  const QString text = Shown(button.text());
  if (text.isEmpty()) return;
  const QSize has = button.size();
  QSize textSize = TextSize(button, text);
  const int iconRoom = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
  QSize needs;
  if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
    needs = QSize(Metric(button, QStyle::PM_IndicatorWidth) +
                      Metric(button, QStyle::PM_CheckBoxLabelSpacing) + iconRoom + textSize.width(),
                  textSize.height());
  } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
    needs =
        QSize(Metric(button, QStyle::PM_ExclusiveIndicatorWidth) +
                  Metric(button, QStyle::PM_RadioButtonLabelSpacing) + iconRoom + textSize.width(),
              textSize.height());
  } else if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return;
    needs = tool->sizeHint();
  } else if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
    // The style's push button without its least width: margins, frame and the default frame.
    const int frame = 2 * Metric(button, QStyle::PM_DefaultFrameWidth);
    int width = textSize.width() + iconRoom + Metric(button, QStyle::PM_ButtonMargin) + frame;
    if (push->autoDefault() || push->isDefault())
      width += 2 * Metric(button, QStyle::PM_ButtonDefaultIndicator);
    if (push->menu() != nullptr) width += Metric(button, QStyle::PM_MenuButtonIndicator);
    needs = QSize(width, textSize.height() + frame);
  } else {
    return;
  }
  if (Exceeds(needs, has)) found << Finding(button, text, needs, has);
}

void CheckGroupBox(const QGroupBox& box, QStringList& found) {
  const QString title = Shown(box.title());
  if (title.isEmpty()) return;
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.text = box.title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxLabel;
  if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  const QRect label =
      box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
  const QSize needs = TextSize(box, title);
  // The style places the label at the box's left; it is cut where the box ends.
  const QSize has(std::min(label.width(), box.width() - std::max(label.left(), 0)), label.height());
  if (Exceeds(needs, has)) found << Finding(box, title, needs, has);
}

void CheckComboBox(const QComboBox& combo, QStringList& found) {
  const QString text = combo.currentText();
  if (text.isEmpty()) return;
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.currentText = text;
  option.frame = combo.hasFrame();
  const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &combo);
  int width = TextSize(combo, text).width();
  if (!combo.itemIcon(combo.currentIndex()).isNull()) width += combo.iconSize().width() + 4;
  const QSize needs(width, combo.fontMetrics().height());
  if (Exceeds(needs, field.size())) found << Finding(combo, text, needs, field.size());
}

void CheckTabBar(const QTabBar& bar, QStringList& found) {
  for (int i = 0; i < bar.count(); ++i) {
    if (!bar.isTabVisible(i)) continue;
    const QString text = Shown(bar.tabText(i));
    QSize needs = TextSize(bar, text);
    needs.rwidth() += Metric(bar, QStyle::PM_TabBarTabHSpace);
    if (!bar.tabIcon(i).isNull()) needs.rwidth() += bar.iconSize().width() + 4;
    // A tab that runs out of the bar is cut by its end (or hidden behind its scroll buttons).
    const QRect rect = bar.tabRect(i);
    const QSize has = rect.intersected(bar.rect()).size();
    if (needs.width() > has.width() || rect.right() > bar.rect().right())
      found << Finding(bar, text, needs, has);
  }
}

// The options an item view draws its items with, as far as they set the room of a text.
QStyleOptionViewItem ItemOption(const QAbstractItemView& view) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.font = view.font();
  option.fontMetrics = view.fontMetrics();
  const int icon = Metric(view, QStyle::PM_SmallIconSize);
  option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(icon, icon);
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.decorationAlignment = Qt::AlignCenter;
  option.decorationPosition = QStyleOptionViewItem::Left;
  option.textElideMode = view.textElideMode();
  option.features = QStyleOptionViewItem::HasDisplay;
  return option;
}

void CheckItem(const QAbstractItemView& view, const QModelIndex& index,
               const QStyleOptionViewItem& base, QStringList& found) {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  const QRect rect = view.visualRect(index);
  if (!rect.isValid() || !rect.intersects(view.viewport()->rect())) return;
  QSize needs;
  QSize has = rect.size();
  if (const auto* grid = dynamic_cast<const TStringGrid*>(&view)) {
    // The grid's measure counts its line beside the cell.
    needs = grid->CellTextSize(index.column(), index.row());
    has = QSize(grid->ColWidth(index.column()), grid->RowHeight(index.row()));
  } else {
    QStyleOptionViewItem option = base;
    option.rect = rect;
    option.index = index;
    if (!index.data(Qt::DecorationRole).isNull())
      option.features |= QStyleOptionViewItem::HasDecoration;
    if (index.data(Qt::CheckStateRole).isValid())
      option.features |= QStyleOptionViewItem::HasCheckIndicator;
    needs = view.itemDelegateForIndex(index)->sizeHint(option, index);
  }
  if (Exceeds(needs, has)) found << Finding(view, text, needs, has);
}

// A grid of results small enough to be shown whole (at most this many rows and columns) is
// sized to its contents: a scroll bar there hides results.
constexpr int kWholeGridCells = 30;

void CheckGridShownWhole(const TStringGrid& grid, QStringList& found) {
  if (grid.RowCount() > kWholeGridCells || grid.ColCount() > kWholeGridCells) return;
  const bool scrolls =
      (grid.verticalScrollBar()->isVisible() &&
       grid.verticalScrollBar()->maximum() > grid.verticalScrollBar()->minimum()) ||
      (grid.horizontalScrollBar()->isVisible() &&
       grid.horizontalScrollBar()->maximum() > grid.horizontalScrollBar()->minimum());
  if (!scrolls) return;
  int width = 0, height = 0;
  for (int col = 0; col < grid.ColCount(); ++col) width += grid.ColWidth(col);
  for (int row = 0; row < grid.RowCount(); ++row) height += grid.RowHeight(row);
  found << Finding(grid, QStringLiteral("%1 x %2 cells").arg(grid.ColCount()).arg(grid.RowCount()),
                   QSize(width, height), grid.viewport()->size());
}

void CheckItemView(const QAbstractItemView& view, QStringList& found) {
  const QAbstractItemModel* model = view.model();
  if (model == nullptr) return;
  if (const auto* grid = dynamic_cast<const TStringGrid*>(&view)) CheckGridShownWhole(*grid, found);
  const QStyleOptionViewItem option = ItemOption(view);
  const QRect shown = view.viewport()->rect();
  if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
    for (QModelIndex row = tree->indexAt(shown.topLeft() + QPoint(1, 1)); row.isValid();
         row = tree->indexBelow(row)) {
      if (tree->visualRect(row).top() > shown.bottom()) break;
      for (int col = 0; col < model->columnCount(row.parent()); ++col)
        if (!tree->isColumnHidden(col)) CheckItem(view, row.siblingAtColumn(col), option, found);
    }
    return;
  }
  // Tables and lists: the rows and columns in view (a long table is judged where it is shown).
  int firstRow = 0, lastRow = model->rowCount() - 1, firstCol = 0,
      lastCol = model->columnCount() - 1;
  if (const auto* table = qobject_cast<const QTableView*>(&view)) {
    const auto inView = [](int at, int last) { return at < 0 ? last : at; };
    firstRow = std::max(table->rowAt(shown.top()), 0);
    lastRow = inView(table->rowAt(shown.bottom()), lastRow);
    firstCol = std::max(table->columnAt(shown.left()), 0);
    lastCol = inView(table->columnAt(shown.right()), lastCol);
  }
  // A grid's fixed rows and columns stay in view whatever it scrolled to.
  const auto* grid = dynamic_cast<const TStringGrid*>(&view);
  for (int row = 0; row <= lastRow; ++row)
    for (int col = 0; col <= lastCol; ++col)
      if ((row >= firstRow && col >= firstCol) || (grid != nullptr && grid->IsFixedCell(col, row)))
        CheckItem(view, model->index(row, col), option, found);
}

void CheckHeader(const QHeaderView& header, QStringList& found) {
  const QAbstractItemModel* model = header.model();
  if (model == nullptr) return;
  const int margin = Metric(header, QStyle::PM_HeaderMargin);
  for (int section = 0; section < header.count(); ++section) {
    if (header.isSectionHidden(section)) continue;
    const QString text = model->headerData(section, header.orientation()).toString();
    if (text.isEmpty()) continue;
    QSize needs = TextSize(header, text) + QSize(2 * margin, 2 * margin);
    if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
      needs.rwidth() += Metric(header, QStyle::PM_HeaderMarkSize) + margin;
    const QSize has = header.orientation() == Qt::Horizontal
                          ? QSize(header.sectionSize(section), header.height())
                          : QSize(header.width(), header.sectionSize(section));
    if (Exceeds(needs, has)) found << Finding(header, text, needs, has);
  }
}

void CheckLegend(const QCustomPlot& plot, QStringList& found) {
  QCPLegend* legend = plot.legend;
  if (legend == nullptr || !legend->visible()) return;
  const QRect area = plot.rect();
  for (int i = 0; i < legend->itemCount(); ++i) {
    QCPAbstractLegendItem* item = legend->item(i);
    if (item == nullptr || !item->visible()) continue;
    QString text;
    if (auto* plottable = qobject_cast<QCPPlottableLegendItem*>(item))
      text = plottable->plottable()->name();
    const QRect rect = item->rect();
    const QSize needs =
        item->minimumOuterSizeHint() - QSize(item->margins().left() + item->margins().right(),
                                             item->margins().top() + item->margins().bottom());
    QRect has = rect.intersected(area);
    if (Exceeds(needs, has.size())) found << Finding(plot, text, needs, has.size());
  }
}

void CheckWindowTitle(const QWidget& window, QStringList& found) {
  const QString title = window.windowTitle();
  if (title.isEmpty()) return;
  // The window manager draws the title in a font of its own: taken as the window's, bold and at
  // least 15 px, beside three buttons of about 32 px and the bar's margins.
  QFont font = window.font();
  font.setBold(true);
  font.setPixelSize(std::max(QFontInfo(font).pixelSize(), 15));
  const QFontMetrics metrics(font);
  const QSize needs(metrics.horizontalAdvance(title) + 3 * 32 + 2 * 8, 0);
  if (needs.width() > window.width()) found << Finding(window, title, needs, window.size());
}

void CheckWidget(const QWidget& widget, QStringList& found) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) CheckLabel(*label, found);
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
    CheckButton(*button, found);
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) CheckGroupBox(*box, found);
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) CheckComboBox(*combo, found);
  if (const auto* bar = qobject_cast<const QTabBar*>(&widget)) CheckTabBar(*bar, found);
  if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
    CheckHeader(*header, found);
  } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
    CheckItemView(*view, found);
  }
  if (const auto* plot = qobject_cast<const QCustomPlot*>(&widget)) CheckLegend(*plot, found);
}

void CheckTree(const QWidget& widget, QStringList& found) {
  if (!widget.isVisible()) return;
  CheckWidget(widget, found);
  for (const QObject* child : widget.children())
    if (const auto* w = qobject_cast<const QWidget*>(child); w != nullptr && !w->isWindow())
      CheckTree(*w, found);
}

}  // namespace

QString WidgetPath(const QWidget& widget) {
  QStringList names;
  for (const QWidget* w = &widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
    const QString name = w->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
      names.prepend(name);
    else if (w == &widget || w->isWindow())
      names.prepend(QString::fromLatin1(w->metaObject()->className()));
  }
  return names.join(QLatin1Char('/'));
}

QStringList CutTexts(const QWidget& window) {
  QStringList found;
  if (!window.isVisible()) return found;
  if (window.isWindow()) CheckWindowTitle(window, found);
  CheckTree(window, found);
  return found;
}
