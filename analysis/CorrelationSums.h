#pragma once
// The pieces of a Pearson correlation coefficient, shared by the correlation of one pair, the
// cross-correlation and the correlation of every pair of a list, so that all three give the same
// bits for the same values.
//
// Every sum runs in extended precision from 0 over the values in ascending order, one term at a
// time; a product of two values is formed in double first. Gaps (NaN) are not skipped: they make
// the sums not a number.

#include <cstddef>

#include "core/classTimeSeries.h"

namespace correlation_detail {

// The mean and the population standard deviation of some values.
struct TMoments {
  long double Mean;
  long double Deviation;
};

// The moments of the Y values of points[0 .. n - 1]: the mean, then the square root of the sum of
// squared deviations from it divided by n. Both are NaN for n = 0.
TMoments ValueMoments(const TSeriesPoint* points, std::size_t n);

// Sum over t = 0 .. n - 1 of (a[t].Y * b[t].Y), each product in double.
long double ProductSum(const TSeriesPoint* a, const TSeriesPoint* b, std::size_t n);

// The same sum continued over two runs of plain values: sum + x[t] * y[t] for t = 0 .. n - 1.
// ProductSum over points equals this over their Y values, to the bit.
inline long double AddProducts(long double sum, const double* x, const double* y, std::size_t n) {
  for (std::size_t t = 0; t < n; ++t) sum += static_cast<long double>(x[t] * y[t]);
  return sum;
}

// Below about a million products the threads would cost more than they save.
inline constexpr std::size_t kThreadedWork = std::size_t{1} << 20;

// Deviations at or below this count as a flat series.
inline constexpr long double kFlatDeviation = 1e-13L;

// The coefficient of n pairs from the sum of their products and the moments of each side:
// (productSum / n - mean_a * mean_b) / (sd_a * sd_b) when both deviations exceed kFlatDeviation;
// otherwise 1 when both lie below it and 0 in every other case (one flat side, a deviation that
// is not a number). Rounded to double at the end.
double Coefficient(long double productSum, std::size_t n, const TMoments& a, const TMoments& b);

// The coefficient of the n pairs (a[t].Y, b[t].Y).
double PairCoefficient(const TSeriesPoint* a, const TSeriesPoint* b, std::size_t n);

}  // namespace correlation_detail
