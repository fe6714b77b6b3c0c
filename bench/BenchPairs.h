#pragma once
// Pairs of benchmarks whose times are printed side by side after the run: our figure, the
// reference measured in the same run on the same data, their ratio and the goal.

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
