#pragma once
// What both model kinds share: the check of their input series, the sums their quality metrics
// are built on, and running independent steps of an evaluation side by side. Internal to the
// models.

#include <cstddef>
#include <functional>
#include <future>
#include <utility>
#include <vector>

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

// Series from this many points on are worth a second thread for the independent steps of an
// evaluation; below, the thread costs more than it saves.
constexpr int kParallelPoints = 1 << 16;

// Runs `background` and `here` and returns what `background` returns. With `parallel`, background
// runs meanwhile on a thread of its own; it must show no message (messages belong to the caller's
// thread) and write nothing that `here` reads or writes.
template <class Background, class Here>
auto RunBeside(bool parallel, Background background, Here here) {
  if (!parallel) {
    auto result = background();
    here();
    return result;
  }
  auto result = std::async(std::launch::async, std::move(background));
  here();
  return result.get();
}

// Sums over the points i = 0 ... N - 1 of the measured output y (N its count) and the model
// output m at the same index (the model output has at least N points). Errors e = y - m are
// formed in double precision; the sums accumulate in extended precision in point order. Gaps are
// not skipped.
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
  // sum (e - SumE / N)^2, when asked for.
  long double SumErrorDeviation = 0;
};

// Sxy, Smm and Syy of `sums` from the model output and the measured output and their cached
// Means (the statistics must be current); the other sums are not touched.
void DeviationSums(const TStatisticSeries& model, const TStatisticSeries& actual, TErrorSums& sums);

// `statistics` (run on the caller's thread: it may show messages) computes the statistics the
// deviation sums need, the series' Mean; then every sum of TErrorSums, SumErrorDeviation only
// with `errorDeviation`. On long series the error sums, which need no statistics, run meanwhile on
// a thread of their own.
TErrorSums MetricSums(const TStatisticSeries& model, const TStatisticSeries& actual,
                      bool errorDeviation, const std::function<void()>& statistics);

}  // namespace detail
