// A full rebuild of a level's three sheets from the image (what a level change or a graphics option costs)
// against its floor: one open of the image, the regions the builds read taken in a few large reads, and the
// three sheets cleared. Also each build alone, for where the time goes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "support/test_files.h"
#include "demo_fixture.h"
#include "graphics/views.h"
#include "graphics/sheet_assembly.h"
#include "ratio_report.h"
#include "rom/image_file.h"

using namespace tolvane;
using bench::Demo;

namespace {

Demo& demo() {
  static Demo instance("tolvane-rebuild-bench.bin");
  return instance;
}

void Rebuild(benchmark::State& state) {
  Demo& d = demo();
  auto views = std::make_unique<Views>();
  for (auto _ : state) {
    rebuildSheets(*views, testFiles(), d.path.string(), d.record(), d.level, SheetSources{true, true, true});
    benchmark::DoNotOptimize(views->tileSheet.data());
  }
}
BENCHMARK(Rebuild)->Unit(benchmark::kMicrosecond);

void RebuildFloor(benchmark::State& state) {
  Demo& d = demo();
  const auto& slots = d.record().slots;
  auto views = std::make_unique<Views>();
  // The tile data of both tile builds, the sprite tiles, the metatiles, the palette and the two object tables.
  struct Region {
    uint32_t offset;
    size_t size;
  };
  const std::array<Region, 6> regions = {{{slots[LevelRecord::TileGraphics], 32768},
                                          {SharedObjectGraphicsOffset, 8192},
                                          {slots[LevelRecord::Object1Graphics], 8192},
                                          {slots[LevelRecord::Metatiles], 2048},
                                          {slots[LevelRecord::PaletteSlot], 512},
                                          {ObjectSet1TableOffset, ObjectSet2TableOffset + 768 - ObjectSet1TableOffset}}};
  auto buffer = std::make_unique<std::array<uint8_t, 65536>>();
  for (auto _ : state) {
    auto image = ImageFile::open(testFiles(), d.path.string(), ImageAccess::ReadOnly);
    size_t at = 0;
    for (const Region& region : regions) {
      image->read(region.offset, std::span(buffer->data() + at, region.size));
      at += region.size;
    }
    for (Sheet* sheet : {&views->tileSheet, &views->objectSheet1, &views->objectSheet2})
      std::memset(sheet->data(), 0, sizeof(Sheet));
    benchmark::DoNotOptimize(buffer->data());
    benchmark::DoNotOptimize(views->tileSheet.data());
  }
}
BENCHMARK(RebuildFloor)->Unit(benchmark::kMicrosecond);

// Each build alone, through its own open of the image (without the granules), without the palette pass.
void BuildOneSheet(benchmark::State& state) {
  Demo& d = demo();
  const auto& slots = d.record().slots;
  auto sheet = std::make_unique<TileSheet>();
  for (auto _ : state) {
    std::string image = d.path.string();
    switch (state.range(0)) {
      case 0: buildTileSheet(testFiles(), image, slots[LevelRecord::TileGraphics], slots[LevelRecord::Metatiles], 1024, *sheet); break;
      case 1: buildObjectSheet1(testFiles(), image, slots[LevelRecord::Object1Graphics], ObjectSet1TableOffset, *sheet); break;
      default: buildObjectSheet2(testFiles(), image, slots[LevelRecord::TileGraphics], ObjectSet2TableOffset, *sheet);
    }
    benchmark::DoNotOptimize(sheet->data());
  }
  state.SetLabel(state.range(0) == 0 ? "tiles" : state.range(0) == 1 ? "objects1" : "objects2");
}
BENCHMARK(BuildOneSheet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A rebuild as the editor makes it: the display copies of the three sheets drawn beside them, and the room view
// and the room map brought up to date (what it adds for the screen, against Rebuild).
void RebuildWithDisplayCopy(benchmark::State& state) {
  Demo& d = demo();
  auto views = std::make_unique<Views>();
  auto display = std::make_unique<DisplayViews>();
  drawRoomView(*views, d.room, true, true);
  for (auto _ : state) {
    rebuildSheets(*views, testFiles(), d.path.string(), d.record(), d.level, SheetSources{true, true, true}, display.get());
    benchmark::DoNotOptimize(updateDisplay(*views, true, *display));
    benchmark::DoNotOptimize(display->tileSheet.data());
  }
}
BENCHMARK(RebuildWithDisplayCopy)->Unit(benchmark::kMicrosecond);

void RebuildBuiltinSheets(benchmark::State& state) {
  Demo& d = demo();
  auto views = std::make_unique<Views>();
  for (auto _ : state) {
    rebuildSheets(*views, testFiles(), d.path.string(), d.record(), d.level, SheetSources{});
    benchmark::DoNotOptimize(views->tileSheet.data());
  }
}
BENCHMARK(RebuildBuiltinSheets)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Marks in a system-call trace where the rebuild begins and ends (access() of names that do not exist).
constexpr const char* BeginMark = "tolvane-rebuild-begins";
constexpr const char* EndMark = "tolvane-rebuild-ends";

void oneRebuild() {
  Demo& d = demo();
  auto views = std::make_unique<Views>();
  // A first rebuild makes what a process makes once (the built-in pictures, the heap); the second is counted.
  rebuildSheets(*views, testFiles(), d.path.string(), d.record(), d.level, SheetSources{true, true, true});
  access(BeginMark, F_OK);
  rebuildSheets(*views, testFiles(), d.path.string(), d.record(), d.level, SheetSources{true, true, true});
  access(EndMark, F_OK);
}

// Runs this program's one rebuild under strace and counts the system calls between the marks, and the opens
// of the image among them. Prints nothing when strace is missing.
void countSystemCalls(const char* self) {
  std::string trace = (std::filesystem::temp_directory_path() / "tolvane-rebuild-trace.txt").string();
  std::string command = "strace -f -qq -o " + trace + " " + self + " --one-rebuild >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return;
  std::ifstream in(trace);
  std::string line;
  int calls = 0, opens = 0;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.find(BeginMark) != std::string::npos) {
      inside = true;
    } else if (line.find(EndMark) != std::string::npos) {
      break;
    } else if (inside) {
      ++calls;
      opens += line.find("open") != std::string::npos && line.find("tolvane-rebuild-bench.bin") != std::string::npos;
    }
  }
  std::filesystem::remove(trace);
  std::printf("System calls per rebuild: %d, %d open%s of the image (goal <= 20, one open) %s\n", calls, opens,
              opens == 1 ? "" : "s", calls <= 20 && opens == 1 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--one-rebuild") == 0) {
    oneRebuild();
    return 0;
  }
  int status =
      bench::runWithRatios(argc, argv,
                           {{"Full rebuild of the three sheets vs its floor", "Rebuild", "RebuildFloor", 8},
                            {"The same with the display copy drawn beside it", "RebuildWithDisplayCopy", "Rebuild", 0}});
  countSystemCalls(argv[0]);
  return status;
}
