#pragma once
// The pieces of a Pearson correlation coefficient, shared by the correlation of one pair, the
// cross-correlation and the correlation of every pair of a list, so that all three give the same
// bits for the same values.
//
// Every sum runs in extended precision from 0 over the values in ascending order, one term at a
// time; a product of two values is formed in double first. Gaps (NaN) are not skipped: they make
// the sums not a number. The values are plain doubles or the Y values of series points.

#include <cmath>
#include <cstddef>

#include "core/series/classTimeSeries.h"

namespace correlation_detail {

inline double ValueOf(double value) { return value; }
inline double ValueOf(const TSeriesPoint& point) { return point.Y; }

// Below about a million products the threads would cost more than they save.
inline constexpr std::size_t kThreadedWork = std::size_t{1} << 20;

// The mean and the population standard deviation of some values.
struct TMoments {
  long double Mean;
  long double Deviation;
};

// The moments of values[0 .. n - 1]: the mean, then the square root of the sum of squared
// deviations from it divided by n. Both are NaN for n = 0.
template <class Value>
TMoments ValueMoments(const Value* values, std::size_t n) {
  const long double count = static_cast<long double>(n);
  long double sum = 0;
  for (std::size_t t = 0; t < n; ++t) sum += ValueOf(values[t]);
  const long double mean = sum / count;
  long double squares = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const long double d = ValueOf(values[t]) - mean;
    squares += d * d;
  }
  return {mean, std::sqrt(squares / count)};
}

// The sum of products continued over n more pairs: sum + a[t] * b[t], t = 0 .. n - 1.
template <class Value>
long double AddProducts(long double sum, const Value* a, const Value* b, std::size_t n) {
  for (std::size_t t = 0; t < n; ++t)
    sum += static_cast<long double>(ValueOf(a[t]) * ValueOf(b[t]));
  return sum;
}

// Deviations at or below this count as a flat series.
inline constexpr long double kFlatDeviation = 1e-13L;

// The coefficient of n pairs from the sum of their products and the moments of each side:
// (productSum / n - mean_a * mean_b) / (sd_a * sd_b) when both deviations exceed kFlatDeviation;
// otherwise 1 when both lie below it and 0 in every other case (one flat side, a deviation that
// is not a number). Rounded to double at the end.
double Coefficient(long double productSum, std::size_t n, const TMoments& a, const TMoments& b);

// The coefficient of the n pairs (a[t], b[t]): the sums above, the independent ones taken in one
// pass (the same bits as separate passes give).
double PairCoefficient(const double* a, const double* b, std::size_t n);

}  // namespace correlation_detail
