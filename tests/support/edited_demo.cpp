/*
 * Builds the three stages of an edited demo image by running the editor's room operations on one
 * temporary file. The file is read back after the painting and again after the new room, and the
 * tables, room and buffer in memory carry over from one to the other.
 */
#include "support/test_files.h"
#include "support/edited_demo.h"

#include <gtest/gtest.h>

#include "demo/demo_image.h"
#include "rom/room_management.h"
#include "support/synthetic_image.h"

namespace tolvane {

EditedDemo editedDemo() {
  EditedDemo demo;
  demo.original = makeDemoImage();
  TempDir dir;
  std::string path = dir.write("demo.bin", demo.original);
  LevelDirectory directory = loadLevelDirectory(testFiles(), path);
  const LevelRecord& world = directory.levels[0];
  LevelTables tables;
  loadLevelTables(testFiles(), path, world, tables);
  RoomData room;
  RoomBuffer buffer;
  FreedRooms freed;
  const uint8_t start = LevelStartRooms[0];
  loadRoom(testFiles(), path, tables, start, room);
  // A short stroke of another tile across the room's second row, and a creature placed.
  for (int cell = 20; cell < 26; ++cell) room.cells[cell].tile = uint16_t((room.cells[cell].tile + 3) & 0xFF);
  // Only the low byte is replaced: 0x1234 would become 0x1202.
  room.cells[40].objects = uint16_t((room.cells[40].objects & 0xFF00) | 0x02);
  EXPECT_EQ(saveRoom(testFiles(), path, tables, start, room), ImageStatus::Done);
  demo.painted = readFile(path);

  RoomContext painted{testFiles(), path, directory, tables, room, buffer, freed, 0, start};
  copyRoomToBuffer(painted);
  // Takes the lowest room number whose tile pointer marks it as empty.
  uint8_t empty = 0;
  while (tables.roomTilePointers[empty] != EmptyRoomOffset) ++empty;
  RoomContext created{testFiles(), path, directory, tables, room, buffer, freed, 0, empty};
  RoomSpacePlan plan = planRoomSpace(created);
  EXPECT_EQ(plan.status, RoomSpaceStatus::Done);
  EXPECT_EQ(plan.expansion, Expansion::First);
  EXPECT_EQ(commitRoomSpace(created, plan, true).status, RoomSpaceStatus::Done);
  EXPECT_EQ(saveRoom(testFiles(), path, tables, empty, room), ImageStatus::Done);
  // The level's tables hold the new room's location, so they are saved as well as its cells before
  // the file is read back.
  EXPECT_EQ(saveLevelTables(testFiles(), path, world, tables), ImageStatus::Done);
  demo.expanded = readFile(path);
  return demo;
}

}  // namespace tolvane
