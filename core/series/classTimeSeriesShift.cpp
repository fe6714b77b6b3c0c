// The time-grid test and the lag shifts of one series and of a pair of series.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "core/series/classTimeSeries.h"

bool SameTimeGrid(const TStatisticSeries& a, const TStatisticSeries& b, long double tolerance) {
  if (a.Count() != b.Count()) return false;
  // A series lies on its own grid (a shifted copy of one series against itself); only a
  // negative tolerance, which no pair of stamps meets, asks for the comparisons.
  if (&a == &b && tolerance >= 0) return true;
  const std::span<const TSeriesPoint> pa = a.Points();
  const std::span<const TSeriesPoint> pb = b.Points();
  if (tolerance == 0) {
    // xb - 0 is xb, and extended comparisons of doubles are the doubles' own: a block at a time
    // without branches, so that the comparisons run many at a time.
    constexpr std::size_t kBlock = 256;
    for (std::size_t first = 0; first < pa.size(); first += kBlock) {
      const std::size_t end = std::min(pa.size(), first + kBlock);
      // Branch-free, so that the loop vectorises; a NaN stamp is never apart (both tests false).
      unsigned apart = 0;
      for (std::size_t i = first; i < end; ++i)
        apart |=
            static_cast<unsigned>(pb[i].X > pa[i].X) | static_cast<unsigned>(pb[i].X < pa[i].X);
      if (apart) return false;
    }
    return true;
  }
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

TShiftedPair::TShiftedPair(const TStatisticSeries& input, const TStatisticSeries& output, int lag)
    : input_(input), output_(output) {
  const std::int64_t shift = lag;
  const std::int64_t m = shift < 0 ? -shift : shift;
  shifted_ = SameTimeGrid(input, output, 0) && m < input.Count();
  inputCount_ = static_cast<std::size_t>(input.Count());
  outputCount_ = static_cast<std::size_t>(output.Count());
  if (!shifted_ || m == 0) return;
  // The same grid: both have the input's count. The input keeps its time stamps and takes the
  // values `lag` points earlier (later for lag < 0); the points without a partner go.
  lag_ = shift;
  inputCount_ -= static_cast<std::size_t>(m);
  outputCount_ = inputCount_;
  outputFrom_ = shift > 0 ? static_cast<std::size_t>(m) : 0;
}

TSeriesPoint TShiftedPair::InputPoint(std::size_t j) const {
  const std::span<const TSeriesPoint> in = input_.Points();
  if (lag_ > 0) return {in[j + static_cast<std::size_t>(lag_)].X, in[j].Y};
  if (lag_ < 0) return {in[j].X, in[j + static_cast<std::size_t>(-lag_)].Y};
  return in[j];
}

void TShiftedPair::WriteInput(TStatisticSeries& copy) const {
  assert(&copy != &input_ && &copy != &output_);
  CopySeriesAttributes(copy, input_);
  if (lag_ == 0)
    copy.CopyPoints(input_.Points());
  else
    copy.FillPoints(inputCount_, [this](std::size_t j) { return InputPoint(j); });
}

void TShiftedPair::WriteOutput(TStatisticSeries& copy) const {
  assert(&copy != &input_ && &copy != &output_);
  CopySeriesAttributes(copy, output_);
  copy.CopyPoints(OutputPoints());
}

namespace {

bool SameBits(const TSeriesPoint& a, const TSeriesPoint& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The 80 bits of the value (the padding of the type ignored).
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// The attributes CopySeriesAttributes gives `copy` from `source`, and no point colours.
bool SameAttributes(const TStatisticSeries& copy, const TStatisticSeries& source) {
  return !copy.HasPointColors() && SameBits(copy.Mean, source.Mean) &&
         SameBits(copy.Median, source.Median) && SameBits(copy.Variance, source.Variance) &&
         SameBits(copy.StdDeviation, source.StdDeviation) &&
         SameBits(copy.Variation, source.Variation) && copy.IsLab == source.IsLab &&
         copy.Appearance == source.Appearance && copy.Title == source.Title;
}

}  // namespace

bool TShiftedPair::InputIs(const TStatisticSeries& copy) const {
  if (copy.Points().size() != inputCount_ || !SameAttributes(copy, input_)) return false;
  const std::span<const TSeriesPoint> points = copy.Points();
  for (std::size_t j = 0; j < inputCount_; ++j)
    if (!SameBits(points[j], InputPoint(j))) return false;
  return true;
}

bool TShiftedPair::OutputIs(const TStatisticSeries& copy) const {
  if (copy.Points().size() != outputCount_ || !SameAttributes(copy, output_)) return false;
  const std::span<const TSeriesPoint> points = copy.Points();
  const std::span<const TSeriesPoint> source = OutputPoints();
  return outputCount_ == 0 ||
         std::memcmp(points.data(), source.data(), outputCount_ * sizeof(TSeriesPoint)) == 0;
}

bool CopyShiftedPair(const TStatisticSeries& input, const TStatisticSeries& output, int lag,
                     TStatisticSeries& inputCopy, TStatisticSeries& outputCopy) {
  assert(&inputCopy != &outputCopy);
  const TShiftedPair pair(input, output, lag);
  pair.WriteInput(inputCopy);
  pair.WriteOutput(outputCopy);
  return pair.Shifted();
}
