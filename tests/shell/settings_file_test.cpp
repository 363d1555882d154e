// The settings file: where it lies, what is read and written under which option, that it is made whole when
// missing and never cut or written past its layout.
#include <sys/stat.h>

#include <filesystem>

#include "support/test_files.h"
#include "rom/file_handle.h"
#include "rom/first_run_settings.h"
#include "shell/start_up.h"
#include "shell/session/settings_file.h"
#include "shell_fixture.h"
#include "support/pipe_watch.h"

namespace tolvane {

namespace {

TEST(SettingsPath, DirectoryPartEndsAtTheLastSlashOrBackslash) {
  const std::pair<std::string, std::string> cases[] = {
      {"D:\\data\\image.bin", "D:\\data\\tolme.dat"},
      {"/home/user/games/image.bin", "/home/user/games/tolme.dat"},
      {"image.bin", "tolme.dat"},
      {"D:\\data\\", "D:\\data\\tolme.dat"},
      {"/home/user/", "/home/user/tolme.dat"},
      {"/mixed\\dir/image.bin", "/mixed\\dir/tolme.dat"},
      {"/mixed/dir\\image.bin", "/mixed/dir\\tolme.dat"},
      {std::string(245, 'd') + "/x.bin", std::string(245, 'd') + "/tolme.dat"},  // 246 + 9: exactly 255
  };
  for (const auto& [rom, expected] : cases) EXPECT_EQ(settingsPath(rom), expected) << rom;
  // A directory part of 247 characters leaves no room for the name: refused, not cut.
  EXPECT_FALSE(settingsPath(std::string(246, 'd') + "/y.bin"));
  EXPECT_FALSE(settingsPath(std::string(300, 'd') + "\\y.bin"));
}

class SettingsFileTest : public ShellTest {
protected:
  void SetUp() override {
    romPath = dir.file("game.bin");
    editor.platform = &platform;
    editor.state.romPath = romPath;
  }

  // A file in which every byte tells its offset, so that a field read from the wrong place shows.
  static std::vector<uint8_t> patterned(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
  }
};

TEST_F(SettingsFileTest, ReaderTakesEachFieldFromItsOffsetAndTheStatePartOnlyWhenSaved) {
  for (uint8_t noSaveState : {0, 1, 2}) {
    SCOPED_TRACE(int(noSaveState));
    std::vector<uint8_t> file = patterned(SettingsFileSize);
    file[SettingsOptionsOffset + OptionFlags::noSaveState] = noSaveState;
    file[SettingsStateOffset + 2] = 9;  // a level in range
    dir.write("tolme.dat", file);
    editor.state = EditorState{};
    editor.state.romPath = romPath;
    readSettings(editor);
    const EditorState& state = editor.state;
    auto u32 = [&](size_t at) {
      return uint32_t(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    for (int slot = 0; slot < 6; ++slot) {
      EXPECT_EQ(state.windowPositions[slot], u32(8 * slot));
      EXPECT_EQ(state.windowSizes[slot], u32(8 * slot + 4));
    }
    EXPECT_EQ(state.windowPositions[6], 0u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(state.windowHidden[i], file[48 + i]);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(state.options[i], file[55 + i]);
    bool stateRead = noSaveState == 0;
    EXPECT_EQ(state.currentRoom, stateRead ? file[311] : 0);
    EXPECT_EQ(state.selectedTile, stateRead ? file[312] : 0);
    EXPECT_EQ(state.currentLevel, stateRead ? 9 : 0);
    EXPECT_EQ(state.selectedObject, stateRead ? file[314] : 0);
    EXPECT_EQ(state.selectionMode, stateRead ? file[315] : 0);
    EXPECT_EQ(state.freedRooms.count, 0);
    EXPECT_TRUE(platform.boxes.empty());
  }
}

TEST_F(SettingsFileTest, AStoredLevelTheEditorDoesNotHaveOpensTheWorldMap) {
  const std::pair<uint8_t, uint8_t> cases[] = {{0, 0}, {10, 10}, {11, 0}, {12, 0}, {0xFF, 0}};
  for (auto [stored, opened] : cases) {
    SCOPED_TRACE(int(stored));
    std::vector<uint8_t> file(SettingsFileSize, 0);
    file[SettingsStateOffset + 2] = stored;
    dir.write("tolme.dat", file);
    editor.state = EditorState{};
    editor.state.romPath = romPath;
    readSettings(editor);
    EXPECT_EQ(editor.state.currentLevel, opened);
  }
}

TEST_F(SettingsFileTest, ShortFileFillsOnlyTheFieldsItHoldsWhole) {
  struct Case {
    size_t size;
    int positionsRead;  // whole u32 fields of the window part
    int hiddenRead;
    int optionsRead;
  };
  const Case cases[] = {{0, 0, 0, 0},     {6, 1, 0, 0},      {48, 12, 0, 0},
                        {50, 12, 2, 0},   {100, 12, 7, 45},  {311, 12, 7, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<uint8_t> file(c.size, 0x11);
    if (c.size > 58) file[58] = 0;  // state saved, but past the end
    dir.write("tolme.dat", file);
    editor.state = EditorState{};
    editor.state.romPath = romPath;
    editor.state.currentRoom = 0x44;
    readSettings(editor);
    const EditorState& state = editor.state;
    for (int field = 0; field < 12; ++field) {
      uint32_t value = field % 2 ? state.windowSizes[field / 2] : state.windowPositions[field / 2];
      EXPECT_EQ(value, field < c.positionsRead ? 0x11111111u : 0u) << field;
    }
    for (int i = 0; i < 7; ++i) EXPECT_EQ(state.windowHidden[i], i < c.hiddenRead ? 0x11 : 0);
    for (int i = 0; i < 256; ++i)
      EXPECT_EQ(state.options[i], i == 3 && c.size > 58 ? 0 : i < c.optionsRead ? 0x11 : 0) << i;
    EXPECT_EQ(state.currentRoom, 0x44);
    EXPECT_EQ(readFile(settingsFile).size(), c.size);
  }
}

TEST_F(SettingsFileTest, WriterLeavesOutTheDisabledPartsAndNeverTouchesBytesPastTheLayout) {
  struct Case {
    uint8_t noSaveWindowPositions;
    uint8_t noSaveState;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{2, 2}}) {
    SCOPED_TRACE(testing::Message() << int(c.noSaveWindowPositions) << "/" << int(c.noSaveState));
    std::vector<uint8_t> before = patterned(SettingsFileSize + 100);
    dir.write("tolme.dat", before);
    EditorState& state = editor.state;
    state = EditorState{};
    state.romPath = romPath;
    for (int slot = 0; slot < 7; ++slot) {
      state.windowPositions[slot] = 0x01020304u * (slot + 1);
      state.windowSizes[slot] = 0x0A0B0C0Du + slot;
      state.windowHidden[slot] = uint8_t(slot % 3);
    }
    for (int i = 0; i < 256; ++i) state.options[i] = uint8_t(255 - i);
    state.options[OptionFlags::noSaveWindowPositions] = c.noSaveWindowPositions;
    state.options[OptionFlags::noSaveState] = c.noSaveState;
    state.currentRoom = 0x91;
    state.selectedTile = 0x92;
    state.currentLevel = 3;
    state.selectedObject = 0x94;
    state.selectionMode = 2;
    state.freedRooms.count = 2;
    state.freedRooms.entries[0] = 0xDEADBEEF;  // entry 0 is not stored
    state.freedRooms.entries[1] = 0x00100200;
    state.freedRooms.entries[2] = 0x00100500;
    state.freedRooms.entries[1024] = 0x11223344;  // past the count, written as it stands
    writeSettings(editor);

    std::vector<uint8_t> expected = before;
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) expected[at + i] = uint8_t(v >> (8 * i));
    };
    if (c.noSaveWindowPositions == 0)
      for (int slot = 0; slot < 6; ++slot) {
        put32(8 * slot, state.windowPositions[slot]);
        put32(8 * slot + 4, state.windowSizes[slot]);
      }
    for (int i = 0; i < 7; ++i) expected[48 + i] = state.windowHidden[i];
    for (int i = 0; i < 256; ++i) expected[55 + i] = state.options[i];
    if (c.noSaveState == 0) {
      uint8_t values[] = {0x91, 0x92, 3, 0x94, 2};
      for (int i = 0; i < 5; ++i) expected[311 + i] = values[i];
    }
    expected[316] = 2;
    expected[317] = 0;
    for (size_t entry = 1; entry <= 1024; ++entry) put32(318 + 4 * (entry - 1), state.freedRooms.entries[entry]);
    EXPECT_EQ(differences(readFile(settingsFile), expected), std::vector<size_t>{});
    EXPECT_TRUE(platform.boxes.empty());
  }
}

TEST_F(SettingsFileTest, ShortFileIsLengthenedOnlyUpToTheLayout) {
  dir.write("tolme.dat", std::vector<uint8_t>(20, 0x55));
  editor.state.options[OptionFlags::noSaveWindowPositions] = 1;
  writeSettings(editor);
  std::vector<uint8_t> after = readFile(settingsFile);
  ASSERT_EQ(after.size(), SettingsFileSize);
  EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 20), std::vector<uint8_t>(20, 0x55));
}

// No file is a first run: the game's own pictures, both object layers and the World Map's start room, with no
// word said, and the file made whole at close. A file of zeros, as older runs and images keep, means what it
// always meant: the built-in pictures, no layers, room 0.
TEST_F(SettingsFileTest, AMissingFileStartsAsAFirstRunAndAFileOfZerosKeepsItsMeaning) {
  readSettings(editor);
  const EditorState& state = editor.state;
  for (int option : {OptionFlags::tilesFromImage, OptionFlags::objects1FromImage, OptionFlags::objects2FromImage,
                     OptionFlags::showObjects1, OptionFlags::showObjects2})
    EXPECT_EQ(state.options[option], 1) << "option byte " << option;
  EXPECT_EQ(state.options[OptionFlags::noSaveState], 0);
  EXPECT_EQ(state.currentLevel, 0);
  EXPECT_EQ(state.currentRoom, LevelStartRooms[0]);
  EXPECT_EQ(state.windowPositions, (std::array<uint32_t, 7>{}));
  writeSettings(editor);
  EXPECT_TRUE(platform.shown().empty());
  std::array<uint8_t, SettingsFileSize> firstRun = firstRunSettings();
  EXPECT_EQ(readFile(settingsFile), std::vector<uint8_t>(firstRun.begin(), firstRun.end()));

  std::unique_ptr<Editor> zeros = withTestFiles(std::make_unique<Editor>());
  zeros->platform = &platform;
  zeros->state.romPath = editor.state.romPath;
  dir.write("tolme.dat", std::vector<uint8_t>(SettingsFileSize, 0));
  readSettings(*zeros);
  EXPECT_EQ(zeros->state.options.bytes, OptionFlags{}.bytes);
  EXPECT_EQ(zeros->state.currentRoom, 0);
  EXPECT_TRUE(platform.shown().empty());
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadOrWrittenIsReportedByNameAndWhy) {
  std::filesystem::create_directories(dir.path() / "folder" / "tolme.dat");
  const struct {
    std::string romPath;
    Messages shown;
  } cases[] = {
      // A folder named tolme.dat opens, and is reported at start-up as well as at close.
      {dir.file("folder/game.bin"),
       {{"GetLastError", "Settings not read from " + dir.file("folder/tolme.dat") + ".\nIs a directory."},
        {"GetLastError", "Settings not saved to " + dir.file("folder/tolme.dat") + ".\nIs a directory."}}},
      // No folder to make the file in: nothing to read, and nothing can be written.
      {dir.file("no-such-folder/game.bin"),
       {{"Error", "Settings not saved to " + dir.file("no-such-folder/tolme.dat") + ".\nNo such file or directory."}}},
      {std::string(250, 'd') + "/game.bin",
       {{"GetLastError", "Settings not read beside " + std::string(250, 'd') + "/game.bin.\nFile name too long."},
        {"GetLastError", "Settings not saved beside " + std::string(250, 'd') + "/game.bin.\nFile name too long."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.romPath);
    editor.state.romPath = c.romPath;
    readSettings(editor);
    writeSettings(editor);
    EXPECT_EQ(platform.shown(), c.shown);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder" / "tolme.dat"));
  for (const auto& box : platform.boxes) {
    EXPECT_EQ(box.owner, WindowId::None);
    EXPECT_EQ(box.icon, box.caption == "GetLastError" ? Icon::Information : Icon::Error);
  }
}

// A pipe named tolme.dat, or a link to a pipe or to a device, is not opened (the reader would wait on a pipe
// for good, holding start-up) and not replaced with an ordinary file: it is reported, and left as it is.
TEST_F(SettingsFileTest, ASettingsFileThatIsNotARegularFileIsNeitherOpenedNorReplaced) {
  auto settingsIn = [&](const std::string& folder) {
    std::filesystem::create_directories(dir.path() / folder);
    return dir.file(folder + "/tolme.dat");
  };
  const std::string pipe = settingsIn("pipe"), linkToPipe = settingsIn("link"), linkToDevice = settingsIn("device");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink(pipe, linkToPipe);
  std::filesystem::create_symlink("/dev/null", linkToDevice);
  PipeWatch watch(pipe);
  const struct {
    std::string settings;
    bool closes;  // the device is only read: replaced, the system's own /dev/null would be gone
  } cases[] = {{pipe, true}, {linkToPipe, true}, {linkToDevice, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    platform = RecordingPlatform{};
    editor.state = EditorState{};
    editor.state.romPath = folderOf(c.settings) + "/game.bin";
    editor.state.windowPositions[3] = 0x00400030;
    const std::string why = c.settings + ".\nNot a regular file (a device or a pipe).";
    Messages shown{{"GetLastError", "Settings not read from " + why}};
    readSettings(editor);
    EXPECT_EQ(editor.state.windowPositions[3], 0x00400030u);  // start-up goes on with what it had
    if (c.closes) {
      writeSettings(editor);
      shown.push_back({"GetLastError", "Settings not saved to " + why});
    }
    EXPECT_EQ(platform.shown(), shown);
  }
  EXPECT_FALSE(watch.opened());
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink(linkToPipe));
  EXPECT_TRUE(std::filesystem::is_symlink(linkToDevice));
}

// A close that would write what the file already holds leaves the file as it is (no new file put in its place);
// one that changes a byte replaces it.
TEST_F(SettingsFileTest, AFileThatAlreadyHoldsWhatTheCloseWritesIsLeftAsItIs) {
  editor.state.windowPositions[3] = 0x00400030;
  writeSettings(editor);
  std::optional<FileIdentity> written = fileIdentity(testFiles(), settingsFile);
  ASSERT_TRUE(written);
  std::vector<uint8_t> bytes = readFile(settingsFile);
  writeSettings(editor);
  EXPECT_EQ(fileIdentity(testFiles(), settingsFile), written);
  editor.state.windowPositions[3] = 0x00400031;
  writeSettings(editor);
  EXPECT_FALSE(fileIdentity(testFiles(), settingsFile)->sameFile(*written));
  bytes[24] = 0x31;
  EXPECT_EQ(readFile(settingsFile), bytes);
  EXPECT_TRUE(platform.shown().empty());
}

TEST_F(SettingsFileTest, RestartRestoresWhatTheCloseWrote) {
  dir.write("tolme.dat", std::vector<uint8_t>(SettingsFileSize, 0));
  EditorState& state = editor.state;
  state.windowPositions[3] = 0x00400030;
  state.windowSizes[0] = 0x01B00280;
  state.windowHidden[2] = 1;
  state.options[OptionFlags::showObjects2] = 1;
  state.currentRoom = 0x5A;
  state.currentLevel = 10;
  state.selectionMode = SelectionMode::Object1;
  state.freedRooms.count = 1;
  state.freedRooms.entries[1] = 0x100200;
  writeSettings(editor);
  Editor restarted;
  withTestFiles(restarted);
  restarted.platform = &platform;
  restarted.state.romPath = romPath;
  readSettings(restarted);
  EXPECT_EQ(restarted.state.windowPositions, state.windowPositions);
  EXPECT_EQ(restarted.state.windowSizes, state.windowSizes);
  EXPECT_EQ(restarted.state.windowHidden, state.windowHidden);
  EXPECT_EQ(restarted.state.options.bytes, state.options.bytes);
  EXPECT_EQ(restarted.state.currentRoom, 0x5A);
  EXPECT_EQ(restarted.state.currentLevel, 10);
  EXPECT_EQ(restarted.state.selectionMode, SelectionMode::Object1);
  EXPECT_EQ(restarted.state.freedRooms.count, 0);  // the list is written, never read back
}

}  // namespace

}  // namespace tolvane
