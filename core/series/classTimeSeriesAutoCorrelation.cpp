// The autocorrelation function of a series, one coefficient per lag, from the lag moments of the
// series' values against themselves (LagMoments.h): directly for few lags or short series, by
// transform otherwise.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/expression/UnitStringExpression.h"
#include "core/series/LagMoments.h"
#include "core/series/classTimeSeries.h"

TBarList AutoCorrelation(const TStatisticSeries& series, int maxLag) {
  // In 64 bits: maxLag may be the highest int. A lag of count or more has no pairs of values.
  const std::int64_t lastLag = std::min<std::int64_t>(maxLag, std::int64_t{series.Count()} - 1);
  if (lastLag < 0) return {};

  std::vector<double> y;
  y.reserve(series.Points().size());
  for (const TSeriesPoint& p : series.Points()) y.push_back(p.Y);
  // A product of deviations of 0 (a flat side) gives 0: no deviation near a bound to keep apart.
  const std::vector<TLagMoments> moments =
      LagMoments(y.data(), y.data(), y.size(), static_cast<std::size_t>(lastLag) + 1, 0);

  TBarList bars;
  bars.reserve(moments.size());
  for (std::size_t k = 0; k < moments.size(); ++k) {
    const TLagMoments& m = moments[k];
    const long double sigmas = m.DeviationA * m.DeviationB;
    const long double r = sigmas == 0 ? 0 : m.Covariance / sigmas;
    bars.push_back({static_cast<double>(k + 1), static_cast<double>(r),
                    IntegerToText(static_cast<std::int32_t>(k)), clBlue});
  }
  return bars;
}
