// The Map Data window's paint steps and cell description, the four selection windows, the tool windows' moves,
// and the object descriptions.
#include <functional>

#include "shell/commands.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

// Every cell starts with tile 0x00 and the object word 0x12FF: set 1 in the low byte holds FF, no
// object, and set 2 in the high byte holds 0x12. The two halves differ, so a write that touches
// the wrong byte shows up.
class MapDataTest : public ShellTest {
protected:
  // The paint test also calls this by hand before each of its cases, so it has to put back
  // everything a case may paint: all 256 cells, not just the 176 in view.
  void SetUp() override {
    openImage(0, 0);
    for (RoomCell& cell : editor.room.cells) cell = {0x00, 0x12FF};
  }
};

// A pointer event of the Map Data window.
struct Event {
  // The coordinates are pixels of the window's client area. A Release carries them only to fill
  // the struct, since leftButtonReleased takes no position.
  enum Kind { Press, Move, Release } kind;
  uint16_t x, y;
};

// Each case replays its events on a freshly filled room and then compares all 256 cells, so a
// stray write anywhere fails, not only a missing one. A cell's index is column + 16 * row with
// cells of 16 pixels: a press at 5,5 is cell 0 and a move to 21,5 is cell 1.
TEST_F(MapDataTest, PaintStepsWriteTheCellsUnderAndBetweenEventsByMode) {
  struct Case {
    const char* name;
    uint8_t mode;
    std::vector<Event> events;
    std::map<int, RoomCell> written;  // every other cell keeps {0x00, 0x12FF}
    // The painting flag once the last event is handled: 1 while the drag would still go on, 0 when
    // a release or an edge has ended it or none began.
    uint8_t paintingAfter;
  };
  // A press at 0,40 is row 2, column 0, so cell 32 is written, but x = 0 ends the drag and the
  // move to 20,40 leaves cell 33 alone. In the line case x goes 20, 60, 100, which is columns 1, 3
  // and 6; columns 2, 4 and 5 get no event of their own and must be filled in between. Outside
  // begins at y = 176 (11 rows of 16) and x = 256. The unknown mode still starts a drag, though it
  // writes nothing.
  const Case cases[] = {
      {"click then drag", SelectionMode::Tile, {{Event::Press, 5, 5}, {Event::Move, 21, 5}},
       {{0, {0x3C, 0x12FF}}, {1, {0x3C, 0x12FF}}}, 1},
      {"left edge ends painting", SelectionMode::Tile, {{Event::Press, 0, 40}, {Event::Move, 20, 40}}, {{32, {0x3C, 0x12FF}}}, 0},
      {"top edge ends painting", SelectionMode::Tile, {{Event::Press, 50, 0}, {Event::Move, 50, 20}}, {{3, {0x3C, 0x12FF}}}, 0},
      {"right and bottom edges do not", SelectionMode::Tile, {{Event::Press, 255, 175}, {Event::Move, 240, 160}},
       {{175, {0x3C, 0x12FF}}}, 1},
      {"every cell on the line between events", SelectionMode::Tile,
       {{Event::Press, 20, 10}, {Event::Move, 60, 10}, {Event::Move, 100, 10}},
       {{1, {0x3C, 0x12FF}}, {2, {0x3C, 0x12FF}}, {3, {0x3C, 0x12FF}}, {4, {0x3C, 0x12FF}}, {5, {0x3C, 0x12FF}},
        {6, {0x3C, 0x12FF}}}, 1},
      {"object set 1 keeps set 2", SelectionMode::Object1, {{Event::Press, 5, 5}}, {{0, {0x00, 0x1205}}}, 1},
      {"object set 2 keeps set 1", SelectionMode::Object2, {{Event::Press, 5, 5}}, {{0, {0x00, 0x05FF}}}, 1},
      {"moves without painting write nothing", SelectionMode::Tile, {{Event::Move, 5, 5}, {Event::Move, 30, 30}}, {}, 0},
      {"release ends the drag", SelectionMode::Tile, {{Event::Press, 5, 5}, {Event::Release, 0, 0}, {Event::Move, 21, 5}},
       {{0, {0x3C, 0x12FF}}}, 0},
      {"events outside the client area write nothing", SelectionMode::Tile,
       {{Event::Press, 5, 176}, {Event::Move, 256, 5}, {Event::Move, 300, 300}}, {}, 0},
      {"a mode out of range writes nothing", 7, {{Event::Press, 5, 5}}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture object, so the room is refilled by hand. It has to come before
    // the state is replaced, because opening the image works on that state too; the new state has
    // no path, which is why romPath is put back.
    SetUp();
    editor.state = EditorState{};
    editor.state.romPath = romPath;
    editor.state.selectionMode = c.mode;
    editor.state.selectedTile = 0x3C;
    editor.state.selectedObject = 0x05;
    platform.titles.clear();
    // Taken after the set-up, so that only repaints caused by the case's own events count as
    // painting.
    int repaints = platform.repaints;
    for (const Event& event : c.events) {
      switch (event.kind) {
        case Event::Press: mapDataLeftButtonDown(editor, event.x, event.y); break;
        case Event::Move: mapDataMouseMoved(editor, event.x, event.y); break;
        case Event::Release: leftButtonReleased(editor); break;
      }
    }
    for (int i = 0; i < 256; ++i) {
      RoomCell expected = c.written.count(i) ? c.written.at(i) : RoomCell{0x00, 0x12FF};
      EXPECT_EQ(editor.room.cells[i].tile, expected.tile) << i;
      EXPECT_EQ(editor.room.cells[i].objects, expected.objects) << i;
    }
    EXPECT_EQ(editor.state.painting, c.paintingAfter);
    // A repaint stands for a paint step here. The changed flag and the title must agree with it: a
    // case has all three or none of them.
    bool painted = platform.repaints > repaints;
    EXPECT_EQ(editor.state.mapChanged, painted ? 1 : 0);
    EXPECT_EQ(platform.titles.count(WindowId::MapData) ? platform.titles[WindowId::MapData] : "",
              painted ? "Map Data (Changed)" : "");
  }
  EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(MapDataTest, EveryStepMarksTheRoomChangedButTheTitleIsSetOncePerRunOfEdits) {
  editor.room.cells[0].tile = 0x3C;
  editor.state.selectedTile = 0x3C;
  mapDataLeftButtonDown(editor, 5, 5);  // the value the cell already holds
  EXPECT_EQ(editor.state.mapChanged, 1);
  EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data (Changed)");
  // A marker in place of the recorded title: if the next step wrote the title again, even with the
  // same words, the marker would be gone.
  platform.titles[WindowId::MapData] = "untouched";
  mapDataMouseMoved(editor, 21, 5);
  EXPECT_EQ(platform.titles[WindowId::MapData], "untouched");
  // Once the room is saved, the next step sets the title again.
  editor.state.painting = 0;
  // After the save the title can only read as changed if the press at 37,5 writes it, as the
  // marker has replaced the earlier text.
  mainWindowCommand(editor, CommandId(401));
  mapDataLeftButtonDown(editor, 37, 5);
  EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data (Changed)");
}

// Whether the display copy shows every composed picture pixel for pixel.
::testing::AssertionResult displayShowsComposed(const Editor& editor) {
  // Takes both pictures as auto because they hold different pixel types: each composed pixel goes
  // through displayPixel before it is compared. The loop runs over the composed size, so the shown
  // picture must be at least as long.
  auto same = [](const auto& composed, const auto& shown) {
    for (size_t i = 0; i < composed.size(); ++i)
      if (displayPixel(composed[i]) != shown[i]) return false;
    return true;
  };
  const Views& v = editor.views;
  const DisplayViews& d = editor.display;
  if (same(v.roomView, d.roomView) && same(v.roomMap, d.roomMap) && same(v.tileSheet, d.tileSheet) &&
      same(v.objectSheet1, d.objectSheet1) && same(v.objectSheet2, d.objectSheet2))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the display copy differs from the composed pictures";
}

// Every redraw keeps the display copy equal to the composed pictures and tells the platform which of them
// changed: all after a rebuild, the cell alone after a paint step that changes it, nothing after one that stores
// what the cell held.
TEST_F(MapDataTest, RepaintsAreToldWhichPicturesChanged) {
  // 16 columns by 11 rows of 16 pixels. The area of cell 17 below follows the same way: column 1,
  // row 1, so it starts at 16,16 and is 16 wide and high.
  const PictureArea wholeRoom{0, 0, 256, 176};
  const ViewChanges all{wholeRoom, true, true, true, true}, cell17{{16, 16, 16, 16}}, roomView{wholeRoom},
      roomMap{{}, false, false, false, true}, none{};
  editor.state.options[OptionFlags::showObjects2] = 1;
  editor.room.cells[17].objects = 0xFFFF;  // its tile shows; every other cell shows object 0x12 of set 2
  editor.state.rebuildGraphics = 1;
  // The first refresh draws everything, which gives the steps below a complete picture to differ
  // from.
  refreshViews(editor);
  EXPECT_EQ(platform.lastChanges, all);
  EXPECT_TRUE(displayShowsComposed(editor));
  struct Step {
    const char* name;
    std::function<void()> action;
    ViewChanges expected;
  };
  // The steps run in this order and each builds on the one before. The press at 20,20 starts the
  // drag that both moves continue; 21,21 is still cell 17, which holds the tile already. The move
  // to 40,20 reaches cell 18 and does change its tile, but object 0x12 covers it, so no pixel
  // differs. Reordering them changes what is expected.
  const Step steps[] = {
      {"paint a new tile", [&] { mapDataLeftButtonDown(editor, 20, 20); }, cell17},
      {"paint it again", [&] { mapDataMouseMoved(editor, 21, 21); }, none},
      {"the tile under an object", [&] { mapDataMouseMoved(editor, 40, 20); }, none},
      {"hide object set 2", [&] { editor.state.options[OptionFlags::showObjects2] = 0; refreshViews(editor); },
       roomView},
      {"another current room", [&] { editor.state.currentRoom = 1; refreshViews(editor); }, roomMap},
      {"rebuild", [&] { editor.state.rebuildGraphics = 1; refreshViews(editor); }, all},
  };
  editor.state.selectedTile = 0x3C;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.action();
    // A paint step that changes nothing must still report an empty change: after the first step
    // the old value is cell 17's area, which would not equal none.
    EXPECT_EQ(platform.lastChanges, step.expected);
    EXPECT_TRUE(displayShowsComposed(editor));
  }
}

TEST_F(MapDataTest, RightClickDescribesBothObjectsOfTheCellAndChangesNothing) {
  struct Case {
    uint16_t objects;
    const char* text;
  };
  // The low byte's text comes first, then the high byte's. 0x0500 gives code 00 of set 1, the
  // player, and then code 05 of set 2, the key; 0x00FE shows that 00 means something else in set
  // 2.
  const Case cases[] = {
      {0xFFFF, "FF: Nothing.\nFF: Nothing."},
      {0x0500, "00: The players character. (Should not be placed on a map.)\n05: Item: Key, Screen Clear."},
      {0x0B67,
       "67: A set of bombs that can be taken by the boomerang, and uses a switch to prevent regenerating.\n"
       "0B: Dungeon Exit "},
      {0x00FE, "FE: Nothing is known about this object.\n00: Nothing is known about this object."},
  };
  // Set as if a drag were under way, so that the check after the loop can tell that a right click
  // does not end it.
  editor.state.painting = 1;
  for (const Case& c : cases) {
    // Cell 175, the last one in view: 250 / 16 is column 15 and 170 / 16 is row 10.
    editor.room.cells[16 * 10 + 15].objects = c.objects;
    mapDataRightButtonDown(editor, 250, 170);
    // Each pass expects its own message alone, so shown() has to give just what came since it was
    // last asked, while boxes keeps them all for the owner check below.
    EXPECT_EQ(platform.shown(), (Messages{{"Message", c.text}}));
  }
  for (const auto& box : platform.boxes) EXPECT_EQ(box.owner, WindowId::MapData);
  EXPECT_EQ(editor.state.painting, 1);
  EXPECT_EQ(editor.state.mapChanged, 0);
  EXPECT_EQ(editor.room.cells[0].objects, 0x12FF);
}

class SelectionTest : public ShellTest {};

TEST_F(SelectionTest, LeftClicksSelectTheCellUnderThePointerAndItsMode) {
  struct Case {
    const char* window;
    uint16_t x, y;
    // The whole selection expected after the click, not only the part that changes. The loop
    // starts each case from tile 0x66 and object 0x77, so a value left alone is recognisable.
    uint8_t tile, object, mode;
  };
  // A sheet has 16 codes to a row in cells of 16 pixels: 40,20 is column 2, row 1, so code 0x12,
  // and 255,255 is the last code, 0xFF.
  const Case cases[] = {
      {"tile", 40, 20, 0x12, 0x77, SelectionMode::Tile},
      {"tile", 255, 255, 0xFF, 0x77, SelectionMode::Tile},
      {"object 1", 16, 0, 0x66, 0x01, SelectionMode::Object1},
      {"object 2", 255, 255, 0x66, 0xFF, SelectionMode::Object2},
      {"object 2", 300, 10, 0x66, 0x77, SelectionMode::Tile},  // outside the sheet: nothing happens
  };
  openImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window << " " << c.x << "," << c.y);
    editor.state.selectedTile = 0x66;
    editor.state.selectedObject = 0x77;
    editor.state.selectionMode = SelectionMode::Tile;
    int repaints = platform.repaints;
    std::string window = c.window;
    if (window == "tile") tileSelectionLeftClick(editor, c.x, c.y);
    else objectSelectionLeftClick(editor, window == "object 1" ? ObjectSet::Set1 : ObjectSet::Set2, c.x, c.y);
    EXPECT_EQ(editor.state.selectedTile, c.tile);
    EXPECT_EQ(editor.state.selectedObject, c.object);
    EXPECT_EQ(editor.state.selectionMode, c.mode);
    // One repaint for a click on the sheet and none for the click at x = 300.
    EXPECT_EQ(platform.repaints, repaints + (c.x < 256 ? 1 : 0));
  }
  // Painting the code 0xFF of set 2 clears a cell's set 2 object.
  objectSelectionLeftClick(editor, ObjectSet::Set2, 255, 255);
  // The click above left set 2 as the mode and 0xFF as the code, so only the high byte is
  // replaced: 0x1234 becomes 0xFF34 and set 1's 0x34 stays.
  editor.room.cells[0].objects = 0x1234;
  mapDataLeftButtonDown(editor, 1, 1);
  EXPECT_EQ(editor.room.cells[0].objects, 0xFF34);
}

TEST_F(SelectionTest, RightClicksDescribeTheCodeInTheWindowsOwnSetAndKeepTheSelection) {
  openImage();
  // A selection none of the clicks below would produce, so any change to it is seen.
  editor.state.selectedObject = 0x42;
  editor.state.selectionMode = SelectionMode::Object2;
  objectSelectionRightClick(editor, ObjectSet::Set1, 0, 0);
  // The last pixel of its cell: x = 95 is still column 5 and y = 15 still row 0, which gives code
  // 05.
  objectSelectionRightClick(editor, ObjectSet::Set2, 5 * 16 + 15, 15);
  objectSelectionRightClick(editor, ObjectSet::Set1, 15 * 16, 5 * 16);  // 0x5F
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "00: The players character. (Should not be placed on a map.)"},
                                        {"Message", "05: Item: Key, Screen Clear."},
                                        {"Message", "5F: Nothing is known about this object."}}));
  EXPECT_EQ(platform.boxes[0].owner, WindowId::ObjectSelection);
  EXPECT_EQ(platform.boxes[1].owner, WindowId::ObjectSelection2);
  EXPECT_EQ(editor.state.selectedObject, 0x42);
  EXPECT_EQ(editor.state.selectionMode, SelectionMode::Object2);
}

TEST_F(SelectionTest, RoomClicksAskThenLoadTheRoomUnderThePointerAndRedrawTwice) {
  struct Case {
    uint16_t x, y;
    uint8_t room;
  };
  // The room map draws 8 pixels to a room, 16 rooms to a row: 45 / 8 is column 5 and 30 / 8 is row
  // 3, so room 0x35. That case comes last because the checks after the loop rely on 0x35 being the
  // current room.
  const Case cases[] = {{127, 127, 0xFF}, {8, 0, 0x01}, {0, 8, 0x10}, {7, 7, 0x00}, {45, 30, 0x35}};
  openImage(6, 0x12);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.room));
    int repaints = platform.repaints;
    roomSelectionLeftClick(editor, c.x, c.y);
    EXPECT_EQ(editor.state.currentRoom, c.room);
    // Cell 3 is compared with the image's own byte for this level and room, so the room's data
    // must have been loaded and not just its number changed.
    EXPECT_EQ(editor.room.cells[3].tile, image.bytes[SyntheticImage::standardTileOffset(6, c.room) + 3]);
    EXPECT_EQ(platform.titles[WindowId::MapData], "Map Data");
    EXPECT_EQ(platform.repaints, repaints + 2);
  }
  roomSelectionLeftClick(editor, 128, 0);  // outside the map
  EXPECT_EQ(editor.state.currentRoom, 0x35);

  // Declining to save and clicking the current room reads it back: the edits are gone.
  editor.state.selectedTile = 0xAB;
  mapDataLeftButtonDown(editor, 30, 30);
  leftButtonReleased(editor);
  // The answer is queued first, because the question is asked and answered inside the click.
  platform.answers({Answer::No});
  roomSelectionLeftClick(editor, 45, 30);
  // Exactly one question in the whole test: the clicks in the loop found no unsaved edits and
  // asked nothing.
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion}));
  EXPECT_EQ(editor.room.cells[17].tile, image.bytes[SyntheticImage::standardTileOffset(6, 0x35) + 17]);
  EXPECT_EQ(editor.state.mapChanged, 0);
  EXPECT_EQ(imageOnDisk(), image.bytes);

  // A right click opens the current room's properties wherever it is.
  roomSelectionRightClick(editor);
  EXPECT_EQ(platform.dialogsRun,
            (std::vector<std::pair<DialogId, WindowId>>{{DialogId::RoomProperties, WindowId::RoomSelection}}));
}

TEST_F(SelectionTest, ToolWindowMovesAndPaintsAndReleases) {
  openImage();
  const std::pair<WindowId, int> slots[] = {{WindowId::MapData, 1}, {WindowId::TileSelection, 2},
                                            {WindowId::ObjectSelection, 3}, {WindowId::ObjectSelection2, 4},
                                            {WindowId::RoomSelection, 5}};
  for (const auto& [window, slot] : slots) {
    toolWindowMoved(editor, window, uint16_t(103 + slot), 121);
    // The stored position is the reported one less 3 across and 21 down, with x in the low 16 bits
    // and y in the high 16. For slot 1, 104,121 becomes 101,100, which is 0x00640065.
    EXPECT_EQ(editor.state.windowPositions[slot], uint32_t(100 + slot) | 100u << 16);
  }
  // The entries on either side of the five slots stay zero, so no window writes outside its own.
  EXPECT_EQ(editor.state.windowPositions[0], 0u);
  EXPECT_EQ(editor.state.windowPositions[6], 0u);
  // A drag begun in Map Data ends when the button is released over a selection window.
  mapDataLeftButtonDown(editor, 30, 30);
  leftButtonReleased(editor);
  mapDataMouseMoved(editor, 60, 30);
  EXPECT_EQ(editor.room.cells[3].tile, image.bytes[SyntheticImage::standardTileOffset(0, 0) + 3]);
}

TEST(ObjectDescriptions, KnownTextsSharedTextsAndTheDefault) {
  struct Case {
    ObjectSet set;
    uint8_t code;
    std::string_view text;
  };
  const Case cases[] = {
      {ObjectSet::Set1, 0x00, "The players character. (Should not be placed on a map.)"},
      {ObjectSet::Set1, 0x04, "A fired arrow. (Should not be placed on a map.)"},
      {ObjectSet::Set1, 0x0D, "A fairy that disappears after a while."},
      {ObjectSet::Set1, 0x2D, "A fireball. (Should not be placed on a map.)"},
      {ObjectSet::Set1, 0x56, "A fireball. (Should not be placed on a map.)"},
      {ObjectSet::Set1, 0x3A, "The map for a dungeon."},
      {ObjectSet::Set1, 0x51, "A monster death object that leaves random items."},
      {ObjectSet::Set1, 0x55, "A monster death object that leaves random items."},
      {ObjectSet::Set1, 0xAE, "Ladder."},
      {ObjectSet::Set1, 0xFE, "Nothing is known about this object."},
      {ObjectSet::Set1, 0xFF, "Nothing."},
      {ObjectSet::Set2, 0x00, "Nothing is known about this object."},
      {ObjectSet::Set2, 0x06, "DGN Object: Locked Door, Top, Key."},
      {ObjectSet::Set2, 0x0C, "DGN Object: Weak wall, Top, Bomb"},
      {ObjectSet::Set2, 0x11, "Dungeon Stairs: To 0,8 (Level 1,3,4)"},
      {ObjectSet::Set2, 0x35, "Object: Tree, Burn, make path."},
      {ObjectSet::Set2, 0xAE, "Nothing is known about this object."},
      {ObjectSet::Set2, 0xFF, "Nothing."},
  };
  for (const Case& c : cases) EXPECT_EQ(objectDescription(c.set, c.code), c.text) << int(c.set) << " " << int(c.code);
  // Set 2's pairs share one text each (the very same text, not two alike), one that is not the default.
  for (auto [first, second] : {std::pair{0x47, 0x48}, std::pair{0x63, 0x75}, std::pair{0x7B, 0x7C}}) {
    std::string_view text = objectDescription(ObjectSet::Set2, uint8_t(first));
    EXPECT_EQ(text.data(), objectDescription(ObjectSet::Set2, uint8_t(second)).data()) << first;
    // Codes without a text of their own also share one, the default, so equal pointers alone would
    // not show that the pair has its own description.
    EXPECT_NE(text, UnknownObjectText) << first;
  }
  // The longest text fits both display buffers with their terminators.
  EXPECT_EQ(objectDescription(ObjectSet::Set1, 0x67).size(), 93u);
  EXPECT_LT(objectCodeText(ObjectSet::Set1, 0x67).size(), 255u);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code < 256; ++code)
    for (ObjectSet set : {ObjectSet::Set1, ObjectSet::Set2}) {
      std::string_view text = objectDescription(set, uint8_t(code));
      EXPECT_FALSE(text.empty());
      EXPECT_LE(text.size(), 93u);
      // Printable ASCII only, which also rules out line breaks: the message for a cell puts one
      // between its two descriptions. Where char is signed, bytes from 0x80 up are negative and
      // fail the first comparison.
      for (char ch : text) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F);
    }
}

}  // namespace

}  // namespace tolvane
