// tolvane-cli diff of two expanded 4 MiB images as a whole process, against cmp of the same two files: the demo
// grown to its largest (three appended blocks) against a copy of itself, where cmp reads every byte too; against
// a copy with one cell of one room changed; and against an edited copy in which 768 rooms were given space in the
// appended blocks (two cells painted each) and three levels' tables point at them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "expanded_images.h"
#include "ratio_report.h"

using namespace tolvane;

namespace {

const bench::ImageFolder& folder() {
  static bench::ImageFolder instance;
  return instance;
}

const std::vector<std::string> ImageNames = {"tolvane-diff-old.bin", "tolvane-diff-same.bin", "tolvane-diff-cell.bin",
                                             "tolvane-diff-new.bin"};

// The same image with one tile of the first room with data of level 2 changed.
bench::Bytes withOneCellChanged(bench::Bytes image) {
  MemoryImage source(image);
  LevelTables tables;
  loadLevelTables(source, loadLevelDirectory(source).levels[2], tables);
  int room = 0;
  while (isEmptyRoom(tables, 2, uint8_t(room))) ++room;
  image[tables.roomTilePointers[room] + 40] ^= 0x01;
  return image;
}

// Writes the four images once: the largest demo, its copy, the copy with one cell changed, its edited copy.
void writeImages() {
  bench::Bytes original = bench::largestDemo();
  folder().write(ImageNames[0], original);
  folder().write(ImageNames[1], original);
  folder().write(ImageNames[2], withOneCellChanged(original));
  folder().write(ImageNames[3], bench::withCreatedRooms(original, 3, 256, 256));
}

void run(benchmark::State& state, std::vector<std::string> command, const std::string& newName, int status) {
  command.push_back(folder().file(ImageNames[0]));
  command.push_back(folder().file(newName));
  bench::runChildPerIteration(state, command, status);
}

void DiffSame(benchmark::State& state) { run(state, {TOLVANE_CLI_PATH, "diff"}, ImageNames[1], 0); }
void CmpSame(benchmark::State& state) { run(state, {"/usr/bin/cmp"}, ImageNames[1], 0); }
void DiffOneCell(benchmark::State& state) { run(state, {TOLVANE_CLI_PATH, "diff"}, ImageNames[2], 1); }
void CmpOneCell(benchmark::State& state) { run(state, {"/usr/bin/cmp"}, ImageNames[2], 1); }
void DiffEdited(benchmark::State& state) { run(state, {TOLVANE_CLI_PATH, "diff"}, ImageNames[3], 1); }
void CmpEdited(benchmark::State& state) { run(state, {"/usr/bin/cmp"}, ImageNames[3], 1); }
void InfoOnly(benchmark::State& state) {
  bench::runChildPerIteration(state, {TOLVANE_CLI_PATH, "info", folder().file(ImageNames[0])});
}
BENCHMARK(DiffSame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CmpSame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DiffOneCell)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CmpOneCell)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DiffEdited)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CmpEdited)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(InfoOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  writeImages();
  int status = bench::runWithRatios(
      argc, argv,
      {{"diff vs cmp of an expanded 4 MiB image and a copy of it", "DiffSame", "CmpSame", 3},
       {"diff vs cmp of an expanded 4 MiB image and a copy with one cell changed", "DiffOneCell", "CmpOneCell", 3},
       {"diff vs cmp of an expanded 4 MiB image and its edited copy (768 created rooms)", "DiffEdited", "CmpEdited",
        3},
       {"diff of the edited pair vs the program's start and one read of the image (info)", "DiffEdited", "InfoOnly",
        0}});
  folder().remove(ImageNames);
  return status;
}
