#pragma once
// The literal reference of the lag sums' tests.

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/series/LagMoments.h"

// The moments of lag k as the definition reads, summed in extended precision in one thread: the
// means, then the mean of the products of the deviations from them (which S - m_a m_b equals)
// and the population deviations.
inline TLagMoments ReferenceLag(const std::vector<double>& a, const std::vector<double>& b,
                                std::size_t k) {
  const std::size_t n = a.size() - k;
  long double ma = 0, mb = 0;
  for (std::size_t t = 0; t < n; ++t) {
    ma += a[t];
    mb += b[t + k];
  }
  ma /= n;
  mb /= n;
  long double cov = 0, va = 0, vb = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const long double da = a[t] - ma, db = b[t + k] - mb;
    cov += da * db;
    va += da * da;
    vb += db * db;
  }
  return {cov / n, std::sqrt(va / n), std::sqrt(vb / n)};
}
