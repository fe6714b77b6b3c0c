/*
 * Computes a Pearson coefficient over the Y values of aligned point runs: two moment passes per
 * side and one product pass feed Coefficient, which PairCoefficient chains for n pairs.
 */
#include "analysis/CorrelationSums.h"

#include <cmath>

namespace correlation_detail {

TMoments ValueMoments(const TSeriesPoint* points, std::size_t n) {
  const long double count = static_cast<long double>(n);
  long double sum = 0;
  for (std::size_t t = 0; t < n; ++t) sum += points[t].Y;
  const long double mean = sum / count;
  long double squares = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const long double d = points[t].Y - mean;
    squares += d * d;
  }
  return {mean, std::sqrt(squares / count)};
}

long double ProductSum(const TSeriesPoint* a, const TSeriesPoint* b, std::size_t n) {
  long double sum = 0;
  for (std::size_t t = 0; t < n; ++t) sum += static_cast<long double>(a[t].Y * b[t].Y);
  return sum;
}

double Coefficient(long double productSum, std::size_t n, const TMoments& a, const TMoments& b) {
  if (a.Deviation > kFlatDeviation && b.Deviation > kFlatDeviation) {
    const long double meanProduct = productSum / static_cast<long double>(n);
    // Example: Y values {1,2,3} and {2,4,6} give mean product 28/3, minus 2·4 leaves 4/3, divided
    // by sqrt(2/3)·sqrt(8/3) = 4/3, so 1.
    return static_cast<double>((meanProduct - a.Mean * b.Mean) / (a.Deviation * b.Deviation));
  }
  // A deviation exactly equal to kFlatDeviation, or NaN, is neither above nor below it, so this
  // yields 0.
  return a.Deviation < kFlatDeviation && b.Deviation < kFlatDeviation ? 1 : 0;
}

double PairCoefficient(const TSeriesPoint* a, const TSeriesPoint* b, std::size_t n) {
  return Coefficient(ProductSum(a, b, n), n, ValueMoments(a, n), ValueMoments(b, n));
}

}  // namespace correlation_detail
