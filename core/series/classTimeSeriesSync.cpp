// Synchronisation of a series onto the time stamps of a reference series.
//
// For each reference time stamp t the value is the Y of the series' point nearest to t within the
// window [t - w, t + w] (w = |tolerance|, both ends inclusive), the earliest in point order among
// equally near ones. Instead of scanning the series for every reference point, the series' time
// stamps are sorted once into an index of distinct values, each with the earliest point that has
// it. The nearest point is then the nearest distinct value below or above t; equal distances are
// settled by point order. A reference in ascending order is walked in step with the index, so
// the usual case costs one sort and a linear pass.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/series/classTimeSeries.h"
#include "core/series/uCompHelper.h"

namespace {

// The series' distinct non-NaN time stamps in ascending order, each with the earliest point that
// has it.
struct TTimeIndex {
  std::vector<double> Times;
  std::vector<int> FirstPoint;
};

TTimeIndex BuildTimeIndex(std::span<const TSeriesPoint> points) {
  std::vector<int> order;
  order.reserve(points.size());
  for (std::size_t j = 0; j < points.size(); ++j)
    if (!std::isnan(points[j].X)) order.push_back(static_cast<int>(j));
  const auto byTimeThenPoint = [points](int a, int b) {
    return points[a].X < points[b].X || (points[a].X == points[b].X && a < b);
  };
  // Plant data usually comes in time order: then there is nothing to sort.
  if (!std::is_sorted(order.begin(), order.end(), byTimeThenPoint))
    std::sort(order.begin(), order.end(), byTimeThenPoint);

  TTimeIndex index;
  index.Times.reserve(order.size());
  index.FirstPoint.reserve(order.size());
  for (int j : order) {
    if (!index.Times.empty() && index.Times.back() == points[j].X) continue;
    index.Times.push_back(points[j].X);
    index.FirstPoint.push_back(j);
  }
  return index;
}

// The first position whose time is greater than t, searched outward from `hint` (the answer for the
// previous reference time stamp), so that a reference in time order costs O(1) per time stamp.
std::size_t UpperBoundNear(const std::vector<double>& times, double t, std::size_t hint) {
  const std::size_t n = times.size();
  std::size_t lo = 0;
  std::size_t hi = n;
  if (hint < n && times[hint] <= t) {
    // The answer lies after hint: gallop forward.
    std::size_t step = 1;
    lo = hint + 1;
    while (lo + step <= n && times[lo + step - 1] <= t) {
      lo += step;
      step *= 2;
    }
    hi = std::min(n, lo + step);
  } else {
    // times[hint] > t or hint = n: the answer lies at or before hint: gallop backward.
    hi = hint;
    std::size_t step = 1;
    while (hi >= step && times[hi - step] > t) {
      hi -= step;
      step *= 2;
    }
    lo = hi >= step ? hi - step + 1 : 0;
  }
  return static_cast<std::size_t>(std::upper_bound(times.begin() + lo, times.begin() + hi, t) -
                                  times.begin());
}

// Finds the value for one reference time stamp t.
class TNearestPoint {
 public:
  TNearestPoint(std::span<const TSeriesPoint> points, long double tolerance)
      : points_(points),
        index_(BuildTimeIndex(points)),
        w_(std::fabs(tolerance)),
        startDistance_(w_ > 0 ? 3 * w_ : 1.0L) {}

  // The Y of the matching point, or nothing when no point lies in the window.
  std::optional<double> Find(double t) {
    const std::size_t n = index_.Times.size();
    if (n == 0 || std::isnan(t)) return std::nullopt;
    const std::size_t above = UpperBoundNear(index_.Times, t, hint_);
    hint_ = above;
    const long double lo = t - w_;
    const long double hi = t + w_;

    // On each side the distinct time next to t is the nearest in the window on that side, if any
    // is. Times further out are never nearer, but may be as near when the distance rounds; such
    // ties are visited too, and the earliest point among them wins.
    long double best = startDistance_;
    bool found = false;
    const auto offer = [&](std::size_t k) {
      if (!InWindow(k, lo, hi)) return;
      const long double d = Distance(k, t);
      if (d < best || (found && d == best)) {
        best = d;
        found = true;
      }
    };
    if (above > 0) offer(above - 1);
    if (above < n) offer(above);
    if (!found) return std::nullopt;

    int match = -1;
    const auto tied = [&](std::size_t k) {
      if (!InWindow(k, lo, hi) || Distance(k, t) != best) return false;
      const int j = index_.FirstPoint[k];
      if (match < 0 || j < match) match = j;
      return true;
    };
    for (std::size_t k = above; k > 0 && tied(k - 1); --k) {
    }
    for (std::size_t k = above; k < n && tied(k); ++k) {
    }
    return points_[static_cast<std::size_t>(match)].Y;
  }

 private:
  long double Distance(std::size_t k, double t) const {
    return std::fabs(static_cast<long double>(index_.Times[k]) - t);
  }
  bool InWindow(std::size_t k, long double lo, long double hi) const {
    const long double x = index_.Times[k];
    return x >= lo && x <= hi;
  }

  std::span<const TSeriesPoint> points_;
  TTimeIndex index_;
  long double w_;
  long double startDistance_;  // a point counts only when strictly nearer than this
  std::size_t hint_ = 0;
};

}  // namespace

bool SyncSeriesInPlace(TStatisticSeries& series, const TStatisticSeries& reference, TSyncMode mode,
                       long double tolerance) {
  if (mode == TSyncMode::smCombined) CalcSeriesStatistics(series);
  const std::span<const TSeriesPoint> refPoints = reference.Points();
  std::vector<TSeriesPoint> synced;
  synced.reserve(refPoints.size());
  if (!refPoints.empty()) {
    TNearestPoint nearest(series.Points(), tolerance);
    for (const TSeriesPoint& r : refPoints) {
      if (const std::optional<double> y = nearest.Find(r.X)) {
        synced.push_back({r.X, *y});
        continue;
      }
      switch (mode) {
        case TSyncMode::smHard:
          return false;
        case TSyncMode::smSoft:
          break;
        case TSyncMode::smCombined:
          synced.push_back({r.X, static_cast<double>(series.Mean)});
          break;
      }
    }
  }
  series.AssignPoints(std::move(synced));
  return true;
}

bool SyncSeries(const TStatisticSeries& series, const TStatisticSeries& reference,
                std::unique_ptr<TStatisticSeries>& result, TSyncMode mode, long double tolerance) {
  // Built aside first, so that result may hold the series or the reference itself.
  auto synced = std::make_unique<TStatisticSeries>();
  CopyStatisticSeries(*synced, series);
  const bool ok = SyncSeriesInPlace(*synced, reference, mode, tolerance);
  if (ok)
    result = std::move(synced);
  else
    result.reset();
  return ok;
}
