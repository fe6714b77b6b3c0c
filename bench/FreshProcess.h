#pragma once
// Figures measured in processes of their own. The first run of a step in a process pays for
// memory the process has not used before, which on long series can weigh as much as the work;
// a figure of such a first run is fair only beside a reference that starts as fresh. A step
// registered here runs in a new korvel_bench process (started with --korvel_fresh=<name>, after
// every file's set-up), which prints the seconds the step took; a benchmark records them as its
// iteration's time (UseManualTime), one new process per iteration.

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

// Registers `measure` under `name`: it makes what the step needs (untimed), runs the step once and
// returns the seconds the step took.
struct BenchFreshStep {
  BenchFreshStep(std::string name, std::function<double()> measure);
};

#define KORVEL_BENCH_FRESH_CAT2(a, b) a##b
#define KORVEL_BENCH_FRESH_CAT(a, b) KORVEL_BENCH_FRESH_CAT2(a, b)
#define KORVEL_BENCH_FRESH(name, measure) \
  static BenchFreshStep KORVEL_BENCH_FRESH_CAT(benchFresh_, __LINE__)(name, measure)

// Each iteration: the step `name` in a new process, its seconds the iteration's time.
void MeasureInFreshProcess(benchmark::State& state, const std::string& name);

// The step the arguments ask this process to run (--korvel_fresh=<name>), if any.
std::optional<std::string> FreshStepAsked(int argc, char** argv);
// Runs the registered step `name` and prints its seconds; the process's exit status.
int RunFreshStep(const std::string& name);
