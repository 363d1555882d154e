// Whole editing sessions from start-up to close, driven through the functions the window system calls.
#include "support/test_files.h"
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/start_up.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

constexpr uint32_t packed(uint32_t x, uint32_t y) { return x | y << 16; }

TEST_F(ShellTest, SessionPaintsNavigatesSavesSwitchesLevelAndClosesWithSettings) {
  SettingsBytes settings;
  for (int slot = 0; slot < 6; ++slot) {
    settings.position(slot, packed(10 * slot, 20 * slot));
    settings.size(slot, packed(100 + slot, 200 + slot));
  }
  settings.hidden(1, 2);  // neither 0 nor 1: Tile Selection stays shown
  settings.hidden(3, 1);  // belongs to no window
  settings.option(OptionFlags::showObjects1, 1);
  settings.option(200, 0x5A);  // reserved byte, kept as read
  settings.state(0x12, 0x3C, 2, 0x05, SelectionMode::Tile);
  for (uint32_t at = SettingsFreedRoomsOffset; at < SettingsFileSize; ++at) settings.bytes[at] = 0xAB;
  std::vector<uint8_t> file = settings.bytes;
  file.insert(file.end(), 6, 0xEE);  // bytes past the layout
  dir.write("tolme.dat", file);
  romPath = dir.write("game.bin", image.bytes);
  editor.platform = &platform;

  std::vector<std::pair<CommandId, bool>> startMarks;
  platform.onMessageLoop([&] {
    startMarks = platform.menuCheckCalls;
    EXPECT_EQ(editor.state.currentLevel, 2);
    EXPECT_EQ(editor.state.currentRoom, 0x12);
    EXPECT_EQ(editor.state.rebuildGraphics, 0);  // the sheets were built at start-up, not in a paint
    mainWindowMoved(editor, 103, 121);
    toolWindowMoved(editor, WindowId::RoomSelection, 403, 221);
    mainWindowSized(editor, 632, 434);
    // A drag over cells 0 and 1; after the release a move paints nothing.
    mapDataLeftButtonDown(editor, 5, 5);
    mapDataMouseMoved(editor, 21, 5);
    leftButtonReleased(editor);
    mapDataMouseMoved(editor, 37, 5);
    EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data (Changed)");
    platform.answers({Answer::Yes});
    navigateRoom(editor, Direction::Right);
    EXPECT_EQ(editor.state.currentRoom, 0x13);
    EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data");
    objectSelectionLeftClick(editor, ObjectSet::Set2, 255, 255);
    mapDataLeftButtonDown(editor, 40, 40);  // cell 34: its set 2 object is cleared
    leftButtonReleased(editor);
    mainWindowCommand(editor, CommandId::SaveMap);
    mainWindowCommand(editor, CommandId(4007));  // key 3: level index 4, no question after the save
    EXPECT_EQ(editor.state.currentRoom, 0x70);
    objectSelectionRightClick(editor, ObjectSet::Set1, 0, 0);
    mainWindowCommand(editor, CommandId::Objects);
    mainWindowCommand(editor, CommandId::Exit);
  });
  EXPECT_EQ(runEditor(editor, romPath), 0);

  EXPECT_EQ(platform.shown(), (Messages{
                                  UnsavedQuestion,
                                  {"Message", "Map saved."},
                                  {"Message", "00: The players character. (Should not be placed on a map.)"},
                              }));
  ASSERT_EQ(platform.boxes.size(), 3u);
  EXPECT_EQ(platform.boxes[0].owner, WindowId::MapData);
  EXPECT_EQ(platform.boxes[1].owner, WindowId::Main);
  EXPECT_EQ(platform.boxes[2].owner, WindowId::ObjectSelection);
  EXPECT_EQ(platform.closeRequests, 1);

  // Start-up: windows in order at their stored positions, all shown; the marks of the restored state.
  EXPECT_EQ(platform.created, (std::vector<WindowId>{WindowId::Main, WindowId::MapData, WindowId::TileSelection,
                                                     WindowId::RoomSelection, WindowId::ObjectSelection,
                                                     WindowId::ObjectSelection2}));
  EXPECT_EQ(platform.createdAt[WindowId::Main], packed(0, 0));
  EXPECT_EQ(platform.createdAt[WindowId::MapData], packed(10, 20));
  EXPECT_EQ(platform.createdAt[WindowId::RoomSelection], packed(50, 100));
  EXPECT_EQ(platform.createdAt[WindowId::ObjectSelection2], packed(40, 80));
  for (auto window : platform.created) EXPECT_TRUE(platform.visible[window]);
  EXPECT_EQ(startMarks, (std::vector<std::pair<CommandId, bool>>{{CommandId(4005), true}, {CommandId(4016), true}, {CommandId(4018), true}, {CommandId(4015), true},
                                                           {CommandId(4019), true}, {CommandId(5005), true}, {CommandId(5004), true}, {CommandId(5006), true},
                                                           {CommandId(5007), true}, {CommandId(5008), true}, {CommandId(5009), true},
                                                           {CommandId::ToolPaint, true}, {CommandId::PasteLayerTiles, true},
                                                           {CommandId::PasteLayerObjects1, true},
                                                           {CommandId::PasteLayerObjects2, true},
                                                           {CommandId::AskWhenLeaving, true}}));

  // The image: cells 0 and 1 of room 0x12 of level 2 hold tile 0x3C, cell 34 of room 0x13 has no set 2 object.
  std::vector<uint8_t> expected = image.bytes;
  uint32_t tiles = SyntheticImage::standardTileOffset(2, 0x12);
  expected[tiles] = expected[tiles + 1] = 0x3C;
  expected[SyntheticImage::standardObjectOffset(2, 0x13) + 2 * 34 + 1] = 0xFF;
  EXPECT_EQ(differences(imageOnDisk(), expected), std::vector<size_t>{});
  EXPECT_NE(image.bytes[SyntheticImage::standardObjectOffset(2, 0x13) + 2 * 34 + 1], 0xFF);

  // The settings: moved and sized windows, the flipped layer, the state at close, an empty freed-room list.
  settings.position(0, packed(100, 100));
  settings.position(5, packed(400, 200));
  settings.size(0, packed(632, 434));
  settings.option(OptionFlags::showObjects1, 0);
  settings.state(0x70, 0x3C, 4, 0xFF, SelectionMode::Object2);
  for (uint32_t at = SettingsFreedRoomsOffset; at < SettingsFileSize; ++at) settings.bytes[at] = 0;
  std::vector<uint8_t> expectedFile = settings.bytes;
  expectedFile.insert(expectedFile.end(), 6, 0xEE);
  EXPECT_EQ(differences(readFile(settingsFile), expectedFile), std::vector<size_t>{});
}

TEST_F(ShellTest, SessionWithoutSettingsFileSaysNothingLaysTheWindowsOutAndMakesTheFileAtClose) {
  romPath = dir.write("game.bin", image.bytes);
  editor.platform = &platform;
  RoomData expectedRoom;
  loadRoom(testFiles(), romPath, [&] {
    LevelTables tables;
    loadLevelTables(testFiles(), romPath, loadLevelDirectory(testFiles(), romPath).levels[0], tables);
    return tables;
  }(), LevelStartRooms[0], expectedRoom);
  platform.onMessageLoop([&] {
    EXPECT_EQ(editor.state.currentLevel, 0);
    EXPECT_EQ(editor.state.currentRoom, LevelStartRooms[0]);
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(editor.room.cells[i].tile, expectedRoom.cells[i].tile);
      EXPECT_EQ(editor.room.cells[i].objects, expectedRoom.cells[i].objects);
    }
  });
  EXPECT_EQ(runEditor(editor, romPath), 0);

  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(imageOnDisk(), image.bytes);
  // Each tool window's frame lies inside the main window's client area and clear of every other.
  struct Frame {
    int left, top, right, bottom;  // right and bottom exclusive
  };
  std::vector<Frame> frames;
  const FrameMetrics& m = platform.metrics;
  for (const ToolWindowInfo& tool : ToolWindows) {
    uint32_t at = platform.createdAt[tool.window];
    int x = int(at & 0xFFFF), y = int(at >> 16);
    frames.push_back({x, y, x + tool.clientWidth + 2 * m.dialogFrameWidth,
                      y + tool.clientHeight + 2 * m.dialogFrameHeight + m.captionHeight});
  }
  int clientWidth = int(platform.mainClientSize & 0xFFFF), clientHeight = int(platform.mainClientSize >> 16);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_LE(frames[i].right, clientWidth) << ToolWindows[i].title;
    EXPECT_LE(frames[i].bottom, clientHeight) << ToolWindows[i].title;
    for (size_t j = i + 1; j < frames.size(); ++j) {
      bool apart = frames[i].right <= frames[j].left || frames[j].right <= frames[i].left ||
                   frames[i].bottom <= frames[j].top || frames[j].bottom <= frames[i].top;
      EXPECT_TRUE(apart) << ToolWindows[i].title << " and " << ToolWindows[j].title;
    }
  }
  EXPECT_EQ(platform.createdAt[WindowId::Main], 0u);
  // The file is made at close, whole, with the places the windows were laid out at.
  std::vector<uint8_t> settings = readFile(settingsFile);
  ASSERT_EQ(settings.size(), SettingsFileSize);
  for (const ToolWindowInfo& tool : ToolWindows) {
    uint32_t stored = uint32_t(settings[8 * tool.slot]) | uint32_t(settings[8 * tool.slot + 1]) << 8 |
                      uint32_t(settings[8 * tool.slot + 2]) << 16 | uint32_t(settings[8 * tool.slot + 3]) << 24;
    EXPECT_EQ(stored, platform.createdAt[tool.window]) << tool.title;
  }
}

}  // namespace

}  // namespace tolvane
