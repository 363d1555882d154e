#include "graphics/sheet_assembly.h"

#include <algorithm>
#include <array>

#include "graphics/image_regions.h"
#include "rom/layout.h"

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
