#include "core/classModelCommon.h"

#include <cassert>
#include <cmath>

namespace detail {

int CommonInputLength(const ArrayOfStatSeries& inputs, std::size_t needed) {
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
  TErrorSums s;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const long double dm = m[i].Y - model.Mean;
    const long double dy = y[i].Y - actual.Mean;
    s.Sxy += dm * dy;
    s.Smm += dm * dm;
    s.Syy += dy * dy;
    const double e = y[i].Y - m[i].Y;
    const double absE = std::fabs(e);
    s.SumE += e;
    s.SumE2 += static_cast<long double>(e) * e;
    s.SumAbsE += absE;
    if (i == 0 || !(s.MaxAbsE > absE)) s.MaxAbsE = absE;
  }
  return s;
}

long double SumSquaredErrorDeviation(const TStatisticSeries& model, const TStatisticSeries& actual,
                                     long double meanError) {
  const std::span<const TSeriesPoint> m = model.Points();
  const std::span<const TSeriesPoint> y = actual.Points();
  assert(m.size() >= y.size());
  long double sum = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double e = y[i].Y - m[i].Y;
    const long double d = e - meanError;
    sum += d * d;
  }
  return sum;
}

}  // namespace detail
