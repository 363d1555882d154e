#include "graphics/sheet_assembly.h"

#include <algorithm>
#include <array>

#include "rom/layout.h"

namespace tolvane {

void decodeTiles(std::span<const uint8_t> raw, int count, DecodedTiles& tiles) {
  int whole = int(std::min<size_t>(raw.size() / StoredTileBytes, MaxTiles));
  count = std::clamp(count, 0, whole);
  for (int n = 0; n < count; ++n) {
    const uint8_t* tile = raw.data() + n * StoredTileBytes;
    uint8_t* out = tiles.pixels.data() + n * DecodedTileBytes;
    for (int r = 0; r < TileSide; ++r) {
      uint8_t b0 = tile[2 * r], b1 = tile[2 * r + 1], b2 = tile[2 * r + 16], b3 = tile[2 * r + 17];
      for (int c = 0; c < TileSide; ++c) {
        int bit = 7 - c;
        out[8 * r + c] = uint8_t(((b0 >> bit) & 1) | ((b1 >> bit) & 1) << 1 | ((b2 >> bit) & 1) << 2 |
                                 ((b3 >> bit) & 1) << 3);
      }
    }
  }
}

std::array<uint8_t, StoredTileBytes> encodeTile(std::span<const uint8_t, DecodedTileBytes> indices) {
  std::array<uint8_t, StoredTileBytes> stored{};
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) {
      uint8_t index = indices[8 * r + c];
      for (int plane = 0; plane < 4; ++plane)
        if ((index >> plane) & 1) stored[2 * r + (plane & 1) + (plane >> 1) * 16] |= uint8_t(0x80 >> c);
    }
  return stored;
}

void drawTile(TileSheet& sheet, const DecodedTiles& tiles, int tile, int x, int y, int flips, int indexBase) {
  const uint8_t* source = tiles.pixels.data() + (tile & (MaxTiles - 1)) * DecodedTileBytes;
  bool mirror = flips & FlipHorizontal, upsideDown = flips & FlipVertical;
  for (int row = 0; row < TileSide; ++row) {
    uint16_t* target = &sheet[(y + (upsideDown ? 7 - row : row)) * SheetSide + x];
    for (int col = 0; col < TileSide; ++col)
      target[mirror ? 7 - col : col] = uint16_t(source[row * TileSide + col] + indexBase);
  }
}

namespace {

constexpr int Codes = 256;

// Raw tile data of one build; tiles that are not delivered stay zero and decode to index 0.
struct RawTiles {
  std::array<uint8_t, MaxTiles * StoredTileBytes> bytes{};
};

// Reads tiles [first, first + count) at offset into raw at byte 32 * first, in one read.
void readTiles(ImageRegions& image, uint32_t offset, int first, int count, RawTiles& raw) {
  image.read(offset, std::span(raw.bytes).subspan(size_t(first) * StoredTileBytes, size_t(count) * StoredTileBytes));
}

// Four TileWords a code, quadrants 0 to 3, placed into the 256 cells.
void placeTileWords(TileSheet& sheet, const DecodedTiles& tiles, const std::array<uint8_t, Codes * 8>& words) {
  for (int n = 0; n < Codes; ++n)
    for (int q = 0; q < 4; ++q) {
      const uint8_t* word = &words[n * 8 + q * 2];
      placeTileWord(sheet, tiles, quadrantX(n, q), quadrantY(n, q), TileWord(word[0] | word[1] << 8));
    }
}

SpriteRecord readSpriteRecord(ImageRegions& image, uint32_t offset) {
  std::array<uint8_t, SpriteRecordBytes> bytes{};
  image.read(offset, bytes);
  SpriteRecord record;
  record.pairLayout = bytes[0];
  record.shape = bytes[1];
  record.size = bytes[4];
  record.attributes = bytes[9];
  record.firstTile = image.wordAt(readStoredPointer(&bytes[10]));
  return record;
}

// Tile offsets of quadrants 0-3 by orientation: a flipped object is the mirror image of the whole picture.
constexpr int QuadrantTileOffsets[4][4] = {{0, 1, 16, 17}, {1, 0, 17, 16}, {16, 17, 0, 1}, {17, 16, 1, 0}};

}  // namespace

void buildTileSheet(const std::string& imagePath, uint32_t tileOffset, uint32_t metatileOffset, int count,
                    TileSheet& sheet) {
  count = std::clamp(count, 0, MaxTiles);
  RawTiles raw;
  std::array<uint8_t, Codes * 8> words{};
  {
    ImageRegions image(imagePath);
    readTiles(image, tileOffset, 0, count, raw);
    image.read(metatileOffset, words);
  }
  DecodedTiles tiles;
  decodeTiles(raw.bytes, count, tiles);
  placeTileWords(sheet, tiles, words);
}

void buildObjectSheet2(const std::string& imagePath, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet) {
  RawTiles raw;
  std::array<uint8_t, Codes * 3> table{};
  std::array<uint8_t, Codes * 8> words{};
  {
    ImageRegions image(imagePath);
    readTiles(image, tileOffset, 0, MaxTiles, raw);
    image.read(tableOffset, table);
    for (int n = 0; n < Codes; ++n) {
      uint32_t second = image.pointerAt(readStoredPointer(&table[n * 3]));
      image.read(second, std::span(words).subspan(n * 8, 8));
    }
  }
  DecodedTiles tiles;
  decodeTiles(raw.bytes, MaxTiles, tiles);
  placeTileWords(sheet, tiles, words);
}

void buildObjectSheet1(const std::string& imagePath, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet) {
  constexpr int SpriteTiles = 512;
  RawTiles raw;
  std::array<uint8_t, Codes * 3> table{};
  std::array<SpriteRecord, Codes> records{};
  {
    ImageRegions image(imagePath);
    readTiles(image, SharedSpriteTilesOffset, 0, 256, raw);
    readTiles(image, tileOffset, 256, 256, raw);
    image.read(tableOffset, table);
    for (int n = 0; n < Codes; ++n) {
      uint32_t list = readStoredPointer(&table[n * 3]);
      // Both pointers of the list in one read; the second is used only for the 0x00EE first tile.
      std::array<uint8_t, 6> pointers{};
      image.read(list, pointers);
      records[n] = readSpriteRecord(image, readStoredPointer(&pointers[0]));
      if (records[n].firstTile == NextRecordTile) records[n] = readSpriteRecord(image, readStoredPointer(&pointers[3]));
    }
  }
  DecodedTiles tiles;
  decodeTiles(raw.bytes, SpriteTiles, tiles);
  sheet.fill(0);
  for (int n = 0; n < Codes; ++n) placeSpriteObject(sheet, tiles, n, records[n]);
}

void placeSpriteObject(TileSheet& sheet, const DecodedTiles& tiles, int code, const SpriteRecord& record) {
  bool pair = record.shape == 2 && record.size == 0;
  int flips = record.attributes >> 6;
  // Unflipped: one tile, a pair, or all four; any size but 0 counts as large. Flipped: all four, as the
  // quadrant table mirrors the whole 16x16 picture.
  int quadrants = flips != 0 || record.size != 0 ? 4 : pair ? 4 : 1;
  int indexBase = ((record.attributes >> 1) & 7) * 16 + 128;
  for (int q = 0; q < quadrants; ++q) {
    if (pair && (record.pairLayout == 7 ? q >= 2 : (q & 1) != 0)) continue;
    int tile = (record.firstTile + QuadrantTileOffsets[flips][q]) & 0x1FF;
    drawTile(sheet, tiles, tile, quadrantX(code, q), quadrantY(code, q), flips, indexBase);
  }
}

Palette loadPalette(const std::string& imagePath, uint32_t offset) {
  std::array<uint8_t, StoredPaletteBytes> stored{};
  ImageRegions image(imagePath);
  image.read(offset, stored);
  Palette palette{};
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = convertColour(uint16_t(stored[2 * i] | stored[2 * i + 1] << 8));
  return palette;
}

void applyPalette(TileSheet& sheet, const Palette& palette) {
  for (uint16_t& entry : sheet) entry = palette[entry & 0xFF];
}

void finishSheet(const std::string& imagePath, uint32_t paletteOffset, TileSheet& sheet,
                 std::span<uint16_t, SheetPixels> pixels) {
  applyPalette(sheet, loadPalette(imagePath, paletteOffset));
  std::copy(sheet.begin(), sheet.end(), pixels.begin());
}

size_t ImageRegions::read(uint32_t offset, std::span<uint8_t> out) {
  std::fill(out.begin(), out.end(), uint8_t(0));
  if (!image_ || !isAddressableOffset(offset)) return 0;
  return image_->read(offset, out);
}

uint32_t ImageRegions::pointerAt(uint32_t offset) {
  uint8_t bytes[3];
  read(offset, bytes);
  return readStoredPointer(bytes);
}

uint16_t ImageRegions::wordAt(uint32_t offset) {
  uint8_t bytes[2];
  read(offset, bytes);
  return uint16_t(bytes[0] | bytes[1] << 8);
}

}  // namespace tolvane
