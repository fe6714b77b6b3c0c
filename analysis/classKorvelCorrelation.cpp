// The correlation of two series and their cross-correlation, lag by lag.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/CorrelationSums.h"
#include "analysis/classKorvel.h"
#include "core/ParallelFor.h"
#include "core/UnitStringExpression.h"

using correlation_detail::kThreadedWork;
using correlation_detail::PairCoefficient;

namespace {

// r[k] := the coefficient of the pairs (a[m], b[m + k]), m = 0 ... common - k - 1, for every lag
// k below `lags` (at most common). Lags are dealt to the workers in turn, so that the long first
// lags and the short last ones spread evenly.
void LagCoefficients(const TSeriesPoint* a, const TSeriesPoint* b, std::size_t common,
                     std::size_t lags, double* r) {
  const int workers = lags * common < kThreadedWork ? 1 : WorkerCount(0, lags);
  const auto step = static_cast<std::size_t>(workers);
  ParallelFor(
      step, 1,
      [&](int worker, std::size_t, std::size_t) {
        for (auto k = static_cast<std::size_t>(worker); k < lags; k += step)
          r[k] = PairCoefficient(a, b + k, common - k);
      },
      workers);
}

}  // namespace

double TKorvel::Correlation(const TStatisticSeries& a, const TStatisticSeries& b) {
  const std::size_t na = a.Points().size();
  const std::size_t nb = b.Points().size();
  const std::size_t n = std::min(na, nb);
  return PairCoefficient(a.Points().data() + (na - n), b.Points().data() + (nb - n), n);
}

TBarList TKorvel::CrossCorrelation(int maxLag, const TStatisticSeries& a,
                                   const TStatisticSeries& b) {
  if (maxLag < 0) return {};
  const std::size_t common = std::min(a.Points().size(), b.Points().size());
  // Lags from `common` on have no pair left and keep 0.
  std::vector<double> r(static_cast<std::size_t>(maxLag) + 1, 0.0);
  LagCoefficients(a.Points().data(), b.Points().data(), common, std::min(r.size(), common),
                  r.data());

  TBarList bars;
  bars.reserve(r.size());
  for (std::size_t k = 0; k < r.size(); ++k)
    bars.push_back(
        {static_cast<double>(k + 1), r[k], IntegerToText(static_cast<std::int32_t>(k)), clDefault});
  return bars;
}
