/*
 * Times registered steps in child copies of the same executable. A BenchFreshStep adds its measure
 * function to a name-keyed map. For each iteration, MeasureInFreshProcess spawns /proc/self/exe
 * with --korvel_fresh=<name>, reads the child's standard output through a pipe, and uses the
 * printed seconds as the iteration's time. In the child, FreshStepAsked finds the name among the
 * arguments, and RunFreshStep runs the step and prints the "korvel_fresh_seconds=" line.
 */
#include "bench/FreshProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kFreshOption = "--korvel_fresh=";
constexpr const char* kSecondsKey = "korvel_fresh_seconds=";

// A function-local static is built on first use, so registrations from static objects in other
// files find the map ready whatever their order of initialization.
std::map<std::string, std::function<double()>>& Steps() {
  static std::map<std::string, std::function<double()>> steps;
  return steps;
}

// What the process started with `arguments` printed on its standard output; false when it could
// not be started or did not end normally with status 0.
bool OutputOf(std::vector<std::string> arguments, std::string& output) {
  int pipe[2];
  if (::pipe(pipe) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  posix_spawn_file_actions_addclose(&actions, pipe[1]);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    ::close(pipe[0]);
    return false;
  }
  char buffer[4096];
  // A read error ends the loop early, and the exit status alone then decides the result.
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The seconds a step's process printed, or a negative number.
double SecondsIn(const std::string& output) {
  // rfind takes the last key, so earlier output containing the key is ignored.
  const std::size_t at = output.rfind(kSecondsKey);
  if (at == std::string::npos) return -1;
  const char* first = output.data() + at + std::strlen(kSecondsKey);
  double seconds = -1;
  // Parsing stops at the first non-number, so "korvel_fresh_seconds=0.25\n" gives 0.25.
  if (std::from_chars(first, output.data() + output.size(), seconds).ec != std::errc()) return -1;
  return seconds;
}

}  // namespace

BenchFreshStep::BenchFreshStep(std::string name, std::function<double()> measure) {
  Steps()[std::move(name)] = std::move(measure);
}

void MeasureInFreshProcess(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    std::string output;
    const double seconds =
        OutputOf({"korvel_bench", kFreshOption + name}, output) ? SecondsIn(output) : -1;
    if (seconds < 0) {
      state.SkipWithError(("the fresh process of " + name + " failed").c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

std::optional<std::string> FreshStepAsked(int argc, char** argv) {
  const std::size_t length = std::strlen(kFreshOption);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kFreshOption, length) == 0) return std::string(argv[i] + length);
  return std::nullopt;
}

int RunFreshStep(const std::string& name) {
  const auto step = Steps().find(name);
  if (step == Steps().end()) {
    std::fprintf(stderr, "no fresh step %s\n", name.c_str());
    return 1;
  }
  const double seconds = step->second();
  std::printf("%s%.9g\n", kSecondsKey, seconds);
  std::fflush(stdout);
  // A negative figure from the step exits with 1, which the parent's OutputOf treats as failure.
  return seconds < 0 ? 1 : 0;
}
