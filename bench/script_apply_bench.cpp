// A script that changes about 1,000 cells of a level, from Run Script to its change applied as one undo step,
// against Edit > Replace in Level changing the same cells (its questions answered, its write through the gate).
// Both run in the editor's behaviour on the demo image, headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>

#include "demo_fixture.h"
#include "platform/posix/posix_files.h"
#include "ratio_report.h"
#include "scripting/script_commands.h"
#include "shell/commands.h"
#include "shell/editing/level_edits.h"
#include "shell/level/level_navigation.h"
#include "shell/start_up.h"
#include "support/silent_platform.h"

namespace tolvane::bench {

namespace {

// Answers Replace in Level's codes and says Yes to its questions.
class AnsweringPlatform final : public SilentPlatform {
public:
  ReplaceFields replace;
  std::optional<ReplaceFields> askReplaceCodes(WindowId, const ReplaceFields&) override { return replace; }
  Answer askYesNo(WindowId, const std::string&, const std::string&) override { return Answer::Yes; }
};

struct Session {
  Demo demo{"script_apply_bench.bin"};
  PosixFiles files;
  AnsweringPlatform platform;
  Editor editor;
  ScriptSession scripts;
  std::deque<std::function<void()>> posted;  // the script's calls for the editor's thread
  static constexpr uint8_t Level = 0;
  uint8_t code = 0;                          // the tile code of about 1,000 cells of the level
  size_t cells = 0;

  Session() {
    code = 0x7E;
    giveCellsTheCode(1000);
    editor.platform = &platform;
    editor.files = &files;
    runEditor(editor, demo.path.string());
    selectLevel(editor, Level);
    scripts.toEditorThread = [this](std::function<void()> call) { posted.push_back(std::move(call)); };
    for (int room = 0; room < 256; ++room)
      if (mayPaintRoom(editor, uint8_t(room)))
        for (const RoomCell& cell : levelRoomCells(editor, uint8_t(room)).cells) cells += cell.tile == code;
    writeScript(code, code ^ 0x80);
    writeScript(code ^ 0x80, code);
  }

  // The World Map's rooms with data hold the code in their first `count` cells, in room order (the demo's
  // levels have no code that many cells hold).
  void giveCellsTheCode(size_t count) {
    std::string path = demo.path.string();
    LevelTables tables;
    loadLevelTables(files, path, demo.directory.levels[Level], tables);
    for (int room = 0; room < 256 && count > 0; ++room) {
      RoomData data;
      if (isEmptyRoom(tables, Level, uint8_t(room)) || loadRoom(files, path, tables, uint8_t(room), data) != RoomRead::Read)
        continue;
      for (size_t cell = 0; cell < 256 && count > 0; ++cell, --count) data.cells[cell].tile = code;
      saveRoom(files, path, tables, uint8_t(room), data);
    }
  }

  std::string scriptPath(uint8_t from, uint8_t to) const {
    return demo.path.string() + "." + std::to_string(from) + "-" + std::to_string(to) + ".py";
  }
  void writeScript(uint8_t from, uint8_t to) {
    std::string text = "import tolvane\nfor room in tolvane.editor.level.rooms:\n    if not room.empty:\n"
                       "        tiles = room.tiles\n        if " + std::to_string(from) + " in tiles:\n"
                       "            room.tiles = bytes(" + std::to_string(to) + " if c == " + std::to_string(from) +
                       " else c for c in tiles)\n";
    std::FILE* file = std::fopen(scriptPath(from, to).c_str(), "w");
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
  // Runs the script and applies what it hands back, as the editor's loop does when the script's end arrives.
  void runToApplied(uint8_t from, uint8_t to) {
    runScript(editor, scripts, scriptPath(from, to));
    scripts.runner.wait();
    while (!posted.empty()) {
      std::function<void()> call = std::move(posted.front());
      posted.pop_front();
      call();
    }
  }
};

Session& session() {
  static Session made;
  return made;
}

void ScriptApplied(benchmark::State& state) {
  Session& s = session();
  bool back = false;
  for (auto _ : state) {
    uint8_t from = back ? s.code ^ 0x80 : s.code;
    s.runToApplied(from, from ^ 0x80);
    back = !back;
  }
  state.counters["cells"] = double(s.cells);
}

void ReplaceInLevel(benchmark::State& state) {
  Session& s = session();
  bool back = false;
  auto hex = [](uint8_t code) {
    constexpr char Digits[] = "0123456789ABCDEF";
    return std::string{Digits[code >> 4], Digits[code & 15]};
  };
  for (auto _ : state) {
    uint8_t from = back ? s.code ^ 0x80 : s.code;
    s.platform.replace = {0, hex(from), hex(uint8_t(from ^ 0x80))};
    dispatchCommand(s.editor, WindowId::Main, CommandId::ReplaceInLevel);
    back = !back;
  }
  state.counters["cells"] = double(s.cells);
}

BENCHMARK(ScriptApplied)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReplaceInLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace tolvane::bench

int main(int argc, char** argv) {
  return tolvane::bench::runWithRatios(
      argc, argv, {{"a script changing ~1,000 cells, run to applied, vs Replace in Level of the same cells",
                    "ScriptApplied", "ReplaceInLevel", 2}});
}
