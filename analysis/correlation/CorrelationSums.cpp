#include "analysis/correlation/CorrelationSums.h"

namespace correlation_detail {

double Coefficient(long double productSum, std::size_t n, const TMoments& a, const TMoments& b) {
  if (a.Deviation > kFlatDeviation && b.Deviation > kFlatDeviation) {
    const long double meanProduct = productSum / static_cast<long double>(n);
    return static_cast<double>((meanProduct - a.Mean * b.Mean) / (a.Deviation * b.Deviation));
  }
  return a.Deviation < kFlatDeviation && b.Deviation < kFlatDeviation ? 1 : 0;
}

double PairCoefficient(const double* a, const double* b, std::size_t n) {
  const long double count = static_cast<long double>(n);
  long double products = 0, sumA = 0, sumB = 0;
  for (std::size_t t = 0; t < n; ++t) {
    products += static_cast<long double>(a[t] * b[t]);
    sumA += a[t];
    sumB += b[t];
  }
  TMoments ma{sumA / count, 0}, mb{sumB / count, 0};
  long double squaresA = 0, squaresB = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const long double da = a[t] - ma.Mean;
    const long double db = b[t] - mb.Mean;
    squaresA += da * da;
    squaresB += db * db;
  }
  ma.Deviation = std::sqrt(squaresA / count);
  mb.Deviation = std::sqrt(squaresB / count);
  return Coefficient(products, n, ma, mb);
}

}  // namespace correlation_detail
