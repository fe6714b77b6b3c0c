#pragma once
// Whether a chart's legend stands clear of its plot, as its user sees it: shown, and its frame
// sharing no pixel with the axis rect (the plot area), so that no curve runs under it, and inside
// the chart.

#include <QString>

class TChart;

// True when the legend is shown and clear of the plot; else false, with `why` naming the legend's
// rectangle and the plot's (or "legend hidden"). The chart is laid out at its size first.
bool LegendClearOfPlot(TChart& chart, QString& why);
