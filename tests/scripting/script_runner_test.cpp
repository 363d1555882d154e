// Scripts run in a thread of their own on a copy of the level: what they change comes back as changed rooms, and
// nothing of a script that failed or was stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "scripting/script_runner.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

// A level whose rooms all have data of their own, except room 0x05 (empty); rooms 0x10 and 0x11 share tiles.
ScriptInput levelInput(const std::string& source) {
  ScriptInput input;
  input.name = "test.py";
  input.path = "/scripts/test.py";
  input.source = source;
  input.level = 2;
  // Room 0x20, for example, gets tiles at 0x12000 and objects at 0x44000. The last tile offset is
  // 0x1FF00, below the first object offset, so no two offsets coincide until the lines after the
  // loop change some.
  for (int room = 0; room < 256; ++room) {
    input.tables.roomTilePointers[room] = 0x10000 + room * 0x100;
    input.tables.roomObjectPointers[room] = 0x40000 + room * 0x200;
    input.tilesRead[room] = input.objectsRead[room] = true;
    for (RoomCell& cell : input.rooms[room].cells) cell = {uint16_t(room & 0x7F), 0xFFFF};
  }
  // The tile pointer alone makes the room empty; its cells stay filled like those of the other
  // rooms.
  input.tables.roomTilePointers[0x05] = EmptyRoomOffset;
  // Only the tile pointers are made equal. The cells are copied too, since rooms that read the
  // same tiles must hold the same tiles.
  input.tables.roomTilePointers[0x11] = input.tables.roomTilePointers[0x10];
  input.rooms[0x11] = input.rooms[0x10];
  input.currentRoom = 0x10;
  input.selection = std::vector<ScriptCell>{{0x10, 1, 2}, {0x20, 3, 4}};
  input.files = &testFiles();
  return input;
}

struct Outcome {
  ScriptResult result;
  std::string output, status;
};

// Runs the script to its end (stopping it after stopAfter, when given) and gathers what it told.
Outcome runToEnd(const std::string& source, std::optional<std::chrono::milliseconds> stopAfter = std::nullopt) {
  // The callbacks below hold references to told, outcome and ended, so none may run after this
  // function returns; runner.wait() comes before the return for that reason.
  ScriptRunner runner;
  Outcome outcome;
  std::mutex told;
  std::promise<ScriptResult> ended;
  ScriptCallbacks callbacks{
      [&](const std::string& text) { std::lock_guard lock(told); outcome.output += text; },
      [&](const std::string& text) { std::lock_guard lock(told); outcome.status += text; },
      [&](ScriptResult result) { ended.set_value(std::move(result)); }};
  EXPECT_TRUE(runner.start(levelInput(source), callbacks));
  std::future<ScriptResult> result = ended.get_future();
  // The script must still be running when the time is up, or the test would prove nothing about
  // stopping.
  if (stopAfter) {
    EXPECT_EQ(result.wait_for(*stopAfter), std::future_status::timeout) << "the script ended by itself";
    runner.stop();
  }
  EXPECT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  outcome.result = result.get();
  runner.wait();
  return outcome;
}

}  // namespace

TEST(ScriptRunner, HandsBackTheRoomsItChangedWithTheRoomsSharingThem) {
  Outcome outcome = runToEnd(R"(
import tolvane
editor = tolvane.editor
for room, x, y in editor.selection:
    room.set(x, y, tile=0x42)
print("changed", len(editor.selection), "cells of", editor.level.name, "from", hex(editor.room.number))
editor.status("done")
)");
  ASSERT_EQ(outcome.result.end, ScriptEnd::Finished) << outcome.output;
  std::vector<uint8_t> rooms;
  for (const ScriptChange& change : outcome.result.changes) rooms.push_back(change.room);
  // The script edits rooms 0x10 and 0x20; 0x11 comes along because its tile pointer equals that of
  // 0x10. The indices 0 and 2 below depend on this rising order.
  EXPECT_EQ(rooms, (std::vector<uint8_t>{0x10, 0x11, 0x20}));
  // Cells are indexed y * 16 + x, so the selected (1, 2) is cell 33 and (3, 4) is cell 67. Cell 68
  // beside it keeps its fill value, the room number 0x20.
  EXPECT_EQ(outcome.result.changes[0].cells.cells[2 * 16 + 1].tile, 0x42);
  EXPECT_EQ(outcome.result.changes[2].cells.cells[4 * 16 + 3].tile, 0x42);
  EXPECT_EQ(outcome.result.changes[2].cells.cells[4 * 16 + 4].tile, 0x20);
  EXPECT_EQ(outcome.output, "changed 2 cells of Level 1 from 0x10\n");
  EXPECT_EQ(outcome.status, "done");
}

TEST(ScriptRunner, AFailedOrStoppedScriptHandsBackNothing) {
  // The failing and the stopped script both edit a tile first, so empty changes mean the edit was
  // dropped, not that none was made.
  Outcome failed = runToEnd("import tolvane\ntolvane.editor.room.set(0, 0, tile=1)\nraise RuntimeError('no')\n");
  EXPECT_EQ(failed.result.end, ScriptEnd::Failed);
  EXPECT_TRUE(failed.result.changes.empty());
  // The raise stands on the third line of the source, and the file named is input.path, not
  // input.name.
  EXPECT_NE(failed.result.error.find("/scripts/test.py\", line 3"), std::string::npos) << failed.result.error;
  EXPECT_NE(failed.output.find("RuntimeError: no"), std::string::npos) << failed.output;

  Outcome refused = runToEnd("import tolvane\ntolvane.editor.level.room(5).set(0, 0, tile=1)\n");
  EXPECT_EQ(refused.result.end, ScriptEnd::Failed);
  EXPECT_NE(refused.result.error.find("ValueError: room 0x05 of Level 1 is empty"), std::string::npos);

  Outcome stopped = runToEnd("import tolvane\ntolvane.editor.room.set(0, 0, tile=1)\nwhile True:\n    pass\n",
                             std::chrono::milliseconds(300));
  EXPECT_EQ(stopped.result.end, ScriptEnd::Stopped);
  EXPECT_TRUE(stopped.result.changes.empty());

  // Python's sys.exit(0) raises SystemExit, yet this counts as finishing: the edit of room 0x10
  // comes back with its sharer 0x11, two changes.
  Outcome exited = runToEnd("import sys, tolvane\ntolvane.editor.room.set(0, 0, tile=1)\nsys.exit(0)\n");
  EXPECT_EQ(exited.result.end, ScriptEnd::Finished);
  EXPECT_EQ(exited.result.changes.size(), 2u);
}

}  // namespace tolvane
