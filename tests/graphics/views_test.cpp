/*
 * Checks how the editor's pictures are chosen and composed. The Refresh tests run refreshViews on
 * an editor with a demo image and compare the sheets it picks, built in or made from the image,
 * with sheets obtained separately. The Composition tests skip that choice and give drawRoomView
 * and drawRoomMap random sheets and made-up tables. Both groups compare pixel by pixel, and
 * composition reads the sheets in Views, so these must be filled before a room or map is drawn.
 */
#include "support/test_files.h"
#include "graphics/views.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "demo/demo_image.h"
#include "graphics_fixture.h"
#include "rom/layout.h"
#include "shell/editor.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

// A picture that fails to load is reported here, but the sheet is still returned, so the test goes
// on to its comparisons.
std::unique_ptr<Sheet> builtinSheet(int number) {
  auto sheet = std::make_unique<Sheet>();
  EXPECT_TRUE(loadBuiltinPicture(number, SheetSide, SheetSide, *sheet)) << number;
  return sheet;
}

// Makes the expected sheet by calling makeSheet directly, bypassing the options and the rebuild
// flag that refreshViews goes by.
std::unique_ptr<Sheet> imageSheet(SheetKind kind, const std::string& path, const LevelRecord& record, uint8_t level) {
  auto sheet = std::make_unique<Sheet>();
  makeSheet(kind, true, testFiles(), path, record, level, *sheet);
  return sheet;
}

}  // namespace

class Refresh : public ::testing::Test {
protected:
  // Declared before the editor and so destroyed after it: the directory object outlives the editor
  // that holds a path into it.
  TempDir dir;
  std::unique_ptr<Editor> editor = withTestFiles(std::make_unique<Editor>());

  Refresh() {
    editor->state.romPath = dir.write("demo.bin", makeDemoImage());
    // Needs romPath, so the image has to be written and its path stored first.
    editor->directory = loadLevelDirectory(testFiles(), editor->state.romPath);
  }
  const LevelRecord& record(uint8_t level) { return editor->directory.levels[level]; }
};

TEST_F(Refresh, EachSheetComesFromTheImageOnlyWhenItsOptionIsExactlyOne) {
  struct Case {
    uint8_t level;
    uint8_t tiles, objects1, objects2;
    int tilePicture;  // 0: built from the image
    bool objects1Built, objects2Built;
  };
  // The values 0, 2, 3 and 0xFF all leave the built-in picture in place; 1 alone builds from the
  // image. The built-in tile picture also depends on the level: 4000 for levels 0 and 1, 4001 for
  // 3, 5 and 9, 4002 for 10. The object pictures are the same for every level tried.
  const Case cases[] = {
      {10, 0, 0, 0, 4002, false, false}, {1, 0, 0, 0, 4000, false, false},   {0, 0, 0, 0, 4000, false, false},
      {5, 2, 2, 2, 4001, false, false},  {0, 1, 1, 1, 0, true, true},        {3, 0, 1, 0, 4001, true, false},
      {10, 1, 0, 1, 0, false, true},     {9, 0xFF, 1, 3, 4001, true, false},
  };
  auto objects1 = builtinSheet(4014), objects2 = builtinSheet(4020);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    // Starts from fresh views, so a sheet left by the previous case cannot pass for this one's.
    editor->views = Views{};
    editor->state.currentLevel = c.level;
    editor->state.options[OptionFlags::tilesFromImage] = c.tiles;
    editor->state.options[OptionFlags::objects1FromImage] = c.objects1;
    editor->state.options[OptionFlags::objects2FromImage] = c.objects2;
    // The flag is a request that refreshViews answers once and then clears, so every case has to
    // raise it again.
    editor->state.rebuildGraphics = 1;
    refreshViews(*editor);
    EXPECT_EQ(editor->state.rebuildGraphics, 0);
    const std::string& path = editor->state.romPath;
    auto tiles =
        c.tilePicture ? builtinSheet(c.tilePicture) : imageSheet(SheetKind::Tiles, path, record(c.level), c.level);
    EXPECT_TRUE(editor->views.tileSheet == *tiles);
    EXPECT_TRUE(editor->views.objectSheet1 ==
                (c.objects1Built ? *imageSheet(SheetKind::Objects1, path, record(c.level), c.level) : *objects1));
    EXPECT_TRUE(editor->views.objectSheet2 ==
                (c.objects2Built ? *imageSheet(SheetKind::Objects2, path, record(c.level), c.level) : *objects2));
    // Guards the two comparisons above: if both object sheets were alike, swapping them would go
    // unnoticed.
    EXPECT_FALSE(editor->views.objectSheet1 == editor->views.objectSheet2);
    // The display copies of the sheets, drawn beside them, show them converted.
    auto shown = [](const Sheet& sheet, const DisplaySheet& display) {
      for (int i = 0; i < SheetPixels; ++i)
        if (display[i] != displayPixel(sheet[i])) return false;
      return true;
    };
    EXPECT_TRUE(shown(editor->views.tileSheet, editor->display.tileSheet));
    EXPECT_TRUE(shown(editor->views.objectSheet1, editor->display.objectSheet1));
    EXPECT_TRUE(shown(editor->views.objectSheet2, editor->display.objectSheet2));
  }
  // Without the flag nothing is rebuilt, whatever changed since.
  editor->state.options[OptionFlags::tilesFromImage] = 0;
  Sheet before = editor->views.tileSheet;
  refreshViews(*editor);
  EXPECT_TRUE(editor->views.tileSheet == before);
}

TEST_F(Refresh, ObjectLayersShowOnlyWhenTheirOptionIsExactlyOne) {
  // Raised once, for the first pass of the loop, which loads the sheets. The later passes change
  // just the two show options, and the room view has to follow them without a rebuild.
  editor->state.rebuildGraphics = 1;
  // The high byte, 0x0A, is the code in object set 2 and the low byte, 0x0B, the code in set 1.
  for (RoomCell& cell : editor->room.cells) cell = {0x21, 0x0A0B};
  auto tiles = builtinSheet(4000), objects1 = builtinSheet(4014), objects2 = builtinSheet(4020);
  // A code's high digit is its row and its low digit its column in a sheet of 16 by 16 cells: 0x21
  // starts at x = 16, y = 32.
  auto cellPixel = [](const Sheet& sheet, int code, int x, int y) {
    return sheet[((code >> 4) * 16 + y) * SheetSide + (code & 15) * 16 + x];
  };
  struct Case {
    uint8_t show1, show2;
    const Sheet& source;
    int code;
  };
  // With both layers on, set 2 covers set 1. The values 2 and 0xFF count as off, so the tile shows
  // when neither option is 1.
  const Case cases[] = {{1, 1, *objects2, 0x0A},
                        {1, 2, *objects1, 0x0B},
                        {2, 1, *objects2, 0x0A},
                        {2, 0, *tiles, 0x21},
                        {0, 0xFF, *tiles, 0x21}};
  for (const Case& c : cases) {
    editor->state.options[OptionFlags::showObjects1] = c.show1;
    editor->state.options[OptionFlags::showObjects2] = c.show2;
    refreshViews(*editor);
    // All cells are alike, so one is enough: x = 32, y = 16 is cell 0x12.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(editor->views.roomView[(16 + y) * RoomViewWidth + 32 + x], cellPixel(c.source, c.code, x, y))
            << int(c.show1) << " " << int(c.show2);
  }
}

// Sheets of random pixels, so that any cell copied from the wrong place shows.
class Composition : public ::testing::Test {
protected:
  std::unique_ptr<Views> views = std::make_unique<Views>();
  Composition() {
    // The fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (Sheet* sheet : {&views->tileSheet, &views->objectSheet1, &views->objectSheet2})
      for (uint16_t& pixel : *sheet) pixel = uint16_t(random() & 0x7FFF);
    // The room map takes its marker shapes from this strip, so it must be loaded before
    // drawRoomMap is tested.
    loadBuiltinPicture(MarkersPicture, MarkerStripWidth, MarkerStripHeight, views->markers);
  }

  ::testing::AssertionResult cellShows(int cell, const Sheet& sheet, int code) {
    // Cells count along rows of 16, so cell 17 starts at (16, 16). The code is split in the same
    // way to find its place in the sheet, and the first differing pixel ends the check.
    int x = (cell & 15) * 16, y = (cell >> 4) * 16;
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column) {
        uint16_t shown = views->roomView[(y + row) * RoomViewWidth + x + column];
        uint16_t wanted = sheet[((code >> 4) * 16 + row) * SheetSide + (code & 15) * 16 + column];
        if (shown != wanted)
          return ::testing::AssertionFailure() << "cell " << cell << " differs at (" << column << ", " << row << ")";
      }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(Composition, RoomViewCopiesTheTileThenTheShownObjectsOpaquely) {
  struct Case {
    uint16_t objects;
    bool show1, show2;
    int source;  // 0 tile, 1 object set 1, 2 object set 2
    int code;
  };
  // 0xFF in either byte means no object of that set: 0xFF03 falls through to set 1 even with both
  // shown. 0xFE is an ordinary code.
  const Case cases[] = {
      {0xFFFF, true, true, 0, 0x42},  {0x0203, true, true, 2, 0x02},   {0x0203, true, false, 1, 0x03},
      {0x0203, false, true, 2, 0x02}, {0x0203, false, false, 0, 0x42}, {0xFF03, true, true, 1, 0x03},
      {0x02FF, true, true, 2, 0x02},  {0xFEFE, true, true, 2, 0xFE},
  };
  const Sheet* sources[] = {&views->tileSheet, &views->objectSheet1, &views->objectSheet2};
  for (const Case& c : cases) {
    RoomData room;
    for (int i = 0; i < 256; ++i) room.cells[i] = {uint16_t(i), 0xFFFF};
    // The first cell, one inside and the last of the 11 visible rows. The tile word 0x0142 must
    // show tile 0x42, so its high byte has no effect on the picture.
    for (int cell : {0, 17, 175}) room.cells[cell] = {0x0142, c.objects};
    views->roomView.fill(0x5555);
    drawRoomView(*views, room, c.show1, c.show2);
    for (int cell : {0, 17, 175}) EXPECT_TRUE(cellShows(cell, *sources[c.source], c.code)) << std::hex << c.objects;
    // Cells 16 and 174 adjoin changed cells and must still show their own tiles.
    EXPECT_TRUE(cellShows(16, views->tileSheet, 16));
    EXPECT_TRUE(cellShows(174, views->tileSheet, 174));
  }
}

// A room counts as empty by its object pointer on level 1 and by its tile pointer on the other
// levels tried. Rooms 5 and 6 each have just one of the two pointers marked empty, so testing the
// wrong one blackens the wrong room.
TEST_F(Composition, RoomMapShowsMarkersByExitsBlackForEmptyRoomsAndInvertsTheCurrentRoom) {
  LevelTables tables;
  for (int r = 0; r < 256; ++r) {
    tables.exits[r] = uint8_t(r);
    tables.roomTilePointers[r] = 0x60000 + 0x300 * r;
    tables.roomObjectPointers[r] = 0x60100 + 0x300 * r;
  }
  tables.roomTilePointers[5] = EmptyRoomOffset;    // empty on every level but the Caves
  tables.roomObjectPointers[6] = EmptyRoomOffset;  // empty on the Caves only
  tables.exits[0x1F] = 0x1F;
  // Reads the map as last drawn. Rooms are squares of 8 pixels, 16 to a row, so room 0x1F starts
  // at (120, 8).
  auto square = [&](int room, int x, int y) {
    return views->roomMap[((room >> 4) * 8 + y) * RoomMapSide + (room & 15) * 8 + x];
  };
  for (uint8_t level : {0, 1, 4}) {
    SCOPED_TRACE(int(level));
    for (std::optional<uint8_t> current : {std::optional<uint8_t>{}, std::optional<uint8_t>{5},
                                           std::optional<uint8_t>{6}, std::optional<uint8_t>{0x1F}}) {
      // The map is not cleared between calls, so each drawing also has to remove the inversion
      // left by the one before.
      drawRoomMap(*views, tables, level, current);
      for (int room = 0; room < 256; ++room) {
        bool empty = level == 1 ? room == 6 : room == 5;
        // Inverting is an exclusive or with 0x7FFF, which turns the black of an empty room white.
        // Without a current room nothing is inverted.
        uint16_t invert = current && *current == room ? 0x7FFF : 0;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            ASSERT_EQ(square(room, x, y), (empty ? 0 : markerPixel(tables.exits[room] & 15, x, y, 0x7FFF)) ^ invert)
                << "room " << room << " at " << x << ", " << y;
      }
    }
  }
  // 0x1F shows marker 15, as 0x0F does; an empty current room is a white square.
  drawRoomMap(*views, tables, 0, 5);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(square(0x1F, x, y), square(0x0F, x, y));
      EXPECT_EQ(square(5, x, y), 0x7FFF);
    }
}

}  // namespace tolvane
