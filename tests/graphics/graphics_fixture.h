#pragma once
// Shared checks of the graphics tests: what an 8x8 square of a sheet holds.
#include <gtest/gtest.h>

#include <string>

#include "graphics/sheet_assembly.h"
#include "support/synthetic_graphics.h"

namespace tolvane {

// The 64 entries of the 8x8 square at (x, y).
inline TileIndices squareAt(const TileSheet& sheet, int x, int y, int subtract = 0) {
  TileIndices square{};
  for (int k = 0; k < 64; ++k) square[k] = uint8_t(sheet[(y + k / 8) * SheetSide + x + k % 8] - subtract);
  return square;
}

// A tile as it looks mirrored: flips 1 left to right, 2 top to bottom, 3 both.
inline TileIndices flipped(const TileIndices& tile, int flips) {
  TileIndices out{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) out[(flips & 2 ? 7 - r : r) * 8 + (flips & 1 ? 7 - c : c)] = tile[r * 8 + c];
  return out;
}

// Every entry of the 8x8 square at (x, y) holds `index`.
inline ::testing::AssertionResult squareIs(const TileSheet& sheet, int x, int y, uint16_t index) {
  for (int k = 0; k < 64; ++k) {
    uint16_t entry = sheet[(y + k / 8) * SheetSide + x + k % 8];
    if (entry != index)
      return ::testing::AssertionFailure() << "pixel (" << x + k % 8 << ", " << y + k / 8 << ") is " << entry
                                           << ", not " << index;
  }
  return ::testing::AssertionSuccess();
}

// An 8x8 exit marker drawn from its description: a 6x6 square on black with a stub for each exit bit.
inline uint16_t markerPixel(int marker, int x, int y, uint16_t ink) {
  bool square = x >= 1 && x <= 6 && y >= 1 && y <= 6;
  bool right = (marker & 1) && x == 7 && (y == 3 || y == 4);
  bool left = (marker & 2) && x == 0 && (y == 3 || y == 4);
  bool bottom = (marker & 4) && y == 7 && (x == 3 || x == 4);
  bool top = (marker & 8) && y == 0 && (x == 3 || x == 4);
  return square || right || left || bottom || top ? ink : 0;
}

}  // namespace tolvane
