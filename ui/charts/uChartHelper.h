#pragma once
// The chart and axis helpers of the user interface (the series helpers are core/uCompHelper).

#include <QPointF>
#include <QString>

#include "ui/charts/classChart.h"

// The chart's series at `index`; nullptr outside 0 ... SeriesCount() - 1.
TChartSeries* ChartSeriesAt(const TChart& chart, int index);
// The number of the chart's series that are active (drawn); 0 for a chart without series.
int ActiveSeriesCount(const TChart& chart);

// The axis range's minimum (maximum) := value, and its switch on.
void SetAxisMin(TChartAxis& axis, double value);
void SetAxisMax(TChartAxis& axis, double value);
double GetAxisMin(const TChartAxis& axis);
double GetAxisMax(const TChartAxis& axis);
// SetAxisMin(the smaller), then SetAxisMax(the larger); a > b, or a NaN, swaps the two.
void SetAxisRange(TChartAxis& axis, double a, double b);

// The fixed extent from two widget points: `topLeft` gives (X minimum, Y maximum), `bottomRight`
// (X maximum, Y minimum); all four bounds are switched on.
void ZoomToRect(TChart& chart, QPointF topLeft, QPointF bottomRight);
// Sets the four bounds of the fixed extent; each bound's switch is on exactly when its value is 0
// (so this cannot fix a bound at any other value; nothing in the system calls it).
void SetChartExtent(TChart& chart, double xMin, double xMax, double yMin, double yMax);

// The legend moved out of the plot's corner into a row of its own under the plot, centred between
// two stretching empty cells, its entries filled row by row, `columns` to a row (0: all in one
// row), the row `bottomMargin` pixels above the chart's lower edge, and never so close that the
// legend's frame is cut: it covers neither the curves nor the axis marks.
void PlaceLegendBelowPlot(TChart& chart, int columns, int bottomMargin = 0);

// The hint of a line-series point: "Время: " and the time as "dd.mm.yy hh:mm", a line feed,
// "Значение: " and the value in fixed notation with two decimals.
QString DataPointHintText(double x, double y);
