/*
 * Checks that the image makeDemoImage() builds is complete and consistent. The image is written to
 * a file once for the suite, and the tests only read it. The first test walks from the level
 * directory through each level's tables to its rooms, and collects the byte ranges used to show
 * that none overlap. The other two build the sheets: once from the file and once from memory to
 * compare them, then for every level to see which codes have a picture and that no two levels'
 * tile sheets are equal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "support/test_files.h"
#include "demo/demo_image.h"
#include "graphics/views.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

// The file is made once and shared through static members, so a test that wrote to it would change
// what the later ones see.
class DemoImage : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir = new TempDir;
    path = new std::string(dir->write("demo.bin", makeDemoImage()));
  }
  static void TearDownTestSuite() {
    delete path;
    delete dir;
  }
  static TempDir* dir;
  static std::string* path;
};

TempDir* DemoImage::dir = nullptr;
std::string* DemoImage::path = nullptr;

// The end is exclusive: a range that stops exactly at BaseImageEnd still counts as inside, while
// one that starts below 0x200 does not.
bool inside(uint32_t offset, uint32_t size) { return offset >= 0x200 && offset + size <= BaseImageEnd; }

// Whether every pixel of a sheet cell has the same colour.
bool flatCell(const Sheet& sheet, int code) {
  // The cell's top-left pixel is the reference: code 0x12 is row 1, column 2, so it lies at y 16,
  // x 32.
  uint16_t first = sheet[(code >> 4) * 16 * SheetSide + (code & 15) * 16];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (sheet[((code >> 4) * 16 + y) * SheetSide + (code & 15) * 16 + x] != first) return false;
  return true;
}

}  // namespace

TEST_F(DemoImage, EveryLevelsDirectoryTablesAndRoomsLeadToDataInsideTheImage) {
  EXPECT_EQ(readFile(*path).size(), BaseImageEnd);
  LevelDirectory directory = loadLevelDirectory(testFiles(), *path);
  // Ranges are start and exclusive end. These two fixed ones go in first, so that room data
  // running into either fails the overlap check at the end.
  std::vector<std::pair<uint32_t, uint32_t>> extents = {{0xCAE6, 0xD053}, {0x42400, 0x43800 + 60}};
  for (int level = 0; level < LevelCount; ++level) {
    SCOPED_TRACE(level);
    const auto& slots = directory.levels[level].slots;
    EXPECT_TRUE(inside(slots[LevelRecord::TileGraphics], 0x8000));
    EXPECT_TRUE(inside(slots[LevelRecord::Object1Graphics], 0x2000));
    EXPECT_TRUE(inside(slots[LevelRecord::PaletteSlot], 0x200));
    EXPECT_TRUE(inside(slots[LevelRecord::Metatiles], 0x800));
    LevelTables tables;
    loadLevelTables(testFiles(), *path, directory.levels[level], tables);
    ASSERT_TRUE(tables.exitsAndTilePointersLoaded && tables.objectPointersLoaded);
    int rooms = 0;
    for (int room = 0; room < 256; ++room) {
      uint32_t tiles = tables.roomTilePointers[room], objects = tables.roomObjectPointers[room];
      bool empty = tiles == EmptyRoomOffset;
      // A room has both kinds of data or neither; one empty pointer alone is an error.
      ASSERT_EQ(objects == EmptyRoomOffset, empty) << room;
      // The range check covers neighbours above row 0 and below row 15. Left and right need the
      // column tests as well, since room 0x0F + 1 is 0x10, a valid number but in the next row.
      auto hasData = [&](int r) { return r >= 0 && r < 256 && tables.roomTilePointers[r] != EmptyRoomOffset; };
      int column = room & 15;
      uint8_t exits = uint8_t((column < 15 && hasData(room + 1)) | (column > 0 && hasData(room - 1)) << 1 |
                              hasData(room + 16) << 2 | hasData(room - 16) << 3);
      if (empty) {
        EXPECT_EQ(tables.exits[room], 0) << room;
        continue;
      }
      ++rooms;
      EXPECT_EQ(tables.exits[room], exits) << room;  // an exit wherever a neighbour has data
      ASSERT_TRUE(inside(tiles, 0x100) && inside(objects, 0x200)) << room;
      extents.push_back({tiles, tiles + 0x100});
      extents.push_back({objects, objects + 0x200});
      RoomData data;
      loadRoom(testFiles(), *path, tables, uint8_t(room), data);
      for (int cell = 0; cell < 176; ++cell) {
        // Each cell's object word holds the set 1 code in its low byte and the set 2 code in its
        // high byte.
        uint8_t set1 = uint8_t(data.cells[cell].objects), set2 = uint8_t(data.cells[cell].objects >> 8);
        ASSERT_LT(data.cells[cell].tile, DemoTileCount) << room << " " << cell;
        ASSERT_TRUE(set1 == NoObject || isDemoObject1(set1)) << room << " " << cell;
        ASSERT_TRUE(set2 == NoObject || isDemoObject2(set2)) << room << " " << cell;
      }
    }
    EXPECT_GE(rooms, 3);
  }
  // Once sorted by start, comparing neighbours is enough to find an overlap. Ranges that merely
  // touch pass, but two rooms pointing at the same data fail.
  std::sort(extents.begin(), extents.end());
  for (size_t i = 1; i < extents.size(); ++i) EXPECT_LE(extents[i - 1].second, extents[i].first) << i;
}

TEST_F(DemoImage, SheetsBuiltFromMemoryAreThoseBuiltFromTheFile) {
  std::vector<uint8_t> bytes = readFile(*path);
  MemoryImage memory(bytes);
  LevelDirectory directory = loadLevelDirectory(memory);
  for (uint8_t level : {0, 2, 10}) {
    auto fromFile = std::make_unique<Views>(), fromMemory = std::make_unique<Views>();
    rebuildSheets(*fromFile, testFiles(), *path, directory.levels[level], level, SheetSources{true, true, true});
    rebuildSheets(*fromMemory, memory, directory.levels[level], level, SheetSources{true, true, true});
    EXPECT_EQ(fromMemory->tileSheet, fromFile->tileSheet) << int(level);
    EXPECT_EQ(fromMemory->objectSheet1, fromFile->objectSheet1) << int(level);
    EXPECT_EQ(fromMemory->objectSheet2, fromFile->objectSheet2) << int(level);
  }
}

TEST_F(DemoImage, EveryCodeInUseHasAPictureAndEveryLevelItsOwnColours) {
  LevelDirectory directory = loadLevelDirectory(testFiles(), *path);
  std::set<Sheet> tileSheets;
  for (uint8_t level = 0; level < LevelCount; ++level) {
    SCOPED_TRACE(int(level));
    auto views = std::make_unique<Views>();
    rebuildSheets(*views, testFiles(), *path, directory.levels[level], level, SheetSources{true, true, true});
    for (int code = 0; code < 256; ++code) {
      // Checked in both directions: a code in use must not be one flat colour, and an unused one
      // must be.
      EXPECT_EQ(flatCell(views->tileSheet, code), code >= DemoTileCount) << code;
      EXPECT_EQ(flatCell(views->objectSheet1, code), !isDemoObject1(uint8_t(code))) << code;
      EXPECT_EQ(flatCell(views->objectSheet2, code), !isDemoObject2(uint8_t(code))) << code;
    }
    tileSheets.insert(views->tileSheet);
  }
  // The set compares whole sheets, so two levels with equal tile sheets would leave it one short.
  EXPECT_EQ(tileSheets.size(), size_t(LevelCount));
}

}  // namespace tolvane
