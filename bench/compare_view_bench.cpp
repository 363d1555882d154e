// Turning the compare view on in the real editor (the backup read, every level compared, the marks and the list
// shown and the views repainted), against one level switch of the same editor. The backup is the demo image with
// cells painted in rooms of three levels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <fstream>

#include "editor_fixture.h"
#include "ratio_report.h"
#include "shell/commands.h"
#include "shell/level/image_compare.h"

using namespace tolvane;

namespace {

Editor* editor = nullptr;

// The backup beside the demo: each level's first rooms with data given another tile in two cells.
void writeBackup(const bench::Demo& demo) {
  std::vector<uint8_t> bytes = makeDemoImage();
  for (int level : {0, 2, 5}) {
    LevelTables tables;
    MemoryImage image(bytes);
    loadLevelTables(image, demo.directory.levels[level], tables);
    for (int room = 0, changed = 0; room < 256 && changed < 4; ++room) {
      if (tables.roomTilePointers[room] == EmptyRoomOffset) continue;
      bytes[tables.roomTilePointers[room] + 17 + changed] ^= 1;
      ++changed;
    }
  }
  std::ofstream(backupPathFor(demo.path.string()), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void CompareOn(benchmark::State& state) {
  for (auto _ : state) {
    compareWithBackup(*editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    state.PauseTiming();
    if (!editor->compare.on) state.SkipWithError("the compare view did not turn on");
    turnCompareOff(*editor);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(CompareOn)->Unit(benchmark::kMicrosecond);

void LevelSwitch(benchmark::State& state) { bench::switchLevels(state, *editor); }
BENCHMARK(LevelSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runInEditor("tolvane-compare-bench.bin", [&](Editor& e, QtPlatform&, bench::Demo& demo) {
    editor = &e;
    writeBackup(demo);
    // The list window is made at the first comparison; the user's first one pays that once.
    compareWithBackup(e);
    turnCompareOff(e);
    int status =
        bench::runWithRatios(argc, argv, {{"Compare view on vs one level switch", "CompareOn", "LevelSwitch", 1}});
    std::filesystem::remove(backupPathFor(demo.path.string()));
    return status;
  });
}
