#pragma once
// Runs a program as a child process and reports how long it took from start to exit and its peak memory, as
// the operating system accounts them: what a whole-process comparison needs. Linux (fork, exec, wait4). The
// benchmarks that use it measure real time: the parent itself spends almost no processor time.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace tolvane::bench {

struct ChildRun {
  double seconds = 0;
  double peakMiB = 0;  // the largest resident set the child reached
  int status = -1;     // its exit status, or -1 when it did not exit normally
};

// Runs arguments[0] with the arguments, its output thrown away.
inline ChildRun runChild(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, 1);
    dup2(nothing, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ChildRun run;
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMiB = double(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB on Linux
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs the command once per iteration of a benchmark, and records the child's peak memory as "peak_MiB". A
// child that exits with another status than `expected` (cmp and diff exit with 1 for files that differ) fails.
inline void runChildPerIteration(benchmark::State& state, const std::vector<std::string>& command,
                                 int expected = 0) {
  double peak = 0;
  for (auto _ : state) {
    ChildRun run = runChild(command);
    if (run.status != expected) state.SkipWithError("the child process failed");
    peak = run.peakMiB;
  }
  state.counters["peak_MiB"] = peak;
}

}  // namespace tolvane::bench
