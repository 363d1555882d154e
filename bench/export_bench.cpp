// The picture exports as whole processes of the command-line tool: level-image of a level against map-image of
// the same level (time), and level-image's peak memory against that of info.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "demo_fixture.h"
#include "ratio_report.h"

using namespace tolvane;

namespace {

// The image is made on the first call, which comes while a benchmark's arguments are put together
// and so before its timed loop. Later calls share it, and the static's destructor removes it at
// program exit.
bench::Demo& demo() {
  static bench::Demo instance("tolvane-export-bench.bin");
  return instance;
}

std::string output(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The program's path goes first because runChild executes element 0. Any exit status but 0 marks
// the benchmark as failed, as runChildPerIteration is left its default expectation.
void runCli(benchmark::State& state, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{TOLVANE_CLI_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  bench::runChildPerIteration(state, command);
}

std::string level() { return std::to_string(demo().level); }

void LevelImage(benchmark::State& state) {
  runCli(state, {"level-image", demo().path.string(), level(), output("tolvane-export-level.png")});
}
// Wall time also decides how many iterations run: this process mostly waits for its child, so its
// own processor time would ask for far too many.
BENCHMARK(LevelImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void MapImage(benchmark::State& state) {
  runCli(state, {"map-image", demo().path.string(), level(), output("tolvane-export-map.png")});
}
BENCHMARK(MapImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void Info(benchmark::State& state) { runCli(state, {"info", demo().path.string()}); }
BENCHMARK(Info)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A name with a colon picks a counter: peak_MiB is what runChildPerIteration sets, from the last
  // child run.
  int status = bench::runWithRatios(argc, argv,
                                    {{"level-image vs map-image of the same level", "LevelImage", "MapImage", 5},
                                     {"level-image peak memory vs info", "LevelImage:peak_MiB", "Info:peak_MiB", 3}});
  // The pictures go only after every run has ended; remove returns false, without throwing, for
  // one that was never written.
  std::filesystem::remove(output("tolvane-export-level.png"));
  std::filesystem::remove(output("tolvane-export-map.png"));
  return status;
}
