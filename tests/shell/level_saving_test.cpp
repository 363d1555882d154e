// Saving the unsaved work of many rooms: Save All writes every changed room and the tables at once or nothing,
// leaving the level asks one question naming the rooms, and with Ask When Leaving a Changed Room off the arrows
// keep a room's edits as unsaved work that arriving in the room shows again.
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/editing/canvas_tools.h"
#include "shell/level/level_navigation.h"
#include "shell/level/level_saving.h"
#include "level_edits_fixture.h"
#include "rom/file_handle.h"
#include "support/killed_writes.h"
#include "support/silent_platform.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

class LevelSavingTest : public LevelEditsTest {
protected:
  void command(CommandId id) { dispatchCommand(editor, WindowId::Main, id); }
  // Paints across the border of 0x37 and 0x38, gives room 0x55 a changed cell and opens an exit: three rooms
  // and the tables unsaved.
  void changeThreeRoomsAndTheTables() {
    canvasLeftButtonDown(editor, cellOf(0x37, 15, 1));
    canvasMouseMoved(editor, cellOf(0x38, 0, 1));
    leftButtonReleased(editor);
    RoomData cells = levelRoomCells(editor, 0x55);
    cells.cells[3].tile = 0x66;
    applyLevelChanges(editor, "Script", LevelChangeSet{{{0x55, cells}}, std::nullopt});
    toggleExitBetween(editor, 0x37, 0x38);
  }
  static constexpr const char* Question =
      "3 rooms of Level 1 have been changed but not saved (0x37, 0x38, 0x55), and the level's tables.\n"
      "Would you like to save them now?";
};

TEST_F(LevelSavingTest, SaveAllWritesEveryChangedRoomAndTheTablesWithoutABox) {
  changeThreeRoomsAndTheTables();
  command(CommandId::SaveAll);
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(platform.status[StatusPart::Message], "Saved 3 rooms and the level's tables.");
  EXPECT_EQ(imageTile(0x37, 15 + 16), 0xA5);
  EXPECT_EQ(imageTile(0x38, 16), 0xA5);
  EXPECT_EQ(imageTile(0x55, 3), 0x66);
  EXPECT_EQ(imageTile(0x56, 3), 0x20);
  std::vector<uint8_t> disk = imageOnDisk();
  uint32_t exits = editor.directory.levels[2].slots[LevelRecord::ExitsAndTilePointers];
  EXPECT_EQ(disk[exits + 0x37], 0xF7);
  EXPECT_EQ(disk[exits + 0x38], 0xFA);
  EXPECT_TRUE(unsavedRooms(editor).empty());
  EXPECT_FALSE(editor.state.tablesChanged);
  EXPECT_EQ(platform.titles[WindowId::MapData], MapDataTitle);
  // Nothing left: Save All says so and writes nothing.
  command(CommandId::SaveAll);
  EXPECT_EQ(platform.status[StatusPart::Message],
            "Nothing to save: no room of Level 1 and not its tables hold unsaved changes.");
  EXPECT_EQ(imageOnDisk(), disk);
}

TEST_F(LevelSavingTest, SaveAllThatFailsForOneRoomWritesNoneAndKeepsThemAllUnsaved) {
  changeThreeRoomsAndTheTables();
  // Room 0x55's data now lies over the level's own tables: the whole write is refused.
  editor.tables.roomTilePointers[0x55] = editor.directory.levels[2].slots[LevelRecord::ExitsAndTilePointers];
  std::vector<uint8_t> before = imageOnDisk();
  command(CommandId::SaveAll);
  Messages shown = platform.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_EQ(shown[0].text.rfind("Nothing saved; every room stays unsaved.\n", 0), 0u) << shown[0].text;
  EXPECT_NE(shown[0].text.find("(room 0x55)"), std::string::npos) << shown[0].text;
  EXPECT_EQ(imageOnDisk(), before);
  EXPECT_EQ(unsavedRooms(editor), (std::vector<uint8_t>{0x37, 0x38, 0x55}));
  EXPECT_TRUE(editor.state.tablesChanged);

  // A read-only editor refuses as Save Map does, in a box, writing nothing.
  editor.readOnly = true;
  command(CommandId::SaveAll);
  ASSERT_EQ(platform.shown().size(), 1u);
  EXPECT_EQ(imageOnDisk(), before);
}

TEST_F(LevelSavingTest, LeavingTheLevelAsksOneQuestionNamingItsChangedRooms) {
  changeThreeRoomsAndTheTables();
  std::vector<uint8_t> before = imageOnDisk();
  platform.answers({Answer::Cancel});
  selectLevel(editor, 3);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", Question}}));
  EXPECT_EQ(editor.state.currentLevel, 2);
  EXPECT_EQ(unsavedRoomCount(editor), 3u);

  platform.answers({Answer::No});
  selectLevel(editor, 3);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", Question}}));
  EXPECT_EQ(editor.state.currentLevel, 3);
  EXPECT_EQ(unsavedRoomCount(editor), 0u);
  EXPECT_EQ(imageOnDisk(), before);
}

TEST_F(LevelSavingTest, YesToTheLevelsQuestionAtCloseSavesEveryRoom) {
  changeThreeRoomsAndTheTables();
  platform.answers({Answer::Yes});
  EXPECT_TRUE(mainWindowCloseRequested(editor));
  EXPECT_EQ(platform.shown(), (Messages{{"Message", Question}}));
  EXPECT_EQ(imageTile(0x55, 3), 0x66);
  EXPECT_EQ(imageTile(0x38, 16), 0xA5);
}

TEST_F(LevelSavingTest, WithoutAskingWhenLeavingTheArrowsKeepTheRoomsEditsAndArrivingShowsThem) {
  command(CommandId::AskWhenLeaving);
  EXPECT_FALSE(platform.menuChecks[CommandId::AskWhenLeaving]);
  EXPECT_TRUE(platform.preferences["editing/keepChangedRoomsWithoutAsking"]);
  editor.room.cells[0].tile = 0x99;
  markRoomChanged(editor);
  navigateRoom(editor, Direction::Right);
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(editor.state.currentRoom, 0x38);
  EXPECT_EQ(editor.state.mapChanged, 0);
  EXPECT_EQ(unsavedRooms(editor), (std::vector<uint8_t>{0x37}));
  EXPECT_EQ(tileAt(0x37, 0, 0), 0x99);
  navigateRoom(editor, Direction::Left);
  EXPECT_EQ(editor.room.cells[0].tile, 0x99);
  EXPECT_EQ(editor.state.mapChanged, 1);
  EXPECT_EQ(platform.titles[WindowId::MapData], MapDataChangedTitle);

  // Asked again: No drops the room's cells.
  command(CommandId::AskWhenLeaving);
  platform.answers({Answer::No});
  navigateRoom(editor, Direction::Right);
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion}));
  EXPECT_TRUE(unsavedRooms(editor).empty());
  EXPECT_EQ(tileAt(0x37, 0, 0), 0x10);
}

// Save All killed at each of its steps in another process: the image holds every changed room and the tables,
// or none of them.
TEST(KilledSaveAll, LeavesTheOldImageOrEveryRoomAndTheTables) {
  expectOldOrNew(SyntheticImage::standard().bytes, [](const std::string& path) {
    SilentPlatform silent;
    auto editor = std::make_unique<Editor>();
    Editor& e = *editor;
    e.platform = &silent;
    e.files = &testFiles();
    e.imageBackedUp = true;
    e.state.romPath = path;
    e.state.currentLevel = 2;
    e.state.currentRoom = 0x31;
    e.directory = loadLevelDirectory(testFiles(), path);
    loadLevelTables(testFiles(), path, e.directory.levels[2], e.tables);
    loadRoom(testFiles(), path, e.tables, 0x31, e.room);
    e.openedImage = fileIdentity(testFiles(), path);
    for (uint8_t room : {0x31, 0x32, 0x33}) {
      RoomData cells = levelRoomCells(e, room);
      for (RoomCell& cell : cells.cells) cell = {uint16_t(room), 0x1234};
      setRoomCells(e, room, cells);
    }
    toggleExitBetween(e, 0x31, 0x32);
    ASSERT_TRUE(saveAll(e));
  }, 8);
}

}  // namespace

}  // namespace tolvane
