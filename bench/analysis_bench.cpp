// The level-wide queries as whole processes of the command-line tool: find and check over all 11 levels against
// info of the same image (the demo, and the demo grown to 4 MiB with 1,536 created rooms), and a replace across
// a level against import-tmx --dry-run of the same level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "demo_fixture.h"
#include "expanded_images.h"
#include "ratio_report.h"
#include "rom/image_file.h"

using namespace tolvane;

namespace {

bench::Demo& demo() {
  static bench::Demo instance("tolvane-analysis-bench.bin");
  return instance;
}

std::string image() { return demo().path.string(); }
std::string level() { return std::to_string(demo().level); }
std::string map() { return (std::filesystem::temp_directory_path() / "tolvane-analysis-bench.tmx").string(); }

std::vector<std::string> cli(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{TOLVANE_CLI_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

void Info(benchmark::State& state) { bench::runChildPerIteration(state, cli({"info", image()})); }
BENCHMARK(Info)->Unit(benchmark::kMillisecond)->UseRealTime();

// Tile 00 is in every room of the demo's levels that has data.
void FindAllLevels(benchmark::State& state) {
  bench::runChildPerIteration(state, cli({"find", image(), "tiles", "00", "--json"}));
}
BENCHMARK(FindAllLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo grown to 4 MiB, six levels' 256 rooms each given space in the appended blocks (512 a block).
const bench::ImageFolder& createdFolder() {
  static bench::ImageFolder instance;
  return instance;
}
const std::string CreatedName = "tolvane-find-created.bin";
std::string created() { return createdFolder().file(CreatedName); }

void InfoCreatedRooms(benchmark::State& state) { bench::runChildPerIteration(state, cli({"info", created()})); }
BENCHMARK(InfoCreatedRooms)->Unit(benchmark::kMillisecond)->UseRealTime();

void FindCreatedRooms(benchmark::State& state) {
  bench::runChildPerIteration(state, cli({"find", created(), "tiles", "00", "--json"}));
}
BENCHMARK(FindCreatedRooms)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo's levels fit together: check exits 0 over them.
void CheckAllLevels(benchmark::State& state) { bench::runChildPerIteration(state, cli({"check", image(), "--json"})); }
BENCHMARK(CheckAllLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each run turns the level's tile 00 into EE, which the level does not use, or back: the same cells written
// every time, with the backup and the journal of every write.
void ReplaceAcrossALevel(benchmark::State& state) {
  bool forth = true;
  for (auto _ : state) {
    bench::ChildRun run =
        bench::runChild(cli({"replace", image(), "tiles", forth ? "00" : "EE", forth ? "EE" : "00", level()}));
    if (run.status != 0) state.SkipWithError("the replace failed");
    forth = !forth;
  }
}
BENCHMARK(ReplaceAcrossALevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void ImportDryRun(benchmark::State& state) {
  bench::runChildPerIteration(state, cli({"import-tmx", image(), level(), map(), "--dry-run"}));
}
BENCHMARK(ImportDryRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The map the dry runs read: the level as exported, so that the import finds nothing to write.
  if (bench::runChild(cli({"export-tmx", image(), level(), map()})).status != 0) return 1;
  createdFolder().write(CreatedName, bench::withCreatedRooms(bench::largestDemo(), 6, 256, 512));
  int status = bench::runWithRatios(
      argc, argv,
      {{"find over all 11 levels vs info (whole processes)", "FindAllLevels", "Info", 2},
       {"find over a 4 MiB image with 1,536 created rooms vs info of it (whole processes)", "FindCreatedRooms",
        "InfoCreatedRooms", 2},
       {"check over all 11 levels vs info (whole processes)", "CheckAllLevels", "Info", 2},
       {"replace across a level vs import-tmx --dry-run of it (whole processes)", "ReplaceAcrossALevel",
        "ImportDryRun", 3}});
  std::string base = map().substr(0, map().size() - 4);
  for (const std::string& file : {map(), base + "-tiles.png", base + "-objects1.png", base + "-objects2.png",
                                  backupPathFor(image())})
    std::filesystem::remove(file);
  createdFolder().remove({CreatedName});
  return status;
}
