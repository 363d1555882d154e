// Nothing is lost without a question: the room's and the level's questions before closing and before another
// level, the flag that says the level's tables were changed, and the question when no backup can be made.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "resources/ui_resources.h"
#include "rom/image_file.h"
#include "shell/commands.h"
#include "shell/level/room_dialogs.h"
#include "shell/level/room_saving.h"
#include "shell/editing/undo_history.h"
#include "shell_fixture.h"
#include "support/child_process.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

const Shown LevelQuestion{"Message", "Level has been changed but not saved!\nWould you like to save now?"};
constexpr uint8_t Room = 0x12;

class UnsavedWorkTest : public ShellTest {
protected:
  void SetUp() override { openImage(0, Room); }

  void paintCell() {
    editor.state.selectedTile = 0x3C;
    mapDataLeftButtonDown(editor, 40, 40);  // cell 0x22
    leftButtonReleased(editor);
  }
  // Exits stored with OK in Room Properties: a change of the level's tables.
  void changeExits() { roomPropertiesCommand(editor, RoomPropertiesOk, {true, false, false, true}); }

  uint8_t storedTile() { return imageOnDisk()[SyntheticImage::standardTileOffset(0, Room) + 0x22]; }
  uint8_t storedExits() { return imageOnDisk()[image.tilesTable(0) + Room]; }
};

TEST_F(UnsavedWorkTest, ClosingAsksAboutTheRoomThenTheLevelWithEachAnswer) {
  struct Case {
    const char* name;
    std::initializer_list<Answer> answers;
    bool closes;
    bool roomSaved, levelSaved;
    size_t questions;
  };
  const Case cases[] = {
      {"Yes, Yes", {Answer::Yes, Answer::Yes}, true, true, true, 2},
      {"No, No", {Answer::No, Answer::No}, true, false, false, 2},
      {"Yes, No", {Answer::Yes, Answer::No}, true, true, false, 2},
      {"Cancel at the room", {Answer::Cancel}, false, false, false, 1},
      {"No, then Cancel at the level", {Answer::No, Answer::Cancel}, false, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openImage(0, Room);
    paintCell();
    changeExits();
    uint8_t tileBefore = storedTile(), exitsBefore = storedExits();
    platform.answers(c.answers);
    EXPECT_EQ(mainWindowCloseRequested(editor), c.closes);
    Messages shown = platform.shown();
    Messages expected{UnsavedQuestion, LevelQuestion};
    expected.resize(c.questions);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(platform.boxes.back().withCancel);
    EXPECT_EQ(platform.boxes.back().owner, WindowId::Main);
    EXPECT_EQ(storedTile() == 0x3C, c.roomSaved);
    EXPECT_EQ(storedExits() == 0xF9, c.levelSaved);
    if (!c.roomSaved) {
      EXPECT_EQ(storedTile(), tileBefore);
    }
    if (!c.levelSaved) {
      EXPECT_EQ(storedExits(), exitsBefore);
    }
    // Staying open keeps everything that was not saved, to be asked about again.
    if (!c.closes) {
      EXPECT_EQ(editor.state.mapChanged, 1);
      EXPECT_TRUE(editor.state.tablesChanged);
    }
    editor.state.mapChanged = 0;
    editor.state.tablesChanged = false;
  }
}

TEST_F(UnsavedWorkTest, NothingUnsavedClosesWithoutAQuestion) {
  // OK with the boxes as they show the stored exits changes nothing.
  RoomPropertiesContent shown = roomPropertiesOnOpen(editor);
  editor.tables.exits[Room] |= 0xF0;
  roomPropertiesCommand(editor, RoomPropertiesOk, shown.exits);
  EXPECT_FALSE(editor.state.tablesChanged);
  EXPECT_TRUE(mainWindowCloseRequested(editor));
  EXPECT_TRUE(platform.shown().empty());
}

TEST_F(UnsavedWorkTest, AFailedSaveKeepsTheEditorOpen) {
  paintCell();
  // The room's data lies outside the image: its save fails with an "Error" box.
  editor.tables.roomTilePointers[Room] = uint32_t(image.bytes.size()) - 0x10;
  platform.answers({Answer::Yes});
  EXPECT_FALSE(mainWindowCloseRequested(editor));
  Messages shown = platform.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].caption, "Error");
  EXPECT_EQ(editor.state.mapChanged, 1);
}

TEST_F(UnsavedWorkTest, EveryTableChangeIsFlaggedAndALoadOrASaveClearsTheFlag) {
  auto flaggedBy = [&](const char* name, auto change) {
    openImage(0, Room);
    editor.state.tablesChanged = false;
    change();
    EXPECT_TRUE(editor.state.tablesChanged) << name;
  };
  flaggedBy("OK with other exits", [&] { changeExits(); });
  flaggedBy("Delete this Room", [&] { roomPropertiesCommand(editor, RoomPropertiesDeleteRoom, {}); });
  flaggedBy("Use locations from buffer", [&] {
    roomPropertiesCommand(editor, RoomPropertiesCopyToBuffer, {});
    editor.state.currentRoom = 0x13;
    EXPECT_TRUE(createRoomCommand(editor, CreateRoomShareBuffered));
  });
  flaggedBy("Use nothing", [&] {
    platform.answers({Answer::Yes});
    EXPECT_TRUE(createRoomCommand(editor, CreateRoomUseNothing));
  });
  platform.shown();

  dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
  EXPECT_FALSE(editor.state.tablesChanged);
  // Undoing a room operation after the save puts the tables back as they were before it: changed again.
  undoEdit(editor);
  EXPECT_TRUE(editor.state.tablesChanged);
  dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
  changeExits();
  platform.answers({Answer::No});
  dispatchCommand(editor, WindowId::Main, CommandId::LevelWorldMap + 1);
  EXPECT_FALSE(editor.state.tablesChanged);
}

// Cancel at the room's question (or at the level's, after No at the room's) wherever the editor would go: it
// stays in the room with its edits and the level's changes, marked changed, and writes nothing.
TEST_F(UnsavedWorkTest, CancelStaysInTheRoomWithItsChangesWhereverTheEditorWouldGo) {
  struct Case {
    const char* name;
    std::initializer_list<Answer> answers;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"an arrow key", {Answer::Cancel}, [&] { navigateRoom(editor, Direction::Right); }},
      {"a click in Room Selection", {Answer::Cancel}, [&] { roomSelectionLeftClick(editor, 1, 1); }},
      {"another level, Cancel at the room", {Answer::Cancel},
       [&] { dispatchCommand(editor, WindowId::Main, CommandId::LevelWorldMap + 1); }},
      {"another level, Cancel at the level", {Answer::No, Answer::Cancel},
       [&] { dispatchCommand(editor, WindowId::Main, CommandId::LevelWorldMap + 1); }},
      {"Save Level", {Answer::Cancel}, [&] { dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel); }},
      {"Export Patch", {Answer::Cancel}, [&] { dispatchCommand(editor, WindowId::Main, CommandId::ExportPatch); }},
  };
  std::vector<uint8_t> before = imageOnDisk();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openImage(0, Room);
    paintCell();
    changeExits();
    platform.shown();
    platform.answers(c.answers);
    c.leave();
    EXPECT_EQ(platform.shown().size(), c.answers.size());
    EXPECT_TRUE(platform.boxes.back().withCancel);
    EXPECT_EQ(editor.state.currentLevel, 0);
    EXPECT_EQ(editor.state.currentRoom, Room);
    EXPECT_EQ(editor.state.mapChanged, 1);
    EXPECT_TRUE(editor.state.tablesChanged);
    EXPECT_EQ(editor.room.cells[0x22].tile, 0x3C);
    EXPECT_EQ(platform.titles[WindowId::MapData], MapDataChangedTitle);
    EXPECT_TRUE(platform.fileDialogs.empty());
    EXPECT_EQ(imageOnDisk(), before);
  }
}

TEST_F(UnsavedWorkTest, AnotherLevelIsChosenAfterTheRoomsQuestionThenTheLevels) {
  paintCell();
  changeExits();
  platform.answers({Answer::No, Answer::Yes});
  dispatchCommand(editor, WindowId::Main, CommandId::LevelWorldMap + 1);
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion, LevelQuestion}));
  EXPECT_TRUE(platform.boxes.back().withCancel);
  EXPECT_EQ(editor.state.currentLevel, 1);
  EXPECT_NE(storedTile(), 0x3C);
  EXPECT_EQ(storedExits(), 0xF9);

  // No drops the level's changes: they are read back from the image.
  changeExits();
  platform.answers({Answer::No});
  dispatchCommand(editor, WindowId::Main, CommandId::LevelWorldMap);
  EXPECT_EQ(platform.shown(), (Messages{LevelQuestion}));
  EXPECT_EQ(editor.state.currentLevel, 0);
  EXPECT_EQ(editor.tables.exits[Room], 0xF9);
}

TEST_F(UnsavedWorkTest, ALevelWhoseSaveFailsIsNotLeft) {
  changeExits();
  editor.tables.exitsAndTilePointersLoaded = false;  // a table not read whole is never written back
  platform.answers({Answer::Yes});
  dispatchCommand(editor, WindowId::Main, CommandId::LevelWorldMap + 1);
  Messages shown = platform.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].caption, "Error");
  EXPECT_EQ(editor.state.currentLevel, 0);
  EXPECT_TRUE(editor.state.tablesChanged);
}

TEST_F(UnsavedWorkTest, WithoutABackupTheUserIsAskedAndYesHoldsForTheRun) {
  // A folder (not empty, so it stays) where the backup would go: the copy cannot be put in place.
  std::filesystem::create_directory(backupPathFor(romPath));
  dir.write("game.bin.bak/keep", {1});
  const std::string question = "No backup of the image could be made (" + backupPathFor(romPath) +
                               " could not be put in place). Write to the image without a backup?";
  paintCell();
  platform.answers({Answer::No});
  dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", question}}));
  EXPECT_NE(storedTile(), 0x3C);
  EXPECT_EQ(editor.state.mapChanged, 1);

  platform.answers({Answer::Yes});
  dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", question}, {"Message", "Map saved."}}));
  EXPECT_EQ(storedTile(), 0x3C);

  changeExits();
  dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(storedExits(), 0xF9);
  EXPECT_FALSE(std::filesystem::is_regular_file(backupPathFor(romPath)));
}

TEST_F(UnsavedWorkTest, AFolderWhereNoFileCanBeMadeIsToldAtOnceAndNothingIsAsked) {
  // No new file can be opened once the image is (the lowest free descriptor is the last allowed), as in a folder
  // the user may not write to: neither the backup's copy nor the journal can be made.
  paintCell();
  int status = runInChild([this] {
    int lowest = dup(0);
    close(lowest);
    rlimit limit{rlim_t(lowest + 1), rlim_t(lowest + 1)};
    setrlimit(RLIMIT_NOFILE, &limit);
    dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
    Messages shown = platform.shown();
    bool told = shown.size() == 1 && shown[0].caption == "Error" &&
                shown[0].text.find("no new file can be made in the image's folder") != std::string::npos;
    _exit(told && editor.state.mapChanged == 1 ? 0 : 1);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(imageOnDisk(), image.bytes);
}

}  // namespace

}  // namespace tolvane
