// Obtaining the image path, the start-up order and what start-up does with the restored state.
#include <sys/stat.h>

#include <filesystem>

#include "shell/start_up.h"
#include "shell_fixture.h"
#include "support/pipe_watch.h"

namespace tolvane {

namespace {

class StartUpTest : public ShellTest {
protected:
  void SetUp() override {
    romPath = dir.write("game.bin", image.bytes);
    dir.write("tolme.dat", SettingsBytes{}.bytes);
    editor.platform = &platform;
  }
  // The user types text into "Open File" and presses Open until the dialog closes.
  void typeInOpenFile(std::vector<std::string> typed) {
    platform.onDialog(DialogId::OpenFile, [this, typed] {
      for (const std::string& text : typed)
        if (openFileCommand(editor, text)) return;
      ADD_FAILURE() << "the dialog did not close";
    });
  }
};

TEST_F(StartUpTest, ArgumentIsTakenOrRefusedBeforeTheDialogAsks) {
  struct Case {
    std::string argument;
    Messages before;  // boxes before the dialog
    bool asks;
  };
  std::string tooLong(RomPathMaxLength + 1, 'a');
  std::string pipe = dir.file("pipe.bin");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  auto notRegular = [](const std::string& path) {
    return Messages{{"Error", "'" + path + "' is not a regular file (a folder, a device or a pipe); only an image "
                              "file can be edited."}};
  };
  const Case cases[] = {
      {romPath, {}, false},
      {"", {}, true},
      {dir.file("missing.bin"), {{"Error", "File not valid!"}}, true},
      {romPath + "  ", {{"Error", "File not valid!"}}, true},
      {"\"" + romPath + "\"", {{"Error", "File not valid!"}}, true},
      {tooLong, {{"Error", "The image path is 256 characters long; at most 255 are accepted."}}, true},
      // Each of these opens for reading and writing, and would have been edited as an image of no bytes.
      {pipe, notRegular(pipe), true},
      {"/dev/null", notRegular("/dev/null"), true},
      {dir.path().string(), notRegular(dir.path().string()), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    platform = RecordingPlatform{};
    typeInOpenFile({romPath});
    EXPECT_EQ(runEditor(editor, c.argument), 0);
    EXPECT_EQ(platform.shown(), c.before);
    for (const auto& box : platform.boxes) EXPECT_EQ(box.owner, WindowId::None);
    EXPECT_EQ(platform.dialogsRun.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(platform.dialogsRun[0], std::make_pair(DialogId::OpenFile, WindowId::None));
    }
    EXPECT_EQ(editor.state.romPath, romPath);
    EXPECT_EQ(platform.created.size(), 6u);
  }
}

TEST_F(StartUpTest, OpenFileValidatesTheWholeTypedPathAndStaysOpenUntilValid) {
  // A path of exactly 255 characters through nested folders, and a file whose path is a prefix of another.
  std::string deep = dir.path().string() + "/" + std::string(100, 'd') + "/" + std::string(100, 'e');
  ASSERT_LT(deep.size(), RomPathMaxLength - 10);
  std::filesystem::create_directories(deep);
  std::string longPath = deep + "/" + std::string(RomPathMaxLength - deep.size() - 1, 'g');
  ASSERT_EQ(longPath.size(), RomPathMaxLength);
  std::filesystem::copy_file(romPath, longPath);

  typeInOpenFile({romPath + "x", std::string(300, 'b'), "", longPath});
  EXPECT_TRUE(askRomPath(editor));
  EXPECT_EQ(editor.state.romPath, longPath);
  EXPECT_EQ(platform.shown(), (Messages{{"Error", "File not valid!"},
                                        {"Error", "The image path is 300 characters long; at most 255 are accepted."},
                                        {"Error", "File not valid!"}}));
  for (const auto& box : platform.boxes) EXPECT_EQ(box.owner, WindowId::OpenFileDialog);
}

TEST_F(StartUpTest, DialogEndedWithoutPathEndsTheRunBeforeAnythingElse) {
  EXPECT_EQ(runEditor(editor, ""), 1);
  EXPECT_TRUE(platform.created.empty());
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_EQ(readFile(settingsFile), SettingsBytes{}.bytes);
}

// A pipe named tolme.dat held start-up for good, the image claimed, waiting for a writer: it is reported, the
// editor starts with the settings of a first run, and the close leaves the pipe as it is.
TEST_F(StartUpTest, ASettingsPipeIsReportedAndStartUpGoesOnWithoutIt) {
  std::filesystem::remove(settingsFile);
  ASSERT_EQ(mkfifo(settingsFile.c_str(), 0600), 0);
  PipeWatch watch(settingsFile);
  EXPECT_EQ(runEditor(editor, romPath), 0);
  const std::string why = settingsFile + ".\nNot a regular file (a device or a pipe).";
  EXPECT_EQ(platform.shown(), (Messages{{"GetLastError", "Settings not read from " + why},
                                        {"GetLastError", "Settings not saved to " + why}}));
  EXPECT_EQ(platform.created.size(), 6u);
  EXPECT_EQ(editor.state.currentLevel, 0);
  EXPECT_FALSE(watch.opened());
  EXPECT_EQ(std::filesystem::status(settingsFile).type(), std::filesystem::file_type::fifo);
}

TEST_F(StartUpTest, OnlyHiddenFlagsOfExactlyOneHideTheirWindows) {
  SettingsBytes settings;
  settings.hidden(0, 1);  // Map Data
  settings.hidden(1, 0);  // Tile Selection
  settings.hidden(2, 1);  // Room Selection
  settings.hidden(4, 2);  // Object Selection: 2 is not 1
  settings.option(OptionFlags::objectSelection2Hidden, 1);
  dir.write("tolme.dat", settings.bytes);
  EXPECT_EQ(runEditor(editor, romPath), 0);
  EXPECT_EQ(platform.visible, (std::map<WindowId, bool>{{WindowId::Main, true},
                                                         {WindowId::MapData, false},
                                                         {WindowId::TileSelection, true},
                                                         {WindowId::RoomSelection, false},
                                                         {WindowId::ObjectSelection, true},
                                                         {WindowId::ObjectSelection2, false}}));
  // Marks for shown windows only; Object Selection's flag of 2 counts as not shown.
  EXPECT_EQ(platform.menuChecks.count(CommandId(4016)), 0u);
  EXPECT_TRUE(platform.menuChecks[CommandId(4017)]);
  EXPECT_EQ(platform.menuChecks.count(CommandId(4019)), 0u);
  EXPECT_EQ(platform.menuChecks.count(CommandId(5009)), 0u);
}

TEST_F(StartUpTest, RestoredLevelOutOfRangeOpensTheWorldMap) {
  SettingsBytes settings;
  settings.state(0x21, 0, 13, 0, 7);
  dir.write("tolme.dat", settings.bytes);
  platform.onMessageLoop([&] {
    EXPECT_EQ(editor.state.currentLevel, 0);
    EXPECT_EQ(editor.state.selectionMode, 7);  // kept: it matches no mode and paints nothing
    EXPECT_EQ(editor.tables.roomTilePointers[0x21], SyntheticImage::standardTileOffset(0, 0x21));
    EXPECT_EQ(editor.room.cells[0].tile, image.bytes[SyntheticImage::standardTileOffset(0, 0x21)]);
  });
  EXPECT_EQ(runEditor(editor, romPath), 0);
  EXPECT_EQ(platform.menuCheckCalls.front(), std::make_pair(CommandId(4003), true));
  EXPECT_EQ(readFile(settingsFile)[SettingsStateOffset + 2], 0);
}

}  // namespace

}  // namespace tolvane
