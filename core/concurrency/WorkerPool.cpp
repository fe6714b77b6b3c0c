/*
 * Implements the shared worker pool and the job state it drives. Pool threads wait on one queue of
 * job offers and call Work on each one they take. Work claims parts from an atomic counter, keeps
 * the failure of the lowest failing part and abandons the unclaimed rest. Every claimed or
 * abandoned part is counted through EndParts, and Wait blocks until that count reaches the job's
 * parts. RunJob chains Invite, Work, Wait and TakeFailure on the caller's thread.
 */
#include "core/concurrency/WorkerPool.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace concurrency_detail {

namespace {

// The pool: WorkerBudget() - 1 threads (the thread that runs a job is the last one), each taking
// the job offers in the order they were made.
class TWorkerPool {
 public:
  static TWorkerPool& Instance() {
    // A budget of 1 makes zero threads; Invite then offers nothing and the calling thread runs
    // every part.
    static TWorkerPool pool(WorkerBudget() - 1);
    return pool;
  }

  int Size() const { return static_cast<int>(threads_.size()); }

  void Offer(const std::shared_ptr<TJob>& job, int count) {
    if (count <= 0) return;
    {
      std::lock_guard lock(mutex_);
      // Each entry lets one thread take part. An entry taken after all parts are claimed makes
      // Work claim nothing and end zero parts.
      for (int i = 0; i < count; ++i) offers_.push_back(job);
    }
    if (count == 1) {
      wake_.notify_one();
    } else {
      wake_.notify_all();
    }
  }

  ~TWorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  explicit TWorkerPool(int size) {
    threads_.reserve(static_cast<std::size_t>(std::max(size, 0)));
    for (int i = 0; i < size; ++i) threads_.emplace_back([this] { Loop(); });
  }

  void Loop() {
    for (;;) {
      std::shared_ptr<TJob> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !offers_.empty(); });
        // After stop, a thread returns only once the queue is empty, so offers already queued are
        // still worked.
        if (offers_.empty()) return;
        job = std::move(offers_.front());
        offers_.pop_front();
      }
      job->Work();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<TJob>> offers_;  // a job once per thread it may take
  bool stop_ = false;
};

}  // namespace

void TJob::Work() {
  int slot = -1;
  std::size_t ran = 0;
  for (;;) {
    const std::size_t part = next_.fetch_add(1);
    if (part >= parts_) break;
    ++ran;
    // A part above the lowest failed one is claimed and counted as ended, but not run.
    if (FailedBefore(part)) continue;
    if (slot < 0) slot = slots_.fetch_add(1);
    try {
      body_(slot, part);
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        // The lowest part wins: if part 5 fails and then part 2, failure_ holds part 2's
        // exception.
        if (part < failedPart_.load()) {
          failedPart_.store(part);
          failure_ = std::current_exception();
        }
      }
      Abandon();
    }
  }
  EndParts(ran);
}

void TJob::Abandon() {
  // The exchange gives the unclaimed parts to this call alone, so no part is counted twice; with
  // 10 parts and next_ at 7 it ends 3.
  const std::size_t first = next_.exchange(parts_);
  if (first < parts_) EndParts(parts_ - first);
}

void TJob::EndParts(std::size_t count) {
  if (count == 0) return;
  std::lock_guard lock(mutex_);
  endedParts_ += count;
  if (endedParts_ == parts_) ended_.notify_all();
}

void TJob::Wait() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return endedParts_ == parts_; });
}

bool TJob::Ended() {
  std::lock_guard lock(mutex_);
  return endedParts_ == parts_;
}

std::exception_ptr TJob::TakeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(failure_, nullptr);
}

void Invite(const std::shared_ptr<TJob>& job, int helpers) {
  TWorkerPool& pool = TWorkerPool::Instance();
  pool.Offer(job, std::min(helpers, pool.Size()));
}

void RunJob(const std::shared_ptr<TJob>& job, int helpers) {
  Invite(job, helpers);
  job->Work();
  job->Wait();
  if (std::exception_ptr failure = job->TakeFailure()) std::rethrow_exception(failure);
}

}  // namespace concurrency_detail

int WorkerBudget() {
  static const int budget = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return budget;
}
