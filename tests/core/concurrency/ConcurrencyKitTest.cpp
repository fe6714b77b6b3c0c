/*
 * Tests the concurrency helpers. ParallelFor gives each worker one consecutive share, and
 * ParallelForDynamic calls once per index on worker slots. TBesideTask and RunBeside run work on
 * another thread or in place and return its result or rethrow its failure. TProgressToken keeps a
 * progress fraction that never goes down and carries cancellation. The cases check that each index
 * runs once, that the static split depends only on the counts, that the lowest failing index is
 * rethrown whatever the scheduling, that nested loops stay within WorkerBudget, and that a cancel
 * from another thread ends a dynamic loop with ECancelled.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/ProgressToken.h"
#include "core/concurrency/RunBeside.h"

namespace {

// The failure of index i, to tell which one was rethrown.
struct TIndexFailure {
  std::size_t Index;
};

// A range of Count indexes with its grain, and the worker count passed to the loop.
struct TRangeCase {
  std::size_t Count;
  std::size_t Grain;
  int Requested;
};

// The cases include an empty range, a grain larger than the count (5 with 10) and a request equal
// to the count (17).
const TRangeCase kRanges[] = {{0, 1, 0},     {1, 1, 0},         {7, 1, 3},  {1000, 1, 0},
                              {1000, 1, 64}, {100000, 4096, 0}, {5, 10, 0}, {17, 1, 17}};

TEST(ParallelFor, StaticSharesCoverEveryIndexOnceInConsecutiveShares) {
  for (const TRangeCase& c : kRanges) {
    SCOPED_TRACE(c.Count);
    std::vector<std::atomic<int>> hits(c.Count);
    // The expected worker count comes from the number of grains, rounded up: 100000 indexes in
    // grains of 4096 make 25.
    const int workers =
        c.Count == 0 ? 1 : WorkerCount(c.Requested, (c.Count + c.Grain - 1) / c.Grain);
    std::vector<std::pair<std::size_t, std::size_t>> shares(static_cast<std::size_t>(workers));
    ParallelFor(
        c.Count, c.Grain,
        [&](int w, std::size_t begin, std::size_t end) {
          shares[static_cast<std::size_t>(w)] = {begin, end};
          for (std::size_t i = begin; i < end; ++i) ++hits[i];
        },
        c.Requested);
    for (std::size_t i = 0; i < c.Count; ++i) EXPECT_EQ(hits[i].load(), 1) << i;
    if (c.Count == 0) continue;
    const auto n = static_cast<std::size_t>(workers);
    for (std::size_t w = 0; w < n; ++w) {  // the split depends on the counts alone
      // Share w is [Count·w/n, Count·(w+1)/n): for example, 7 indexes on 3 workers give [0, 2),
      // [2, 4) and [4, 7).
      EXPECT_EQ(shares[w].first, c.Count * w / n);
      EXPECT_EQ(shares[w].second, c.Count * (w + 1) / n);
    }
  }
}

TEST(ParallelFor, DynamicCoversEveryIndexOnceOnFewerSlotsThanWorkers) {
  for (const TRangeCase& c : kRanges) {
    SCOPED_TRACE(c.Count);
    std::vector<std::atomic<int>> hits(c.Count);
    std::atomic<int> highestSlot{0};
    ParallelForDynamic(
        c.Count,
        [&](int slot, std::size_t i) {
          ++hits[i];
          int seen = highestSlot.load();
          // The compare-exchange raises highestSlot only when this slot is higher; on failure,
          // seen reloads and the loop ends once slot is no longer above it.
          while (slot > seen && !highestSlot.compare_exchange_weak(seen, slot)) {
          }
        },
        c.Requested);
    for (std::size_t i = 0; i < c.Count; ++i) EXPECT_EQ(hits[i].load(), 1) << i;
    // std::max keeps the bound at least 1 for the empty range.
    EXPECT_LT(highestSlot.load(), std::max(1, WorkerCount(c.Requested, c.Count)));
  }
}

// Runs `loop` (which throws TIndexFailure for the failing indexes) and returns the index thrown.
template <class Loop>
std::size_t FailedIndex(Loop loop) {
  try {
    loop();
  } catch (const TIndexFailure& failure) {
    return failure.Index;
  }
  // std::size_t(-1) means that nothing was thrown; it cannot equal any failing index here.
  return std::size_t(-1);
}

TEST(ParallelFor, TheFirstFailureInIndexOrderIsRethrown) {
  // The sets are sorted, so {40, 3} checks that index 3 wins although it is listed second.
  const std::set<std::size_t> failing[] = {{0}, {5, 6}, {40, 3}, {999}, {2, 500, 998}};
  for (const std::set<std::size_t>& fails : failing) {
    const std::size_t first = *fails.begin();
    // Each loop is repeated because thread timing varies from run to run.
    for (int round = 0; round < 20; ++round) {
      EXPECT_EQ(FailedIndex([&] {
                  ParallelFor(
                      1000, 1,
                      [&](int, std::size_t begin, std::size_t end) {
                        for (std::size_t i = begin; i < end; ++i)
                          if (fails.count(i)) throw TIndexFailure{i};
                      },
                      16);
                }),
                first);
      EXPECT_EQ(FailedIndex([&] {
                  ParallelForDynamic(1000, [&](int, std::size_t i) {
                    if (fails.count(i)) throw TIndexFailure{i};
                  });
                }),
                first);
    }
  }
}

TEST(ParallelFor, NestedLoopsCompleteWithinTheBudget) {
  // Three levels, each asking for more workers than there are threads: every index runs, and no
  // thread is made beyond the budget.
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<long> total{0};
  // Asking for three times the budget at every level oversubscribes each one.
  const int many = WorkerBudget() * 3;
  ParallelForDynamic(
      24,
      [&](int, std::size_t) {
        ParallelFor(
            24, 1,
            [&](int, std::size_t begin, std::size_t end) {
              for (std::size_t j = begin; j < end; ++j) {
                // Get waits for the beside task and returns its 1, so each of the 24 × 24 pairs
                // adds exactly 1.
                TBesideTask<long> inner(true, [&] {
                  ParallelFor(
                      10, 1,
                      [&](int, std::size_t, std::size_t) {
                        std::lock_guard lock(mutex);
                        threads.insert(std::this_thread::get_id());
                      },
                      many);
                  return 1L;
                });
                total += inner.Get();
              }
            },
            many);
      },
      many);
  EXPECT_EQ(total.load(), 24 * 24);
  // The innermost loops, three levels deep, together used no more distinct threads than the
  // budget.
  EXPECT_LE(threads.size(), static_cast<std::size_t>(WorkerBudget()));
}

TEST(RunBeside, ReturnsTheResultAndRethrowsTheFailure) {
  for (bool beside : {false, true}) {
    SCOPED_TRACE(beside);
    bool here = false;
    EXPECT_EQ(RunBeside(
                  beside, [] { return 42; }, [&] { here = true; }),
              42);
    EXPECT_TRUE(here);
    TBesideTask<int> failing(beside, []() -> int { throw std::runtime_error("beside"); });
    // Get rethrows the task's exception, whether or not it ran beside.
    EXPECT_THROW(failing.Get(), std::runtime_error);
  }
}

TEST(RunBeside, ATaskDroppedUnstartedNeverRuns) {
  std::atomic<bool> ran{false};
  {
    // The task is destroyed without Get.
    TBesideTask<int> task(false, [&] { return ran = true, 1; });
  }
  EXPECT_FALSE(ran.load());
}

TEST(ProgressToken, FractionNeverDecreasesWhateverThreadReports) {
  TProgressToken token;
  // 4000 steps, one added per index, bring the fraction to 1.
  token.SetSteps(4000);
  std::atomic<bool> done{false};
  std::vector<double> seen;
  // The watcher samples Fraction while the loop runs; each sample must be at least the one before
  // it.
  std::thread watcher([&] {
    while (!done.load()) seen.push_back(token.Fraction());
  });
  ParallelForDynamic(4000, [&](int, std::size_t i) {
    token.AddSteps();
    token.Report(static_cast<double>(i % 7) / 10);  // late and low reports are ignored
  });
  done = true;
  watcher.join();
  for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_LE(seen[i - 1], seen[i]);
  EXPECT_EQ(token.Fraction(), 1.0);
  token.Report(2);  // clamped
  // A NaN report is ignored, so the fraction stays at 1.
  token.Report(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(token.Fraction(), 1.0);
}

TEST(ProgressToken, ACancelFromAnotherThreadStopsTheJob) {
  TProgressToken token;
  std::atomic<std::size_t> started{0};
  // Cancelling only after ten indexes have started makes the cancel arrive while the loop runs.
  std::thread canceller([&] {
    while (started.load() < 10) std::this_thread::yield();
    token.RequestCancel();
  });
  // With 2^40 indexes the loop cannot finish on its own; it ends when ThrowIfCancelled throws
  // ECancelled.
  EXPECT_THROW(ParallelForDynamic(std::size_t{1} << 40,
                                  [&](int, std::size_t) {
                                    ThrowIfCancelled(&token);
                                    ++started;
                                  }),
               ECancelled);
  canceller.join();
  EXPECT_TRUE(CancelRequested(&token));
  // A null token never counts as cancelled, and ThrowIfCancelled does nothing for it.
  EXPECT_FALSE(CancelRequested(nullptr));
  EXPECT_NO_THROW(ThrowIfCancelled(nullptr));
}

}  // namespace
