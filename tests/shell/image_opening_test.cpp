// Opening another image while the editor runs (File > Open..., Open Recent, a dropped file): the closing
// questions first, the one-editor claim moved, the settings of each image beside it, and the recent images.
#include <filesystem>

#include "resources/ui_resources.h"
#include "rom/image_journal.h"
#include "shell/commands.h"
#include "shell/image_opening.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

class ImageOpeningTest : public ShellTest {
protected:
  void SetUp() override {
    romPath = dir.write("first.bin", image.bytes);
    editor.platform = &platform;
    // The other image has settings of its own: level 2 at room 0x30, both layers shown, and its own window places.
    std::filesystem::create_directory(dir.path() / "other");
    other = dir.write("other/second.bin", image.bytes);
    SettingsBytes settings;
    settings.state(0x30, 0x11, 2, 0x22, SelectionMode::Tile);
    settings.option(OptionFlags::showObjects1, 1);
    settings.position(1, 0x00500050);
    dir.write("other/tolme.dat", settings.bytes);
  }

  void paintCell() {
    editor.state.selectedTile = 0x3C;
    mapDataLeftButtonDown(editor, 40, 40);
    leftButtonReleased(editor);
  }

  std::string other;
};

}  // namespace

TEST_F(ImageOpeningTest, OpenAsksAsClosingDoesThenMovesTheClaimAndReadsTheImagesOwnSettings) {
  platform.onMessageLoop([&] {
    uint32_t mapDataPlace = editor.state.windowPositions[WindowSlot::MapData];
    paintCell();
    // Cancel at the room's question: nothing changes, the claim stays.
    platform.filePaths({other});
    platform.answers({Answer::Cancel});
    dispatchCommand(editor, WindowId::Main, CommandId::Open);
    EXPECT_EQ(editor.state.romPath, romPath);
    EXPECT_EQ(editor.state.mapChanged, 1);
    EXPECT_EQ(ImageClaim::take(testFiles(), other).status, ImageClaim::Status::Claimed);

    platform.filePaths({other});
    platform.answers({Answer::No});
    dispatchCommand(editor, WindowId::Main, CommandId::Open);
    EXPECT_EQ(platform.fileDialogs.back(), (RecordingPlatform::FileDialog{WindowId::Main, FileChoice::Open,
                                                                          "Open Image", romPath}));
    EXPECT_EQ(editor.state.romPath, other);
    EXPECT_EQ(editor.state.currentLevel, 2);
    EXPECT_EQ(editor.state.currentRoom, 0x30);
    EXPECT_EQ(editor.state.mapChanged, 0);
    EXPECT_EQ(editor.history.position, 0u);
    EXPECT_FALSE(editor.buffer.filled);
    EXPECT_TRUE(platform.menuChecks[CommandId::Objects]);
    EXPECT_TRUE(platform.menuChecks[CommandId::LevelWorldMap + 2]);
    EXPECT_FALSE(platform.menuChecks[CommandId::LevelWorldMap]);
    // The windows stay where the user has them.
    EXPECT_EQ(editor.state.windowPositions[WindowSlot::MapData], mapDataPlace);
    // The claim moved: the first image is free, the second is this editor's.
    EXPECT_EQ(ImageClaim::take(testFiles(), romPath).status, ImageClaim::Status::Claimed);
    EXPECT_EQ(ImageClaim::take(testFiles(), other).status, ImageClaim::Status::ClaimedByOther);
    EXPECT_EQ(platform.recent, (std::vector<std::string>{other, romPath}));
    EXPECT_EQ(platform.menuItems[CommandId::OpenRecentFirst].text, "&1 " + other);
    EXPECT_EQ(platform.menuItems[CommandId::OpenRecentFirst + 1].text, "&2 " + romPath);
    EXPECT_EQ(platform.menuItems[CommandId::OpenRecentFirst + 2].text, "");

    // Open Recent's second item goes back to the first image, whose settings were written when it was left.
    dispatchCommand(editor, WindowId::Main, CommandId::OpenRecentFirst + 1);
    EXPECT_EQ(editor.state.romPath, romPath);
    EXPECT_EQ(platform.recent, (std::vector<std::string>{romPath, other}));
  });
  EXPECT_EQ(runEditor(editor, romPath), 0);
  EXPECT_EQ(imageOnDisk(), image.bytes) << "No dropped the room's edit";
  EXPECT_EQ(readFile(dir.file("tolme.dat")).size(), SettingsFileSize);
  EXPECT_EQ(readFile(dir.file("other/tolme.dat"))[SettingsStateOffset + 2], 2) << "the second image's level";
}

TEST_F(ImageOpeningTest, WhatCannotBeOpenedLeavesTheEditorOnItsImage) {
  ImageClaimResult held = ImageClaim::take(testFiles(), other);  // as another editor would
  platform.onMessageLoop([&] {
    platform.shown();
    EXPECT_FALSE(openAnotherImage(editor, dir.path().string()));
    EXPECT_EQ(platform.shown().at(0).caption, "Error");
    EXPECT_FALSE(openAnotherImage(editor, dir.file("missing.bin")));
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "File not valid!"}}));
    platform.answers({Answer::No});
    EXPECT_FALSE(openAnotherImage(editor, other));
    Messages asked = platform.shown();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("Open it read-only"), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("(No keeps " + romPath + " open.)"), std::string::npos) << asked[0].text;
    EXPECT_EQ(editor.state.romPath, romPath);
    EXPECT_FALSE(editor.readOnly);
    // Yes looks at it read-only, as a second editor at start-up would.
    platform.answers({Answer::Yes});
    EXPECT_TRUE(openAnotherImage(editor, other));
    EXPECT_TRUE(editor.readOnly);
  });
  EXPECT_EQ(runEditor(editor, romPath), 0);
  EXPECT_EQ(ImageClaim::take(testFiles(), romPath).status, ImageClaim::Status::Claimed);
}

TEST_F(ImageOpeningTest, TheRecentImagesAreTheLastEightEachOnceNewestFirst) {
  openImage();
  for (int i = 0; i < 10; ++i) {
    editor.state.romPath = dir.file("image" + std::to_string(i) + ".bin");
    rememberCurrentImage(editor);
  }
  editor.state.romPath = dir.path().string() + "/./image5.bin";  // a path already listed, written otherwise
  rememberCurrentImage(editor);
  std::vector<std::string> expected = {dir.file("image5.bin")};
  for (int i : {9, 8, 7, 6, 4, 3, 2}) expected.push_back(dir.file("image" + std::to_string(i) + ".bin"));
  EXPECT_EQ(platform.recent, expected);
  EXPECT_EQ(platform.menuItems[CommandId::OpenRecentLast].text, "&8 " + dir.file("image2.bin"));
}

}  // namespace tolvane
