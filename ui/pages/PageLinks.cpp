/*
 * Runs a page job through the links' runner, or inline on the caller's thread with no progress
 * token.
 */
#include "ui/pages/PageLinks.h"

#include <exception>
#include <utility>

void RunPageJob(const TPageLinks& links, TPageJob job) {
  if (links.RunJob) {
    links.RunJob(std::move(job));
    return;
  }
  std::exception_ptr failure;
  try {
    if (job.Work) job.Work(nullptr);
  } catch (...) {
    failure = std::current_exception();
  }
  // Finish runs even when Work threw, and the failure is rethrown after it.
  if (job.Finish) job.Finish();
  if (failure) std::rethrow_exception(failure);
}
