#pragma once
// What the correlation page and the correlation tab of the fragment-statistics page share: the
// chart title, the bars of a correlation, and the three steps that fill an autocorrelation chart
// for each of two series and their cross-correlation chart.

#include <QString>

#include "core/series/classTimeSeries.h"

class TChart;

inline const QString kLagTooLargeText =
    QStringLiteral("Ошибка! Заданый лаг больше количества точек ряда: ");
inline const QString kLengthsDifferText =
    QStringLiteral("Внимание! Размерности рядов не совпадают. Больший ряд обрезан с начала.");

// The title above the chart's plot area (an empty text hides it).
void SetChartTitle(TChart& chart, const QString& title);
QString ChartTitle(const TChart& chart);

// Adds the bars as one bar series in `color` (one point per bar: X and Y), the bottom axis
// marked with the bars' labels (ShowBarLabels).
void AddBars(TChart& chart, const TBarList& bars, TColor color);

// The bottom axis' marks stand on the bars of whole lags (bars at X = lag + 1) and read the bars'
// labels (the lags); marks between bars read nothing.
void ShowBarLabels(TChart& chart, const TBarList& bars);

// The lag of a correlation: the field's text as a whole number (EConvertError otherwise).
int ReadLag(const QString& text);

// Step of one series: the chart is emptied; a series of fewer than lag + 2 points gets no bars
// and false (the caller names it in kLagTooLargeText); otherwise its autocorrelation up to the
// lag is added and true.
bool ShowAutoCorrelation(TChart& chart, const TStatisticSeries& series, int lag);

// The cross-correlation of two series on an emptied chart, up to the lag: bar k pairs first[m]
// with second[m + k]. Of series of different lengths the longer is cut at its start, so that the
// two end together; then true (the caller shows kLengthsDifferText).
bool ShowCrossCorrelation(TChart& chart, const TStatisticSeries& first,
                          const TStatisticSeries& second, int lag);
