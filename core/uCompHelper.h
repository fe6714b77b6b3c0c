#pragma once
// Series helpers shared by the data layer and the user interface: copying points and appearance,
// empty points, the series colour and line switch.

#include "core/classTimeSeries.h"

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
