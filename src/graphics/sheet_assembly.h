#pragma once
// The three sheets of a level, built from the image: cell n of each shows tile code n, object set 1 code n
// or object set 2 code n, as palette indices. Each build opens the image once, reads each region it needs
// in one read, closes it, and leaves every entry of the sheet defined whatever the image holds.
#include <cstdint>
#include <string>

#include "graphics/tile_sheet.h"

// Object set 1 sprite tiles 0-255 are shared by every level and lie right after the header.
inline constexpr uint32_t SharedSpriteTilesOffset = 0x200;
// A first sprite tile of this value means: use the object's next record.
inline constexpr uint16_t NextRecordTile = 0x00EE;
inline constexpr int SpriteRecordBytes = 13;

// count tiles (at most 1024) at tileOffset, drawn through the four TileWords of each metatile entry.
void buildTileSheet(const std::string& imagePath, uint32_t tileOffset, uint32_t metatileOffset, int count,
                    TileSheet& sheet);
// The same 1024 tiles, drawn through two pointer steps from the object set 2 table to four TileWords a code.
void buildObjectSheet2(const std::string& imagePath, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet);
// 512 sprite tiles (shared 0-255, the level's own 256-511 at tileOffset) drawn from one sprite record a code,
// in palette entries 128-255. The sheet is cleared first: what no quadrant draws is index 0.
void buildObjectSheet1(const std::string& imagePath, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet);

// The parts of a sprite record that decide how an object is drawn.
struct SpriteRecord {
  uint8_t pairLayout = 0;  // 7: a pair lies side by side; otherwise one above the other
  uint8_t shape = 0;       // 2: a pair when size is 0
  uint8_t size = 0;        // 0 small, 1 large (four tiles); any other value is drawn as large
  uint8_t attributes = 0;  // bit 7 vertical flip, bit 6 horizontal flip, bits 1-3 palette row
  uint16_t firstTile = 0;
};

// Draws one object set 1 object into cell `code` of the sheet.
void placeSpriteObject(TileSheet& sheet, const DecodedTiles& tiles, int code, const SpriteRecord& record);
