// The Room Properties and Create room dialogs as the window layer drives them: what dialog 700 shows, what
// each button does, and which boxes the operations put up, with their owners.
#include "support/test_files.h"
#include "resources/ui_resources.h"
#include "rom/image_file.h"
#include "rom/room_management.h"
#include "shell/commands.h"
#include "shell/editor.h"
#include "shell/level/room_dialogs.h"
#include "shell/editing/undo_history.h"
#include "shell_fixture.h"
#include "support/file_size_limit.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

// High digit 3 is the row and low digit 7 the column on the room map, so the room's square begins
// at pixel (56, 24).
constexpr uint8_t Room = 0x37;
constexpr uint8_t Level = 2;

// Opens the image at that level and room before the body of each test. GoogleTest builds a new
// fixture object per test, so edits to the tables, the buffer or the queued answers do not carry
// over from one test to the next.
class RoomDialogsTest : public ShellTest {
protected:
  void SetUp() override { openImage(Level, Room); }

  // Both offsets are read from the editor's tables in memory, not from the image file, so a test
  // sees a changed pointer even while the file is still untouched.
  uint32_t tileOffset() const { return editor.tables.roomTilePointers[Room]; }
  uint32_t objectOffset() const { return editor.tables.roomObjectPointers[Room]; }

  // The 8 x 8 pixels of a room on the room map.
  std::vector<uint16_t> mapSquare(uint8_t room) const {
    // Gathers the square row by row. For room 0x37 the first index is (3 * 8 + 0) * RoomMapSide +
    // 7 * 8, and each further row starts one RoomMapSide later.
    std::vector<uint16_t> pixels;
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        pixels.push_back(editor.views.roomMap[((room >> 4) * 8 + row) * RoomMapSide + (room & 15) * 8 + column]);
    return pixels;
  }
};

TEST_F(RoomDialogsTest, RoomPropertiesRunsOwnedByRoomSelection) {
  // The recorded pair is the dialog and the window that owns it. The owner is the Room Selection
  // window here, whereas the Create room dialog is owned by the main window.
  openRoomProperties(editor);
  EXPECT_EQ(platform.dialogsRun, (std::vector<std::pair<DialogId, WindowId>>{
                                     {DialogId::RoomProperties, WindowId::RoomSelection}}));
}

TEST_F(RoomDialogsTest, OpensWithTheExitBoxesAndBothOffsets) {
  struct Case {
    uint8_t exits;
    uint32_t tile, object;
    ExitTicks ticks;
    const char* tileText;
    const char* objectText;
  };
  // The four ticks stand for bits 8, 4, 2 and 1 in that order, so 0x0A (8 + 2) ticks the first and
  // third boxes. The high four bits do not count: 0xF0 ticks nothing. Offsets are shown as six
  // upper-case hexadecimal digits with leading zeros, so 0x3A becomes 00003A, and the offset of an
  // empty room is shown like any other.
  const Case cases[] = {
      {0x0A, 0x48200, 0x48300, {true, false, true, false}, "048200", "048300"},
      {0x05, EmptyRoomOffset, EmptyRoomOffset, {false, true, false, true}, "4001FF", "4001FF"},
      {0xF0, 0x1FFE00, 0x1FFF00, {}, "1FFE00", "1FFF00"},
      {0xFF, 0x200, 0x3A, {true, true, true, true}, "000200", "00003A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.exits));
    editor.tables.exits[Room] = c.exits;
    editor.tables.roomTilePointers[Room] = c.tile;
    editor.tables.roomObjectPointers[Room] = c.object;
    // The content is computed from the tables without running the dialog, so the loop can change
    // the tables and ask again.
    RoomPropertiesContent content = roomPropertiesOnOpen(editor);
    EXPECT_EQ(content.exits, c.ticks);
    EXPECT_EQ(content.tileOffsetText, c.tileText);
    EXPECT_EQ(content.objectOffsetText, c.objectText);
  }
}

TEST_F(RoomDialogsTest, OkStoresTheTickedBitsOverF0AndCloses) {
  struct Case {
    uint8_t before;
    ExitTicks ticks;
    uint8_t after;
  };
  // The stored byte is 0xF0 plus the ticked bits, and the old byte has no part in it: 0x3C with no
  // ticks becomes 0xF0, and 0xA5 with the last box ticked becomes 0xF1. Even an untouched dialog
  // therefore changes 0x0A to 0xFA.
  const Case cases[] = {
      {0x0A, {true, false, true, false}, 0xFA},  // OK without touching the boxes
      {0x3C, {}, 0xF0},
      {0x00, {true, true, true, true}, 0xFF},
      {0xA5, {false, false, false, true}, 0xF1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.before));
    editor.tables.exits[Room] = c.before;
    // The returned true tells the caller to close the dialog; false leaves it open.
    EXPECT_TRUE(roomPropertiesCommand(editor, RoomPropertiesOk, c.ticks));
    EXPECT_EQ(editor.tables.exits[Room], c.after);
  }
  // OK changes the exits in the tables alone, and the file keeps its old bytes.
  EXPECT_TRUE(imageOnDisk() == image.bytes);
}

TEST_F(RoomDialogsTest, CancelAndEveryOtherIdChangeNothing) {
  editor.tables.exits[Room] = 0x0A;
  LevelTables tables = editor.tables;
  // These ticks differ from the stored 0x0A by the right exit, bit 1. If Cancel stored them, the
  // byte would become 0xFB and the comparison below would fail.
  ExitTicks rightTicked{true, false, true, true};
  EXPECT_TRUE(roomPropertiesCommand(editor, RoomPropertiesCancel, rightTicked));
  for (int id : {0, 1, 2, 700, 701, 702, 705, 707, 708, 709, 710, 714, 717, 801, 804})
    EXPECT_FALSE(roomPropertiesCommand(editor, id, rightTicked)) << id;
  EXPECT_EQ(editor.tables.exits, tables.exits);
  EXPECT_EQ(editor.tables.roomTilePointers, tables.roomTilePointers);
  EXPECT_EQ(editor.tables.roomObjectPointers, tables.roomObjectPointers);
  EXPECT_FALSE(editor.buffer.filled);
  EXPECT_TRUE(platform.dialogsRun.empty());
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_EQ(platform.repaints, 0);
}

TEST_F(RoomDialogsTest, DeleteEmptiesTheRoomOnTheMapAtOnceAndStaysOpen) {
  // The map is drawn with the room still present, so that the assertion below can show its square
  // is not already the empty one. Without that, the check after the deletion would prove nothing.
  editor.state.rebuildGraphics = 1;
  refreshViews(editor);
  std::vector<uint16_t> emptyCurrent(64, 0x7FFF);  // black, inverted as the current room
  ASSERT_NE(mapSquare(Room), emptyCurrent);
  int repaints = platform.repaints;
  // Kept to show that deleting resets the two pointers but leaves the cells loaded in the editor
  // alone, and does not mark them as changed.
  RoomData room = editor.room;

  EXPECT_FALSE(roomPropertiesCommand(editor, RoomPropertiesDeleteRoom, {}));
  EXPECT_EQ(tileOffset(), EmptyRoomOffset);
  EXPECT_EQ(objectOffset(), EmptyRoomOffset);
  EXPECT_EQ(platform.repaints, repaints + 1);
  EXPECT_EQ(mapSquare(Room), emptyCurrent);
  EXPECT_EQ(editor.state.freedRooms.count, 0);  // space of the unexpanded image is never handed out again
  EXPECT_EQ(editor.room.cells[5].tile, room.cells[5].tile);
  EXPECT_EQ(editor.state.mapChanged, 0);
  EXPECT_TRUE(imageOnDisk() == image.bytes);
}

TEST_F(RoomDialogsTest, CopyFillsTheBufferAndStaysOpen) {
  // The buffer must take the cells from the editor, not from the image, so a painted cell that was
  // never saved has to turn up in it.
  editor.room.cells[3].tile = 0xEE;  // painted, not saved
  EXPECT_FALSE(roomPropertiesCommand(editor, RoomPropertiesCopyToBuffer, {}));
  EXPECT_TRUE(editor.buffer.filled);
  EXPECT_EQ(editor.buffer.cells[3].tile, 0xEE);
  // Besides the cells, the buffer remembers where the room's data lies and in which level. Sharing
  // later uses these offsets, and the level decides whether a question is asked first.
  EXPECT_EQ(editor.buffer.tileOffset, SyntheticImage::standardTileOffset(Level, Room));
  EXPECT_EQ(editor.buffer.objectOffset, SyntheticImage::standardObjectOffset(Level, Room));
  EXPECT_EQ(editor.buffer.level, Level);
  EXPECT_EQ(platform.repaints, 0);
  EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(RoomDialogsTest, CreateNewRoomWithUseNothingClosesOnlyTheCreateDialog) {
  editor.tables.exits[Room] = 0x03;
  // The buffer is filled first so that creating from it gets as far as the expansion question,
  // which is then declined.
  roomPropertiesCommand(editor, RoomPropertiesCopyToBuffer, {});
  bool closed = false;
  // The callback plays the user inside the nested Create room dialog, while the command that
  // opened it is still running. The first answer goes to the create from the buffer, the second to
  // the create with nothing.
  platform.onDialog(DialogId::CreateRoom, [&] {
    platform.answers({Answer::No, Answer::Yes});
    EXPECT_FALSE(createRoomCommand(editor, CreateRoomFromBuffer));  // declined: stays open
    EXPECT_EQ(platform.repaints, 0);
    closed = createRoomCommand(editor, CreateRoomUseNothing);
  });
  // False here means that Room Properties stays open although the nested dialog has closed.
  EXPECT_FALSE(roomPropertiesCommand(editor, RoomPropertiesCreateNewRoom, {}));
  EXPECT_TRUE(closed);
  EXPECT_EQ(platform.dialogsRun,
            (std::vector<std::pair<DialogId, WindowId>>{{DialogId::CreateRoom, WindowId::Main}}));
  EXPECT_EQ(platform.shown(), (Messages{{"Message", FirstExpansionQuestion},
                                        {"Message", FirstExpansionQuestion},
                                        {"Message", ExpansionCompleteMessage}}));
  // Stops the test here if a box is missing, since the lines below index the list. The two
  // questions belong to the Create room dialog, but the completion message belongs to the main
  // window.
  ASSERT_EQ(platform.boxes.size(), 3u);
  EXPECT_EQ(platform.boxes[0].owner, WindowId::CreateRoomDialog);
  EXPECT_TRUE(platform.boxes[1].question);
  EXPECT_EQ(platform.boxes[1].owner, WindowId::CreateRoomDialog);
  EXPECT_EQ(platform.boxes[2].owner, WindowId::Main);
  EXPECT_FALSE(platform.boxes[2].question);
  EXPECT_EQ(platform.repaints, 1);
  // The added block starts at 0x100200, the old end of the image, and is 0x100000 bytes long,
  // which gives the new size 0x200200. The room's tiles take its start and the objects follow
  // 0x100 bytes later.
  EXPECT_EQ(tileOffset(), 0x100200u);
  EXPECT_EQ(objectOffset(), 0x100300u);
  EXPECT_EQ(imageOnDisk().size(), 0x200200u);

  // Dialog 700 is still open and OK stores the exits of its boxes.
  EXPECT_TRUE(roomPropertiesCommand(editor, RoomPropertiesOk, {false, false, true, true}));
  EXPECT_EQ(editor.tables.exits[Room], 0xF3);
}

TEST_F(RoomDialogsTest, RoomSpaceBacksUpTheImageBeforeItsFirstWrite) {
  std::vector<uint8_t> before = imageOnDisk();
  // Yes accepts the expansion; No then refuses to write without a backup.
  platform.answers({Answer::Yes, Answer::No});
  {
    // The limit lies below the image's 0x100200 bytes, so a full copy cannot be written. It ends
    // with this block, so the second attempt further down can make its backup.
    FileSizeLimit limit(0x80000);  // the copy cannot be made
    EXPECT_FALSE(createRoomCommand(editor, CreateRoomUseNothing));
  }
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_TRUE(platform.boxes[1].question);
  EXPECT_EQ(platform.boxes[1].owner, WindowId::CreateRoomDialog);
  EXPECT_NE(platform.boxes[1].text.find("No backup of the image could be made"), std::string::npos)
      << platform.boxes[1].text;
  EXPECT_TRUE(imageOnDisk() == before);
  EXPECT_EQ(tileOffset(), SyntheticImage::standardTileOffset(Level, Room));

  // One answer is enough now: the backup succeeds, so the question about going on without it does
  // not come up.
  platform.answers({Answer::Yes});
  EXPECT_TRUE(createRoomCommand(editor, CreateRoomUseNothing));
  EXPECT_TRUE(readFile(backupPathFor(romPath)) == before);
  EXPECT_EQ(imageOnDisk().size(), 0x200200u);
}

TEST_F(RoomDialogsTest, SharingNeedsACopyAndClosesWhenDone) {
  // Nothing has been copied yet, so the command reports an error, stays open and leaves the
  // pointers as they were.
  EXPECT_FALSE(createRoomCommand(editor, CreateRoomShareBuffered));
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].owner, WindowId::CreateRoomDialog);
  EXPECT_EQ(platform.boxes[0].caption, "Error");
  EXPECT_EQ(platform.boxes[0].icon, Icon::Error);
  EXPECT_EQ(tileOffset(), SyntheticImage::standardTileOffset(Level, Room));
  EXPECT_EQ(platform.repaints, 0);

  // Just the room number is switched, and no room is loaded. The buffer thus gets the offsets of
  // room 0x05 with the cells still in the editor, which is enough here because the checks concern
  // the offsets.
  editor.state.currentRoom = 0x05;
  roomPropertiesCommand(editor, RoomPropertiesCopyToBuffer, {});
  editor.state.currentRoom = Room;
  EXPECT_TRUE(createRoomCommand(editor, CreateRoomShareBuffered));
  EXPECT_EQ(tileOffset(), SyntheticImage::standardTileOffset(Level, 0x05));
  EXPECT_EQ(objectOffset(), SyntheticImage::standardObjectOffset(Level, 0x05));
  EXPECT_EQ(platform.repaints, 1);
  // Still the one error box from above: the buffer is of the same level and nothing is unsaved, so
  // sharing asks nothing.
  EXPECT_EQ(platform.boxes.size(), 1u);
}

TEST_F(RoomDialogsTest, ASharedRoomShowsTheDataItSharesSoThatSavingItKeepsTheBufferedRoom) {
  editor.state.currentRoom = 0x05;
  loadRoom(testFiles(), romPath, editor.tables, 0x05, editor.room);
  const RoomData buffered = editor.room;
  roomPropertiesCommand(editor, RoomPropertiesCopyToBuffer, {});
  editor.state.currentRoom = Room;
  loadRoom(testFiles(), romPath, editor.tables, Room, editor.room);
  const RoomData own = editor.room;
  // The two rooms must differ in their tiles, or the later checks could not tell whose cells the
  // editor shows.
  ASSERT_FALSE(std::equal(own.cells.begin(), own.cells.end(), buffered.cells.begin(),
                          [](const RoomCell& a, const RoomCell& b) { return a.tile == b.tile; }));
  editor.state.selectedTile = 0x3C;
  mapDataLeftButtonDown(editor, 40, 40);  // an unsaved cell of the room's own data
  leftButtonReleased(editor);
  const RoomData painted = editor.room;

  // The unsaved cells are asked about first, as when the room is left; No drops them.
  platform.answers({Answer::No});
  EXPECT_TRUE(createRoomCommand(editor, CreateRoomShareBuffered));
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map has been changed but not saved!\nWould you like to save now?"}}));
  EXPECT_EQ(platform.boxes[0].owner, WindowId::CreateRoomDialog);
  // Compares tiles and objects, since both pointers are shared and both kinds of data must follow
  // them.
  auto sameCells = [](const RoomData& a, const RoomData& b) {
    return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(),
                      [](const RoomCell& x, const RoomCell& y) { return x.tile == y.tile && x.objects == y.objects; });
  };
  EXPECT_TRUE(sameCells(editor.room, buffered)) << "the room shows the data it now shares";
  EXPECT_EQ(editor.state.mapChanged, 0);
  // If the editor still held the room's former cells, this save would put them into the data of
  // room 0x05, as the pointers now lead there.
  dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
  EXPECT_EQ(imageOnDisk(), image.bytes) << "the buffered room keeps its cells";

  // Undo gives the room its own locations back, and the painted cells with them, still to be saved.
  undoEdit(editor);
  EXPECT_EQ(tileOffset(), SyntheticImage::standardTileOffset(Level, Room));
  EXPECT_TRUE(sameCells(editor.room, painted));
  EXPECT_EQ(editor.state.mapChanged, 1);
}

// Yes saves the painted cells into the room's own data before it shares the buffered room's; a save that fails
// shares nothing and keeps the cells unsaved.
TEST_F(RoomDialogsTest, SharingSavesThePaintedRoomFirstOnYes) {
  editor.state.currentRoom = 0x05;
  roomPropertiesCommand(editor, RoomPropertiesCopyToBuffer, {});
  editor.state.currentRoom = Room;
  editor.state.selectedTile = 0x3C;
  mapDataLeftButtonDown(editor, 40, 40);
  leftButtonReleased(editor);
  // Remembered now because sharing replaces the pointer, while the save must land at the old
  // place.
  const uint32_t ownTiles = tileOffset();
  const uint8_t cell = 0x22;  // under the pointer at (40, 40)
  // Marks the backup as already made, so that the limit below hits the save itself and no backup
  // question uses up the queued answer.
  editor.imageBackedUp = true;
  {
    // A limit equal to the room's tile offset refuses the very first byte of its tiles.
    FileSizeLimit limit(ownTiles);  // the save cannot write the room's bytes
    platform.answers({Answer::Yes});
    EXPECT_FALSE(createRoomCommand(editor, CreateRoomShareBuffered));
  }
  EXPECT_EQ(tileOffset(), ownTiles);
  EXPECT_EQ(editor.state.mapChanged, 1);
  EXPECT_EQ(editor.room.cells[cell].tile, 0x3C);

  platform.answers({Answer::Yes});
  EXPECT_TRUE(createRoomCommand(editor, CreateRoomShareBuffered));
  EXPECT_EQ(imageOnDisk()[ownTiles + cell], 0x3C);
  EXPECT_EQ(tileOffset(), SyntheticImage::standardTileOffset(Level, 0x05));
  EXPECT_EQ(editor.state.mapChanged, 0);
}

TEST_F(RoomDialogsTest, TheBufferOfAnotherLevelIsSharedOnlyAfterYes) {
  // Filled by hand as a copy from level 7, while the open level is 2. That difference is what
  // brings up the question.
  editor.buffer = {{}, 0x61200, 0x61300, 7, true};
  platform.answers({Answer::No});
  EXPECT_FALSE(createRoomCommand(editor, CreateRoomShareBuffered));
  EXPECT_EQ(tileOffset(), SyntheticImage::standardTileOffset(Level, Room));
  platform.answers({Answer::Yes});
  EXPECT_TRUE(createRoomCommand(editor, CreateRoomShareBuffered));
  // After Yes the buffered offset is taken over as it stands.
  EXPECT_EQ(tileOffset(), 0x61200u);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", OtherLevelQuestion}, {"Message", OtherLevelQuestion}}));
  for (const auto& box : platform.boxes) EXPECT_EQ(box.owner, WindowId::CreateRoomDialog);
}

TEST_F(RoomDialogsTest, CreateRoomCancelClosesAndOtherIdsDoNothing) {
  LevelTables tables = editor.tables;
  // Cancel reports true, so the dialog closes; the ids below report false and leave it open.
  EXPECT_TRUE(createRoomCommand(editor, CreateRoomCancel));
  for (int id : {0, 1, 2, 800, 805, 711, 712, 713})
    EXPECT_FALSE(createRoomCommand(editor, id)) << id;
  EXPECT_EQ(editor.tables.roomTilePointers, tables.roomTilePointers);
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_EQ(platform.repaints, 0);
  EXPECT_TRUE(imageOnDisk() == image.bytes);
}

}  // namespace

}  // namespace tolvane
