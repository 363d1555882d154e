#pragma once
// The level's 256 colours and the colour pass that turns a sheet of palette indices into RGB555 pixels.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/tile_sheet.h"

// RGB555, blue in bits 0-4, green 5-9, red 10-14. Entries 0-127 colour the tile and object set 2 sheets,
// 128-255 the object set 1 sheet.
using Palette = std::array<uint16_t, 256>;
inline constexpr uint32_t StoredPaletteBytes = 512;

// A stored colour has red in the low bits: the red and blue fields trade places, bit 15 is dropped.
inline constexpr uint16_t convertColour(uint16_t stored) {
  return uint16_t(((stored >> 10) & 0x1F) | (stored & 0x3E0) | ((stored & 0x1F) << 10));
}

// Reads the 256 stored colours at a file offset in one read; colours not delivered are black.
Palette loadPalette(const std::string& imagePath, uint32_t offset);

// Replaces every entry of the sheet by the colour of its low 8 bits.
void applyPalette(TileSheet& sheet, const Palette& palette);

// The last step of every build from the image: loads the level's palette, colours the sheet and copies its
// 65536 pixels (131072 bytes) into the caller's buffer.
void finishSheet(const std::string& imagePath, uint32_t paletteOffset, TileSheet& sheet,
                 std::span<uint16_t, SheetPixels> pixels);
