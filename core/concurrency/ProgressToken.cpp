/*
 * Keeps the progress fraction from ever decreasing across threads and derives it from counted
 * steps.
 */
#include "core/concurrency/ProgressToken.h"

#include <algorithm>

void TProgressToken::Report(double fraction) {
  if (!(fraction > 0)) return;  // also NaN
  fraction = std::min(fraction, 1.0);
  double current = fraction_.load(std::memory_order_relaxed);
  // A failed exchange reloads current, so the loop ends once another thread has stored a fraction
  // at or above this one.
  while (fraction > current &&
         !fraction_.compare_exchange_weak(current, fraction, std::memory_order_relaxed)) {
  }
}

void TProgressToken::SetSteps(std::uint64_t total) { steps_.store(total); }

void TProgressToken::AddSteps(std::uint64_t done) {
  const std::uint64_t total = steps_.load();
  const std::uint64_t now = stepsDone_.fetch_add(done) + done;
  // Without a total, steps are counted but no fraction is reported.
  if (total > 0) Report(static_cast<double>(now) / static_cast<double>(total));
}
