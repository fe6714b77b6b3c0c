/*
 * Implements the shared input check and the error sums of both model kinds. The sums pair model
 * and measured points by index up to the measured count, in two passes: first the centred cross
 * and square sums around the series' stored means, then the sums of the error e = y - m.
 */
#include "core/classModelCommon.h"

#include <cassert>
#include <cmath>

namespace detail {

int CommonInputLength(const ArrayOfStatSeries& inputs, std::size_t needed) {
  // A request for 0 inputs is treated as 1, so the first input is always checked.
  if (needed == 0) needed = 1;
  if (inputs.size() < needed) return -1;
  for (std::size_t j = 0; j < needed; ++j)
    if (inputs[j] == nullptr || inputs[j]->Count() != inputs[0]->Count()) return -1;
  const int count = inputs[0]->Count();
  return count > 0 ? count : -1;
}

TErrorSums ErrorSums(const TStatisticSeries& model, const TStatisticSeries& actual) {
  const std::span<const TSeriesPoint> m = model.Points();
  const std::span<const TSeriesPoint> y = actual.Points();
  assert(m.size() >= y.size());
  const long double meanM = model.Mean, meanY = actual.Mean;
  TErrorSums s;
  // Two loops of three sums each: so few extended values stay in the processor's registers.
  long double sxy = 0, smm = 0, syy = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const long double dm = m[i].Y - meanM;
    const long double dy = y[i].Y - meanY;
    sxy += dm * dy;
    smm += dm * dm;
    syy += dy * dy;
  }
  long double sumE = 0, sumE2 = 0, sumAbsE = 0;
  double maxAbsE = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double e = y[i].Y - m[i].Y;
    const double absE = std::fabs(e);
    sumE += e;
    sumE2 += static_cast<long double>(e) * e;
    sumAbsE += absE;
    // Example with |e| = 2, NaN, 1: the maximum is 2, then NaN because 2 > NaN is false, then 1
    // because NaN > 1 is false.
    if (i == 0 || !(maxAbsE > absE)) maxAbsE = absE;
  }
  s.Sxy = sxy;
  s.Smm = smm;
  s.Syy = syy;
  s.SumE = sumE;
  s.SumE2 = sumE2;
  s.SumAbsE = sumAbsE;
  s.MaxAbsE = maxAbsE;
  return s;
}

long double SumSquaredErrorDeviation(const TStatisticSeries& model, const TStatisticSeries& actual,
                                     long double meanError) {
  const std::span<const TSeriesPoint> m = model.Points();
  const std::span<const TSeriesPoint> y = actual.Points();
  assert(m.size() >= y.size());
  long double sum = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    // The error is rounded to double before the extended-precision subtraction, as in ErrorSums.
    const double e = y[i].Y - m[i].Y;
    const long double d = e - meanError;
    sum += d * d;
  }
  return sum;
}

}  // namespace detail
