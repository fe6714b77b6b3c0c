#pragma once
// What a user would see cut: every visible widget below a window whose text is wider (or taller)
// than the room it is drawn in. Each finding names the widget by its path of object names, its
// class, the text and the room it needs against the room it has, so that a failing test says
// where to look.
//
// Measured as the widgets lay out their texts in their own fonts and style: labels (also word
// wrapped and rich ones), push buttons, tool buttons showing text, check and radio boxes, group
// box titles, combo boxes' current texts, tab captions (in the room the tab bar's style asks for
// them, a tab that runs out of its bar cut), item views' items (tree nodes, list rows,
// table cells and header sections; a view that scrolls is judged on its items' widths, not on
// whether all of them are in view, except a list, whose names are judged within its width, and
// a direction in which a view cannot scroll, where what lies beyond its edge is cut; a row with
// a check box holds the box with room above and below it), chart legends, chart titles and axis
// labels, window titles (TitleBarWidth), and a scrolled area (the page area) that holds more
// than it shows.

#include <QString>
#include <QStringList>

class QWidget;

// The findings below `window` (the window itself included), one text each; empty when every text
// is whole. Hidden widgets, and widgets inside hidden ones, are skipped.
QStringList CutTexts(const QWidget& window);

// The widget's path of object names from its window down ("FormMain/PanelMain/Button4"); a widget
// without a name is shown by its class.
QString WidgetPath(const QWidget& widget);
