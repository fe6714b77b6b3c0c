// The time-grid test and the lag shift of a pair of series.

#include <algorithm>
#include <cstdint>

#include "core/classTimeSeries.h"

bool SameTimeGrid(const TStatisticSeries& a, const TStatisticSeries& b, long double tolerance) {
  if (a.Count() != b.Count()) return false;
  const std::span<const TSeriesPoint> pa = a.Points();
  const std::span<const TSeriesPoint> pb = b.Points();
  for (std::size_t i = 0; i < pa.size(); ++i) {
    const long double xa = pa[i].X;
    const long double xb = pb[i].X;
    if (xb - tolerance > xa) return false;
    if (xb + tolerance < xa) return false;
  }
  return true;
}

bool TStatisticSeries::ShiftSeriesPair(TStatisticSeries& input, TStatisticSeries& output, int lag) {
  if (!SameTimeGrid(input, output, 0)) return false;
  // In 64 bits, so that the magnitude of the lowest int is representable.
  const std::int64_t count = input.Count();
  const std::int64_t shift = lag;
  if ((shift < 0 ? -shift : shift) >= count) return false;
  if (shift == 0) return true;

  const std::span<TSeriesPoint> points = input.MutablePoints();
  const int m = static_cast<int>(shift < 0 ? -shift : shift);
  if (shift > 0) {
    for (std::int64_t i = count - 1; i >= shift; --i) points[i].Y = points[i - shift].Y;
    input.DeleteRange(0, m);
    // The same object may stand for both; then its points are trimmed twice, as asked.
    output.DeleteRange(0, std::min(m, output.Count()));
  } else {
    for (std::int64_t i = 0; i < count - m; ++i) points[i].Y = points[i + m].Y;
    input.DeleteRange(input.Count() - m, m);
    const int tail = std::min(m, output.Count());
    output.DeleteRange(output.Count() - tail, tail);
  }
  return true;
}
