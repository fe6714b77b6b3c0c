// Cutting a series down to time intervals.
//
// A point stays when some fragment holds its X (both ends inclusive). The fragments are first
// merged into disjoint closed intervals whose union is exactly the union of the fragments; each
// point is then looked up among them by binary search and the series is compacted in one pass.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/classTimeSeries.h"
#include "core/uCompHelper.h"

namespace {

struct TClosedInterval {
  long double Start;
  long double End;
};

// Disjoint intervals in ascending order; fragments that hold no time (start after end, or a NaN
// end) are dropped.
std::vector<TClosedInterval> MergedIntervals(const ArrayOfFragment& fragments) {
  std::vector<TClosedInterval> intervals;
  intervals.reserve(fragments.size());
  for (const TFragment& f : fragments)
    if (f.StartTime <= f.EndTime) intervals.push_back({f.StartTime, f.EndTime});
  std::sort(intervals.begin(), intervals.end(),
            [](const TClosedInterval& a, const TClosedInterval& b) { return a.Start < b.Start; });
  std::vector<TClosedInterval> merged;
  for (const TClosedInterval& i : intervals) {
    if (!merged.empty() && i.Start <= merged.back().End)
      merged.back().End = std::max(merged.back().End, i.End);
    else
      merged.push_back(i);
  }
  return merged;
}

bool Covered(const std::vector<TClosedInterval>& merged, double x) {
  const long double t = x;
  // The last interval starting at or before t is the only one that can hold it.
  auto after =
      std::upper_bound(merged.begin(), merged.end(), t,
                       [](long double v, const TClosedInterval& i) { return v < i.Start; });
  return after != merged.begin() && t <= std::prev(after)->End;
}

}  // namespace

void CutSeriesToFragments(TStatisticSeries& series, const ArrayOfFragment& fragments) {
  const std::vector<TClosedInterval> merged = MergedIntervals(fragments);
  series.KeepPointsWhere([&merged](const TSeriesPoint& p) { return Covered(merged, p.X); });
}

std::unique_ptr<TStatisticSeries> SeriesInFragments(const TStatisticSeries& series,
                                                    const ArrayOfFragment& fragments) {
  auto cut = std::make_unique<TStatisticSeries>();
  CopyStatisticSeries(*cut, series);
  CutSeriesToFragments(*cut, fragments);
  return cut;
}
