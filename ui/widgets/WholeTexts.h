#pragma once
// Texts shown whole where a window has the room: the names a list or a drop-down list holds, the
// equation or formula a viewer's read-only line shows, the captions and values of a viewer's
// two-column table. Each widget's least width follows its texts as measured in its own font, so
// that a layout (and the window around it) gives them their room.

class QComboBox;
class QLineEdit;
class QListWidget;
class QString;
class TStringGrid;

// The list's preferred size follows its items and its least width its widest item (with the
// frame and the room of a vertical scroll bar) as items come and go: a layout gives the list the
// room of its items and narrows it no further than they allow, and gives the rest of a row to its
// neighbours (a grid of results).
void KeepItemsWhole(QListWidget& list);
// The drop-down list's preferred and least widths follow its items as they come and go: the
// chosen one is shown whole however narrow the row around it.
void KeepChoicesWhole(QComboBox& combo);
// The width the list needs to show its widest item whole, with its frame and the room of a
// vertical scroll bar.
int ItemsWidth(const QListWidget& list);

// The width `edit` needs to show `text` whole, in its font and style.
int LineEditWidthFor(const QLineEdit& edit, const QString& text);
// The line's least width follows its text (LineEditWidthFor) as the text changes, never below
// `leastWidth` and up to nine tenths of its screen's width: a longer text, which no window on the
// screen could show on one line, is read from its start by scrolling.
void KeepTextWhole(QLineEdit& edit, int leastWidth = 0);

// A viewer's table of captions (column 0) and values (column 1), whose value column fills the
// grid beside the caption column less `margin` pixels: the caption column widened to its texts,
// and the grid's least width such that every value fits its column beside them.
void FitCaptionsAndValues(TStringGrid& grid, int margin);
// The value column := `width` less the caption column and `margin` (never below 0).
void FillValueColumn(TStringGrid& grid, int width, int margin);
