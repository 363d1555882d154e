#pragma once
// Reads the built-in pictures, kept as bitmap files, into RGB555 pixel buffers.
#include <cstdint>
#include <span>

// Decodes an uncompressed bitmap file of 8 bits a pixel (with a colour table) or 24 bits a pixel, bottom-up
// or top-down, into width x height RGB555 pixels, rows top-down. False, with pixels black, when the bytes are
// not such a bitmap of exactly that size.
bool decodeBitmapFile(std::span<const uint8_t> file, int width, int height, std::span<uint16_t> pixels);

// A built-in picture by its number (4000, 4001, 4002, 4014, 4020 or 4028) at the given size.
bool loadBuiltinPicture(int number, int width, int height, std::span<uint16_t> pixels);

// The built-in tile sheet of a level: 4000 for the World Map and the Caves, 4002 for the Final level, 4001
// for the numbered levels.
int builtinTileSheetFor(uint8_t level);
