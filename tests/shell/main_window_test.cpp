// The main window's events: packed positions, arrow-key navigation on the room grid, the rest of its table;
// and that menu and accelerator data agree.
#include <set>

#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell_fixture.h"

namespace tolvane {

namespace {

TEST(PackWindowPosition, TakesTheFrameOffTheClientOriginInThirtyTwoBits) {
  struct Case {
    FrameMetrics metrics;
    uint16_t x, y;
    uint32_t packed;
  };
  const Case cases[] = {
      {{3, 3, 18}, 103, 121, 100u | 100u << 16},
      {{3, 3, 18}, 3, 21, 0},
      {{0, 0, 0}, 0xFFFF, 0xFFFF, 0xFFFFFFFFu},
      // A client origin nearer the corner than the frame wraps in two's complement.
      {{3, 3, 18}, 1, 0, uint32_t(1 - 3) + uint32_t(0 - 21) * 65536u},
      {{4, 2, 20}, 0, 30, uint32_t(-4) + 8u * 65536u},
  };
  RecordingPlatform platform;
  for (const Case& c : cases) {
    platform.metrics = c.metrics;
    EXPECT_EQ(packWindowPosition(platform, c.x, c.y), c.packed) << c.x << "," << c.y;
  }
}

class NavigationTest : public ShellTest {};

TEST_F(NavigationTest, ArrowKeysMoveOneRoomStopAtTheEdgesAndAlwaysAskReloadAndRedraw) {
  struct Case {
    uint8_t from;
    Direction key;
    uint8_t to;
  };
  const Case cases[] = {
      {0x34, Direction::Left, 0x33}, {0x34, Direction::Right, 0x35}, {0x34, Direction::Up, 0x24},
      {0x34, Direction::Down, 0x44}, {0x95, Direction::Up, 0x85},    {0xEF, Direction::Down, 0xFF},
      {0x3F, Direction::Right, 0x3F}, {0x30, Direction::Left, 0x30}, {0x05, Direction::Up, 0x05},
      {0xF0, Direction::Down, 0xF0}, {0xFF, Direction::Right, 0xFF}, {0x00, Direction::Up, 0x00},
  };
  openImage(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.from) << " key " << int(c.key));
    editor.state.currentRoom = c.from;
    editor.room.cells[7].tile = 0xEE;  // an edit the user declines to save
    editor.state.mapChanged = 1;
    platform.titles[WindowId::MapData] = "Map Data (Changed)";
    platform.answers({Answer::No});
    int repaints = platform.repaints;
    navigateRoom(editor, c.key);
    EXPECT_EQ(platform.shown(),
              (Messages{UnsavedQuestion}));
    EXPECT_EQ(editor.state.currentRoom, c.to);
    EXPECT_EQ(editor.room.cells[7].tile, image.bytes[SyntheticImage::standardTileOffset(3, c.to) + 7]);
    EXPECT_EQ(editor.state.mapChanged, 0);
    EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data");
    EXPECT_EQ(platform.repaints, repaints + 1);
    EXPECT_EQ(editor.state.rebuildGraphics, 0);
  }
  EXPECT_EQ(imageOnDisk(), image.bytes);
}

TEST_F(NavigationTest, OtherEventsOfTheMainWindow) {
  openImage();
  mainWindowMoved(editor, 103, 121);
  mainWindowSized(editor, 0x0280, 0x01B0);
  EXPECT_EQ(editor.state.windowPositions[0], 100u | 100u << 16);
  EXPECT_EQ(editor.state.windowSizes[0], 0x01B00280u);
  editor.state.painting = 1;
  leftButtonReleased(editor);
  EXPECT_EQ(editor.state.painting, 0);
  mainWindowCommand(editor, CommandId::SaveMap);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
}

// Each accelerator key is the key hint of its menu item, and every menu item has a command id of its own.
TEST(MenuResource, AcceleratorKeysMatchTheKeyHintsOfTheirItems) {
  std::map<CommandId, std::string_view> texts;
  std::set<CommandId> seen;
  auto walk = [&](auto& self, std::span<const MenuEntry> entries) -> void {
    for (const MenuEntry& entry : entries) {
      if (entry.commandId == CommandId::None) {
        EXPECT_FALSE(entry.children.empty()) << entry.text;
        self(self, entry.children);
        continue;
      }
      EXPECT_TRUE(entry.children.empty());
      EXPECT_TRUE(seen.insert(entry.commandId).second) << entry.commandId;
      texts[entry.commandId] = entry.text;
    }
  };
  walk(walk, mainMenuPopups());
  EXPECT_EQ(seen.size(), 86u);
  EXPECT_EQ(acceleratorTable().size(), 19u);
  std::set<char> keys;
  for (const Accelerator& accelerator : acceleratorTable()) {
    EXPECT_TRUE(keys.insert(accelerator.key).second) << accelerator.key;
    ASSERT_TRUE(texts.count(accelerator.commandId)) << accelerator.commandId;
    std::string_view text = texts[accelerator.commandId];
    size_t tab = text.find('\t');
    ASSERT_NE(tab, std::string_view::npos) << text;
    EXPECT_EQ(text.substr(tab + 1), std::string(1, accelerator.key)) << text;
  }
  // Items with a plain letter or digit as hint are exactly those with an accelerator; any other hint is a key
  // of its item.
  int hinted = 0;
  for (const auto& [id, text] : texts) {
    size_t tab = text.find('\t');
    if (tab == std::string_view::npos) continue;
    std::string_view hint = text.substr(tab + 1);
    if (hint.size() == 1) {
      ++hinted;
      continue;
    }
    bool bound = false;
    for (const ShortcutKey& shortcut : shortcutKeys()) bound |= shortcut.key == hint && shortcut.commandId == id;
    EXPECT_TRUE(bound) << text;
  }
  EXPECT_EQ(hinted, 19);
  // The new commands take ids that no item, accelerator or dialog control of the resources uses.
  for (const ShortcutKey& shortcut : shortcutKeys()) EXPECT_TRUE(texts.count(shortcut.commandId)) << shortcut.key;
  for (CommandId id : {CommandId::Undo, CommandId::Redo, CommandId::ZoomIn, CommandId::ZoomOut, CommandId::ActualSize, CommandId::Copy,
                 CommandId::Paste, CommandId::DeleteObjects, CommandId::SelectAll, CommandId::SelectNone, CommandId::ToolPaint,
                 CommandId::ToolSelect, CommandId::ToolFill, CommandId::Grid, CommandId::Neighbours})
    EXPECT_TRUE(int(id) > 5010 && int(id) != AcceleratorTableId) << id;
}

}  // namespace

}  // namespace tolvane
