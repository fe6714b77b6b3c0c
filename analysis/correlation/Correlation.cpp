// The correlation of two series and their cross-correlation, lag by lag.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/correlation/Correlation.h"
#include "analysis/correlation/CorrelationSums.h"
#include "core/concurrency/ParallelFor.h"
#include "core/expression/UnitStringExpression.h"

using correlation_detail::kThreadedWork;
using correlation_detail::PairCoefficient;

namespace {

// The Y values of points first .. first + count - 1, side by side.
std::vector<double> Values(const TStatisticSeries& series, std::size_t first, std::size_t count) {
  std::vector<double> values(count);
  const TSeriesPoint* points = series.Points().data() + first;
  for (std::size_t t = 0; t < count; ++t) values[t] = points[t].Y;
  return values;
}

// r[k] := the coefficient of the pairs (a[m], b[m + k]), m = 0 ... common - k - 1, for every lag
// k below `lags` (at most common = the length of a and b). Lags are dealt to the workers in turn,
// so that the long first lags and the short last ones spread evenly.
void LagCoefficients(const std::vector<double>& a, const std::vector<double>& b, std::size_t lags,
                     double* r) {
  const std::size_t common = a.size();
  const int workers = lags * common < kThreadedWork ? 1 : WorkerCount(0, lags);
  const auto step = static_cast<std::size_t>(workers);
  ParallelFor(
      step, 1,
      [&](int worker, std::size_t, std::size_t) {
        for (auto k = static_cast<std::size_t>(worker); k < lags; k += step)
          r[k] = PairCoefficient(a.data(), b.data() + k, common - k);
      },
      workers);
}

}  // namespace

double SeriesCorrelation(const TStatisticSeries& a, const TStatisticSeries& b) {
  const std::size_t na = a.Points().size();
  const std::size_t nb = b.Points().size();
  const std::size_t n = std::min(na, nb);
  return PairCoefficient(Values(a, na - n, n).data(), Values(b, nb - n, n).data(), n);
}

TBarList SeriesCrossCorrelation(int maxLag, const TStatisticSeries& a, const TStatisticSeries& b) {
  if (maxLag < 0) return {};
  const std::size_t common = std::min(a.Points().size(), b.Points().size());
  // Lags from `common` on have no pair left and keep 0.
  std::vector<double> r(static_cast<std::size_t>(maxLag) + 1, 0.0);
  LagCoefficients(Values(a, 0, common), Values(b, 0, common), std::min(r.size(), common), r.data());

  TBarList bars;
  bars.reserve(r.size());
  for (std::size_t k = 0; k < r.size(); ++k)
    bars.push_back(
        {static_cast<double>(k + 1), r[k], IntegerToText(static_cast<std::int32_t>(k)), clDefault});
  return bars;
}
