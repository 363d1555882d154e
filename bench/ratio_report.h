#pragma once
// The main of every benchmark program that stands for a row of the README's performance table: runs its
// benchmarks side by side (repetitions interleaved at random, so a drift of the machine's speed touches both
// sides alike) and prints, after Google Benchmark's own table, each ratio of two medians with its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tolvane::bench {

struct Ratio {
  const char* what;
  const char* numerator;    // benchmark names as Google Benchmark prints them, without the aggregate suffix
  const char* denominator;
  double goal;              // the ratio must stay at or below this; 0 for a figure shown without a goal
};

// Keeps the median of every benchmark while the console shows the usual table: its real time in nanoseconds
// under its name, and each of its counters under "name:counter".
class MedianReporter : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> medians;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      // Named as the benchmark was registered (with its arguments), without what its options add to the name
      // ("/real_time", "/repeats:11").
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      medians[name] = run.GetAdjustedRealTime() * multiplier(run.time_unit);
      for (const auto& [counterName, counter] : run.counters) medians[name + ":" + counterName] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

private:
  static double multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }
};

// Prints "what: A / B = r x (goal <= g x)" for each ratio whose two sides ran; false when a goal is missed.
inline bool printRatios(const std::map<std::string, double>& medians, const std::vector<Ratio>& ratios) {
  bool met = true;
  for (const Ratio& ratio : ratios) {
    auto top = medians.find(ratio.numerator), bottom = medians.find(ratio.denominator);
    if (top == medians.end() || bottom == medians.end() || bottom->second <= 0) continue;
    double value = top->second / bottom->second;
    // Times are shown in milliseconds; a counter as it is (its unit is in its name).
    bool time = std::strchr(ratio.numerator, ':') == nullptr;
    double scale = time ? 1e6 : 1;
    std::printf("%s: %.4g / %.4g%s = %.2fx", ratio.what, top->second / scale, bottom->second / scale,
                time ? " ms" : "", value);
    if (ratio.goal <= 0) {
      std::printf(" (no goal)\n");
      continue;
    }
    bool ok = value <= ratio.goal;
    met = met && ok;
    std::printf(" (goal <= %gx) %s\n", ratio.goal, ok ? "met" : "MISSED");
  }
  return met;
}

// Runs with 9 interleaved repetitions unless the command line says otherwise; returns 1 when a goal is missed.
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  std::vector<char*> arguments(argv, argv + argc);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i) repetitionsGiven |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  static char repetitions[] = "--benchmark_repetitions=9";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  if (!repetitionsGiven) arguments.insert(arguments.begin() + 1, {repetitions, interleave, aggregates});
  int count = int(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return printRatios(reporter.medians, ratios) ? 0 : 1;
}

}  // namespace tolvane::bench
