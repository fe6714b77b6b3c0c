// The time-grid test and the lag shifts of one series and of a pair of series.

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "core/series/classTimeSeries.h"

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

void ShiftValuesByLag(TStatisticSeries& series, int lag) {
  // In 64 bits, so that the magnitude of the lowest int is representable.
  const std::int64_t count = series.Count();
  const std::int64_t shift = lag;
  const std::int64_t m = shift < 0 ? -shift : shift;
  assert(m < count);
  if (shift == 0) return;
  const std::span<TSeriesPoint> points = series.MutablePoints();
  if (shift > 0) {
    for (std::int64_t i = count - 1; i >= shift; --i) points[i].Y = points[i - shift].Y;
    series.DeleteRange(0, static_cast<int>(m));
  } else {
    for (std::int64_t i = 0; i < count - m; ++i) points[i].Y = points[i + m].Y;
    series.DeleteRange(static_cast<int>(count - m), static_cast<int>(m));
  }
}

bool TStatisticSeries::ShiftSeriesPair(TStatisticSeries& input, TStatisticSeries& output, int lag) {
  if (!SameTimeGrid(input, output, 0)) return false;
  const std::int64_t shift = lag;
  if ((shift < 0 ? -shift : shift) >= input.Count()) return false;
  if (shift == 0) return true;
  ShiftValuesByLag(input, lag);
  // The same object may stand for both; then its points are trimmed twice, as asked.
  const int m = static_cast<int>(shift < 0 ? -shift : shift);
  const int trim = std::min(m, output.Count());
  output.DeleteRange(shift > 0 ? 0 : output.Count() - trim, trim);
  return true;
}

bool CopyShiftedPair(const TStatisticSeries& input, const TStatisticSeries& output, int lag,
                     TStatisticSeries& inputCopy, TStatisticSeries& outputCopy) {
  assert(&inputCopy != &input && &inputCopy != &output && &outputCopy != &input &&
         &outputCopy != &output && &inputCopy != &outputCopy);
  CopySeriesAttributes(inputCopy, input);
  CopySeriesAttributes(outputCopy, output);
  const std::int64_t shift = lag;
  const std::int64_t m = shift < 0 ? -shift : shift;
  const bool shifted = SameTimeGrid(input, output, 0) && m < input.Count();
  const std::span<const TSeriesPoint> in = input.Points();
  const std::span<const TSeriesPoint> out = output.Points();
  if (!shifted || m == 0) {
    inputCopy.CopyPoints(in);
    outputCopy.CopyPoints(out);
    return shifted;
  }
  // The same grid: both have the input's count. The input keeps its time stamps and takes the
  // values `lag` points earlier (later for lag < 0); the points without a partner go.
  const std::size_t kept = in.size() - static_cast<std::size_t>(m);
  const std::size_t drop = static_cast<std::size_t>(m);
  if (shift > 0) {
    inputCopy.FillPoints(kept, [in, drop](std::size_t j) {
      return TSeriesPoint{in[j + drop].X, in[j].Y};
    });
    outputCopy.CopyPoints(out.subspan(drop));
  } else {
    inputCopy.FillPoints(kept, [in, drop](std::size_t j) {
      return TSeriesPoint{in[j].X, in[j + drop].Y};
    });
    outputCopy.CopyPoints(out.first(kept));
  }
  return true;
}
