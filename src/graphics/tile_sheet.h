#pragma once
// Tiles as the image stores them (8x8, 4 bit planes), decoded tiles, the TileWord that places a tile with a
// palette row and flips, and the 256x256 TileSheet of 16x16 cells that every sheet build fills.
#include <array>
#include <cstdint>
#include <span>

inline constexpr int SheetSide = 256;
inline constexpr int SheetPixels = SheetSide * SheetSide;
inline constexpr int CellSide = 16;
inline constexpr int TileSide = 8;
inline constexpr int StoredTileBytes = 32;
inline constexpr int DecodedTileBytes = 64;
// The tile sheet and the object set 2 sheet use 1024 tiles, the object set 1 sheet 512.
inline constexpr int MaxTiles = 1024;

// One colour index 0..15 per pixel: pixel (row r, column c) of tile n is byte 64n + 8r + c.
struct DecodedTiles {
  std::array<uint8_t, MaxTiles * DecodedTileBytes> pixels{};
};

// 256x256 entries, row-major, top row first: palette indices while a sheet is built, RGB555 colours after
// the colour pass. Its layout is that of a top-down 16-bit bitmap, so it is handed on as one block.
using TileSheet = std::array<uint16_t, SheetPixels>;

// Bits 0-9 tile number, 10-12 palette row, 13 unused, 14 horizontal flip, 15 vertical flip.
using TileWord = uint16_t;
inline constexpr int tileNumber(TileWord word) { return word & 0x3FF; }
inline constexpr int paletteRow(TileWord word) { return (word >> 10) & 7; }
inline constexpr int orientation(TileWord word) { return word >> 14; }

// Orientation bits: 1 mirrored left to right, 2 mirrored top to bottom, 3 both.
inline constexpr int FlipHorizontal = 1;
inline constexpr int FlipVertical = 2;

// Decodes count stored tiles of raw (32 bytes each) into tiles; count is cut to what raw and tiles hold.
void decodeTiles(std::span<const uint8_t> raw, int count, DecodedTiles& tiles);

// The stored form of one tile of 64 colour indices (low 4 bits used): what decodeTiles turns back into them.
std::array<uint8_t, StoredTileBytes> encodeTile(std::span<const uint8_t, DecodedTileBytes> indices);

// Draws tile `tile` (taken modulo the capacity) into the 8x8 square at (x, y), flipped inside that square as
// `flips` says, adding indexBase to every colour index. x and y are multiples of 8 inside the sheet.
void drawTile(TileSheet& sheet, const DecodedTiles& tiles, int tile, int x, int y, int flips, int indexBase);

// Draws the tile a TileWord names at (x, y) with its palette row and orientation.
inline void placeTileWord(TileSheet& sheet, const DecodedTiles& tiles, int x, int y, TileWord word) {
  drawTile(sheet, tiles, tileNumber(word), x, y, orientation(word), paletteRow(word) * 16);
}

// The corner of quadrant q (0 top left, 1 top right, 2 bottom left, 3 bottom right) of cell `code`.
inline constexpr int quadrantX(int code, int q) { return (code & 15) * CellSide + (q & 1) * TileSide; }
inline constexpr int quadrantY(int code, int q) { return (code >> 4) * CellSide + (q >> 1) * TileSide; }
