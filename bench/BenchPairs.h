#pragma once
// Pairs of benchmarks whose times are printed side by side after the run: our figure, the
// reference measured in the same run on the same data, their ratio and the goal.

#include <functional>
#include <string>

// Declares that benchmark `ours` is measured against `reference`; `goal` is the largest ratio
// ours / reference we aim for (0: report only).
struct BenchPair {
  BenchPair(std::string ours, std::string reference, double goal);
};

#define KORVEL_BENCH_PAIR_CAT2(a, b) a##b
#define KORVEL_BENCH_PAIR_CAT(a, b) KORVEL_BENCH_PAIR_CAT2(a, b)
#define KORVEL_BENCH_PAIR(ours, reference, goal) \
  static BenchPair KORVEL_BENCH_PAIR_CAT(benchPair_, __LINE__)(ours, reference, goal)

// Work a file needs around the whole run, inside main(): `setUp` before the first benchmark,
// `tearDown` after the last (the widget benchmarks create and destroy their application object
// so, never during static destruction).
struct BenchEnvironment {
  BenchEnvironment(std::function<void()> setUp, std::function<void()> tearDown);
};

#define KORVEL_BENCH_ENVIRONMENT(setUp, tearDown) \
  static BenchEnvironment KORVEL_BENCH_PAIR_CAT(benchEnvironment_, __LINE__)(setUp, tearDown)
