// What the status bar says without a box to dismiss: the commands that show no box say what they did, and the
// text for a pointer that rests over a window follows every change of the editor's state under it.
#include <functional>

#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/level/room_dialogs.h"
#include "shell/editing/undo_history.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

constexpr uint8_t Room = 0x12;

class StatusFeedbackTest : public ShellTest {
protected:
  void SetUp() override { openImage(0, Room); }

  void paintCell22(uint8_t tile) {
    editor.state.selectedTile = tile;
    mapDataLeftButtonDown(editor, 40, 40);
    leftButtonReleased(editor);
  }
  std::string message() { return platform.status[StatusPart::Message]; }
};

TEST_F(StatusFeedbackTest, CommandsWithoutABoxSayWhatTheyDid) {
  struct Case {
    const char* name;
    std::function<void()> command;
    std::string says;
  };
  const Case cases[] = {
      {"Copy Room to Buffer", [&] { roomPropertiesCommand(editor, RoomPropertiesCopyToBuffer, {}); },
       "Room 0x12 is copied to the buffer."},
      {"OK in Room Properies", [&] { roomPropertiesCommand(editor, RoomPropertiesOk, {true, false, false, true}); },
       "Room 0x12's exits are stored; Save Level writes them."},
      {"Undo", [&] { undoEdit(editor); }, "Undone: Room Exits."},
      {"Redo", [&] { redoEdit(editor); }, "Redone: Room Exits."},
      {"Save Level", [&] { dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel); },
       "Level saved: the exits and room locations of World Map are in the image."},
      {"Delete this Room", [&] { roomPropertiesCommand(editor, RoomPropertiesDeleteRoom, {}); },
       "Room 0x12 is now empty; Save Level writes its locations."},
      {"Use locations from buffer", [&] { createRoomCommand(editor, CreateRoomShareBuffered); },
       "Room 0x12 now shares the buffered room's data; Save Level writes its locations."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.status[StatusPart::Message].clear();
    c.command();
    EXPECT_EQ(message(), c.says);
    EXPECT_EQ(platform.shown(), Messages{});
  }
  // Save Map keeps its box, and says nothing more in the status bar.
  paintCell22(0x3C);
  platform.status[StatusPart::Message].clear();
  dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
  EXPECT_EQ(message(), "");
}

TEST_F(StatusFeedbackTest, AFailedSaveLevelSaysNothingInTheStatusBar) {
  std::filesystem::remove(romPath);
  dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
  EXPECT_EQ(platform.peekShown().size(), 1u);
  EXPECT_EQ(platform.peekShown()[0].caption, "Error");
  EXPECT_EQ(message(), "");
}

TEST_F(StatusFeedbackTest, ThePointersTextFollowsChangesUnderAStillPointer) {
  uint8_t before = editor.room.cells[0x22].tile;
  paintCell22(0x3C);
  showPointerStatus(editor, WindowId::MapData, 40, 40);
  EXPECT_NE(platform.status[StatusPart::Pointer].find("| tile 3C |"), std::string::npos);
  undoEdit(editor);  // no pointer move: the text is made again all the same
  EXPECT_NE(platform.status[StatusPart::Pointer].find("| tile " + hexText(before, 2) + " |"), std::string::npos)
      << platform.status[StatusPart::Pointer];
  // Over Room Selection, deleting the room under the pointer makes it empty there too.
  showPointerStatus(editor, WindowId::RoomSelection, 2 * 8 + 1, 1 * 8 + 1);
  EXPECT_EQ(platform.status[StatusPart::Pointer], "Room 0x12");
  roomPropertiesCommand(editor, RoomPropertiesDeleteRoom, {});
  EXPECT_EQ(platform.status[StatusPart::Pointer], "Room 0x12: empty, no data of its own");
  // Once the pointer has left the windows, nothing is said of it.
  clearPointerStatus(editor);
  undoEdit(editor);
  EXPECT_EQ(platform.status[StatusPart::Pointer], "");
}

}  // namespace

}  // namespace tolvane
