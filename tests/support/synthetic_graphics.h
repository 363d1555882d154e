#pragma once
// Graphics placed into a SyntheticImage: stored tiles, palettes, metatile entries, object set 2 pointer
// chains and object set 1 sprite lists and records, each where a test needs it.
#include <array>
#include <cstdint>
#include <optional>

#include "support/synthetic_image.h"

namespace tolvane {

// 64 colour indices of an 8x8 tile, row-major.
using TileIndices = std::array<uint8_t, 64>;

// A tile that tells its number and its orientation: index (8 * row + column) mod 16, so that every pixel
// differs from its mirror images, except pixels 0, 1 and 2 of the top row, which hold the number's low,
// middle and high 4 bits.
TileIndices numberedTile(int number);
// A tile of one index.
TileIndices flatTile(uint8_t index);

// Tile `number` of the run starting at `base`, stored in 4 bit planes.
void putTile(SyntheticImage& image, uint32_t base, int number, const TileIndices& indices);
// 256 stored colours (red in the low bits) at a file offset.
void putPalette(SyntheticImage& image, uint32_t offset, const std::array<uint16_t, 256>& stored);
void putWords(SyntheticImage& image, uint32_t offset, std::initializer_list<uint16_t> words);
// Metatile entry `code` of the table at tableOffset.
void putMetatile(SyntheticImage& image, uint32_t tableOffset, int code, std::array<uint16_t, 4> words);
// Object set 2 code: table entry -> a stored pointer at stepAt -> four TileWords at wordsAt.
void putObject2(SyntheticImage& image, int code, uint32_t stepAt, uint32_t wordsAt, std::array<uint16_t, 4> words);

struct SpriteBytes {
  uint8_t pairLayout = 0;
  uint8_t shape = 0;
  uint8_t size = 0;
  uint8_t attributes = 0;
  uint16_t firstTile = 0;
};

// A sprite record at recordAt, its first tile word at recordAt + 16.
void putSpriteRecord(SyntheticImage& image, uint32_t recordAt, const SpriteBytes& sprite);
// Object set 1 code: table entry at 0xCAE6 + 3 code -> a list at listAt -> the record at listAt + 8 (and
// the second record at listAt + 32 when given).
void putObject1(SyntheticImage& image, int code, uint32_t listAt, const SpriteBytes& first,
                std::optional<SpriteBytes> second = std::nullopt);

// Where the fixtures of the graphics tests keep level 0's graphics.
inline constexpr uint32_t TestTiles = 0x10000;      // slot 1: 1024 tiles
inline constexpr uint32_t TestSprites = 0x20000;    // slot 2: sprite tiles 256-511
inline constexpr uint32_t TestPalette = 0x22000;    // slot 3
inline constexpr uint32_t TestMetatiles = 0x23000;  // slot 13
// Points level 0's slots 1, 2, 3 and 13 at the places above.
void placeTestGraphicsSlots(SyntheticImage& image, int level = 0);

}  // namespace tolvane
