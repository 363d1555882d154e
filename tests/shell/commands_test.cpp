// Menu commands: the toggles and their check marks, level switching, Save Map and Save Level with their
// questions and failures, Exit, and the start-up marks.
#include <filesystem>

#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

class CommandsTest : public ShellTest {
protected:
  // Whether the last commands rebuilt the sheets: a rebuild replaces the marker pixels the test put in the sheet.
  static constexpr uint16_t Marker = 0x1234;
  // Has to run before the command under test; sheetsRebuilt() afterwards tells whether the marker
  // survived.
  void clearSheets() { editor.views.tileSheet.fill(Marker); }
  bool sheetsRebuilt() const {
    for (uint16_t pixel : editor.views.tileSheet)
      if (pixel != Marker) return true;
    return false;
  }
};

TEST_F(CommandsTest, TogglesFlipTheirByteMarkTheirItemAndRedrawAsListed) {
  enum Redraw { NoRedraw, Redraws, Rebuilds };
  struct Case {
    CommandId command;
    int optionByte;   // -1: a windowHidden slot
    int hiddenSlot;
    WindowId window;  // None: no window is shown or hidden
    uint8_t before, after;
    bool marked;
    Redraw redraw;
  };
  const WindowId none = WindowId::None;
  // The starting value 2 shows how the toggles read their byte: 0 becomes 1, and both 1 and 2
  // become 0. Marks go two ways. The showObjects items are marked when their byte ends at 1; the
  // bitmap, save and window items are marked when it ends at 0, because their bytes say the
  // opposite of the menu item.
  const Case cases[] = {
      {CommandId::Objects, OptionFlags::showObjects1, -1, none, 0, 1, true, Redraws},
      {CommandId::Objects, OptionFlags::showObjects1, -1, none, 1, 0, false, Redraws},
      {CommandId::Objects, OptionFlags::showObjects1, -1, none, 2, 0, false, Redraws},
      {CommandId::Objects2, OptionFlags::showObjects2, -1, none, 0, 1, true, Redraws},
      {CommandId::Objects2, OptionFlags::showObjects2, -1, none, 2, 0, false, Redraws},
      {CommandId::UseTileBitmap, OptionFlags::tilesFromImage, -1, none, 0, 1, false, Rebuilds},
      {CommandId::UseTileBitmap, OptionFlags::tilesFromImage, -1, none, 2, 0, true, Rebuilds},
      {CommandId::UseObject1Bitmap, OptionFlags::objects1FromImage, -1, none, 1, 0, true, Rebuilds},
      {CommandId::UseObject1Bitmap, OptionFlags::objects1FromImage, -1, none, 2, 0, true, Rebuilds},
      {CommandId::UseObject2Bitmap, OptionFlags::objects2FromImage, -1, none, 0, 1, false, Rebuilds},
      {CommandId::UseObject2Bitmap, OptionFlags::objects2FromImage, -1, none, 2, 0, true, Rebuilds},
      {CommandId::SaveWindowPositions, OptionFlags::noSaveWindowPositions, -1, none, 0, 1, false, NoRedraw},
      {CommandId::SaveWindowPositions, OptionFlags::noSaveWindowPositions, -1, none, 2, 0, true, NoRedraw},
      {CommandId::SaveState, OptionFlags::noSaveState, -1, none, 0, 1, false, NoRedraw},
      {CommandId::SaveState, OptionFlags::noSaveState, -1, none, 2, 0, true, NoRedraw},
      {CommandId::MapDataWindow, -1, 0, WindowId::MapData, 0, 1, false, NoRedraw},
      {CommandId::MapDataWindow, -1, 0, WindowId::MapData, 2, 0, true, NoRedraw},
      {CommandId::TileSelectionWindow, -1, 1, WindowId::TileSelection, 0, 1, false, NoRedraw},
      {CommandId::TileSelectionWindow, -1, 1, WindowId::TileSelection, 1, 0, true, NoRedraw},
      {CommandId::RoomSelectionWindow, -1, 2, WindowId::RoomSelection, 0, 1, false, NoRedraw},
      {CommandId::RoomSelectionWindow, -1, 2, WindowId::RoomSelection, 2, 0, true, NoRedraw},
      {CommandId::ObjectSelectionWindow, -1, 4, WindowId::ObjectSelection, 0, 1, false, NoRedraw},
      {CommandId::ObjectSelectionWindow, -1, 4, WindowId::ObjectSelection, 2, 0, true, NoRedraw},
      {CommandId::ObjectSelection2Window, OptionFlags::objectSelection2Hidden, -1, WindowId::ObjectSelection2, 0, 1,
       false, NoRedraw},
      {CommandId::ObjectSelection2Window, OptionFlags::objectSelection2Hidden, -1, WindowId::ObjectSelection2, 2, 0,
       true, NoRedraw},
  };
  openImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " from " << int(c.before));
    EditorState& state = editor.state;
    // A reference into the live state, so that after the command it reads the new value. An
    // optionByte of -1 picks the windowHidden slot instead.
    uint8_t& flag = c.optionByte >= 0 ? state.options[c.optionByte] : state.windowHidden[c.hiddenSlot];
    flag = c.before;
    // Copied after the starting value is set and then given the one expected change, so comparing
    // the whole arrays below reveals a neighbouring byte changed by mistake.
    EditorState expected = state;
    uint8_t& expectedFlag =
        c.optionByte >= 0 ? expected.options[c.optionByte] : expected.windowHidden[c.hiddenSlot];
    expectedFlag = c.after;
    platform.menuCheckCalls.clear();
    platform.visible.clear();
    int repaints = platform.repaints;
    clearSheets();

    dispatchCommand(editor, WindowId::Main, c.command);

    EXPECT_EQ(flag, c.after);
    EXPECT_EQ(state.options.bytes, expected.options.bytes);  // no other byte changed
    EXPECT_EQ(state.windowHidden, expected.windowHidden);
    EXPECT_EQ(platform.menuCheckCalls, (std::vector<std::pair<CommandId, bool>>{{c.command, c.marked}}));
    if (c.window == none) {
      EXPECT_TRUE(platform.visible.empty());
    } else {
      // The byte says hidden, so the window must be shown exactly when it ends at 0; going from 0
      // to 1, the expected entry is false.
      EXPECT_EQ(platform.visible, (std::map<WindowId, bool>{{c.window, c.after == 0}}));
    }
    // The repaint counter runs on over the cases, so the difference is checked. The comparison
    // adds 0 or 1: a rebuild repaints once, just as a plain redraw does.
    EXPECT_EQ(platform.repaints, repaints + (c.redraw != NoRedraw));
    EXPECT_EQ(sheetsRebuilt(), c.redraw == Rebuilds);
    EXPECT_EQ(state.rebuildGraphics, 0);
  }
  EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(CommandsTest, LevelCommandsOpenTheLevelAtItsStartRoomWithOneMark) {
  const uint8_t startRooms[] = {0x77, 0x6E, 0x73, 0x71, 0x70, 0x71, 0x71, 0x70, 0x73, 0x72, 0x30};
  // Room 0x12 is not the start room of level 0, so even the first command, which picks the level
  // already open, must move.
  openImage(0, 0x12);
  for (int level = 0; level < 11; ++level) {
    SCOPED_TRACE(level);
    platform.menuCheckCalls.clear();
    clearSheets();
    // The level commands have consecutive ids: 4003 is level 0 and 4013 is level 10.
    dispatchCommand(editor, WindowId::Main, CommandId(4003 + level));
    EXPECT_EQ(editor.state.currentLevel, level);
    EXPECT_EQ(editor.state.currentRoom, startRooms[level]);
    EXPECT_EQ(editor.tables.roomTilePointers[5], SyntheticImage::standardTileOffset(level, 5));
    EXPECT_EQ(editor.room.cells[0].tile, image.bytes[SyntheticImage::standardTileOffset(level, startRooms[level])]);
    // Twelve calls in a fixed order: the eleven level items are cleared first, then the chosen one
    // is marked, so no old mark stays beside it.
    std::vector<std::pair<CommandId, bool>> marks;
    for (int id = 4003; id <= 4013; ++id) marks.emplace_back(CommandId(id), false);
    marks.emplace_back(CommandId(4003 + level), true);
    EXPECT_EQ(platform.menuCheckCalls, marks);
    EXPECT_TRUE(sheetsRebuilt());
  }
  EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(CommandsTest, ChoosingTheCurrentLevelDropsUnsavedTablesAndGoesBackToTheStartRoom) {
  openImage(0, 0x12);
  editor.tables.exits[0x12] = 0xF0;
  editor.tables.roomTilePointers[0x12] = EmptyRoomOffset;
  editor.state.mapChanged = 1;
  // No means going on without saving: the tables are read again from the image, so the exit byte
  // returns to 0x02 and the pointer to its standard offset, while the file stays as it was.
  platform.answers({Answer::No});
  clearSheets();
  dispatchCommand(editor, WindowId::Main, CommandId(4003));
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion}));
  EXPECT_EQ(editor.state.currentRoom, 0x77);
  EXPECT_EQ(editor.tables.exits[0x12], 0x02);
  EXPECT_EQ(editor.tables.roomTilePointers[0x12], SyntheticImage::standardTileOffset(0, 0x12));
  EXPECT_TRUE(sheetsRebuilt());
  EXPECT_EQ(imageOnDisk(), image.bytes);
}

TEST_F(CommandsTest, SaveMapWritesTheRoomEvenWithoutEditsAndSaveLevelAsksFirst) {
  openImage(1, 0x21);
  uint32_t tiles = SyntheticImage::standardTileOffset(1, 0x21);
  // An edit in memory that did not come from painting: Save Map writes the room all the same.
  editor.room.cells[200].tile = 0x99;
  dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
  EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data");
  // expected follows the file through the whole test: it starts as the opened image and gets only
  // the bytes each save should write. Tiles take one byte each, so cell 200 lies 200 bytes into
  // the room's tiles.
  std::vector<uint8_t> expected = image.bytes;
  expected[tiles + 200] = 0x99;
  EXPECT_EQ(differences(imageOnDisk(), expected), std::vector<size_t>{});

  // Save Level with a painted cell: No writes the tables only and clears the mark; the cell stays on screen.
  editor.state.selectedTile = 0x42;
  // Pixel (20, 20) falls in column 1, row 1, which is cell 17.
  mapDataLeftButtonDown(editor, 20, 20);
  leftButtonReleased(editor);
  editor.tables.exits[0x21] = 0xFF;
  platform.answers({Answer::No});
  dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
  // shown() gives only the boxes since it was last called, so the earlier "Map saved." is not
  // listed again.
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion}));
  EXPECT_EQ(editor.state.mapChanged, 0);
  EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data");
  EXPECT_EQ(editor.room.cells[17].tile, 0x42);
  // The exit bytes lie at the start of the level's tile table, one for each room. The painted 0x42
  // is left out of expected: had the room been written too, the comparison would list its offset.
  expected[image.tilesTable(1) + 0x21] = 0xFF;
  EXPECT_EQ(differences(imageOnDisk(), expected), std::vector<size_t>{});
}

TEST_F(CommandsTest, SavesThatFailSayWhyAndKeepTheEditsMarked) {
  struct Case {
    const char* name;
    // Runs after openImage, which loads the tables and puts the file in place and so would undo
    // the damage.
    std::function<void()> breakIt;
    std::string error;
  };
  // Must be set before the table below, whose last error text is built from it.
  romPath = dir.file("game.bin");  // where openImage puts the image
  // A room needs 256 tile bytes, so a pointer 0x80 before the end overshoots it by 0x80. Offset
  // 0x100 does lie within the file, but in its header, and is refused with the same message.
  const Case cases[] = {
      {"no data space", [this] { editor.tables.roomObjectPointers[0x44] = EmptyRoomOffset; },
       "Map not saved.\nThe room has no data space in the image."},
      {"past the end", [this] { editor.tables.roomTilePointers[0x44] = BaseImageEnd - 0x80; },
       "Map not saved.\nThe room's data location lies outside the image."},
      {"in the header", [this] { editor.tables.roomTilePointers[0x44] = 0x100; },
       "Map not saved.\nThe room's data location lies outside the image."},
      {"image gone", [this] { std::filesystem::remove(romPath); },
       romPath + " no longer exists: it was moved or deleted after this editor opened it.\nNothing was written; "
                 "the changes stay in the editor."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new platform drops the boxes of the case before; the indices into boxes below count from
    // this case's first one.
    platform = RecordingPlatform{};
    openImage(2, 0x44);
    c.breakIt();
    editor.state.selectedTile = 0x42;
    mapDataLeftButtonDown(editor, 100, 100);
    leftButtonReleased(editor);
    const std::string& error = c.error;

    dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
    platform.answers({Answer::Yes});
    navigateRoom(editor, Direction::Left);  // Yes, and the save fails: the editor stays in the room
    EXPECT_EQ(editor.state.currentRoom, 0x44);
    platform.answers({Answer::Yes});
    // The level switch also saves first on Yes, and the failed save keeps level 2 open with the
    // edit and its mark.
    dispatchCommand(editor, WindowId::Main, CommandId(4003));
    EXPECT_EQ(editor.state.currentLevel, 2);
    EXPECT_EQ(editor.room.cells[6 * 16 + 6].tile, 0x42);
    EXPECT_EQ(editor.state.mapChanged, 1);
    EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data (Changed)");
    // Save Map fails without asking, so its error stands alone; the room move and the level switch
    // each give a question and then an error.
    EXPECT_EQ(platform.shown(), (Messages{{"Error", error}, UnsavedQuestion, {"Error", error}, UnsavedQuestion,
                                          {"Error", error}}));
    // The first error belongs to the main window, where Save Map was dispatched; the one after the
    // room move belongs to the map window.
    EXPECT_EQ(platform.boxes[0].owner, WindowId::Main);
    EXPECT_EQ(platform.boxes[2].owner, WindowId::MapData);
    EXPECT_EQ(platform.boxes[0].icon, Icon::Error);
    if (std::filesystem::exists(romPath)) {
      EXPECT_EQ(imageOnDisk(), image.bytes);
    }

    // Answering No leaves the room as the user asked.
    platform.answers({Answer::No});
    navigateRoom(editor, Direction::Left);
    EXPECT_EQ(editor.state.currentRoom, 0x43);
    EXPECT_EQ(editor.state.mapChanged, 0);
  }
}

TEST_F(CommandsTest, SaveLevelThatFailsSaysWhy) {
  // The table takes 768 bytes, three for each of 256 rooms, and only 256 are left before the end.
  // It is set before openImage so that the file on disk has it.
  image.setSlot(5, LevelRecord::ObjectPointers, BaseImageEnd - 0x100);  // the table runs past the end
  openImage(5, 0);
  dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
  EXPECT_EQ(platform.shown(),
            (Messages{{"Error", "Level not saved.\nThe level's room tables could not be read whole from the image."}}));
  EXPECT_EQ(platform.boxes[0].owner, WindowId::Main);
  EXPECT_EQ(imageOnDisk(), image.bytes);
}

TEST_F(CommandsTest, ExitAsksTheMainWindowToCloseWithoutAQuestion) {
  openImage();
  // The unsaved mark is set to show that Exit itself asks nothing about it and only requests the
  // close.
  editor.state.mapChanged = 1;
  dispatchCommand(editor, WindowId::Main, CommandId::Exit);
  EXPECT_EQ(platform.closeRequests, 1);
  EXPECT_TRUE(platform.boxes.empty());
  // The first id past the eleven level commands, then zero: both must leave the close count, the
  // marks and the repaints alone.
  dispatchCommand(editor, WindowId::Main, CommandId(4014));  // no such command
  dispatchCommand(editor, WindowId::Main, CommandId(0));
  EXPECT_EQ(platform.closeRequests, 1);
  EXPECT_TRUE(platform.menuCheckCalls.empty());
  EXPECT_EQ(platform.repaints, 0);
}

TEST_F(CommandsTest, StartUpMarksFollowTheFlagsInTheirOrder) {
  struct Case {
    uint8_t level;
    uint8_t flags;  // every hidden slot and option byte 0..7
    std::vector<int> marked;
  };
  // The level gives the first id, 4003 for level 0 and 4013 for level 10. Beside it, ten items are
  // marked when the flags are 0 and two when they are 1. The toggles treat 2 like 1, but here it
  // marks neither group.
  const Case cases[] = {
      {0, 0, {4003, 4016, 4017, 4018, 4019, 5005, 5004, 5006, 5007, 5008, 5009}},
      {10, 1, {4013, 4015, 5010}},
      {4, 2, {4007}},  // 2 is neither 0 nor 1: no flag item is marked
  };
  // This test opens no image, so the platform is set by hand before initMenuChecks makes its
  // calls.
  editor.platform = &platform;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.flags));
    editor.state.currentLevel = c.level;
    editor.state.windowHidden.fill(c.flags);
    for (int i = 0; i < 8; ++i) editor.state.options[i] = c.flags;
    platform.menuCheckCalls.clear();
    initMenuChecks(editor);
    // Only calls that mark are expected, in this order; an item left unmarked gets no call at all.
    std::vector<std::pair<CommandId, bool>> expected;
    for (int id : c.marked) expected.emplace_back(CommandId(id), true);
    EXPECT_EQ(platform.menuCheckCalls, expected);
  }
}

TEST_F(CommandsTest, ZoomCommandsStayWithinOneToFourAndGreyTheItemsThatWouldNotChangeIt) {
  openImage();
  struct Case {
    int from;
    CommandId command;
    int to;
  } cases[] = {
      {1, CommandId::ZoomIn, 2}, {3, CommandId::ZoomIn, 4}, {4, CommandId::ZoomIn, 4},   {2, CommandId::ZoomOut, 1},
      {1, CommandId::ZoomOut, 1}, {4, CommandId::ActualSize, 1}, {1, CommandId::ActualSize, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(int(c.command)));
    platform.zoomFactor = c.from;
    dispatchCommand(editor, WindowId::Main, c.command);
    EXPECT_EQ(platform.zoomFactor, c.to);
    // Greying follows the factor after the command: going from 3 to 4 already disables Zoom In,
    // and arriving at 1 disables both Zoom Out and Actual Size.
    EXPECT_EQ(platform.menuItems[CommandId::ZoomIn].enabled, c.to < 4);
    EXPECT_EQ(platform.menuItems[CommandId::ZoomOut].enabled, c.to > 1);
    EXPECT_EQ(platform.menuItems[CommandId::ActualSize].enabled, c.to != 1);
    EXPECT_EQ(platform.menuItems[CommandId::ZoomIn].text, "Zoom &In\tCtrl++");
  }
  EXPECT_EQ(platform.repaints, 0);  // the platform shows the pictures larger; nothing is composed again
}

}  // namespace

}  // namespace tolvane
