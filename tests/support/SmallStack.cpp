/*
 * Runs work on a pthread created with the requested stack size and waits for it to finish before
 * returning.
 */
#include "tests/support/SmallStack.h"

#include <gtest/gtest.h>
#include <pthread.h>

void RunOnStack(std::size_t stackBytes, const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  // The lambda captures nothing, so it converts to the plain function pointer that pthread_create
  // takes. `work` stays alive because the caller blocks in the join.
  const int created = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
      },
      const_cast<void*>(static_cast<const void*>(&work)));
  pthread_attr_destroy(&attr);
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
}
