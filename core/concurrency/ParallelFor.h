#pragma once
// Parallel loops over an index range on the process-wide worker budget (WorkerPool.h).
//
// Static scheduling (ParallelFor) cuts the range into one consecutive share per worker, the same
// shares for the same counts whichever threads run them, so work whose result depends on the
// split (per-share partial results combined in share order) gives the same bits every run.
// Dynamic scheduling (ParallelForDynamic) hands out the indexes one at a time, in ascending
// order, to whichever thread is free: for items of very different cost.
//
// Both run on the calling thread alone when one worker is enough, may be nested freely, and end
// only when every index has run (or was skipped after a failure): a body that throws stops the
// handing out of later shares or indexes, and the failure of the lowest share or index is
// rethrown on the calling thread.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <thread>

#include "core/concurrency/WorkerPool.h"

// Below this many items (points, rows, cells) a pass over data is done by one thread, and no
// worker gets a share smaller than this: below it the hand-over costs more than it saves.
constexpr std::size_t kSmallWork = std::size_t{1} << 16;

// The number of workers to use: `requested` when positive, otherwise the worker budget; never
// more than `parts` (at least 1).
inline int WorkerCount(int requested, std::size_t parts) {
  std::size_t n = requested > 0 ? static_cast<std::size_t>(requested)
                                : static_cast<std::size_t>(WorkerBudget());
  return static_cast<int>(std::max<std::size_t>(1, std::min(n, parts)));
}

// The workers for a pass that mostly streams data from memory: half the budget, which already
// takes the memory bandwidth; more only wait for it (and for the cores others use).
inline int MemoryBoundWorkers() { return std::max(1, WorkerBudget() / 2); }

// Calls body(share, begin, end) for the consecutive ranges covering 0 .. count - 1, one range per
// worker: workers = WorkerCount(requested, ceil(count / grain)), share w covering
// [count * w / workers, count * (w + 1) / workers).
template <typename Body>
void ParallelFor(std::size_t count, std::size_t grain, Body body, int requested = 0) {
  if (count == 0) return;
  const int workers = WorkerCount(requested, (count + grain - 1) / std::max<std::size_t>(grain, 1));
  if (workers == 1) {
    body(0, std::size_t{0}, count);
    return;
  }
  const auto shares = static_cast<std::size_t>(workers);
  auto job = std::make_shared<concurrency_detail::TJob>(shares, [&](int, std::size_t w) {
    body(static_cast<int>(w), count * w / shares, count * (w + 1) / shares);
  });
  concurrency_detail::RunJob(job, workers - 1);
}

// Calls body(slot, index) for every index 0 .. count - 1, handed out one at a time in ascending
// order to at most WorkerCount(requested, count) threads; slot (below that count) tells the
// threads apart, for scratch space of their own.
template <typename Body>
void ParallelForDynamic(std::size_t count, Body body, int requested = 0) {
  if (count == 0) return;
  const int workers = WorkerCount(requested, count);
  if (workers == 1) {
    for (std::size_t i = 0; i < count; ++i) body(0, i);
    return;
  }
  auto job = std::make_shared<concurrency_detail::TJob>(
      count, [&](int slot, std::size_t i) { body(slot, i); });
  concurrency_detail::RunJob(job, workers - 1);
}
