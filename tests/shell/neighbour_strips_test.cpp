// View > Neighbours: the touching row or column of each room around the current one, nothing at the grid's
// edge or for a room without data, and a click on a strip going there as an arrow key does.
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/editing/editing_tools.h"
#include "shell/level/neighbour_strips.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

class NeighbourStripsTest : public ShellTest {
protected:
  void SetUp() override {
    openImage(2, 0x37);
    clearHistory(editor);
  }
  RoomData roomOnDisk(uint8_t room) {
    RoomData data;
    loadRoom(testFiles(), romPath, editor.tables, room, data);
    return data;
  }
};

TEST_F(NeighbourStripsTest, StripsHoldTheTouchingCellsOfEachNeighbourAndNothingPastTheGrid) {
  editor.tables.roomTilePointers[0x38] = EmptyRoomOffset;  // the room right of 0x37 has no data
  dispatchCommand(editor, WindowId::Main, CommandId::Neighbours);
  EXPECT_TRUE(platform.menuChecks[CommandId::Neighbours]);
  EXPECT_TRUE(platform.preferences["view/neighbours"]);
  const struct {
    Direction side;
    uint8_t room;
    int firstCell, step, count;
  } strips[] = {{Direction::Up, 0x27, 160, 1, 16}, {Direction::Down, 0x47, 0, 1, 16},
                {Direction::Left, 0x36, 15, 16, 11}};
  for (const auto& s : strips) {
    SCOPED_TRACE(int(s.side));
    const auto& strip = neighbourStrip(editor, s.side);
    ASSERT_TRUE(strip);
    RoomData data = roomOnDisk(s.room);
    for (int i = 0; i < s.count; ++i) {
      EXPECT_EQ((*strip)[size_t(i)].tile, data.cells[size_t(s.firstCell + s.step * i)].tile) << i;
      EXPECT_EQ((*strip)[size_t(i)].objects, data.cells[size_t(s.firstCell + s.step * i)].objects) << i;
    }
  }
  EXPECT_FALSE(neighbourStrip(editor, Direction::Right));

  // In the top-left corner only the rooms right and below are there.
  editor.state.currentRoom = 0x00;
  refreshViews(editor);
  EXPECT_FALSE(neighbourStrip(editor, Direction::Up));
  EXPECT_FALSE(neighbourStrip(editor, Direction::Left));
  EXPECT_TRUE(neighbourStrip(editor, Direction::Right));
  EXPECT_TRUE(neighbourStrip(editor, Direction::Down));
}

TEST_F(NeighbourStripsTest, AClickOnAStripGoesThereAskingAboutUnsavedChangesAsArrowsDo) {
  dispatchCommand(editor, WindowId::Main, CommandId::Neighbours);
  mapDataLeftButtonDown(editor, 40, 40);
  leftButtonReleased(editor);
  platform.answers({Answer::No});
  neighbourClicked(editor, Direction::Down);
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion}));
  EXPECT_EQ(editor.state.currentRoom, 0x47);
  EXPECT_EQ(editor.state.mapChanged, 0);
  editor.state.currentRoom = 0xF7;
  neighbourClicked(editor, Direction::Down);  // off the grid: nothing happens
  EXPECT_EQ(editor.state.currentRoom, 0xF7);
  EXPECT_TRUE(platform.shown().empty());
}

}  // namespace

}  // namespace tolvane
