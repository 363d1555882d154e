// Edit > Replace in Level... as the user meets it: the question, the questions about unsaved work, the write
// through the gate (refusals included), the words, and the level read again.
#include <gtest/gtest.h>

#include "analysis/analysis_fixture.h"
#include "resources/ui_resources.h"
#include "rom/image_journal.h"
#include "shell/commands.h"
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

TEST_F(LevelReplaceTest, WritesTheLevelsCellsOnceAfterABackupSaysWhatChangedAndReadsTheRoomAgain) {
  replace(ReplaceFields{0, "2F", "0x30"});
  EXPECT_EQ(platform.replaceAsked, (std::vector<ReplaceFields>{{0, "2F", ""}})) << "starts from the selection";
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Replaced tile 2F with 30: 5 cells in 3 rooms changed; 3 cells "
                                                    "written, as 1 room shares its data with another."}}));
  EXPECT_EQ(differences(imageOnDisk(), image.bytes),
            (std::vector<size_t>{SharedTiles + 3, SharedTiles + 200, Tiles10 + 9}))
      << "the shared tiles once, and nothing of level 2";
  EXPECT_EQ(readFile(backupPathFor(romPath)), image.bytes);
  EXPECT_EQ(editor.room.cells[3].tile, 0x30) << "the room shown is read again";
  EXPECT_EQ(editor.state.mapChanged, 0);
}

TEST_F(LevelReplaceTest, AsksAboutTheUnsavedRoomFirstAndCancelWritesNothing) {
  replace(std::nullopt);
  EXPECT_EQ(platform.shown(), Messages{});
  editor.room.cells[0].tile = 0x2F;
  editor.state.mapChanged = 1;
  platform.answers({Answer::No});
  replace(ReplaceFields{0, "2F", "31"});
  Messages shown = platform.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], UnsavedQuestion);
  EXPECT_EQ(shown[1].text, "Replaced tile 2F with 31: 5 cells in 3 rooms changed; 3 cells written, as 1 room "
                           "shares its data with another.");
  EXPECT_EQ(editor.room.cells[0].tile, 0x00) << "the unsaved cell was dropped, not replaced";
}

TEST_F(LevelReplaceTest, CodesThatAreNoneAndNothingToReplaceWriteNothing) {
  const struct {
    ReplaceFields fields;
    Shown said;
  } cases[] = {
      {{0, "2G", "30"}, {"Error", "OLD and NEW must each be a code of one or two hexadecimal digits (00 to FF), as "
                                  "the sheets show it."}},
      {{0, "2F", "0x2f"}, {"Message", "OLD and NEW are the same code; nothing would change."}},
      {{1, "2F", "30"}, {"Message", "No room of World Map holds object 1 code 2F; nothing was written."}},
  };
  for (const auto& c : cases) {
    replace(c.fields);
    EXPECT_EQ(platform.shown(), Messages{c.said});
  }
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_FALSE(std::filesystem::exists(backupPathFor(romPath))) << "no backup for nothing";
}

TEST_F(LevelReplaceTest, TheWriteGateRefusesAReadOnlyEditorAndAWaitingJournal) {
  editor.readOnly = true;
  replace(ReplaceFields{0, "2F", "30"});
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_NE(platform.boxes[0].text.find("read-only"), std::string::npos) << platform.boxes[0].text;
  editor.readOnly = false;
  dir.write("game.bin.journal", {'T', 'V', 'J', 'R', 'N', 'L', '0', '2'});
  platform.shown();
  replace(ReplaceFields{0, "2F", "30"});
  EXPECT_EQ(platform.shown(), (Messages{{"Error", "The image was not changed: a change of it that did not finish "
                                                  "waits beside it to be rolled back."}}));
  EXPECT_EQ(imageOnDisk(), image.bytes);
}

}  // namespace tolvane
