// Undo and redo over the behaviour functions as the windows call them: paint strokes, exits, room pointers,
// the clean state that the title and the unsaved-room question follow, and the history's end at a room change.
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/level/room_dialogs.h"
#include "shell/level/room_saving.h"
#include "shell/editing/undo_history.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

constexpr uint8_t Room = 0x37;
constexpr uint8_t Level = 2;

class UndoHistoryTest : public ShellTest {
protected:
  void SetUp() override {
    openImage(Level, Room);
    clearHistory(editor);
  }

  // A press-to-release drag over the cells given (column, row), painting tile `tile`.
  void drag(uint8_t tile, std::initializer_list<std::pair<int, int>> cells) {
    editor.state.selectionMode = SelectionMode::Tile;
    editor.state.selectedTile = tile;
    bool first = true;
    for (auto [column, row] : cells) {
      uint16_t x = uint16_t(column * 16 + 8), y = uint16_t(row * 16 + 8);
      if (first)
        mapDataLeftButtonDown(editor, x, y);
      else
        mapDataMouseMoved(editor, x, y);
      first = false;
    }
    leftButtonReleased(editor);
  }

  uint16_t tile(int column, int row) const { return editor.room.cells[column + 16 * row].tile; }
  const RecordingPlatform::MenuItem& undoItem() { return platform.menuItems[CommandId::Undo]; }
  const RecordingPlatform::MenuItem& redoItem() { return platform.menuItems[CommandId::Redo]; }
  void undo() { dispatchCommand(editor, WindowId::Main, CommandId::Undo); }
  void redo() { dispatchCommand(editor, WindowId::Main, CommandId::Redo); }
  bool changed() { return editor.state.mapChanged == 1 && platform.titles[WindowId::MapData] == MapDataChangedTitle; }
  bool clean() { return editor.state.mapChanged == 0 && platform.titles[WindowId::MapData] == MapDataTitle; }
};

TEST_F(UndoHistoryTest, ADragIsOneStepAndUndoingBackToTheLoadedRoomMakesItClean) {
  EXPECT_EQ(undoItem().text, "&Undo\tCtrl+Z");
  EXPECT_FALSE(undoItem().enabled);
  EXPECT_FALSE(redoItem().enabled);
  RoomData loaded = editor.room;
  drag(0xA1, {{1, 1}, {2, 1}, {3, 1}});
  drag(0xB2, {{2, 1}, {2, 2}});
  EXPECT_EQ(undoItem().text, "&Undo Paint\tCtrl+Z");
  EXPECT_TRUE(undoItem().enabled);

  undo();  // the second drag, both of its cells
  EXPECT_EQ(tile(2, 1), 0xA1);
  EXPECT_EQ(tile(2, 2), loaded.cells[2 + 32].tile);
  EXPECT_TRUE(changed());
  EXPECT_EQ(redoItem().text, "&Redo Paint\tCtrl+Shift+Z");
  EXPECT_TRUE(redoItem().enabled);

  undo();  // back to the room as loaded: no longer changed, and leaving it asks nothing
  for (int cell = 0; cell < 256; ++cell) EXPECT_EQ(editor.room.cells[cell].tile, loaded.cells[cell].tile) << cell;
  EXPECT_TRUE(clean());
  EXPECT_FALSE(undoItem().enabled);
  undo();  // nothing left: nothing happens
  EXPECT_TRUE(clean());

  redo();
  redo();
  EXPECT_EQ(tile(2, 1), 0xB2);
  EXPECT_EQ(tile(3, 1), 0xA1);
  EXPECT_TRUE(changed());
  EXPECT_FALSE(redoItem().enabled);
  platform.answers({Answer::No});
  navigateRoom(editor, Direction::Right);  // the redone edits are unsaved again: the question comes
  EXPECT_EQ(platform.shown(), Messages{UnsavedQuestion});
}

TEST_F(UndoHistoryTest, TheSavedStateIsTheCleanOneAndANewStepDropsWhatCouldBeRedone) {
  drag(0x11, {{4, 4}});
  saveMap(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
  EXPECT_TRUE(clean());
  drag(0x22, {{4, 4}});
  undo();
  EXPECT_TRUE(clean());  // back at what the image holds
  undo();
  EXPECT_TRUE(changed());  // before the save: differs from the image
  EXPECT_EQ(tile(4, 4), SyntheticImage::standard().bytes[SyntheticImage::standardTileOffset(Level, Room) + 68]);
  drag(0x33, {{5, 5}});  // a new step: the saved state can no longer be reached
  EXPECT_FALSE(redoItem().enabled);
  undo();
  EXPECT_TRUE(changed());
}

TEST_F(UndoHistoryTest, ExitsAndRoomPointersAreUndoneInMemoryWhileTheImageKeepsItsSpace) {
  uint32_t tiles = editor.tables.roomTilePointers[Room];
  uint32_t objects = editor.tables.roomObjectPointers[Room];
  editor.tables.exits[Room] = 0xF0;
  EXPECT_TRUE(roomPropertiesCommand(editor, RoomPropertiesOk, {true, false, false, true}));
  EXPECT_EQ(editor.tables.exits[Room], 0xF9);
  EXPECT_EQ(undoItem().text, "&Undo Room Exits\tCtrl+Z");
  roomPropertiesCommand(editor, RoomPropertiesOk, {true, false, false, true});  // the same exits: no step

  platform.answers({Answer::Yes});  // the first expansion
  EXPECT_TRUE(createRoomCommand(editor, CreateRoomUseNothing));
  uint64_t expandedLength = imageOnDisk().size();
  EXPECT_GT(expandedLength, image.bytes.size());
  uint32_t first = editor.tables.roomTilePointers[Room];
  EXPECT_EQ(undoItem().text, "&Undo Use nothing (pointers only; the image keeps the space)\tCtrl+Z");
  EXPECT_TRUE(createRoomCommand(editor, CreateRoomUseNothing));  // the next space of the block (the first one
  uint32_t given = editor.tables.roomTilePointers[Room];          // of a block is never handed out again)

  roomPropertiesCommand(editor, RoomPropertiesDeleteRoom, {});
  EXPECT_EQ(editor.tables.roomTilePointers[Room], EmptyRoomOffset);
  ASSERT_EQ(editor.state.freedRooms.count, 1);  // the new space is free to be given out again
  EXPECT_EQ(undoItem().text, "&Undo Delete this Room\tCtrl+Z");

  undo();  // the room has its space again, and the space is no longer free for another room
  EXPECT_EQ(editor.tables.roomTilePointers[Room], given);
  EXPECT_EQ(editor.state.freedRooms.count, 0);
  undo();
  EXPECT_EQ(editor.tables.roomTilePointers[Room], first);
  undo();
  EXPECT_EQ(editor.tables.roomTilePointers[Room], tiles);
  EXPECT_EQ(editor.tables.roomObjectPointers[Room], objects);
  EXPECT_EQ(imageOnDisk().size(), expandedLength);
  EXPECT_TRUE(editor.state.tablesChanged);
  undo();
  EXPECT_EQ(editor.tables.exits[Room], 0xF0);
  EXPECT_FALSE(undoItem().enabled);
  EXPECT_TRUE(clean());  // the tables' steps leave the room's cells unmarked
  EXPECT_FALSE(editor.state.tablesChanged);  // the tables are as loaded again: leaving the level asks nothing

  for (int step = 0; step < 4; ++step) redo();
  EXPECT_EQ(editor.tables.exits[Room], 0xF9);
  EXPECT_EQ(editor.tables.roomTilePointers[Room], EmptyRoomOffset);
  EXPECT_EQ(editor.state.freedRooms.count, 1);
  EXPECT_TRUE(editor.state.tablesChanged);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", FirstExpansionQuestion}, {"Message", ExpansionCompleteMessage}}));
}

TEST_F(UndoHistoryTest, TheTablesAreCleanWhereTheyWereSavedAndStayChangedInTheNextRoom) {
  roomPropertiesCommand(editor, RoomPropertiesOk, {true, true, true, true});
  dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
  EXPECT_FALSE(editor.state.tablesChanged);
  roomPropertiesCommand(editor, RoomPropertiesOk, {false, false, false, false});
  EXPECT_TRUE(editor.state.tablesChanged);
  undo();
  EXPECT_FALSE(editor.state.tablesChanged);  // as saved
  undo();
  EXPECT_TRUE(editor.state.tablesChanged);  // before the save: differs from the image
  redo();
  EXPECT_FALSE(editor.state.tablesChanged);

  redo();  // changed again, then another room: its history starts afresh, but the tables are still unsaved
  navigateRoom(editor, Direction::Down);
  drag(0x55, {{1, 1}});
  undo();
  EXPECT_TRUE(clean());
  EXPECT_TRUE(editor.state.tablesChanged);
  EXPECT_EQ(platform.shown(), Messages{});
}

TEST_F(UndoHistoryTest, LoadingAnotherRoomOrLevelEndsTheHistory) {
  const std::function<void()> loads[] = {
      [&] { navigateRoom(editor, Direction::Left); },
      [&] { roomSelectionLeftClick(editor, 8, 8); },
      [&] { selectLevel(editor, 3); },
  };
  for (const auto& load : loads) {
    drag(0x44, {{0, 3}});
    platform.answers({Answer::No});
    load();
    EXPECT_FALSE(undoItem().enabled);
    RoomData shown = editor.room;
    undo();
    EXPECT_EQ(editor.room.cells[48].tile, shown.cells[48].tile);
    EXPECT_TRUE(clean());
  }
}

}  // namespace

}  // namespace tolvane
