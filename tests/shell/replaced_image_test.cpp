// The editor against another file put in place of its image, and against a second editor: nothing is written
// into a file that is not the one it opened, and only one editor at a time changes an image.
#include <filesystem>
#include <unistd.h>

#include "rom/image_journal.h"
#include "shell/commands.h"
#include "shell/session/image_session.h"
#include "shell/level/room_dialogs.h"
#include "support/child_process.h"
#include "image_safety_fixture.h"

namespace tolvane {

TEST_F(ImageSafetyTest, AFilePutInPlaceOfTheImageIsNotWrittenUntilReopened) {
  struct Case {
    const char* name;
    bool renamed;  // moved over the image (a new file) rather than written into it
  };
  for (const Case& c : {Case{"written over", false}, Case{"moved over", true}}) {
    SCOPED_TRACE(c.name);
    platform = RecordingPlatform{};
    editor = Editor{};
    withTestFiles(editor);
    image = SyntheticImage::standard();
    openImage(0, 0x12);
    ASSERT_TRUE(openImageSession(editor));
    paintCell();
    dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
    EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));

    SyntheticImage other = SyntheticImage::standard();
    other.bytes[other.tilesTable(0) + 5] = 0xAA;
    if (c.renamed)
      std::filesystem::rename(dir.write("other.bin", other.bytes), romPath);
    else
      dir.write("game.bin", other.bytes);
    editor.tables.exits[7] = 0xF3;
    const std::string question = romPath + " is no longer the file this editor opened: another program replaced "
                                           "or changed it.\nNothing was written, so that it is not overwritten with "
                                           "this editor's older tables and rooms.\n\nReopen it? Its tables and the "
                                           "current room are read again, and changes not yet saved are dropped.";
    platform.answers({Answer::No});
    dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
    EXPECT_EQ(platform.shown(), (Messages{{"Message", question}}));
    EXPECT_EQ(imageOnDisk(), other.bytes);
    EXPECT_EQ(editor.tables.exits[7], 0xF3) << "No leaves everything as it was";

    platform.answers({Answer::Yes});
    dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
    EXPECT_EQ(platform.shown(), (Messages{{"Message", question}}));
    EXPECT_EQ(imageOnDisk(), other.bytes);
    EXPECT_EQ(editor.tables.exits[5], 0xAA) << "the tables are the new file's";
    EXPECT_TRUE(editor.claim && editor.claim->covers(romPath));
    // The new file is backed up before its first change, and written from then on.
    editor.tables.exits[7] = 0xF3;
    dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
    EXPECT_TRUE(platform.shown().empty());
    EXPECT_EQ(imageOnDisk()[other.tilesTable(0) + 7], 0xF3);
    EXPECT_EQ(readFile(backupPathFor(romPath)), other.bytes);
  }
  // A file that is gone is said to be gone, and the room's edits stay.
  std::filesystem::remove(romPath);
  paintCell();
  dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
  EXPECT_EQ(platform.shown(), (Messages{{"Error", romPath + " no longer exists: it was moved or deleted after this "
                                                  "editor opened it.\nNothing was written; the changes stay in the "
                                                  "editor."}}));
  EXPECT_NE(editor.state.mapChanged, 0);
}

TEST_F(ImageSafetyTest, ASecondEditorIsToldWhoHasTheImageAndMayOnlyLookOrQuit) {
  openImage(0, 0x12);
  auto second = [&](RecordingPlatform& secondPlatform, Editor& other) {
    other.platform = &secondPlatform;
    other.state.romPath = romPath;
    other.state.currentRoom = 0x12;
    other.directory = loadLevelDirectory(testFiles(), romPath);
    return openImageSession(other);
  };
  {
    // Another process has the image.
    HeldInChild first([this] { new ImageClaimResult(ImageClaim::take(testFiles(), romPath)); });
    RecordingPlatform secondPlatform;
    Editor other;
    withTestFiles(other);
    secondPlatform.answers({Answer::No});
    EXPECT_FALSE(second(secondPlatform, other)) << "No quits";
    EXPECT_EQ(secondPlatform.shown(), (Messages{{"Message", claimedQuestion(first.pid())}}));
  }
  ASSERT_TRUE(openImageSession(editor));
  RecordingPlatform secondPlatform;
  Editor other;
  withTestFiles(other);
  secondPlatform.answers({Answer::Yes});
  ASSERT_TRUE(second(secondPlatform, other));
  EXPECT_EQ(secondPlatform.shown(), (Messages{{"Message", claimedQuestion(getpid())}}));
  EXPECT_TRUE(other.readOnly);

  // It looks: reads work; every write is refused in a plain box and nothing reaches the image.
  loadCurrentLevel(other);
  loadCurrentRoom(other);
  EXPECT_EQ(other.room.cells[0x22].tile, editor.room.cells[0x22].tile);
  other.state.selectedTile = 0x3C;
  mapDataLeftButtonDown(other, 40, 40);
  leftButtonReleased(other);
  dispatchCommand(other, WindowId::Main, CommandId::SaveMap);
  secondPlatform.answers({Answer::No, Answer::Yes});
  dispatchCommand(other, WindowId::Main, CommandId::SaveLevel);
  createRoomCommand(other, CreateRoomUseNothing);
  const Shown refused{"Message", "The image is open read-only: another Tolvane Editor (process " +
                                     std::to_string(getpid()) + ") has it.\nNothing was written."};
  EXPECT_EQ(secondPlatform.shown(),
            (Messages{refused, UnsavedQuestion, refused,
                      {"Message", FirstExpansionQuestion}, refused}));
  EXPECT_EQ(imageOnDisk(), image.bytes);

  // An editor started on it and answered No quits before it makes a window.
  RecordingPlatform quitting;
  Editor third;
  withTestFiles(third);
  third.platform = &quitting;
  quitting.answers({Answer::No});
  EXPECT_EQ(runEditor(third, romPath), 0);
  EXPECT_TRUE(quitting.created.empty());
  EXPECT_EQ(quitting.shown(), (Messages{{"Message", claimedQuestion(getpid())}}));

  // Once the first editor is done with the image, the next one has it.
  editor.claim.reset();
  EXPECT_EQ(ImageClaim::take(testFiles(), romPath).status, ImageClaim::Status::Claimed);
}

}  // namespace tolvane
