/*
 * Converts 8x8 tiles between four bit planes and one byte per pixel, and paints decoded tiles into
 * a sheet. Drawing reads only decoded bytes, so decoding comes first; encoder and decoder share
 * one plane order and must change together.
 */
#include "graphics/tile_sheet.h"

#include <algorithm>

void decodeTiles(std::span<const uint8_t> raw, int count, DecodedTiles& tiles) {
  // A trailing partial tile is dropped: 100 bytes give 3 tiles.
  int whole = int(std::min<size_t>(raw.size() / StoredTileBytes, MaxTiles));
  // A negative count decodes nothing, and tiles past the count keep their earlier pixels.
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
      // Index 10 at row 1, column 2 has planes 1 and 3 set, so bytes 3 and 19 gain 0x20.
      for (int plane = 0; plane < 4; ++plane)
        if ((index >> plane) & 1) stored[2 * r + (plane & 1) + (plane >> 1) * 16] |= uint8_t(0x80 >> c);
    }
  return stored;
}

void drawTile(TileSheet& sheet, const DecodedTiles& tiles, int tile, int x, int y, int flips, int indexBase) {
  // The mask is a modulo only while MaxTiles is a power of two: 1025 draws tile 1.
  const uint8_t* source = tiles.pixels.data() + (tile & (MaxTiles - 1)) * DecodedTileBytes;
  bool mirror = flips & FlipHorizontal, upsideDown = flips & FlipVertical;
  for (int row = 0; row < TileSide; ++row) {
    uint16_t* target = &sheet[(y + (upsideDown ? 7 - row : row)) * SheetSide + x];
    for (int col = 0; col < TileSide; ++col)
      target[mirror ? 7 - col : col] = uint16_t(source[row * TileSide + col] + indexBase);
  }
}
