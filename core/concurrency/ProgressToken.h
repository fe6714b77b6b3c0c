#pragma once
// The progress-and-cancel token of a long job: the job reports how far it is, from any of its
// threads; another thread (the progress window) reads the progress and may ask for a cancel,
// which the job checks at its own steps.
//
// A job that sees the cancel throws ECancelled (or returns a cancelled status where its result
// has one) and leaves its inputs, and the project, as they were before it started. Jobs take the
// token as an optional pointer (none: never cancelled, progress not reported).

#include <atomic>
#include <cstdint>
#include <stdexcept>

// Thrown by a job that stopped on a cancel.
class ECancelled : public std::runtime_error {
 public:
  ECancelled() : std::runtime_error("cancelled") {}
};

class TProgressToken {
 public:
  // Progress as a fraction of the whole job (0 ... 1, clamped). It never decreases: a report below
  // the fraction so far (a thread that reports late) is ignored.
  void Report(double fraction);
  // Progress counted in steps: the job names its number of steps, then adds the steps done from
  // any thread; the fraction is the steps done over all steps.
  void SetSteps(std::uint64_t total);
  void AddSteps(std::uint64_t done = 1);
  double Fraction() const { return fraction_.load(std::memory_order_relaxed); }

  // Asks the job to stop; any thread, any time, more than once.
  void RequestCancel() { cancel_.store(true, std::memory_order_relaxed); }
  bool CancelRequested() const { return cancel_.load(std::memory_order_relaxed); }

 private:
  std::atomic<double> fraction_{0};
  std::atomic<std::uint64_t> steps_{0};
  std::atomic<std::uint64_t> stepsDone_{0};
  std::atomic<bool> cancel_{false};
};

// The checks and the reports of a job with an optional token (none: nothing to check or report).
inline bool CancelRequested(const TProgressToken* token) {
  return token != nullptr && token->CancelRequested();
}
inline void ThrowIfCancelled(const TProgressToken* token) {
  if (CancelRequested(token)) throw ECancelled();
}
inline void ReportProgress(TProgressToken* token, double fraction) {
  if (token != nullptr) token->Report(fraction);
}
inline void SetProgressSteps(TProgressToken* token, std::uint64_t total) {
  if (token != nullptr) token->SetSteps(total);
}
inline void AddProgressSteps(TProgressToken* token, std::uint64_t done = 1) {
  if (token != nullptr) token->AddSteps(done);
}
