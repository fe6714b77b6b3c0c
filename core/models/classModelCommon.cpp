#include "core/models/classModelCommon.h"

#include <cassert>
#include <cmath>

#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"

namespace detail {

int CommonInputLength(const ArrayOfStatSeries& inputs, std::size_t needed) {
  if (needed == 0) needed = 1;
  if (inputs.size() < needed) return -1;
  for (std::size_t j = 0; j < needed; ++j)
    if (inputs[j] == nullptr || inputs[j]->Count() != inputs[0]->Count()) return -1;
  const int count = inputs[0]->Count();
  return count > 0 ? count : -1;
}

namespace {

// The sums of the errors, which need no statistics. A loop of its own apart from the deviation
// sums: so few extended sums stay in the processor's registers.
TErrorSums Errors(const TStatisticSeries& model, const TStatisticSeries& actual,
                  bool errorDeviation) {
  const std::span<const TSeriesPoint> m = model.Points();
  const std::span<const TSeriesPoint> y = actual.Points();
  long double sumE = 0, sumE2 = 0, sumAbsE = 0;
  double maxAbsE = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double e = y[i].Y - m[i].Y;
    const double absE = std::fabs(e);
    sumE += e;
    sumE2 += static_cast<long double>(e) * e;
    sumAbsE += absE;
    if (i == 0 || !(maxAbsE > absE)) maxAbsE = absE;
  }
  TErrorSums sums;
  sums.SumE = sumE;
  sums.SumE2 = sumE2;
  sums.SumAbsE = sumAbsE;
  sums.MaxAbsE = maxAbsE;
  if (errorDeviation && !y.empty()) {
    const long double meanError = sumE / static_cast<long double>(y.size());
    long double deviation = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
      const double e = y[i].Y - m[i].Y;
      const long double d = e - meanError;
      deviation += d * d;
    }
    sums.SumErrorDeviation = deviation;
  }
  return sums;
}

}  // namespace

TErrorSums MetricSums(const TStatisticSeries& model, const TStatisticSeries& actual,
                      bool errorDeviation, const std::function<void()>& statistics) {
  assert(model.Count() >= actual.Count());
  // The background reads points only; `statistics` writes the cached statistics only.
  TErrorSums sums = RunBeside(
      static_cast<std::size_t>(actual.Count()) >= kSmallWork,
      [&model, &actual, errorDeviation] { return Errors(model, actual, errorDeviation); },
      statistics);
  DeviationSums(model, actual, sums);
  return sums;
}

}  // namespace detail
