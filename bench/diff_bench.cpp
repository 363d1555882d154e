// tolvane-cli diff of two expanded 4 MiB images as a whole process, against cmp of the same two files: the demo
// grown to its largest (three appended blocks) and an edited copy in which 300 rooms of each block were given
// space with two cells painted and three levels' tables point at them; and the same image against a copy of
// itself, where cmp reads every byte too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "demo/demo_image.h"
#include "ratio_report.h"
#include "rom/room_data.h"
#include "rom/room_management.h"

using namespace tolvane;

namespace {

using Bytes = std::vector<uint8_t>;

std::string file(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void write(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes the three images once: the largest demo, its copy, and its edited copy.
void writeImages() {
  Bytes original = makeDemoImage();
  original.resize(expectedImageLength(MaxExpansionBlocks), 0xFF);
  Bytes edited = original;
  MemoryImage source(original);
  LevelDirectory directory = loadLevelDirectory(source);
  for (uint32_t block = 1; block <= MaxExpansionBlocks; ++block) {
    const LevelRecord& record = directory.levels[block + 1];
    uint32_t exits = record.slots[LevelRecord::ExitsAndTilePointers],
             objects = record.slots[LevelRecord::ObjectPointers];
    for (uint32_t room = 0; room < 300; ++room) {
      uint32_t at = expansionBlockStart(block) + room * RoomSpaceSize;
      uint32_t from = 0x50000 + (room * 7 + block) % 64 * RoomSpaceSize;
      std::copy_n(original.begin() + from, RoomSpaceSize, edited.begin() + at);
      edited[at + (room * block) % 176] ^= 0x21;
      edited[at + 0x100 + (room * 3) % 352] ^= 0x12;
      if (room >= 256) continue;
      writeStoredPointer(at, &edited[exits + 256 + 3 * room]);
      writeStoredPointer(at + RoomTilesSize, &edited[objects + 3 * room]);
    }
  }
  write(file("tolvane-diff-old.bin"), original);
  write(file("tolvane-diff-same.bin"), original);
  write(file("tolvane-diff-new.bin"), edited);
}

void run(benchmark::State& state, std::vector<std::string> command, const char* newName, int status) {
  command.push_back(file("tolvane-diff-old.bin"));
  command.push_back(file(newName));
  bench::runChildPerIteration(state, command, status);
}

void DiffEdited(benchmark::State& state) { run(state, {TOLVANE_CLI_PATH, "diff"}, "tolvane-diff-new.bin", 1); }
void CmpEdited(benchmark::State& state) { run(state, {"/usr/bin/cmp"}, "tolvane-diff-new.bin", 1); }
void DiffSame(benchmark::State& state) { run(state, {TOLVANE_CLI_PATH, "diff"}, "tolvane-diff-same.bin", 0); }
void CmpSame(benchmark::State& state) { run(state, {"/usr/bin/cmp"}, "tolvane-diff-same.bin", 0); }
void InfoOnly(benchmark::State& state) {
  bench::runChildPerIteration(state, {TOLVANE_CLI_PATH, "info", file("tolvane-diff-old.bin")});
}
BENCHMARK(DiffEdited)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CmpEdited)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DiffSame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CmpSame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(InfoOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  writeImages();
  int status = bench::runWithRatios(
      argc, argv,
      {{"diff vs cmp of an expanded 4 MiB image and its edited copy", "DiffEdited", "CmpEdited", 3},
       {"diff vs cmp of an expanded 4 MiB image and a copy of it", "DiffSame", "CmpSame", 3},
       {"diff of the edited pair vs the program's start and one read of the image (info)", "DiffEdited", "InfoOnly",
        0}});
  for (const char* name : {"tolvane-diff-old.bin", "tolvane-diff-same.bin", "tolvane-diff-new.bin"})
    std::filesystem::remove(file(name));
  return status;
}
