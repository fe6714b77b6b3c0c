#pragma once
// Independent steps run beside the caller on the worker budget (WorkerPool.h).
//
// TBesideTask starts a computation that a free pool thread takes up while the caller goes on with
// other work; Get returns its result, running it on the calling thread when no pool thread has
// taken it up yet (so a busy pool, or a task started from inside other parallel work, never makes
// the caller wait for a thread). A failure of the computation is rethrown by Get. A task that is
// destroyed without Get waits for a computation already running and drops one not yet started.
//
// The computation must show no message (messages belong to the caller's thread) and touch
// nothing the caller touches meanwhile.

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/concurrency/WorkerPool.h"

template <class Result>
class TBesideTask {
 public:
  // Starts `work` beside the caller when `beside`; otherwise it runs on the calling thread in Get.
  template <class Work>
  TBesideTask(bool beside, Work work) : state_(std::make_shared<TState>()) {
    std::shared_ptr<TState> state = state_;
    auto held = std::make_shared<Work>(std::move(work));  // the work may be move-only
    job_ = std::make_shared<concurrency_detail::TJob>(
        1, [state, held](int, std::size_t) { state->Value = (*held)(); });
    if (beside) concurrency_detail::Invite(job_, 1);
  }
  TBesideTask(const TBesideTask&) = delete;
  TBesideTask& operator=(const TBesideTask&) = delete;
  ~TBesideTask() {
    if (!job_) return;
    job_->Abandon();
    job_->Wait();
  }

  // True when the computation has ended (Get returns at once).
  bool Ready() { return job_->Ended(); }

  // The result (once). Rethrows the computation's failure.
  Result Get() {
    std::shared_ptr<concurrency_detail::TJob> job = std::move(job_);
    job->Work();
    job->Wait();
    if (std::exception_ptr failure = job->TakeFailure()) std::rethrow_exception(failure);
    return std::move(*state_->Value);
  }

 private:
  struct TState {
    std::optional<Result> Value;
  };
  std::shared_ptr<TState> state_;
  std::shared_ptr<concurrency_detail::TJob> job_;
};

// Runs `background` and `here` and returns what `background` returns. With `beside`, background
// runs meanwhile on a pool thread (TBesideTask); `here` always runs on the calling thread, first.
template <class Background, class Here>
auto RunBeside(bool beside, Background background, Here here) {
  using Result = std::invoke_result_t<Background&>;
  TBesideTask<Result> task(beside, std::move(background));
  here();
  return task.Get();
}
