// Edit > Find..., Level > Check Level... and the shared-data notes of the status bar, driven as the window
// system drives them.
#include <gtest/gtest.h>

#include "analysis/analysis_fixture.h"
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/level/room_lists.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

// World Map: the start room 0x77 and 0x78 pair up by their exits and share their tiles, which hold tile 2F at
// cells 3 and 200; 0x10, its own data and an exit at the top into room 0x00 (without data), is not reached.
// Level 2 of the directory (the menu's 1): its start room 0x73 alone, tile 2F at cell 9.
class RoomListsTest : public ShellTest {
protected:
  // The arguments of setRoom are level, room, exit bits, tile offset and object offset. Exit bit 1
  // is right, 2 is left and 8 is top, so 0x77 and 0x78 lead into each other, and 0x10 leads up to
  // 0x10 - 0x10 = 0x00. The code 2F is then written straight into the tile data, at the tile
  // offset plus the cell number. The image is opened last, once its rooms are complete.
  RoomListsTest() {
    image = emptyLevelsImage();
    image.setRoom(0, 0x77, 1, 0x60000, 0x60100);
    image.setRoom(0, 0x78, 2, 0x60000, 0x60400);
    image.setRoom(0, 0x10, 8, 0x60700, 0x60800);
    image.setRoom(2, 0x73, 0, 0x60A00, 0x60B00);
    image.put(0x60000 + 3, {0x2F});
    image.put(0x60000 + 200, {0x2F});
    image.put(0x60A00 + 9, {0x2F});
    openImage(0, 0x77);
  }
  const RecordingPlatform::RoomList& list(RoomListWindow window) { return platform.roomLists[window]; }
  // Turns the 256 flags into room numbers in ascending order, so a test can compare them with a
  // plain list.
  std::vector<uint8_t> marked() {
    std::vector<uint8_t> rooms;
    std::array<bool, 256> marks = markedRooms(editor);
    for (int room = 0; room < 256; ++room)
      if (marks[room]) rooms.push_back(uint8_t(room));
    return rooms;
  }
};

}  // namespace

TEST_F(RoomListsTest, FindStartsFromTheSelectionInTheLevelAndMarksItsRoomsWhileOpen) {
  editor.state.selectedTile = 0x2F;
  dispatchCommand(editor, WindowId::Main, CommandId::Find);
  // The fields are the kind (0 for tiles, 1 and 2 for the two object kinds), the code as text, and
  // whether to search all levels.
  EXPECT_EQ(list(RoomListWindow::Find).fields, (FindFields{0, "2F", false}));
  // Two rooms share one set of tiles with 2F in two cells. The cells are counted once per room, so
  // the total is 2 * 2 = 4.
  EXPECT_EQ(list(RoomListWindow::Find).summary, "Tile 2F: 4 cells in 2 rooms of World Map");
  EXPECT_EQ(list(RoomListWindow::Find).entries,
            (std::vector<RoomListEntry>{{"World Map, room 0x77: 2 cells", 0, 0x77},
                                        {"World Map, room 0x78: 2 cells", 0, 0x78}}));
  EXPECT_EQ(marked(), (std::vector<uint8_t>{0x77, 0x78}));
  EXPECT_TRUE(platform.lastChanges.roomMap) << "Room Selection shows its marks";

  // A 0x prefix and lower-case digits are accepted, and the summary gives the code back as 2F. An
  // empty result also clears the marks of the search before.
  findInLevels(editor, {1, "0x2f", true});
  EXPECT_EQ(list(RoomListWindow::Find).summary, "No room of any level holds object 1 code 2F");
  EXPECT_TRUE(marked().empty());
  // G is no hexadecimal digit, so the summary explains what to type in place of a result.
  findInLevels(editor, {0, "2G", false});
  EXPECT_EQ(list(RoomListWindow::Find).summary,
            "Type a code of one or two hexadecimal digits (00 to FF), as the sheets show it");

  // In this mode the selected object fills the fields, as kind 2 with two digits, although tile 2F
  // is still selected.
  editor.state.selectionMode = SelectionMode::Object2;
  editor.state.selectedObject = 0x05;
  dispatchCommand(editor, WindowId::Main, CommandId::Find);
  EXPECT_EQ(list(RoomListWindow::Find).fields, (FindFields{2, "05", false}));
  // Searches for a tile that is present, so that there are marks to lose when the window closes.
  findInLevels(editor, {0, "2F", false});
  roomListClosed(editor, RoomListWindow::Find);
  EXPECT_TRUE(marked().empty()) << "no marks once the window is closed";
}

TEST_F(RoomListsTest, ChoosingAFoundRoomOfAnotherLevelAsksAboutTheUnsavedRoomFirst) {
  findInLevels(editor, {0, "2F", true});
  ASSERT_EQ(list(RoomListWindow::Find).entries.size(), 3u);
  // The entry carries directory index 2, while its text says Level 1. It comes after the two World
  // Map rooms and adds one cell to their four.
  EXPECT_EQ(list(RoomListWindow::Find).entries[2], (RoomListEntry{"Level 1, room 0x73: 1 cell", 2, 0x73}));
  EXPECT_EQ(list(RoomListWindow::Find).summary, "Tile 2F: 5 cells in 3 rooms across all levels");
  // Set by hand to stand for unsaved painting. No drops the change, and the move to the chosen
  // room still goes ahead.
  editor.state.mapChanged = 1;
  platform.answers({Answer::No});
  chooseListedRoom(editor, RoomListWindow::Find, 1);
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion}));
  EXPECT_EQ(editor.state.currentRoom, 0x78);
  // The search covered all levels, yet room 0x73 is not marked, because it belongs to a level that
  // is not shown.
  EXPECT_EQ(marked(), (std::vector<uint8_t>{0x77, 0x78}));

  chooseListedRoom(editor, RoomListWindow::Find, 2);
  EXPECT_EQ(editor.state.currentLevel, 2);
  EXPECT_EQ(editor.state.currentRoom, 0x73);
  EXPECT_EQ(marked(), (std::vector<uint8_t>{0x73})) << "the marks follow the level shown";
  chooseListedRoom(editor, RoomListWindow::Find, 9);  // past the end: nothing
  EXPECT_EQ(editor.state.currentRoom, 0x73);
}

TEST_F(RoomListsTest, CheckLevelListsTheFindingsInWordsAndGoesToTheirRooms) {
  dispatchCommand(editor, WindowId::Main, CommandId::CheckLevel);
  // Room 0x10 gives two findings, its exit into a room without data and its being out of reach.
  // The tiles shared by 0x77 and 0x78 give the third, whose entry leads to the first of the two
  // rooms.
  EXPECT_EQ(list(RoomListWindow::CheckLevel).summary, "3 findings in World Map");
  EXPECT_EQ(list(RoomListWindow::CheckLevel).entries,
            (std::vector<RoomListEntry>{
                {"Room 0x10's exit at the top leads into room 0x00, which has no data", 0, 0x10},
                {"Room 0x10 cannot be reached from the start room 0x77", 0, 0x10},
                {"Rooms 0x77, 0x78 share their tiles", 0, 0x77}}));
  chooseListedRoom(editor, RoomListWindow::CheckLevel, 0);
  EXPECT_EQ(editor.state.currentRoom, 0x10);

  // This level has a single room, which is its start room, has no exits and shares nothing, so the
  // list is empty and the summary says so.
  selectLevel(editor, 2);
  dispatchCommand(editor, WindowId::Main, CommandId::CheckLevel);
  EXPECT_EQ(list(RoomListWindow::CheckLevel).summary, "The rooms of Level 1 fit together: nothing to report");
  EXPECT_TRUE(list(RoomListWindow::CheckLevel).entries.empty());
}

TEST_F(RoomListsTest, TheStatusBarSaysWhichRoomsShareTheCellsAndTheFirstStrokeSaysTheyChange) {
  showStateStatus(editor);
  EXPECT_EQ(platform.status[StatusPart::Place], "World Map, room 0x77 shares its cells with room 0x78");
  // The warning replaces the sharing note while the button is down, and the release brings the
  // note back.
  mapDataLeftButtonDown(editor, 40, 40);
  EXPECT_EQ(platform.status[StatusPart::Place],
            "World Map, room 0x77: painting here changes room 0x78 too, as it shares its cells");
  leftButtonReleased(editor);
  EXPECT_EQ(platform.status[StatusPart::Place], "World Map, room 0x77 shares its cells with room 0x78");
  // A second stroke in the same room keeps the ordinary note, as the warning has already been
  // given.
  mapDataLeftButtonDown(editor, 60, 40);
  EXPECT_EQ(platform.status[StatusPart::Place], "World Map, room 0x77 shares its cells with room 0x78") << "once";
  leftButtonReleased(editor);

  // The strokes left unsaved cells, so leaving the room asks first; No drops them. Room 0x10 has
  // its own data, and its status text therefore has no sharing note.
  platform.answers({Answer::No});
  goToRoom(editor, 0, 0x10);
  EXPECT_EQ(platform.status[StatusPart::Place], "World Map, room 0x10");
}

}  // namespace tolvane
