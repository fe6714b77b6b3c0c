/*
 * Runs the benchmark program. BenchPair and BenchEnvironment objects register themselves in static
 * lists before main starts. When one fresh step is asked for, main runs only that step, between
 * the environments' set-up and tear-down. Otherwise it runs the chosen benchmarks through a
 * reporter that records their times, runs any missing references, prints the paired table and then
 * tears the environments down.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchPairs.h"
#include "bench/FreshProcess.h"
#include "core/base/MemoryReuse.h"

namespace {

struct PairSpec {
  std::string Ours;
  std::string Reference;
  double Goal;
};

// The list is a function-local static, so static registrations from other files find it
// constructed whatever order they are initialised in.
std::vector<PairSpec>& Pairs() {
  static std::vector<PairSpec> pairs;
  return pairs;
}

struct EnvironmentSpec {
  std::function<void()> SetUp;
  std::function<void()> TearDown;
};

std::vector<EnvironmentSpec>& Environments() {
  static std::vector<EnvironmentSpec> environments;
  return environments;
}

// Keeps the real time per iteration of every finished benchmark, by name, and prints as usual.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // Only plain iterations without an error keep a time, in seconds: a run of 250 ms gives 250 /
  // 1,000 = 0.25. Every name is marked as having run, even one that failed, so a failed reference
  // is not run a second time.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      ran_.insert(run.benchmark_name());
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.benchmark_name()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  bool Ran(const std::string& name) const { return ran_.count(name) != 0; }

  void PrintPairs() const {
    if (Pairs().empty()) return;
    std::printf("\n%-48s %12s %-40s %12s %8s %6s\n", "ours", "time [s]", "reference", "time [s]",
                "ratio", "goal");
    for (const PairSpec& p : Pairs()) {
      auto ours = times_.find(p.Ours);
      auto ref = times_.find(p.Reference);
      // A pair with either time missing is left out of the table without a line.
      if (ours == times_.end() || ref == times_.end()) continue;
      // Example: 0.5 s against 0.25 s gives a ratio of 2.0, which meets a goal of 2.0 because the
      // test is ratio <= goal.
      double ratio = ours->second / ref->second;
      std::printf("%-48s %12.6g %-40s %12.6g %8.3f ", p.Ours.c_str(), ours->second,
                  p.Reference.c_str(), ref->second, ratio);
      if (p.Goal > 0)
        std::printf("%6.2f %s\n", p.Goal, ratio <= p.Goal ? "met" : "MISSED");
      else
        std::printf("%6s\n", "-");
    }
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> ran_;
};

// A filter that selects the benchmark named `name` alone.
std::string ExactFilter(const std::string& name) {
  // The name is anchored at both ends and every regex metacharacter is escaped, so "a.b" becomes
  // "^a\.b$" and matches that name only, not "axb" or a longer name.
  std::string filter = "^";
  for (char c : name) {
    if (std::strchr(".[]()*+?{}|^$\\", c) != nullptr) filter += '\\';
    filter += c;
  }
  return filter + "$";
}

}  // namespace

BenchPair::BenchPair(std::string ours, std::string reference, double goal) {
  Pairs().push_back({std::move(ours), std::move(reference), goal});
}

BenchEnvironment::BenchEnvironment(std::function<void()> setUp, std::function<void()> tearDown) {
  Environments().push_back({std::move(setUp), std::move(tearDown)});
}

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();  // as the program runs
  // A fresh step never initialises Google Benchmark. Its environments are set up in order and torn
  // down in reverse.
  if (const std::optional<std::string> step = FreshStepAsked(argc, argv)) {
    for (const EnvironmentSpec& e : Environments()) e.SetUp();
    const int status = RunFreshStep(*step);
    for (auto e = Environments().rbegin(); e != Environments().rend(); ++e) e->TearDown();
    return status;
  }
  benchmark::Initialize(&argc, argv);
  // Returns before any set-up, so nothing needs tearing down.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const EnvironmentSpec& e : Environments()) e.SetUp();
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A figure is never printed without its reference: a reference the filter left out runs after.
  for (const PairSpec& p : Pairs())
    if (reporter.Ran(p.Ours) && !reporter.Ran(p.Reference))
      benchmark::RunSpecifiedBenchmarks(&reporter, ExactFilter(p.Reference));
  reporter.PrintPairs();
  std::fflush(stdout);  // the table is kept whatever the tear-down does
  for (auto e = Environments().rbegin(); e != Environments().rend(); ++e) e->TearDown();
  benchmark::Shutdown();
  return 0;
}
