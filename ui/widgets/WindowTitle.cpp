/*
 * Estimates the width a window's title needs in the window manager's title bar and reserves it.
 * The room goes either into the window's minimum width or into a zero-height spacer added inside
 * the window's top layout. The spacer lets that layout keep sizing the window to its contents.
 */
#include "ui/widgets/WindowTitle.h"

#include <QBoxLayout>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kTitleFontPixels = 15;
constexpr int kTitleButtons = 3;
constexpr int kTitleButtonWidth = 32;
constexpr int kTitleBarMargin = 8;  // on either side of the bar

}  // namespace

int TitleBarWidth(const QWidget& window) {
  const QString title = window.windowTitle();
  // An empty title asks for no room, so ReserveTitleWidth adds a zero-wide spacer or leaves the
  // minimum width unchanged.
  if (title.isEmpty()) return 0;
  QFont font = window.font();
  font.setBold(true);
  // QFontInfo gives the resolved pixel size even for a font set in points; a 12 px font is raised
  // to 15 px, a 20 px font stays 20.
  font.setPixelSize(std::max(QFontInfo(font).pixelSize(), kTitleFontPixels));
  // For example, a title 200 px wide at that font gives 200 + 3 × 32 + 2 × 8 = 312.
  return QFontMetrics(font).horizontalAdvance(title) + kTitleButtons * kTitleButtonWidth +
         2 * kTitleBarMargin;
}

void ReserveTitleWidth(QWidget& window) {
  const int width = TitleBarWidth(window);
  QLayout* layout = window.layout();
  if (layout == nullptr) {
    // Only ever raises the minimum width, never lowers one set elsewhere.
    window.setMinimumWidth(std::max(window.minimumWidth(), width));
    return;
  }
  const QMargins margins = layout->contentsMargins();
  // The layout adds its own margins around the spacer, so they are taken off: 312 less margins of
  // 9 and 9 gives 294, never below 0.
  const int inside = std::max(width - margins.left() - margins.right(), 0);
  // A spacer as wide as the title needs, of no height, across the layout.
  auto* spacer = new QSpacerItem(inside, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    // A new row below all existing rows, spanning every column (at least one), so the spacer's
    // width is a floor for the whole grid.
    grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(grid->columnCount(), 1));
  } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
             box != nullptr && (box->direction() == QBoxLayout::TopToBottom ||
                                box->direction() == QBoxLayout::BottomToTop)) {
    // In a vertical box the appended spacer's width becomes a floor for the box's width.
    box->addItem(spacer);
  } else {
    // In a horizontal box a spacer would sit beside the other items and add to their width, so the
    // minimum width is used instead.
    delete spacer;
    window.setMinimumWidth(std::max(window.minimumWidth(), width));
  }
}
