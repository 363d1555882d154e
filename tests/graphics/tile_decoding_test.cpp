/*
 * Follows a sheet's pixels from stored tile bytes to finished colours, step by step. decodeTiles
 * unpacks 32-byte tiles into one index per pixel, placeTileWord copies a tile into a sheet as a
 * 16-bit word directs, and applyPalette or finishSheet replaces the indices by colours. Expected
 * values are mostly written out by hand or built from numbered tiles, so a wrong bit, flip or
 * offset changes a known pixel. Order matters: tiles must be decoded or filled in before they are
 * placed, and indices placed before the palette is applied.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/test_files.h"
#include "graphics/display_colours.h"
#include "graphics/sheet_assembly.h"
#include "graphics_fixture.h"

namespace tolvane {

namespace {

// Pads the input with zeros to one full tile of 32 bytes, so a test need list only the leading
// bytes that matter; an empty list gives a blank tile.
DecodedTiles decodeOne(std::vector<uint8_t> raw) {
  raw.resize(32);
  DecodedTiles tiles;
  decodeTiles(raw, 1, tiles);
  return tiles;
}

}  // namespace

TEST(DecodeTiles, BitPlanesGiveTheIndexOfEachPixel) {
  DecodedTiles zero = decodeOne({});
  for (int k = 0; k < 64; ++k) EXPECT_EQ(zero.pixels[k], 0) << k;

  // The highest bit of a row byte is column 0, and plane 0 adds 1 to the index.
  DecodedTiles plane0 = decodeOne({0x80});
  EXPECT_EQ(plane0.pixels[0], 1);
  for (int k = 1; k < 64; ++k) EXPECT_EQ(plane0.pixels[k], 0) << k;

  std::vector<uint8_t> raw(32, 0);
  raw[17] = 0x01;  // plane 3 of row 0, column 7
  DecodedTiles plane3 = decodeOne(raw);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(plane3.pixels[k], k == 7 ? 8 : 0) << k;

  raw.assign(32, 0);
  // Row r has planes 0 and 1 at bytes 2r and 2r + 1, and planes 2 and 3 sixteen bytes later. Row 7
  // therefore uses 14, 15, 30 and 31, which fill pixels 56 to 63 with 1 + 2 + 4 + 8 = 15.
  raw[14] = raw[15] = raw[30] = raw[31] = 0xFF;  // all four planes of row 7
  DecodedTiles bottom = decodeOne(raw);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(bottom.pixels[k], k >= 56 ? 15 : 0) << k;

  raw.assign(32, 0);
  // 0x20 is bit 5, so the column is 7 - 5 = 2. Planes 1 and 2 add 2 + 4, giving index 6 at pixel
  // 26.
  raw[2 * 3 + 1] = 0x20;  // plane 1 of row 3, column 2
  raw[16 + 2 * 3] = 0x20;  // plane 2 of the same pixel
  EXPECT_EQ(decodeOne(raw).pixels[8 * 3 + 2], 6);
}

TEST(DecodeTiles, TileNLiesThirtyTwoBytesFurtherAndEncodingIsItsInverse) {
  std::vector<uint8_t> raw(3 * 32, 0);
  raw[2 * 32] = 0x01;  // tile 2, row 0, column 7, plane 0
  DecodedTiles tiles;
  // A value no 4-bit index can have, so a write beyond the three requested tiles would show.
  tiles.pixels.fill(0xEE);
  decodeTiles(raw, 3, tiles);
  EXPECT_EQ(tiles.pixels[2 * 64 + 7], 1);
  EXPECT_EQ(tiles.pixels[64], 0);
  EXPECT_EQ(tiles.pixels[3 * 64], 0xEE);  // past count: untouched

  TileIndices marked = numberedTile(0x2A9);
  auto stored = encodeTile(marked);
  DecodedTiles back;
  decodeTiles(stored, 1, back);
  EXPECT_TRUE(std::equal(marked.begin(), marked.end(), back.pixels.begin()));
}

// The low 10 bits of a word are the tile number, bits 10 to 12 the palette row, bit 14 mirrors
// left to right and bit 15 top to bottom. Bit 13 changes nothing here. The row adds 16 per step to
// the index: 0x1C05 is tile 5 in row 7, so its base is 112.
TEST(PlaceTileWord, OrientationPaletteRowAndTileNumber) {
  DecodedTiles tiles;
  TileIndices five = numberedTile(5);
  std::copy(five.begin(), five.end(), tiles.pixels.begin() + 5 * 64);
  TileIndices last = numberedTile(1023);
  std::copy(last.begin(), last.end(), tiles.pixels.begin() + 1023 * 64);

  struct Case {
    uint16_t word;
    const TileIndices& tile;
    int flips;
    int base;
  };
  const Case cases[] = {
      {0x0005, five, 0, 0},    {0x4005, five, 1, 0}, {0x8005, five, 2, 0}, {0xC005, five, 3, 0},
      {0x2005, five, 0, 0},    {0x1C05, five, 0, 112}, {0x0405, five, 0, 16}, {0x03FF, last, 0, 0},
      {0xDFFF, last, 3, 112},
  };
  for (const Case& c : cases) {
    TileSheet sheet{};
    placeTileWord(sheet, tiles, 24, 40, c.word);
    EXPECT_EQ(squareAt(sheet, 24, 40, c.base), flipped(c.tile, c.flips)) << std::hex << c.word;
    EXPECT_TRUE(squareIs(sheet, 16, 40, 0));  // neighbours untouched
    EXPECT_TRUE(squareIs(sheet, 32, 40, 0));
  }
  // Where the tile's top-left pixel (index 5, the low bits of its number) lands.
  for (auto [word, x, y] : {std::tuple{0x0005, 0, 0}, {0x4005, 7, 0}, {0x8005, 0, 7}, {0xC005, 7, 7}}) {
    TileSheet sheet{};
    placeTileWord(sheet, tiles, 8, 16, uint16_t(word));
    // For 0xC005 both flips move the corner to (7, 7) of the square, which is column 15, row 23 of
    // the sheet.
    EXPECT_EQ(sheet[(16 + y) * SheetSide + 8 + x], 5) << std::hex << word;
  }
}

// Drawn in a level's colours at once, with the display copy beside it, a tile word gives what the colour pass
// makes of the uncoloured drawing, and the display copy is that, converted; in every orientation and row.
TEST(PlaceTileWord, InColoursWithTheDisplayCopyBeside) {
  DecodedTiles tiles;
  TileIndices five = numberedTile(5);
  std::copy(five.begin(), five.end(), tiles.pixels.begin() + 5 * 64);
  Palette palette{};
  // The multiplier is odd, so all 256 colours differ after masking to 15 bits and a wrong index
  // cannot give the right colour by chance.
  for (int i = 0; i < 256; ++i) palette[i] = uint16_t((i * 0x2F1B + 0x0421) & 0x7FFF);
  TileColours colours(palette, true);
  for (uint16_t word : {0x0005, 0x4005, 0x8005, 0xC005, 0x1C05, 0xDC05, 0x0805}) {
    TileSheet indices{}, sheet{};
    auto display = std::make_unique<DisplaySheet>();
    placeTileWord(indices, tiles, 24, 40, word);
    placeTileWord(sheet, tiles, 24, 40, word, &colours, display.get());
    // This colours the whole sheet, turning even the empty area into palette entry 0, 0x0421. The
    // direct drawing touches its own square alone, so the comparison below stays inside that
    // square.
    applyPalette(indices, palette);
    int wrong = 0;
    for (int y = 40; y < 48; ++y)
      for (int x = 24; x < 32; ++x) {
        uint16_t expected = indices[y * SheetSide + x];
        wrong += sheet[y * SheetSide + x] != expected || (*display)[y * SheetSide + x] != displayPixel(expected);
      }
    EXPECT_EQ(wrong, 0) << std::hex << word;
    EXPECT_EQ((*display)[40 * SheetSide + 23], 0u);  // the neighbours untouched
    EXPECT_EQ((*display)[40 * SheetSide + 32], 0u);
  }
}

TEST(Palette, StoredColoursSwapRedAndBlue) {
  // Bit 15 is dropped and green stays in place. 0x1234 holds the fields 4, 17 and 20 from the top;
  // exchanging the outer two gives 20, 17, 4, which is 0x5224.
  const std::pair<uint16_t, uint16_t> examples[] = {{0x001F, 0x7C00}, {0x7C00, 0x001F}, {0x03E0, 0x03E0},
                                                    {0x801F, 0x7C00}, {0x7FFF, 0x7FFF}, {0x0000, 0x0000},
                                                    {0x8000, 0x0000}, {0x1234, 0x5224}};
  for (auto [stored, colour] : examples) EXPECT_EQ(convertColour(stored), colour) << std::hex << stored;
}

TEST(Palette, LoadsTheLevelsWordsAndAShortReadLeavesBlack) {
  SyntheticImage image(0x1100);
  std::array<uint16_t, 256> stored{};
  // From entry 128 on, the stored words would convert to something other than 0, so black there
  // can come from the short read alone.
  for (int i = 0; i < 256; ++i) stored[i] = uint16_t(i * 0x0101);
  putPalette(image, 0xF00, stored);
  image.bytes.resize(0x1000);  // the file ends after entry 127
  TempDir dir;
  Palette palette = loadPalette(testFiles(), dir.write("image.bin", image.bytes), 0xF00);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(palette[i], convertColour(stored[i])) << i;
  for (int i = 128; i < 256; ++i) EXPECT_EQ(palette[i], 0) << i;
  EXPECT_EQ(loadPalette(testFiles(), dir.file("missing.bin"), 0xF00), Palette{});
}

TEST(ApplyPalette, EveryEntryTakesTheColourOfItsLowByte) {
  Palette palette{};
  for (int i = 0; i < 256; ++i) palette[i] = uint16_t(0x7FFF - i);
  TileSheet sheet{};
  // Most values exceed 255, so the lookup has to mask them: pixel 37 holds 259 and takes entry 3.
  for (int i = 0; i < SheetPixels; ++i) sheet[i] = uint16_t(i * 7);
  sheet[SheetPixels - 1] = 0x1FE;  // pixel (255, 255): only the low byte counts
  applyPalette(sheet, palette);
  for (int i = 0; i < SheetPixels - 1; ++i) ASSERT_EQ(sheet[i], palette[(i * 7) & 0xFF]) << i;
  EXPECT_EQ(sheet[SheetPixels - 1], palette[0xFE]);
}

TEST(FinishSheet, ColoursWithTheLevelsPaletteAndCopiesEveryPixel) {
  SyntheticImage image(0x2000);
  std::array<uint16_t, 256> stored{};
  stored[3] = 0x001F;  // red
  stored[200] = 0x7C00;  // blue
  putPalette(image, 0x1000, stored);
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  TileSheet sheet{};
  sheet[0] = 3;
  sheet[SheetPixels - 1] = 200;
  std::array<uint16_t, SheetPixels> pixels;
  // A filler that is not among the expected colours, so a pixel left uncopied would show.
  pixels.fill(0x5555);
  finishSheet(testFiles(), path, 0x1000, sheet, pixels);
  EXPECT_EQ(pixels[0], 0x7C00);
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(pixels[SheetPixels - 1], 0x001F);
  // The sheet passed in is coloured in place too, not just the copy.
  EXPECT_EQ(pixels, sheet);
}

}  // namespace tolvane
