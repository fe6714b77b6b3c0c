#pragma once
// The process-wide worker budget: one pool of threads, created once on first use, that every
// parallel or background job of the program shares.
//
// A job is a number of parts that the threads taking part claim one after the other, in
// ascending order, from a shared counter. The thread that runs a job takes part itself and, when
// it has claimed the last part, waits only for the parts others are still running. So a job never
// waits for a free thread: nested jobs (a part that runs a job of its own) complete even when
// every pool thread is busy, and the number of threads never grows beyond the budget however
// deeply jobs nest.
//
// A part that throws ends the job's claiming of later parts; the parts before it still run, and
// the failure of the lowest part index is rethrown on the thread that ran the job.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

// The threads the program's parallel work may keep busy at once, the calling thread included:
// the machine's hardware threads (at least 1).
int WorkerBudget();

namespace concurrency_detail {

// The shared state of one job. The body is called as body(slot, part); slot numbers the threads
// that took part (from 0, in the order they claimed their first part), so it stays below the
// number of threads the job was run with.
class TJob {
 public:
  using TPartBody = std::function<void(int slot, std::size_t part)>;

  TJob(std::size_t parts, TPartBody body) : parts_(parts), body_(std::move(body)) {}

  // Claims and runs parts until none is left. Called by every thread taking part.
  void Work();
  // Claims the job's parts that nobody has claimed yet without running them.
  void Abandon();
  // Waits until every claimed part has ended.
  void Wait();
  // Whether every part has ended.
  bool Ended();
  // The failure of the lowest part that failed, or none; handed over once. The job keeps no
  // reference to it afterwards, so the exception ends with the thread that took it, whichever
  // thread lets go of the job last.
  std::exception_ptr TakeFailure();

 private:
  bool FailedBefore(std::size_t part) const { return failedPart_.load() < part; }
  void EndParts(std::size_t count);

  const std::size_t parts_;
  const TPartBody body_;
  std::atomic<std::size_t> next_{0};  // the next part to claim
  std::atomic<int> slots_{0};         // threads that claimed a part
  std::atomic<std::size_t> failedPart_{std::numeric_limits<std::size_t>::max()};
  std::mutex mutex_;
  std::condition_variable ended_;
  std::size_t endedParts_ = 0;  // under mutex_
  std::exception_ptr failure_;  // under mutex_
};

// Offers `job` to up to `helpers` pool threads (each takes part once it is free).
void Invite(const std::shared_ptr<TJob>& job, int helpers);

// Runs `job` with up to `helpers` pool threads beside the calling one and rethrows its failure.
void RunJob(const std::shared_ptr<TJob>& job, int helpers);

}  // namespace concurrency_detail
