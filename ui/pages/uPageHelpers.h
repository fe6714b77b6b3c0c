#pragma once
// The helpers that the pages of the main window share: mark texts of chart axes, the data-point
// hint and the legend click of the result charts, the drawing of one coloured grid cell, the key
// filters of numeric edits, the synchronisation warning, and the resets of trees, grids and
// charts that the window's general reset uses.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <string>

class QAction;
class QChar;
class QMenu;
class QObject;
class QPainter;
class QTreeWidget;
class QWidget;
class TChart;
class TChartAxis;
class TChartSeries;
class TStringGrid;

// Date axes: every blank of the mark text becomes a line feed, so that "dd.mm.yy hh:nn" shows the
// date above the time. Numeric axes use the same handler.
void ChartAxisListGetMarkText(double value, QString& text);
// Lag axes: a mark whose text holds "," or "." becomes empty, so only whole lags are labelled.
void ChartAxisListGetMarkTextInt(double value, QString& text);

// The bottom axis of a time chart: date-time marks "dd.mm.yy hh:nn" at most 100 px apart, passed
// through ChartAxisListGetMarkText.
void UseDateTimeMarks(TChartAxis& axis);

// The kinds of series a hint may point at.
enum class THintSeriesKind { Line, Bar, Other };
// The data-point hint: a line series' point "Время: " + X as "dd.mm.yy hh:mm", a line feed,
// "Значение: " + Y with two decimals; a bar "X: " and "Y: " with two decimals each; for any other
// series `current` stays.
QString ChartDataPointHintText(THintSeriesKind kind, double x, double y,
                               const QString& current = {});
// The hint handler of the result charts: by the series' kind, a line's or a bar's hint.
QString ChartDataPointHint(const TChartSeries& series, int index);
// The legend click of the result charts: the clicked line series is drawn with lines or without.
void ChartLegendSeriesVisibleSeriesClick(TChartSeries& series);

// Where DrawCellAligned writes the text inside a cell of `cell` size: mode 0 → 3 px from the
// left, 1 → right-aligned 3 px from the right edge, 2 → centred, any other mode → `mode` pixels
// from the left; vertically centred. Halves are dropped toward zero.
QPoint CellTextOffset(int mode, QSize cell, QSize text);
// Fills `rect` with `background` and writes `text` in `fontColor` at CellTextOffset.
void DrawCellAligned(QPainter& painter, const QRect& rect, const QString& text, int mode,
                     const QColor& background, const QColor& fontColor);
// The same for cell (col, row) of a grid, inside its OnDrawCell.
void DrawCellAligned(const TStringGrid& grid, QPainter& painter, const QRect& rect, int col,
                     int row, int mode, const QColor& background, const QColor& fontColor);

// The key filters of numeric edits as key-press handlers: a swallowed key becomes the null
// character. DigitKeyFilter lets through "0" to "9", Backspace, Enter and Escape;
// NumberKeyFilter also "-" and the system's decimal separator.
void DigitKeyFilter(QObject* sender, QChar& key);
void NumberKeyFilter(QObject* sender, QChar& key);

// The warning with the caption "Проблема синхронизации ряда" and the check box "Не показывать
// это сообщение снова"; true when the box was ticked.
bool ShowSyncProblemDialog(const std::string& message);

// The general reset's helpers.
void ClearTree(QTreeWidget& tree);  // every node, last node first
// Rows 1 and below emptied, then `rowCount` rows; the caption row stays.
void ClearGridRows(TStringGrid& grid, int rowCount);
// Column 1 from row 1 down emptied.
void ClearValueColumn(TStringGrid& grid);
// Every cell emptied, then one row and one column.
void ClearGridAll(TStringGrid& grid);
// Every series of the chart freed, then a repaint.
void ClearChartSeries(TChart& chart);

// The pop-up menu of a component: a right click opens `menu` over it, and the menu remembers the
// component it was opened for (PopupComponent).
void AttachPopupMenu(QWidget& component, QMenu& menu);
void DetachPopupMenu(QWidget& component);
QWidget* PopupComponent(const QMenu& menu);
// The item of `menu` (or of one of its sub-menus) named `name`; null for none.
QAction* FindMenuItem(const QMenu& menu, const char* name);

// The hint of a grid cell: `hint`(col, row) is shown while the mouse rests on the cell (nothing
// for an empty text). A grid has one such hint: installing another replaces it.
void InstallCellHint(TStringGrid& grid, std::function<QString(int col, int row)> hint);
void RemoveCellHint(TStringGrid& grid);
