#include "ui/widgets/WholeTexts.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "ui/widgets/StringGrid.h"

namespace {

// What a line edit keeps on either side of its text inside its contents, and the cursor's room.
constexpr int kLineEditTextMargin = 2;
constexpr int kCursorWidth = 1;
// A line no wider than this share of its screen, so that its window has room beside it.
constexpr int kScreenShareTenths = 9;

void FitLineWidth(QLineEdit& edit, int leastWidth) {
  const int needs = LineEditWidthFor(edit, edit.text());
  const QScreen* screen =
      edit.screen() != nullptr ? edit.screen() : QGuiApplication::primaryScreen();
  const int most =
      screen != nullptr ? screen->availableGeometry().width() * kScreenShareTenths / 10 : needs;
  edit.setMinimumWidth(std::max(std::min(needs, most), leastWidth));
}

// `fit(widget)` now, and once more in the event loop's next turn whenever the items of `model`
// (the widget's own) have come, gone or changed: a fit measures every item, so a list filled item
// by item is measured once for all of them, not once per item (which grows with the square of
// its length), before it is painted.
template <typename Widget, typename Fit>
void FollowItems(Widget& widget, QAbstractItemModel& model, Fit fit) {
  // The model resets as the widget is destroyed, when the widget is of its type no more (as seen
  // through its meta object, which is that of the part still alive).
  QObject* object = &widget;
  const auto fitAlive = [object, fit] {
    if (auto* alive = qobject_cast<Widget*>(object)) fit(*alive);
  };
  auto pending = std::make_shared<bool>(false);
  const auto follow = [object, fitAlive, pending] {
    if (*pending) return;
    *pending = true;
    // Not called once the widget is gone.
    QTimer::singleShot(0, object, [fitAlive, pending] {
      *pending = false;
      fitAlive();
    });
  };
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, &widget, follow);
  QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &widget, follow);
  QObject::connect(&model, &QAbstractItemModel::modelReset, &widget, follow);
  QObject::connect(&model, &QAbstractItemModel::dataChanged, &widget, follow);
  fitAlive();
}

}  // namespace

int ItemsWidth(const QListWidget& list) {
  const int items = std::max(list.sizeHintForColumn(0), 0);
  const int bar = list.verticalScrollBar()->sizeHint().width();
  return items + 2 * list.frameWidth() + bar;
}

void KeepItemsWhole(QListWidget& list) {
  list.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  FollowItems(list, *list.model(),
              [](QListWidget& alive) { alive.setMinimumWidth(ItemsWidth(alive)); });
}

void KeepChoicesWhole(QComboBox& combo) {
  combo.setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The box's own least size stays that of its first items; its preferred size follows them.
  FollowItems(combo, *combo.model(),
              [](QComboBox& alive) { alive.setMinimumWidth(alive.sizeHint().width()); });
}

int LineEditWidthFor(const QLineEdit& edit, const QString& text) {
  const QMargins textMargins = edit.textMargins();
  const QMargins contents = edit.contentsMargins();
  const QFontMetrics metrics = edit.fontMetrics();
  const QSize inside(metrics.horizontalAdvance(text) + 2 * kLineEditTextMargin + kCursorWidth +
                         textMargins.left() + textMargins.right() + contents.left() +
                         contents.right(),
                     metrics.height());
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (edit.isReadOnly()) option.state |= QStyle::State_ReadOnly;
  return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, inside, &edit).width();
}

void KeepTextWhole(QLineEdit& edit, int leastWidth) {
  QObject::connect(&edit, &QLineEdit::textChanged, &edit,
                   [&edit, leastWidth] { FitLineWidth(edit, leastWidth); });
  FitLineWidth(edit, leastWidth);
}

void FitCaptionsAndValues(TStringGrid& grid, int margin) {
  grid.WidenColumnToTexts(0);
  int values = 0;
  for (int row = 0; row < grid.RowCount(); ++row)
    values = std::max(values, grid.CellTextSize(1, row).width());
  grid.setMinimumWidth(grid.ColWidth(0) + values + margin);
}

void FillValueColumn(TStringGrid& grid, int width, int margin) {
  grid.SetColWidth(1, std::max(0, width - grid.ColWidth(0) - margin));
}
