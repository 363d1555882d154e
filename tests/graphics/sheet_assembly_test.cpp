#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "support/test_files.h"
#include "demo/demo_image.h"
#include "graphics/sheet_assembly.h"
#include "graphics/views.h"
#include "graphics_fixture.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

constexpr uint32_t Lists = 0x30000;  // object set 1 lists, 0x40 bytes a code

// An image whose 1024 map tiles and 512 sprite tiles each show their own number.
class SheetAssembly : public ::testing::Test {
protected:
  SyntheticImage image;
  TempDir dir;

  SheetAssembly() {
    for (int t = 0; t < 1024; ++t) putTile(image, TestTiles, t, numberedTile(t));
    for (int t = 0; t < 256; ++t) putTile(image, SharedSpriteTilesOffset, t, numberedTile(t));
    for (int t = 256; t < 512; ++t) putTile(image, TestSprites, t - 256, numberedTile(t));
  }

  std::string path() { return dir.write("image.bin", image.bytes); }

  TileSheet tileSheet(int count = 1024) {
    TileSheet sheet;
    sheet.fill(0xFFFF);
    buildTileSheet(testFiles(), path(), TestTiles, TestMetatiles, count, sheet);
    return sheet;
  }
  TileSheet objectSheet1() {
    TileSheet sheet;
    sheet.fill(0xFFFF);
    buildObjectSheet1(testFiles(), path(), TestSprites, ObjectSet1TableOffset, sheet);
    return sheet;
  }
  TileSheet objectSheet2() {
    TileSheet sheet;
    sheet.fill(0xFFFF);
    buildObjectSheet2(testFiles(), path(), TestTiles, ObjectSet2TableOffset, sheet);
    return sheet;
  }
};

// What quadrant q of a cell should show: a tile with its flips and palette base, or nothing (index 0).
struct Quadrant {
  int tile = -1;
  int flips = 0;
};

::testing::AssertionResult cellShows(const TileSheet& sheet, int code, const std::array<Quadrant, 4>& quadrants,
                                     int base) {
  for (int q = 0; q < 4; ++q) {
    int x = quadrantX(code, q), y = quadrantY(code, q);
    if (quadrants[q].tile < 0) {
      if (auto empty = squareIs(sheet, x, y, 0); !empty) return empty << " (quadrant " << q << ")";
      continue;
    }
    TileIndices expected = flipped(numberedTile(quadrants[q].tile), quadrants[q].flips);
    TileIndices shown = squareAt(sheet, x, y, base);
    if (shown != expected) {
      TileIndices tileOnly = squareAt(sheet, x, y);
      return ::testing::AssertionFailure() << "quadrant " << q << " does not show tile 0x" << std::hex
                                           << quadrants[q].tile << " (its first entries are " << tileOnly[0]
                                           << ", " << tileOnly[1] << ", " << tileOnly[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(SheetAssembly, TileSheetPlacesFourTileWordsPerCode) {
  putMetatile(image, TestMetatiles, 1, {0x0001, 0x0002, 0x0010, 0x0011});
  putMetatile(image, TestMetatiles, 2, {0x4002, 0x4001, 0x4011, 0x4010});
  putMetatile(image, TestMetatiles, 0x35, {0x1FFF, 0x83FE, 0x4400, 0xC800});
  image.setSlot(0, 13, TestMetatiles);
  TileSheet sheet = tileSheet();
  for (int entry = 0; entry < SheetPixels; ++entry) ASSERT_LT(sheet[entry], 128) << entry;  // all written
  EXPECT_TRUE(cellShows(sheet, 0, {{{0}, {0}, {0}, {0}}}, 0));  // four words 0x0000
  EXPECT_TRUE(cellShows(sheet, 1, {{{1}, {2}, {0x10}, {0x11}}}, 0));
  EXPECT_TRUE(cellShows(sheet, 2, {{{2, 1}, {1, 1}, {0x11, 1}, {0x10, 1}}}, 0));
  // Per quadrant, with its own palette row: 0x1FFF row 7, 0x83FE row 0, 0x4400 row 1, 0xC800 row 2.
  EXPECT_EQ(squareAt(sheet, quadrantX(0x35, 0), quadrantY(0x35, 0), 112), numberedTile(0x3FF));
  EXPECT_EQ(squareAt(sheet, quadrantX(0x35, 1), quadrantY(0x35, 1), 0), flipped(numberedTile(0x3FE), 2));
  EXPECT_EQ(squareAt(sheet, quadrantX(0x35, 2), quadrantY(0x35, 2), 16), flipped(numberedTile(0), 1));
  EXPECT_EQ(squareAt(sheet, quadrantX(0x35, 3), quadrantY(0x35, 3), 32), flipped(numberedTile(0), 3));

  // Cell 2 is the left-to-right mirror of cell 1, pixel for pixel.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(sheet[y * SheetSide + 32 + x], sheet[y * SheetSide + 16 + 15 - x]);
}

TEST_F(SheetAssembly, TileSheetReadsOnlyCountTiles) {
  putMetatile(image, TestMetatiles, 0, {0x0001, 0x0002, 0x0003, 0x0001});
  TileSheet sheet = tileSheet(2);  // tiles 0 and 1
  EXPECT_EQ(squareAt(sheet, 0, 0), numberedTile(1));
  EXPECT_TRUE(squareIs(sheet, 8, 0, 0));
  EXPECT_TRUE(squareIs(sheet, 0, 8, 0));
}

TEST_F(SheetAssembly, ObjectSheet2FollowsTwoPointerSteps) {
  // Entry 9: the stored bytes 00 80 C4 lead to 0x48200; the pointer there, 10 80 C4, to the words at 0x48210.
  image.put(ObjectSet2TableOffset + 3 * 9, {0x00, 0x80, 0xC4});
  image.put(0x48200, {0x10, 0x80, 0xC4});
  putWords(image, 0x48210, {0x0123, 0x4123, 0x8123, 0xDD23});
  putObject2(image, 0xFF, 0x48300, 0x48400, {0x0001, 0x0002, 0x0003, 0x0004});
  TileSheet sheet = objectSheet2();
  for (int entry = 0; entry < SheetPixels; ++entry) ASSERT_LT(sheet[entry], 128) << entry;
  // The last word has palette row 7.
  EXPECT_EQ(squareAt(sheet, quadrantX(9, 0), quadrantY(9, 0)), numberedTile(0x123));
  EXPECT_EQ(squareAt(sheet, quadrantX(9, 1), quadrantY(9, 1)), flipped(numberedTile(0x123), 1));
  EXPECT_EQ(squareAt(sheet, quadrantX(9, 2), quadrantY(9, 2)), flipped(numberedTile(0x123), 2));
  EXPECT_EQ(squareAt(sheet, quadrantX(9, 3), quadrantY(9, 3), 112), flipped(numberedTile(0x123), 3));
  EXPECT_TRUE(cellShows(sheet, 0xFF, {{{1}, {2}, {3}, {4}}}, 0));
  // A code whose pointers lead nowhere readable shows tile 0 in all four quadrants.
  EXPECT_TRUE(cellShows(sheet, 10, {{{0}, {0}, {0}, {0}}}, 0));
}

struct SpriteCase {
  const char* name;
  SpriteBytes record;
  std::array<Quadrant, 4> shows;
  int base;
};

TEST_F(SheetAssembly, ObjectSheet1DrawsEachKindOfObject) {
  const SpriteCase cases[] = {
      {"large, numbers wrap at 512", {0, 0, 1, 0x00, 0x01FF}, {{{0x1FF}, {0}, {15}, {16}}}, 128},
      {"large, horizontal flip", {0, 0, 1, 0x40, 0x0020}, {{{0x21, 1}, {0x20, 1}, {0x31, 1}, {0x30, 1}}}, 128},
      {"large, both flips", {0, 0, 1, 0xC0, 0x0020}, {{{0x31, 3}, {0x30, 3}, {0x21, 3}, {0x20, 3}}}, 128},
      {"large, vertical flip, any shape", {7, 2, 1, 0x80, 0x0100}, {{{0x110, 2}, {0x111, 2}, {0x100, 2}, {0x101, 2}}},
       128},
      {"small", {0, 0, 0, 0x00, 0x0033}, {{{0x33}, {}, {}, {}}}, 128},
      {"small, horizontal flip fills all four", {0, 0, 0, 0x40, 0x0033},
       {{{0x34, 1}, {0x33, 1}, {0x44, 1}, {0x43, 1}}}, 128},
      {"pair side by side", {7, 2, 0, 0x00, 0x0040}, {{{0x40}, {0x41}, {}, {}}}, 128},
      {"pair one above the other", {0, 2, 0, 0x00, 0x0040}, {{{0x40}, {}, {0x50}, {}}}, 128},
      {"pair above, horizontal flip", {3, 2, 0, 0x40, 0x0040}, {{{0x41, 1}, {}, {0x51, 1}, {}}}, 128},
      {"pair above, vertical flip", {0, 2, 0, 0x80, 0x0040}, {{{0x50, 2}, {}, {0x40, 2}, {}}}, 128},
      {"pair side by side, both flips", {7, 2, 0, 0xC0, 0x0040}, {{{0x51, 3}, {0x50, 3}, {}, {}}}, 128},
      {"palette row 7", {0, 0, 1, 0x0E, 0x0060}, {{{0x60}, {0x61}, {0x70}, {0x71}}}, 240},
      {"bits 0, 4 and 5 change nothing", {0, 0, 1, 0x31, 0x0060}, {{{0x60}, {0x61}, {0x70}, {0x71}}}, 128},
      {"0x00ED is a tile", {0, 0, 0, 0x00, 0x00ED}, {{{0xED}, {}, {}, {}}}, 128},
      {"0x01EE is a tile", {0, 0, 0, 0x00, 0x01EE}, {{{0x1EE}, {}, {}, {}}}, 128},
      // A size other than 0 and 1 is drawn as large, whatever the object before it was.
      {"size 2 after a small object", {0, 0, 2, 0x00, 0x0080}, {{{0x80}, {0x81}, {0x90}, {0x91}}}, 128},
      {"size 0xFF, pair shape", {7, 2, 0xFF, 0x02, 0x0080}, {{{0x80}, {0x81}, {0x90}, {0x91}}}, 144},
  };
  int count = int(std::size(cases));
  for (int code = 0; code < count; ++code) putObject1(image, code, Lists + 0x40 * code, cases[code].record);
  TileSheet sheet = objectSheet1();
  for (int code = 0; code < count; ++code)
    EXPECT_TRUE(cellShows(sheet, code, cases[code].shows, cases[code].base)) << cases[code].name;
}

TEST_F(SheetAssembly, FirstTile00EESendsTheReaderToTheListsSecondRecord) {
  putObject1(image, 1, Lists, {0, 0, 0, 0x00, 0x00EE}, SpriteBytes{7, 2, 0, 0x4E, 0x0100});
  putObject1(image, 2, Lists + 0x40, {0, 0, 1, 0x80, 0x00EE}, SpriteBytes{0, 0, 0, 0x00, 0x00EE});
  putObject1(image, 3, Lists + 0x80, {0, 0, 1, 0x00, 0x00EE});  // no second record: all zero
  TileSheet sheet = objectSheet1();
  // Drawn wholly from the second record: its pair layout, shape, size and attributes (mirrored, row 7).
  EXPECT_TRUE(cellShows(sheet, 1, {{{0x101, 1}, {0x100, 1}, {}, {}}}, 240));
  // A second 0x00EE is used as it is: sprite tile 0xEE.
  EXPECT_TRUE(cellShows(sheet, 2, {{{0xEE}, {}, {}, {}}}, 128));
  EXPECT_TRUE(cellShows(sheet, 3, {{{0}, {}, {}, {}}}, 128));
}

TEST_F(SheetAssembly, ObjectSet1Codes207To255ReadTheirListsThroughTheObject2Table) {
  EXPECT_EQ(ObjectSet1TableOffset + 207 * 3, ObjectSet2TableOffset);
  image.pointer(ObjectSet2TableOffset + 3 * 3, Lists);  // object set 2 entry 3 = object set 1 code 210
  image.pointer(Lists, Lists + 8);
  putSpriteRecord(image, Lists + 8, {0, 0, 1, 0x00, 0x0042});
  putObject1(image, 206, Lists + 0x40, {0, 0, 0, 0x00, 0x0077});
  TileSheet sheet = objectSheet1();
  EXPECT_TRUE(cellShows(sheet, 210, {{{0x42}, {0x43}, {0x52}, {0x53}}}, 128));
  EXPECT_TRUE(cellShows(sheet, 206, {{{0x77}, {}, {}, {}}}, 128));
}

TEST_F(SheetAssembly, PointersOutsideTheImageReadNothing) {
  // Object set 1: a list in the header, a record past the end of the file, a tile pointer below the ROM.
  image.put(0x100, {0x44, 0x44, 0xC0, 0x01, 0x00, 0x00});
  image.pointer(ObjectSet1TableOffset + 3 * 0, 0x100);
  image.pointer(ObjectSet1TableOffset + 3 * 1, Lists);
  image.pointer(Lists, 0x200000);
  image.put(ObjectSet1TableOffset + 3 * 2, {0x00, 0x00, 0x00});  // translates below the ROM
  image.pointer(ObjectSet1TableOffset + 3 * 3, Lists + 0x40);
  image.pointer(Lists + 0x40, Lists + 0x48);
  putSpriteRecord(image, Lists + 0x48, {0, 0, 1, 0, 0x0010});
  image.put(Lists + 0x48 + 10, {0x00, 0xF0, 0xBF});  // tile pointer to file offset 0xFFF200 wrapped
  TileSheet sheet = objectSheet1();
  for (int code : {0, 1, 2, 4, 200}) EXPECT_TRUE(cellShows(sheet, code, {{{0}, {}, {}, {}}}, 128)) << code;
  EXPECT_TRUE(cellShows(sheet, 3, {{{0}, {1}, {16}, {17}}}, 128));

  // Tile data that the file ends inside of: what is not delivered decodes to index 0.
  putMetatile(image, 0x8000, 0, {0x0001, 0x0002, 0x0003, 0x0001});
  image.bytes.resize(TestTiles + 2 * 32 + 5);  // tiles 0 and 1 whole, 5 bytes of tile 2
  TileSheet tiles;
  buildTileSheet(testFiles(), path(), TestTiles, 0x8000, 1024, tiles);
  EXPECT_EQ(squareAt(tiles, 0, 0), numberedTile(1));
  EXPECT_TRUE(squareIs(tiles, 0, 8, 0));
  TileIndices partial = squareAt(tiles, 8, 0);
  EXPECT_EQ(partial[0], numberedTile(2)[0] & 3);  // planes 0 and 1 of row 0 arrived
  for (int k = 24; k < 64; ++k) EXPECT_EQ(partial[k], 0) << k;
}

// A rebuild draws each sheet in its colours at once; that is exactly the build followed by its colour pass, for
// the demo's level and for random tiles, words, records and colours (every flip, palette row and shape).
TEST(SheetAssemblyColours, SheetsMadeForARebuildAreTheBuildsColoured) {
  std::mt19937 random(4242);
  SyntheticImage noise(0x100200);
  for (uint8_t& byte : noise.bytes) byte = uint8_t(random());
  TempDir dir;
  LevelRecord noisy;
  noisy.slots[LevelRecord::TileGraphics] = 0x10000;
  noisy.slots[LevelRecord::Object1Graphics] = 0x20000;
  noisy.slots[LevelRecord::PaletteSlot] = 0x30000;
  noisy.slots[LevelRecord::Metatiles] = 0x31000;
  std::vector<uint8_t> demoBytes = makeDemoImage();
  std::string demo = dir.write("demo.bin", demoBytes);
  const struct {
    std::string path;
    LevelRecord record;
  } images[] = {{dir.write("noise.bin", noise.bytes), noisy}, {demo, loadLevelDirectory(testFiles(), demo).levels[2]}};
  for (const auto& image : images) {
    const auto& slots = image.record.slots;
    for (SheetKind kind : {SheetKind::Tiles, SheetKind::Objects1, SheetKind::Objects2}) {
      SCOPED_TRACE(int(kind));
      auto made = std::make_unique<TileSheet>(), expected = std::make_unique<TileSheet>();
      makeSheet(kind, true, testFiles(), image.path, image.record, 2, *made);
      if (kind == SheetKind::Tiles)
        buildTileSheet(testFiles(), image.path, slots[LevelRecord::TileGraphics], slots[LevelRecord::Metatiles], 1024, *expected);
      else if (kind == SheetKind::Objects1)
        buildObjectSheet1(testFiles(), image.path, slots[LevelRecord::Object1Graphics], ObjectSet1TableOffset, *expected);
      else
        buildObjectSheet2(testFiles(), image.path, slots[LevelRecord::TileGraphics], ObjectSet2TableOffset, *expected);
      finishSheet(testFiles(), image.path, slots[LevelRecord::PaletteSlot], *expected, *expected);
      EXPECT_TRUE(*made == *expected);
    }
  }
}

TEST(SheetAssemblyDamage, RandomAndMissingImagesGiveFullyDefinedSheets) {
  std::mt19937 random(20240607);
  SyntheticImage image(0x100200);
  for (uint8_t& byte : image.bytes) byte = uint8_t(random());
  TempDir dir;
  std::string noise = dir.write("noise.bin", image.bytes);
  std::string missing = dir.file("missing.bin");
  for (const std::string& path : {noise, missing}) {
    for (uint32_t slot : {0x200u, 0x10000u, 0xFFFF0u, 0x4001FFu, 0xFF000000u}) {
      TileSheet sheet;
      sheet.fill(0xFFFF);
      buildTileSheet(testFiles(), path, slot, slot + 0x123, 1024, sheet);
      for (uint16_t entry : sheet) ASSERT_LT(entry, 128);
      sheet.fill(0xFFFF);
      buildObjectSheet2(testFiles(), path, slot, ObjectSet2TableOffset, sheet);
      for (uint16_t entry : sheet) ASSERT_LT(entry, 128);
      sheet.fill(0xFFFF);
      buildObjectSheet1(testFiles(), path, slot, ObjectSet1TableOffset, sheet);
      for (uint16_t entry : sheet) ASSERT_TRUE(entry == 0 || (entry >= 128 && entry < 256)) << entry;
    }
  }
}

}  // namespace tolvane
