#pragma once
// What both model kinds share: the check of their input series and all the sums of their quality
// metrics at once. Internal to the models.

#include <cstddef>
#include <functional>
#include <vector>

#include "core/models/ModelMetrics.h"
#include "core/series/classTimeSeries.h"

namespace detail {

// The number of points of the first `needed` inputs (at least the first one) when the list holds
// them, none is missing, all have that number of points and it is not 0; otherwise -1. A model
// reads no further than that.
int CommonInputLength(const ArrayOfStatSeries& inputs, std::size_t needed);

// Element k of a coefficient array, or 0 beyond its end (model texts of arrays shorter than the
// model's counts).
inline long double ElementOrZero(const std::vector<long double>& values, long long k) {
  return k >= 0 && static_cast<unsigned long long>(k) < values.size()
             ? values[static_cast<std::size_t>(k)]
             : 0;
}

// `statistics` (run on the caller's thread: it may show messages) computes the statistics the
// deviation sums need, the series' Mean; then every sum of TErrorSums, SumErrorDeviation only
// with `errorDeviation`. On long series the error sums, which need no statistics, run meanwhile on
// a thread of their own.
TErrorSums MetricSums(const TStatisticSeries& model, const TStatisticSeries& actual,
                      bool errorDeviation, const std::function<void()>& statistics);

}  // namespace detail
