// Save All of 16 changed rooms and the level's tables (one journaled write through the gate) against Save Map of
// one room, on the 4 MiB image with 1,536 created rooms; the editor behind a platform that shows nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "expanded_images.h"
#include "ratio_report.h"
#include "support/test_files.h"
#include "rom/file_handle.h"
#include "shell/editing/level_edits.h"
#include "shell/level/level_saving.h"
#include "shell/level/room_saving.h"
#include "support/silent_platform.h"

using namespace tolvane;

namespace {

// Composes nothing, as a window system without windows: the benchmark measures the saves.
class HeadlessPlatform : public SilentPlatform {
public:
  bool showsViews() const override { return false; }
};

HeadlessPlatform platform;
constexpr const char* ImageName = "tolvane-save-all-bench.bin";
bench::ImageFolder folder;
std::unique_ptr<Editor> editor;
std::vector<uint8_t> rooms;  // 16 rooms of the level with data, the current one first

void openDemo() {
  folder.write(ImageName, bench::withCreatedRooms(bench::largestDemo(), 6, 256, 512));
  editor = std::make_unique<Editor>();
  Editor& e = *editor;
  e.platform = &platform;
  e.files = &testFiles();
  e.imageBackedUp = true;  // the run's backup is made once, before the first write: not part of either save
  e.state.romPath = folder.file(ImageName);
  e.directory = loadLevelDirectory(testFiles(), e.state.romPath);
  // The first level with 16 rooms of data; its first such room is the current one.
  for (uint8_t level = 0; level < LevelCount && rooms.size() < 16; ++level) {
    rooms.clear();
    loadLevelTables(testFiles(), e.state.romPath, e.directory.levels[level], e.tables);
    for (int room = 0; room < 256 && rooms.size() < 16; ++room)
      if (!roomHasNoData(e.tables, uint8_t(room))) rooms.push_back(uint8_t(room));
    e.state.currentLevel = level;
  }
  e.state.currentRoom = rooms.front();
  loadRoom(testFiles(), e.state.romPath, e.tables, e.state.currentRoom, e.room);
  e.openedImage = fileIdentity(testFiles(), e.state.romPath);
}

// Each iteration changes a cell of every room it saves, so that every save writes new bytes.
void BM_SaveMapOneRoom(benchmark::State& state) {
  Editor& e = *editor;
  uint8_t tile = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e.room.cells[0].tile = ++tile;
    e.state.mapChanged = 1;
    state.ResumeTiming();
    saveMap(e);
  }
}

void BM_SaveAllSixteenRooms(benchmark::State& state) {
  Editor& e = *editor;
  uint8_t tile = 0;
  for (auto _ : state) {
    // The edits are made outside the measured time: only the save is measured, as for Save Map.
    state.PauseTiming();
    ++tile;
    for (uint8_t room : rooms) {
      RoomData cells = levelRoomCells(e, room);
      cells.cells[0].tile = tile;
      setRoomCells(e, room, cells);
    }
    e.state.tablesChanged = true;
    state.ResumeTiming();
    if (!saveAll(e)) state.SkipWithError("Save All wrote nothing");
  }
  state.counters["rooms"] = double(rooms.size());
}

BENCHMARK(BM_SaveMapOneRoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveAllSixteenRooms)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  openDemo();
  int result = bench::runWithRatios(
      argc, argv, {{"Save All of 16 rooms and the tables against Save Map of one room", "BM_SaveAllSixteenRooms",
                    "BM_SaveMapOneRoom", 1.5}});
  editor.reset();
  folder.remove({ImageName});
  return result;
}
