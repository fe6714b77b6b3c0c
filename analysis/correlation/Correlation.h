#pragma once
// Correlation of series: the Pearson coefficient of two series, their cross-correlation as one bar
// per lag, and the coefficient of every pair of a list of series (the correlation map). Only Y
// values are read, by position; time stamps are never compared and no argument is changed. The
// computations share their work among the cores themselves.

#include <cstddef>
#include <vector>

#include "core/concurrency/ProgressToken.h"
#include "core/series/classTimeSeries.h"

// The correlation of every pair of a list of series: Count rows of Count values, row-major.
struct TCorrelationMatrix {
  int Count = 0;
  std::vector<double> Values;

  double At(int row, int column) const {
    return Values[static_cast<std::size_t>(row) * static_cast<std::size_t>(Count) +
                  static_cast<std::size_t>(column)];
  }
};

// The Pearson correlation coefficient of two series. n := the smaller point count; the shorter
// series is paired with the last n points of the longer (equal counts: both from their first
// point). Then (S - m_a m_b) / (s_a s_b) with S the mean of the products of the pairs (each
// product in double, the sum in extended precision), m the means and s the population standard
// deviations, computed in extended precision and rounded to double at the end. When a
// deviation is not above 1e-13: 1 if both lie below it, 0 otherwise (one flat series, a gap
// among the pairs, a series without points). Symmetric to the bit: SeriesCorrelation(a, b) ==
// SeriesCorrelation(b, a).
double SeriesCorrelation(const TStatisticSeries& a, const TStatisticSeries& b);

// One bar per lag k = 0 ... maxLag (none for a negative maxLag), in lag order: X = k + 1, Y =
// the coefficient of the pairs (a[m], b[m + k]), m = 0 ... n - 1, label k in decimal digits,
// colour clDefault (drawn in the colour of the series that shows the bars). n := L - k with L
// the smaller of the two point counts: the series are taken on their common length, so a
// shorter b or a lag beyond the count never reads past a series; a lag that leaves no pair
// gives 0. The coefficients come from the lag moments (core/series/LagMoments.h): for few lags
// or short series directly, to the bit what SeriesCorrelation gives for the pairs of each lag;
// otherwise by transform, to about 1e-13 of it, with the same flat guards (a gap among a lag's
// pairs or a flat side: exactly what SeriesCorrelation gives). Shared among the cores; the
// result does not depend on their number.
TBarList SeriesCrossCorrelation(int maxLag, const TStatisticSeries& a, const TStatisticSeries& b);

// SeriesCorrelation(*series[i], *series[j]) for every i and j (the diagonal included), to the
// bit, computed with each series' mean and deviation formed once and each pair's sum of products
// once, shared among the cores. With a token: progress as the chunks of points are summed, and
// ECancelled thrown on a cancel (the series are only read).
TCorrelationMatrix SeriesCorrelationMatrix(const ArrayOfStatSeries& series,
                                           TProgressToken* token = nullptr);
