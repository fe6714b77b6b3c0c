#pragma once
// Whether a grid shows every cell whole, as its user sees it: each cell's text inside its column
// and row, and every column and row inside the view, so that no scroll bar is needed.

#include <QString>

class QScrollBar;
class TStringGrid;

// A scroll bar shown with somewhere to scroll to.
bool Scrolls(const QScrollBar& bar);
// True when every cell is whole and in view; else false, with `cut` naming the first cell cut
// (its text) or "scroll bar".
bool ShowsEveryCellWhole(const TStringGrid& grid, QString& cut);
