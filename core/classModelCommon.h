#pragma once
// What both model kinds share: the check of their input series and the sums their quality
// metrics are built on. Internal to the models.

#include <cstddef>
#include <vector>

#include "core/classTimeSeries.h"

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

// Sums over the points i = 0 ... N - 1 of the measured output y (N its count) and the model
// output m at the same index (the model output has at least N points). The means are the series'
// Mean, so their statistics must be current. Errors e = y - m are formed in double precision; the
// sums accumulate in extended precision in point order. Gaps are not skipped.
struct TErrorSums {
  long double Sxy = 0;      // sum (m - mean m)(y - mean y)
  long double Smm = 0;      // sum (m - mean m)^2
  long double Syy = 0;      // sum (y - mean y)^2
  long double SumE = 0;     // sum e
  long double SumE2 = 0;    // sum e^2
  long double SumAbsE = 0;  // sum |e|
  // The largest |e|: |e_0|, then |e_i| unless the value so far is strictly greater, so a NaN
  // error replaces it. 0 without points.
  double MaxAbsE = 0;
};
TErrorSums ErrorSums(const TStatisticSeries& model, const TStatisticSeries& actual);

// sum over the same points of (e - meanError)^2, in extended precision.
long double SumSquaredErrorDeviation(const TStatisticSeries& model, const TStatisticSeries& actual,
                                     long double meanError);

}  // namespace detail
