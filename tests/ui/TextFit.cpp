#include "tests/ui/TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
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
#include "ui/widgets/WindowTitle.h"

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
  // The style sizes the label to the title's bounding box (a pixel narrower than its advance in
  // some fonts, the blank after its last letter); the label is cut where the box ends.
  const QSize needs = box.fontMetrics().boundingRect(title).size();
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

// A tab's room for its caption as its bar asks its style for it: the caption on one line with
// the style's room beside and above it, which a style that draws the caption otherwise (on two
// lines) sizes for the caption as it draws it.
QSize TabNeeds(const QTabBar& bar, int i) {
  QStyleOptionTab option;
  option.initFrom(&bar);
  option.shape = bar.shape();
  option.text = bar.tabText(i);
  const QSize text = TextSize(bar, bar.tabText(i));
  QSize contents(text.width() + Metric(bar, QStyle::PM_TabBarTabHSpace),
                 bar.fontMetrics().height() + Metric(bar, QStyle::PM_TabBarTabVSpace));
  if (!bar.tabIcon(i).isNull()) {
    option.icon = bar.tabIcon(i);
    option.iconSize = bar.iconSize();
    contents.rwidth() += bar.iconSize().width() + 4;
  }
  return bar.style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, &bar);
}

void CheckTabBar(const QTabBar& bar, QStringList& found) {
  for (int i = 0; i < bar.count(); ++i) {
    if (!bar.isTabVisible(i)) continue;
    const QSize needs = TabNeeds(bar, i);
    // A tab that runs out of the bar is cut by its end (or hidden behind its scroll buttons).
    const QRect rect = bar.tabRect(i);
    const QSize has = rect.intersected(bar.rect()).size();
    if (Exceeds(needs, has) || rect.right() > bar.rect().right())
      found << Finding(bar, Shown(bar.tabText(i)), needs, has);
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

// Where an item's text can be drawn: its rectangle, cut where the view ends in a direction in
// which it cannot scroll (its scroll bar is off: what lies beyond is never shown) and, in a list,
// at the list's right edge (a list of names shows each name whole, not behind a sideways scroll).
QSize Room(const QAbstractItemView& view, const QRect& rect, const QSize& cell) {
  const QRect shown = view.viewport()->rect();
  QSize room = cell;
  const bool list = qobject_cast<const QListView*>(&view) != nullptr;
  if (list || view.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
    room.setWidth(std::clamp(std::min(rect.right(), shown.right()) - std::max(rect.left(), 0) + 1,
                             0, room.width()));
  if (view.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
    room.setHeight(std::clamp(std::min(rect.bottom(), shown.bottom()) - std::max(rect.top(), 0) + 1,
                              0, room.height()));
  return room;
}

void CheckItem(const QAbstractItemView& view, const QModelIndex& index,
               const QStyleOptionViewItem& base, QStringList& found) {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  QRect rect = view.visualRect(index);
  if (!rect.isValid()) return;
  QSize needs;
  QSize has = rect.size();
  if (const auto* grid = dynamic_cast<const TStringGrid*>(&view)) {
    // The grid's measure counts its line beside the cell.
    needs = grid->CellTextSize(index.column(), index.row());
    has = QSize(grid->ColWidth(index.column()), grid->RowHeight(index.row()));
    rect.setSize(has);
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
  // A row with a check box holds it with room above and below, so that the boxes of two rows
  // do not touch.
  if (index.data(Qt::CheckStateRole).isValid())
    needs.setHeight(std::max(needs.height(), Metric(view, QStyle::PM_IndicatorHeight) +
                                                 2 * Metric(view, QStyle::PM_FocusFrameVMargin)));
  has = Room(view, rect, has);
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
  // Tables and lists: the rows and columns in view (a long table is judged where it is shown),
  // and all of them in a direction in which the view cannot scroll.
  int firstRow = 0, lastRow = model->rowCount() - 1, firstCol = 0,
      lastCol = model->columnCount() - 1;
  if (const auto* table = qobject_cast<const QTableView*>(&view)) {
    const auto inView = [](int at, int last) { return at < 0 ? last : at; };
    if (view.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
      firstRow = std::max(table->rowAt(shown.top()), 0);
      lastRow = inView(table->rowAt(shown.bottom()), lastRow);
    }
    if (view.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
      firstCol = std::max(table->columnAt(shown.left()), 0);
      lastCol = inView(table->columnAt(shown.right()), lastCol);
    }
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

// A chart's own texts: its titles (text elements of its layout) and the axes' labels, which the
// chart draws in the room its layout gives them without shortening them.
void CheckPlotTexts(const QCustomPlot& plot, QStringList& found) {
  const QRect area = plot.rect();
  for (QCPLayoutElement* element : plot.plotLayout()->elements(true)) {
    auto* title = qobject_cast<QCPTextElement*>(element);
    if (title == nullptr || !title->visible() || title->text().isEmpty()) continue;
    const QSize needs =
        QFontMetrics(title->font()).boundingRect(QRect(), title->textFlags(), title->text()).size();
    const QSize has = title->rect().intersected(area).size();
    if (Exceeds(needs, has)) found << Finding(plot, title->text(), needs, has);
  }
  for (QCPAxisRect* rect : plot.axisRects()) {
    for (QCPAxis* axis : rect->axes()) {
      if (!axis->visible() || axis->label().isEmpty()) continue;
      const QSize text = QFontMetrics(axis->labelFont())
                             .boundingRect(QRect(), Qt::TextDontClip, axis->label())
                             .size();
      // Along its axis, a label has the axis' length.
      const bool across = axis->orientation() == Qt::Horizontal;
      const int has = across ? rect->width() : rect->height();
      if (text.width() > has)
        found << Finding(plot, axis->label(), QSize(text.width(), text.height()),
                         across ? QSize(has, text.height()) : QSize(text.height(), has));
    }
  }
}

// A scrolled area (the page area) that holds more than it shows: what lies beyond its edge is
// cut until the user scrolls to it.
void CheckScrollArea(const QScrollArea& area, QStringList& found) {
  const QWidget* content = area.widget();
  if (content == nullptr || !content->isVisible()) return;
  const QSize has = area.viewport()->size();
  const QSize needs = content->size();
  if (Exceeds(needs, has)) found << Finding(area, QStringLiteral("its contents"), needs, has);
}

void CheckWindowTitle(const QWidget& window, QStringList& found) {
  const QString title = window.windowTitle();
  if (title.isEmpty()) return;
  // The window manager draws the title in a font of its own, beside its buttons: the room a
  // usual desktop gives (TitleBarWidth).
  const QSize needs(TitleBarWidth(window), 0);
  if (needs.width() > window.width()) found << Finding(window, title, needs, window.size());
}

void CheckWidget(const QWidget& widget, QStringList& found) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) CheckLabel(*label, found);
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
    CheckButton(*button, found);
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) CheckGroupBox(*box, found);
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) CheckComboBox(*combo, found);
  if (const auto* bar = qobject_cast<const QTabBar*>(&widget)) CheckTabBar(*bar, found);
  if (const auto* area = qobject_cast<const QScrollArea*>(&widget)) CheckScrollArea(*area, found);
  if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
    CheckHeader(*header, found);
  } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
    CheckItemView(*view, found);
  }
  if (const auto* plot = qobject_cast<const QCustomPlot*>(&widget)) {
    CheckLegend(*plot, found);
    CheckPlotTexts(*plot, found);
  }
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
