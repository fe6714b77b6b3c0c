/*
 * Both shorter overloads pass their points and cached means on to the span overload, which sums
 * the cross and squared deviations from the given means.
 */
#include "core/models/ModelMetrics.h"

#include <span>

void DeviationSums(const TStatisticSeries& model, const TStatisticSeries& actual,
                   TErrorSums& sums) {
  DeviationSums(model.Points(), model.Mean, actual, sums);
}

void DeviationSums(std::span<const TSeriesPoint> m, long double modelMean,
                   const TStatisticSeries& actual, TErrorSums& sums) {
  DeviationSums(m, modelMean, actual.Points(), actual.Mean, sums);
}

void DeviationSums(std::span<const TSeriesPoint> m, long double modelMean,
                   std::span<const TSeriesPoint> y, long double actualMean, TErrorSums& sums) {
  const long double meanM = modelMean, meanY = actualMean;
  long double sxy = 0, smm = 0, syy = 0;
  // The loop runs over the measured points only, so m must hold at least y.size() points.
  for (std::size_t i = 0; i < y.size(); ++i) {
    const long double dm = m[i].Y - meanM;
    const long double dy = y[i].Y - meanY;
    sxy += dm * dy;
    smm += dm * dm;
    syy += dy * dy;
  }
  // Only these three sums are written; the other fields of sums stay as they were.
  sums.Sxy = sxy;
  sums.Smm = smm;
  sums.Syy = syy;
}
