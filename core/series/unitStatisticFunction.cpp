#include "core/series/unitStatisticFunction.h"

#include <algorithm>
#include <cmath>

void SortedSeriesValues(const TStatisticSeries& series, extendedArray& values) {
  values.clear();
  values.reserve(series.Points().size());
  for (const TSeriesPoint& p : series.Points())
    if (!std::isnan(p.Y)) values.push_back(p.Y);
  std::sort(values.begin(), values.end());
}

void SortExtendedArray(extendedArray& values) {
  // A strict weak order also when NaNs are present (a plain < on NaNs would let the sort run out of
  // the array).
  std::sort(values.begin(), values.end(), [](long double a, long double b) {
    return a < b || (!std::isnan(a) && std::isnan(b));
  });
}
