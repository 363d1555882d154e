#pragma once
// One 8x8 tile of colour indices drawn in one row of 16 of a level's colours, the way a rebuild draws its sheets:
// into the sheet's RGB555 entries and, when the sheet's display copy is drawn beside it, into that copy's 32-bit
// pixels in the same pass.
#include <array>
#include <cstdint>

namespace tolvane {

// A level's 256 colours made ready for drawing tiles: as the sheet takes them, as the display copy takes them
// (see displayPixel) when one is drawn, and each row of 16 split into one table per byte, for the byte
// shuffles that look a whole row of a tile up at once.
class TileColours {
public:
  TileColours(const std::array<uint16_t, 256>& colours, bool forDisplay);

  uint16_t sheetColour(int index) const { return sheet_[index]; }
  uint32_t displayColour(int index) const { return display_[index]; }

  // Draws the tile whose 64 indices (low 4 bits used, row by row) start at `indices` in palette row `row`
  // (0 to 15), mirrored left to right and/or top to bottom inside its square. sheet and display (null unless the
  // colours were made for it) point at the square's top-left entry; a row of either is rowLength entries long.
  void drawTile(const uint8_t* indices, int row, bool mirror, bool upsideDown, uint16_t* sheet, uint32_t* display,
                int rowLength) const {
    draw_(*this, indices, row, mirror, upsideDown, sheet, display, rowLength);
  }

private:
  using Draw = void (*)(const TileColours&, const uint8_t*, int, bool, bool, uint16_t*, uint32_t*, int);
  // With byte shuffles where the processor has them, else entry by entry; chosen once.
  static void drawShuffled(const TileColours& colours, const uint8_t* indices, int row, bool mirror,
                           bool upsideDown, uint16_t* sheet, uint32_t* display, int rowLength);
  static void drawPlain(const TileColours& colours, const uint8_t* indices, int row, bool mirror, bool upsideDown,
                        uint16_t* sheet, uint32_t* display, int rowLength);

  Draw draw_;
  std::array<uint16_t, 256> sheet_{};
  std::array<uint32_t, 256> display_{};
  // Per palette row: the two bytes of the sheet's entries, then the three colour bytes of the display copy's
  // pixels (their fourth byte is always 0xFF).
  alignas(16) uint8_t bytes_[16][5][16] = {};
};

}  // namespace tolvane
