#pragma once
// Series helpers shared by the data layer and the user interface: copying points and appearance,
// empty points, the series colour and line switch; the number text of model texts, tables and
// reports.

#include <string>

#include "core/series/classTimeSeries.h"

// CopySeriesPoints, then the appearance record and the title.
void CopySeries(TStatisticSeries& dest, const TStatisticSeries& source);
// Replaces the destination's points by a copy of the source's (X, Y); every copied point gets
// clDefault, so an emptied point keeps its NaN X and Y but not its colour.
void CopySeriesPoints(TStatisticSeries& dest, const TStatisticSeries& source);

// The point's Y is NaN (X is not tested).
bool IsEmptyPoint(const TStatisticSeries& series, int index);
// The same test, as the sorted values use it.
bool IsNaNPoint(const TStatisticSeries& series, int index);
// When `flag` is true: point colour := clNone, Y := NaN, X := NaN. Nothing when false.
void SetPointEmpty(TStatisticSeries& series, int index, bool flag);

bool GetShowLines(const TStatisticSeries& series);
void SetShowLines(TStatisticSeries& series, bool showLines);
TColor SeriesColor(const TStatisticSeries& series);
void SetSeriesColor(TStatisticSeries& series, TColor color);

// Shows "Не реализовано" in a plain message box.
void ShowNotImplemented();

// The number text of model texts, result tables and reports: the general format with 8
// significant digits and the system's decimal separator ("Nan", "+Inf", "-Inf"; -0 is "0").
std::string FormatValue(long double value);
// A term to append to a sum: " + " and FormatValue for a value >= 0 (-0 included), FormatValue
// alone for a negative value (it starts with "-"), the empty text for NaN.
std::string FormatSignedTerm(long double value);
