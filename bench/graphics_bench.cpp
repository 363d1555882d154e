// A rebuild of a level's graphics from the image (what a level change or a graphics option costs) against
// the composition of the views alone (what every paint step costs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "demo/demo_image.h"
#include "graphics/sheet_assembly.h"
#include "graphics/views.h"
#include "rom/layout.h"
#include "rom/room_data.h"

using namespace tolvane;

namespace {

// The demo image on disk for the length of the run; level 2 is a dungeon with walls, objects and doors.
struct Demo {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "tolvane-graphics-bench.bin";
  LevelDirectory directory;
  LevelTables tables;
  RoomData room;
  uint8_t level = 2, roomNumber = 0;

  // The order matters: the file must exist before the directory is read, the directory gives the
  // level's record, and the record's tables locate the room.
  Demo() {
    auto bytes = makeDemoImage();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the next line opens the file by its path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    directory = loadLevelDirectory(path.string());
    loadLevelTables(path.string(), directory.levels[level], tables);
    while (tables.roomTilePointers[roomNumber] == EmptyRoomOffset) ++roomNumber;
    // roomNumber now names the level's first room whose tile pointer is not EmptyRoomOffset.
    loadRoom(path.string(), tables, roomNumber, room);
  }
  ~Demo() { std::filesystem::remove(path); }
};

// Built once, on the first benchmark's call ahead of its timed loop, and shared by the rest, which
// only read it.
Demo& demo() {
  static Demo instance;
  return instance;
}

// The views are allocated once and rebuilt in place, so the loop times no allocation of them.
// rebuildSheets gets the image's path, not its bytes, so whatever it reads from disk counts in the
// time.
void RebuildAllSheetsFromImage(benchmark::State& state) {
  Demo& d = demo();
  auto views = std::make_unique<Views>();
  for (auto _ : state) {
    rebuildSheets(*views, d.path.string(), d.directory.levels[d.level], d.level, SheetSources{true, true, true});
    // Keeps the compiler from dropping work whose result nothing else reads.
    benchmark::DoNotOptimize(views->tileSheet.data());
  }
}
BENCHMARK(RebuildAllSheetsFromImage)->Unit(benchmark::kMillisecond);

// The same call as RebuildAllSheetsFromImage but for a default SheetSources, so the difference
// between the two times is the cost of the three sources.
void RebuildBuiltinSheets(benchmark::State& state) {
  Demo& d = demo();
  auto views = std::make_unique<Views>();
  for (auto _ : state) {
    rebuildSheets(*views, d.path.string(), d.directory.levels[d.level], d.level, SheetSources{});
    benchmark::DoNotOptimize(views->tileSheet.data());
  }
}
BENCHMARK(RebuildBuiltinSheets)->Unit(benchmark::kMillisecond);

// Each build alone, without the palette pass.
void BuildOneSheet(benchmark::State& state) {
  // The argument picks the builder: 0 the tile sheet, 1 object set 1, anything else object set 2.
  // All write into the one sheet allocated before the loop.
  Demo& d = demo();
  const auto& slots = d.directory.levels[d.level].slots;
  auto sheet = std::make_unique<TileSheet>();
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: buildTileSheet(d.path.string(), slots[LevelRecord::TileGraphics], slots[LevelRecord::Metatiles], 1024, *sheet); break;
      case 1: buildObjectSheet1(d.path.string(), slots[LevelRecord::Object1Graphics], ObjectSet1TableOffset, *sheet); break;
      // Set 2 takes the TileGraphics slot, as the tile sheet does; only set 1 has graphics of its
      // own in Object1Graphics.
      default: buildObjectSheet2(d.path.string(), slots[LevelRecord::TileGraphics], ObjectSet2TableOffset, *sheet);
    }
    benchmark::DoNotOptimize(sheet->data());
  }
  // The labels follow the switch above; a new case needs its label here and its Arg below.
  state.SetLabel(state.range(0) == 0 ? "tiles" : state.range(0) == 1 ? "objects1" : "objects2");
}
BENCHMARK(BuildOneSheet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void ComposeRoomView(benchmark::State& state) {
  Demo& d = demo();
  auto views = std::make_unique<Views>();
  // Done once, outside the timing: the sheets have to be in the views before a room is composed
  // from them, and only the composition is measured.
  rebuildSheets(*views, d.path.string(), d.directory.levels[d.level], d.level, SheetSources{true, true, true});
  for (auto _ : state) {
    drawRoomView(*views, d.room, true, true);
    benchmark::DoNotOptimize(views->roomView.data());
  }
}
// Reported in microseconds while the rebuilds are in milliseconds: a 2 there equals 2000 here.
BENCHMARK(ComposeRoomView)->Unit(benchmark::kMicrosecond);

// Unlike the room view, this is drawn from the level's tables and a room number, not from the
// loaded room's cells.
void ComposeRoomMap(benchmark::State& state) {
  Demo& d = demo();
  auto views = std::make_unique<Views>();
  rebuildSheets(*views, d.path.string(), d.directory.levels[d.level], d.level, SheetSources{});
  for (auto _ : state) {
    drawRoomMap(*views, d.tables, d.level, d.roomNumber);
    benchmark::DoNotOptimize(views->roomMap.data());
  }
}
BENCHMARK(ComposeRoomMap)->Unit(benchmark::kMicrosecond);

}  // namespace
