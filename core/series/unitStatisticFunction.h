#pragma once
// Sorting routines of the statistics: the sorted values of a series and the sort of an extended
// array. Both sort in n log n with at most logarithmic stack depth, also on sorted input.

#include <vector>

#include "core/series/classTimeSeries.h"

using extendedArray = std::vector<long double>;

// values := the non-empty Y values of the series in point order, then sorted ascending.
void SortedSeriesValues(const TStatisticSeries& series, extendedArray& values);
// Sorts the whole array ascending in place; NaNs, which have no place in that order, go last.
void SortExtendedArray(extendedArray& values);
