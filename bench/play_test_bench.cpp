// Level > Play-test from the key to the program's start (the copy with an unsaved room written into the play
// folder, the program started), against what a user does by hand: copying the image with cp and starting the same
// program. For a 1 MiB and a 4 MiB image, both into folders of one file system. The program is /bin/true; each
// side waits for the start only (posix_spawn returns once the program runs), and reaps it outside the time.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "child_process.h"
#include "platform/posix/posix_processes.h"
#include "ratio_report.h"
#include "rom/room_data.h"
#include "shell/level/play_test.h"
#include "support/silent_platform.h"
#include "demo/demo_image.h"
#include "support/test_files.h"

using namespace tolvane;

namespace {

constexpr const char* Program = "/bin/true";

class PlayTestPlatform final : public SilentPlatform {
public:
  PlayTestSettings playTestSettings() override { return {Program, "%f", "", ""}; }
};

// The demo image, grown with blank blocks to the size asked for, in a folder of its own.
struct Bench {
  std::filesystem::path folder;
  std::string image;
  explicit Bench(size_t mebibytes)
      : folder(std::filesystem::temp_directory_path() / ("tolvane-play-bench-" + std::to_string(mebibytes))) {
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> bytes = makeDemoImage();
    bytes.resize(std::max(bytes.size(), mebibytes * 0x100000 + 0x200), 0xFF);
    image = (folder / "game.bin").string();
    std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ~Bench() { std::filesystem::remove_all(folder); }
  std::string file(const std::string& name) const { return (folder / name).string(); }
};

Bench& bench(size_t mebibytes) {
  static std::map<size_t, std::unique_ptr<Bench>> made;
  auto& kept = made[mebibytes];
  if (!kept) kept = std::make_unique<Bench>(mebibytes);
  return *kept;
}

void reap(int64_t process) { ::waitpid(pid_t(process), nullptr, 0); }

void CopyAndStart(benchmark::State& state) {
  Bench& b = bench(size_t(state.range(0)));
  PosixProcesses processes;
  std::string copy = b.file("by-hand.bin");
  for (auto _ : state) {
    bench::ChildRun cp = bench::runChild({"/bin/cp", b.image, copy});
    ProgramStart started = processes.start(Program, "true", {copy}, b.folder.string());
    if (cp.status != 0 || started.error) state.SkipWithError("cp or the start failed");
    state.PauseTiming();
    reap(started.processId);
    std::filesystem::remove(copy);
    state.ResumeTiming();
  }
}

void PlayTest(benchmark::State& state) {
  Bench& b = bench(size_t(state.range(0)));
  PosixProcesses processes;
  PlayTestPlatform platform;
  auto editor = withTestFiles(std::make_unique<Editor>());
  editor->platform = &platform;
  editor->processes = &processes;
  editor->playTests.folder = b.file("play/tolvane-editor/play");
  editor->state.romPath = b.image;
  editor->state.currentLevel = 2;
  editor->directory = loadLevelDirectory(testFiles(), b.image);
  loadLevelTables(testFiles(), b.image, editor->directory.levels[2], editor->tables);
  while (editor->tables.roomTilePointers[editor->state.currentRoom] == EmptyRoomOffset) ++editor->state.currentRoom;
  loadRoom(testFiles(), b.image, editor->tables, editor->state.currentRoom, editor->room);
  // An unsaved room, as when the user tries an edit.
  editor->room.cells[17].tile = 0x42;
  editor->state.mapChanged = 1;
  for (auto _ : state) {
    playTestCommand(*editor);
    state.PauseTiming();
    if (editor->playTests.runs.size() != 1) state.SkipWithError("the play-test did not start");
    for (const PlayTestRun& run : editor->playTests.runs) reap(run.process);
    removeEndedPlayCopies(*editor);
    state.ResumeTiming();
  }
}

BENCHMARK(CopyAndStart)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlayTest)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatios(argc, argv,
                              {{"Play-test of a 1 MiB image vs cp and start", "PlayTest/1", "CopyAndStart/1", 1.5},
                               {"Play-test of a 4 MiB image vs cp and start", "PlayTest/4", "CopyAndStart/4", 1.5}});
}
