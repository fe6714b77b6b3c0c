#pragma once
// Internal to analysis/identification: the copies the static engines keep, written onto the
// series of their previous run. Copying onto such a series takes no new memory, which on long
// series costs far more than the copy itself; the copies are those a new series would take.

#include <cstddef>
#include <functional>
#include <memory>

#include "analysis/identification/uStaticRegression.h"
#include "core/series/classTimeSeries.h"

namespace identification_detail {

// dest := the copy CopyStatisticSeries makes of `source`, onto the series dest holds (a new one
// when it holds none).
void CopyInto(std::unique_ptr<TStatisticSeries>& dest, const TStatisticSeries& source);

// CopyInto for every series, in order: dest ends with one entry per source, its existing entries
// reused in order (long series on several cores). No source may be one of dest's series.
void CopiesInto(TOwnedSeriesList& dest, const ArrayOfStatSeries& sources);

// The number of points of the series in all.
std::size_t TotalPoints(const ArrayOfStatSeries& series);

// body(i) for i = 0 .. count - 1; spread over the cores, each series on one, when `totalPoints`
// (the points the bodies touch in all) make it worth it. The body must show no message and touch
// only the objects of its own i. A failure in a body passes on from the calling thread.
void ForEachSeries(std::size_t count, std::size_t totalPoints,
                   const std::function<void(std::size_t)>& body);

}  // namespace identification_detail
