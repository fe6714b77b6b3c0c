#pragma once
// Splitting independent work over the machine's cores with std::thread.
//
// Callers give work whose result does not depend on how it is split (each part writes only its
// own outputs), so the thread count never changes a result.

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// The number of worker threads to use: `requested` when positive, otherwise the machine's cores;
// never more than `parts` (at least 1).
inline int WorkerCount(int requested, std::size_t parts) {
  std::size_t n = requested > 0 ? static_cast<std::size_t>(requested)
                                : std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::max<std::size_t>(1, std::min(n, parts)));
}

// The workers for a pass that mostly streams data from memory: half the cores, which already
// take the memory bandwidth; more only wait for it (and for the cores others use).
inline int MemoryBoundWorkers() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
}

// Calls body(worker, begin, end) for consecutive ranges covering 0 .. count - 1, one range per
// worker, at most one worker per `grain` items. Runs on the calling thread when one worker is
// enough. The body must not throw.
template <typename Body>
void ParallelFor(std::size_t count, std::size_t grain, Body body, int requested = 0) {
  if (count == 0) return;
  int workers = WorkerCount(requested, (count + grain - 1) / std::max<std::size_t>(grain, 1));
  if (workers == 1) {
    body(0, std::size_t{0}, count);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers));
  for (int w = 0; w < workers; ++w) {
    std::size_t begin = count * static_cast<std::size_t>(w) / static_cast<std::size_t>(workers);
    std::size_t end = count * static_cast<std::size_t>(w + 1) / static_cast<std::size_t>(workers);
    threads.emplace_back([=, &body] { body(w, begin, end); });
  }
  for (auto& t : threads) t.join();
}
