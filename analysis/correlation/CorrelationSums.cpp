/*
 * Turns the summed moments of paired values into one correlation coefficient, guarding flat
 * series.
 */
#include "analysis/correlation/CorrelationSums.h"

namespace correlation_detail {

double Coefficient(const TLagMoments& m) {
  if (m.DeviationA > kFlatDeviation && m.DeviationB > kFlatDeviation)
    return static_cast<double>(m.Covariance / (m.DeviationA * m.DeviationB));
  // A deviation exactly equal to kFlatDeviation fails both tests and gives 0.
  return m.DeviationA < kFlatDeviation && m.DeviationB < kFlatDeviation ? 1 : 0;
}

double PairCoefficient(const double* a, const double* b, std::size_t n) {
  return Coefficient(PairMoments(a, b, n));
}

}  // namespace correlation_detail
