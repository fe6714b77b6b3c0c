#pragma once
// The moments a correlation coefficient is made of, for one list of pairs and for a pair of
// value arrays lag by lag: the autocorrelation of a series and the correlations of two series
// (analysis/correlation) are built on them, so that they give the same values for the same
// pairs.
//
// The coefficient of n pairs (a, b) is (S - m_a m_b) / (s_a s_b), S the mean of the products,
// m the means, s the population standard deviations. S - m_a m_b is the mean of the products
// of the deviations from the means, and that is how it is summed here: a level far from zero
// (a mean of 10^6 over a deviation of 1) would otherwise cancel most digits of S - m_a m_b.
// Equal values have exactly their value as mean, so a flat side has a deviation of exactly 0.
//
// Sums run in extended precision from 0 over the values in ascending order, one term at a time.
// A value that is not finite (a gap is a NaN) makes the moments of its pairs not a number.

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "core/series/classTimeSeries.h"

// Below about a million products the threads would cost more than they save: the lag moments and
// the correlations summed like them stay on the calling thread.
inline constexpr std::size_t kThreadedWork = std::size_t{1} << 20;

inline double ValueOf(double value) { return value; }
inline double ValueOf(const TSeriesPoint& point) { return point.Y; }

// The mean and the population standard deviation of some values.
struct TValueMoments {
  long double Mean;
  long double Deviation;
};

// The mean of values[0 .. n - 1], n > 0: first + sum(v - first) / n, first the first value.
template <class Value>
long double ValueMean(const Value* values, std::size_t n) {
  const long double first = ValueOf(values[0]);
  long double offsets = 0;
  for (std::size_t t = 0; t < n; ++t) offsets += ValueOf(values[t]) - first;
  return first + offsets / static_cast<long double>(n);
}

// The moments of values[0 .. n - 1]: ValueMean, then the square root of sum((v - mean)^2) / n.
// Both NaN for n = 0; the deviation is NaN when a value is not finite.
template <class Value>
TValueMoments ValueMoments(const Value* values, std::size_t n) {
  if (n == 0)
    return {std::numeric_limits<long double>::quiet_NaN(),
            std::numeric_limits<long double>::quiet_NaN()};
  const long double mean = ValueMean(values, n);
  long double squares = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const long double d = ValueOf(values[t]) - mean;
    squares += d * d;
  }
  return {mean, std::sqrt(squares / static_cast<long double>(n))};
}

// The deviations the sums of products take: from the mean rounded to double, in double (a shift
// of the mean by its rounding adds only the product of the two roundings to the covariance).
inline double Deviation(double value, double mean) { return value - mean; }

// sum continued over n more pairs: + Deviation(a[t], meanA) * Deviation(b[t], meanB), the means
// rounded to double, each product formed in double, t = 0 ... n - 1.
template <class Value>
long double AddDeviationProducts(long double sum, const Value* a, long double meanA, const Value* b,
                                 long double meanB, std::size_t n) {
  const auto ma = static_cast<double>(meanA);
  const auto mb = static_cast<double>(meanB);
  for (std::size_t t = 0; t < n; ++t)
    sum += static_cast<long double>(Deviation(ValueOf(a[t]), ma) * Deviation(ValueOf(b[t]), mb));
  return sum;
}

// The population covariance and the two population standard deviations of a list of pairs.
struct TLagMoments {
  long double Covariance;
  long double DeviationA;
  long double DeviationB;
};

// The moments of the n pairs (a[t], b[t]): ValueMoments of each side and the covariance
// AddDeviationProducts(0, ...) / n. All three NaN when a value is not finite or n is 0.
TLagMoments PairMoments(const double* a, const double* b, std::size_t n);

// How LagMoments computes: the cheaper way for the counts (the choice depends on n and lags
// alone), or every lag directly (PairMoments, the reference), or by transforms wherever their
// rounding allows.
enum class TLagMethod { Cheaper, Direct, Transform };

// moments[k] = PairMoments(a, b + k, n - k), the pairs (a[m], b[m + k]) of lag k, for every
// k = 0 ... lags - 1 (lags <= n; a may equal b, the autocorrelation).
//
// Directly, lag by lag. By transform: the sums of products of all lags at once by FFT
// (RealTransform.h) of the values less their means, scaled by a power of two, and each lag's
// means and deviations from running sums of those values and of their squares. A lag whose
// moments by transform could round by more than about 1e-13 of the coefficient (short lists of
// pairs against the whole arrays, deviations small against the level) is computed directly, and
// so is a lag with a deviation near `flatDeviation`, the caller's bound of a flat side, so that
// the caller's flat test decides as on the direct moments. Pairs holding a value that is not
// finite and flat sides give exactly what PairMoments gives (the NaNs; a deviation and
// covariance of 0). Lags are shared among the cores; results do not depend on the split.
std::vector<TLagMoments> LagMoments(const double* a, const double* b, std::size_t n,
                                    std::size_t lags, long double flatDeviation,
                                    TLagMethod method = TLagMethod::Cheaper);

// The length of the transforms that LagMoments of n values to `lags` lags starts with.
std::size_t LagTransformLength(std::size_t n, std::size_t lags);
