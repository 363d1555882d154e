// Edit > Replace in Level... as the user meets it: the question, the questions about unsaved work, the write
// through the gate (refusals included), the words, and the level read again.
#include <gtest/gtest.h>

#include "analysis/analysis_fixture.h"
#include "resources/ui_resources.h"
#include "rom/image_journal.h"
#include "shell/commands.h"
#include "shell/editing/level_edits.h"
#include "windows/tool_windows.h"
#include "shell_fixture.h"

namespace tolvane {

namespace {

// World Map: rooms 0x77 and 0x78 share their tiles, which hold tile 2F at cells 3 and 200; 0x10 has its own
// tiles, tile 2F at cell 9. Level 2 of the directory: room 0x73, tile 2F at cell 5, which is not replaced.
class LevelReplaceTest : public ShellTest {
protected:
  static constexpr uint32_t SharedTiles = 0x60000, Tiles10 = 0x60700, Tiles73 = 0x60A00;
  LevelReplaceTest() {
    image = emptyLevelsImage();
    image.setRoom(0, 0x77, 1, SharedTiles, 0x60100);
    image.setRoom(0, 0x78, 2, SharedTiles, 0x60400);
    image.setRoom(0, 0x10, 0, Tiles10, 0x60800);
    image.setRoom(2, 0x73, 0, Tiles73, 0x60B00);
    image.put(SharedTiles + 3, {0x2F});
    image.put(SharedTiles + 200, {0x2F});
    image.put(Tiles10 + 9, {0x2F});
    image.put(Tiles73 + 5, {0x2F});
    openImage(0, 0x77);
    editor.state.selectedTile = 0x2F;
  }
  void replace(std::optional<ReplaceFields> answer) {
    platform.replaceAnswers({answer});
    dispatchCommand(editor, WindowId::Main, CommandId::ReplaceInLevel);
  }
};

}  // namespace

TEST_F(LevelReplaceTest, ChangesTheLevelInMemoryAsOneStepThatSaveAllWrites) {
  replace(ReplaceFields{0, "2F", "0x30"});
  EXPECT_EQ(platform.replaceAsked, (std::vector<ReplaceFields>{{0, "2F", ""}})) << "starts from the selection";
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Replaced tile 2F with 30: 5 cells in 3 rooms changed; Save "
                                                    "All (Ctrl+S) writes them, Undo takes them back."}}));
  EXPECT_EQ(imageOnDisk(), image.bytes) << "nothing is written yet";
  EXPECT_EQ(editor.room.cells[3].tile, 0x30);
  EXPECT_EQ(editor.state.mapChanged, 1);
  // 0x78 shows the current room's tiles, which it shares: Save All writes them once, for 0x77.
  EXPECT_EQ(unsavedRooms(editor), (std::vector<uint8_t>{0x10, 0x77}));
  EXPECT_EQ(platform.menuItems[CommandId::Undo].text, "&Undo Replace in Level\tCtrl+Z");

  dispatchCommand(editor, WindowId::Main, CommandId::SaveAll);
  EXPECT_EQ(differences(imageOnDisk(), image.bytes),
            (std::vector<size_t>{SharedTiles + 3, SharedTiles + 200, Tiles10 + 9}))
      << "the shared tiles once, and nothing of level 2";
  EXPECT_EQ(readFile(backupPathFor(romPath)), image.bytes);
  EXPECT_TRUE(unsavedRooms(editor).empty());
}

TEST_F(LevelReplaceTest, ReplacesTheUnsavedCellsTooAndUndoPutsEveryRoomBack) {
  replace(std::nullopt);
  EXPECT_EQ(platform.shown(), Messages{});
  mapDataLeftButtonDown(editor, 5, 5);  // tile 2F painted into cell 0
  leftButtonReleased(editor);
  replace(ReplaceFields{0, "2F", "31"});
  Messages shown = platform.shown();
  ASSERT_EQ(shown.size(), 1u) << "no question: nothing is left or written";
  EXPECT_EQ(shown[0].text, "Replaced tile 2F with 31: 7 cells in 3 rooms changed; Save All (Ctrl+S) writes them, "
                           "Undo takes them back.");
  EXPECT_EQ(editor.room.cells[0].tile, 0x31);
  dispatchCommand(editor, WindowId::Main, CommandId::Undo);
  EXPECT_EQ(editor.room.cells[0].tile, 0x2F);
  EXPECT_EQ(editor.room.cells[3].tile, 0x2F);
  EXPECT_EQ(unsavedRooms(editor), (std::vector<uint8_t>{0x77})) << "the room's own edit stays";
  EXPECT_EQ(levelRoomCells(editor, 0x78).cells[0].tile, 0x2F) << "and shows in the room sharing its tiles";
}

TEST_F(LevelReplaceTest, CodesThatAreNoneAndNothingToReplaceChangeNothing) {
  const struct {
    ReplaceFields fields;
    Shown said;
  } cases[] = {
      {{0, "2G", "30"}, {"Error", "OLD and NEW must each be a code of one or two hexadecimal digits (00 to FF), as "
                                  "the sheets show it."}},
      {{0, "2F", "0x2f"}, {"Message", "OLD and NEW are the same code; nothing would change."}},
      {{1, "2F", "30"}, {"Message", "No room of World Map holds object 1 code 2F; nothing was changed."}},
  };
  for (const auto& c : cases) {
    replace(c.fields);
    EXPECT_EQ(platform.shown(), Messages{c.said});
  }
  EXPECT_TRUE(unsavedRooms(editor).empty());
  EXPECT_EQ(imageOnDisk(), image.bytes);
}

}  // namespace tolvane
