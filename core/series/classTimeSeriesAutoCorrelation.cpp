// The autocorrelation function of a series, one coefficient per lag.
//
// Every lag is computed on its own, in a fixed order of summation, so the result does not depend
// on how the lags are shared among the worker threads.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/concurrency/ParallelFor.h"
#include "core/expression/UnitStringExpression.h"
#include "core/series/classTimeSeries.h"

namespace {

// r_k of the values y for lag k (0 <= k < y.size()), in extended precision.
long double CoefficientAtLag(const std::vector<double>& y, std::size_t k) {
  const std::size_t n = y.size() - k;
  const double* a = y.data();
  const double* b = y.data() + k;
  long double sumA = 0, sumB = 0, sumAB = 0;
  for (std::size_t t = 0; t < n; ++t) {
    sumA += a[t];
    sumB += b[t];
    sumAB += static_cast<long double>(a[t]) * b[t];
  }
  const long double count = static_cast<long double>(n);
  const long double meanA = sumA / count;
  const long double meanB = sumB / count;
  long double squaresA = 0, squaresB = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const long double da = a[t] - meanA;
    const long double db = b[t] - meanB;
    squaresA += da * da;
    squaresB += db * db;
  }
  const long double sigmas = std::sqrt(squaresA / count) * std::sqrt(squaresB / count);
  if (sigmas == 0) return 0;
  return (sumAB / count - meanA * meanB) / sigmas;
}

// Fills r[k] for every lag, the lags handed out one by one to the workers.
void CoefficientsOnAllCores(const std::vector<double>& y, std::vector<long double>& r) {
  const std::size_t lags = r.size();
  // Below about a million products the threads would cost more than they save.
  const std::size_t work = lags * y.size();
  ParallelForDynamic(
      lags, [&](int, std::size_t k) { r[k] = CoefficientAtLag(y, k); },
      work < (std::size_t{1} << 20) ? 1 : 0);
}

}  // namespace

TBarList AutoCorrelation(const TStatisticSeries& series, int maxLag) {
  // In 64 bits: maxLag may be the highest int. A lag of count or more has no pairs of values.
  const std::int64_t lastLag = std::min<std::int64_t>(maxLag, std::int64_t{series.Count()} - 1);
  if (lastLag < 0) return {};

  std::vector<double> y;
  y.reserve(series.Points().size());
  for (const TSeriesPoint& p : series.Points()) y.push_back(p.Y);
  std::vector<long double> r(static_cast<std::size_t>(lastLag) + 1);
  CoefficientsOnAllCores(y, r);

  TBarList bars;
  bars.reserve(r.size());
  for (std::size_t k = 0; k < r.size(); ++k) {
    const auto lag = static_cast<std::int32_t>(k);
    bars.push_back(
        {static_cast<double>(k + 1), static_cast<double>(r[k]), IntegerToText(lag), clBlue});
  }
  return bars;
}
