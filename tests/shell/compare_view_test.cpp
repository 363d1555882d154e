// File > Compare with Backup and Compare with Image...: the cells and rooms that differ marked, the marks
// following the editor's unsaved edits and saves, the list of changed rooms of every level and where it goes,
// the status bar's two values, and the refusals in a box that mark nothing.
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/level/room_saving.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

class ComparingImages : public ShellTest {
protected:
  std::string backup;
  const uint32_t room5Tiles = SyntheticImage::standardTileOffset(0, 5);

  // The backup differs from the image in cell 9 of the World Map's rooms 0x05, 0x15, ... (which share their data),
  // in the exit byte of room 0x40, and in room 0x22 of level 1 (Caves) and its 15 sharers.
  void SetUp() override {
    SyntheticImage older = image;
    older.bytes[room5Tiles + 9] ^= 0x11;
    older.bytes[older.tilesTable(0) + 0x40] ^= 0x08;
    older.bytes[SyntheticImage::standardObjectOffset(1, 2) + 2 * 7] ^= 0x01;
    openImage(0, 5);
    backup = dir.write("game.bin.bak", older.bytes);
  }

  std::vector<std::string> listed() const {
    return platform.comparisonList ? platform.comparisonList->rooms : std::vector<std::string>{};
  }
  std::bitset<256> rooms(std::initializer_list<int> numbers) const {
    std::bitset<256> set;
    for (int room : numbers) set.set(room);
    return set;
  }
  void paint(uint8_t cell, uint8_t tile) {
    editor.state.selectionMode = SelectionMode::Tile;
    editor.state.selectedTile = tile;
    mapDataLeftButtonDown(editor, uint16_t((cell & 15) * 16 + 8), uint16_t((cell >> 4) * 16 + 8));
    leftButtonReleased(editor);
  }
};

TEST_F(ComparingImages, MarksTheCellsAndRoomsThatDifferFromTheBackup) {
  dispatchCommand(editor, WindowId::Main, CommandId::CompareWithBackup);
  EXPECT_EQ(platform.shown(), Messages{});
  EXPECT_TRUE(platform.menuChecks[CommandId::CompareWithBackup]);
  EXPECT_EQ(editor.compare.markedCells, rooms({9}));
  std::bitset<256> sharers;
  for (int room = 5; room < 256; room += 16) sharers.set(room);
  EXPECT_EQ(editor.compare.markedRooms, sharers | rooms({0x40}));
  ASSERT_TRUE(platform.comparisonList);
  EXPECT_EQ(platform.comparisonList->title, "Compared with the backup");
  std::vector<std::string> lines = listed();
  ASSERT_EQ(lines.size(), 17u + 16u);
  EXPECT_EQ(lines[0], "World Map room 0x05: 1 tile");
  EXPECT_EQ(lines[4], "World Map room 0x40: exits");
  EXPECT_EQ(lines[17], "Caves room 0x02: 1 object");
  EXPECT_EQ(platform.comparisonList->note, "33 rooms differ.");
  // The status bar over the framed cell names both values; an unframed cell only its own.
  uint8_t now = image.bytes[room5Tiles + 9], then = uint8_t(now ^ 0x11);
  std::string over9 = pointerText(editor, WindowId::MapData, 9 * 16 + 3, 3);
  EXPECT_NE(over9.find("tile " + hexText(now, 2)), std::string::npos) << over9;
  EXPECT_NE(over9.find(" | in the backup: tile " + hexText(then, 2)), std::string::npos) << over9;
  EXPECT_EQ(pointerText(editor, WindowId::MapData, 8 * 16 + 3, 3).find("in the backup"), std::string::npos);

  // The same item again turns the view off.
  dispatchCommand(editor, WindowId::Main, CommandId::CompareWithBackup);
  EXPECT_FALSE(platform.menuChecks[CommandId::CompareWithBackup]);
  EXPECT_FALSE(platform.comparisonList);
  EXPECT_EQ(editor.compare.markedCells.count() + editor.compare.markedRooms.count(), 0u);
}

TEST_F(ComparingImages, TheMarksFollowUnsavedEditsAndSaves) {
  dispatchCommand(editor, WindowId::Main, CommandId::CompareWithBackup);
  uint8_t then = uint8_t(image.bytes[room5Tiles + 9] ^ 0x11);
  paint(9, then);  // painted back to the backup's value: its frame goes, and the room is no longer marked
  paint(10, uint8_t(image.bytes[room5Tiles + 10] ^ 0x22));
  EXPECT_EQ(editor.compare.markedCells, rooms({10}));
  EXPECT_TRUE(editor.compare.markedRooms[5]);
  paint(10, image.bytes[room5Tiles + 10]);
  EXPECT_EQ(editor.compare.markedCells, rooms({}));
  EXPECT_FALSE(editor.compare.markedRooms[5]);
  EXPECT_TRUE(editor.compare.markedRooms[0x15]) << "its sharer still differs in the image";
  EXPECT_EQ(listed()[0], "World Map room 0x15: 1 tile");
  undoEdit(editor);
  EXPECT_EQ(editor.compare.markedCells, rooms({10}));

  // Saved, the room's sharers show the saved cells: they lose their marks too.
  undoEdit(editor);
  paint(10, image.bytes[room5Tiles + 10]);
  saveMap(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
  EXPECT_FALSE(editor.compare.markedRooms[0x15]);
  EXPECT_EQ(listed()[0], "World Map room 0x40: exits");
}

// A room or level left without saving its edits is compared as the image holds it again.
TEST_F(ComparingImages, EditsLeftUnsavedNoLongerCount) {
  dispatchCommand(editor, WindowId::Main, CommandId::CompareWithBackup);
  for (bool leaveTheLevel : {false, true}) {
    SCOPED_TRACE(leaveTheLevel ? "level" : "room");
    paint(10, uint8_t(image.bytes[room5Tiles + 10] ^ 0x22));
    EXPECT_EQ(listed()[0], "World Map room 0x05: 2 tiles");
    platform.answers({Answer::No});
    if (leaveTheLevel)
      selectLevel(editor, 3);
    else
      navigateRoom(editor, Direction::Right);
    EXPECT_EQ(platform.shown(), Messages{UnsavedQuestion});
    EXPECT_EQ(listed()[0], "World Map room 0x05: 1 tile");
    if (!leaveTheLevel) navigateRoom(editor, Direction::Left);
  }
}

TEST_F(ComparingImages, ChoosingAListedRoomGoesThere) {
  dispatchCommand(editor, WindowId::Main, CommandId::CompareWithBackup);
  paint(12, 0x77);
  editor.state.mapChanged = 1;
  platform.answers({Answer::No});
  compareListChosen(editor, 17);  // Caves room 0x02
  EXPECT_EQ(platform.shown(), Messages{UnsavedQuestion});
  EXPECT_EQ(editor.state.currentLevel, 1);
  EXPECT_EQ(editor.state.currentRoom, 0x02);
  EXPECT_EQ(editor.compare.markedCells, rooms({7}));
  EXPECT_EQ(editor.compare.markedRooms, [] {
    std::bitset<256> sharers;
    for (int room = 2; room < 256; room += 16) sharers.set(room);
    return sharers;
  }());
  compareListChosen(editor, 18);  // Caves room 0x12, on the level shown
  EXPECT_EQ(editor.state.currentRoom, 0x12);
  EXPECT_EQ(platform.shown(), Messages{});
  // Chosen again (a double click), the room shown keeps its unsaved edits and asks nothing.
  paint(12, 0x77);
  compareListChosen(editor, 18);
  EXPECT_EQ(editor.room.cells[12].tile, 0x77);
  EXPECT_EQ(platform.shown(), Messages{});
}

TEST_F(ComparingImages, ImagesThatCannotBeComparedAreRefusedAndNothingIsMarked) {
  std::string longer = dir.write("longer.bin", std::vector<uint8_t>(BaseImageEnd + 0x100000));
  std::filesystem::create_directory(dir.file("folder"));
  struct Case {
    std::optional<std::string> chosen;
    Messages boxes;
  };
  const Case cases[] = {
      {longer,
       {{"Error", "Cannot compare with " + longer +
                      ":\nit is 2097664 bytes long and this image 1049088 "
                      "bytes. Only images of one length are compared here; tolvane-cli diff compares any two."}}},
      {dir.file("missing.bin"),
       {{"Error", "Cannot compare with " + dir.file("missing.bin") + ":\nit cannot be read."}}},
      {dir.file("folder"), {{"Error", "Cannot compare with " + dir.file("folder") + ":\nit is not a regular file."}}},
      {std::nullopt, {}},
  };
  for (const Case& c : cases) {
    dispatchCommand(editor, WindowId::Main, CommandId::CompareWithBackup);  // on, so that a refusal turns it off
    platform.filePaths({c.chosen});
    dispatchCommand(editor, WindowId::Main, CommandId::CompareWithImage);
    EXPECT_EQ(platform.shown(), c.boxes);
    EXPECT_EQ(editor.compare.on, !c.chosen) << "a refused image marks nothing";
    if (c.chosen) {
      EXPECT_FALSE(platform.comparisonList);
    }
    turnCompareOff(editor);
  }
  std::filesystem::remove(backup);
  dispatchCommand(editor, WindowId::Main, CommandId::CompareWithBackup);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "There is no backup of this image to compare with yet (" + backup +
                                                        "): the editor makes one before it first writes the image in "
                                                        "a run."}}));
  EXPECT_FALSE(editor.compare.on);
}

}  // namespace
}  // namespace tolvane
