/*
 * Copies a list of series onto the series a destination list already holds, reusing their memory.
 * When the total point count reaches kSmallWork, the per-series copies are spread over several
 * workers.
 */
#include "analysis/identification/SeriesCopies.h"

#include "core/concurrency/ParallelFor.h"

namespace identification_detail {

void CopyInto(std::unique_ptr<TStatisticSeries>& dest, const TStatisticSeries& source) {
  if (!dest) dest = std::make_unique<TStatisticSeries>();
  CopyStatisticSeries(*dest, source);
}

std::size_t TotalPoints(const ArrayOfStatSeries& series) {
  std::size_t total = 0;
  for (const TStatisticSeries* s : series) total += static_cast<std::size_t>(s->Count());
  return total;
}

// Below kSmallWork points in all, only one worker is asked for.
void ForEachSeries(std::size_t count, std::size_t totalPoints,
                   const std::function<void(std::size_t)>& body) {
  // A failure (no memory for a copy) passes on from the calling thread, as without threads.
  ParallelFor(
      count, 1,
      [&](int, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) body(i);
      },
      totalPoints >= kSmallWork ? MemoryBoundWorkers() : 1);
}

void CopiesInto(TOwnedSeriesList& dest, const ArrayOfStatSeries& sources) {
  // Resizing keeps the existing entries so their memory is reused; any added entries start empty,
  // so CopyInto creates their series.
  dest.resize(sources.size());
  ForEachSeries(sources.size(), TotalPoints(sources),
                [&](std::size_t i) { CopyInto(dest[i], *sources[i]); });
}

}  // namespace identification_detail
