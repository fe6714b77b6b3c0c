// The correlation of two series and their cross-correlation, lag by lag (the lag moments:
// directly for few lags or short series, by transform otherwise).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/correlation/Correlation.h"
#include "analysis/correlation/CorrelationSums.h"
#include "core/expression/UnitStringExpression.h"

using correlation_detail::Coefficient;
using correlation_detail::kFlatDeviation;
using correlation_detail::PairCoefficient;

namespace {

// The Y values of points first .. first + count - 1, side by side.
std::vector<double> Values(const TStatisticSeries& series, std::size_t first, std::size_t count) {
  std::vector<double> values(count);
  const TSeriesPoint* points = series.Points().data() + first;
  for (std::size_t t = 0; t < count; ++t) values[t] = points[t].Y;
  return values;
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
  const std::vector<double> va = Values(a, 0, common), vb = Values(b, 0, common);
  const std::vector<TLagMoments> moments =
      LagMoments(va.data(), vb.data(), common, std::min(r.size(), common), kFlatDeviation);
  for (std::size_t k = 0; k < moments.size(); ++k) r[k] = Coefficient(moments[k]);

  TBarList bars;
  bars.reserve(r.size());
  for (std::size_t k = 0; k < r.size(); ++k)
    bars.push_back(
        {static_cast<double>(k + 1), r[k], IntegerToText(static_cast<std::int32_t>(k)), clDefault});
  return bars;
}
