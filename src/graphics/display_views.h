#pragma once
// The composed pictures in the form a screen takes without conversion: 32 bits a pixel, 0xFFRRGGBB (Qt's
// Format_RGB32), each 5-bit channel c widened as (c << 3) | (c >> 2), as Qt widens RGB555. The RGB555 pictures
// stay what the editor composes and what the command line writes; this copy follows them, converted only where
// they changed (the sheets at a rebuild, a cell or a square when its source changed), so that showing a picture
// is a block copy.
#include <array>
#include <cstdint>

#include "graphics/views.h"

namespace tolvane {

inline constexpr uint32_t displayPixel(uint16_t rgb555) {
  uint32_t pixel = rgb555;
  // Each channel to the top five bits of its byte (c << 3), then its top three bits once more below (c >> 2).
  uint32_t high = (pixel & 0x7C00) << 9 | (pixel & 0x03E0) << 6 | (pixel & 0x001F) << 3;
  return 0xFF000000u | high | (high >> 5 & 0x070707);
}

// A rectangle of a picture, in its pixels; empty when width or height is 0.
struct PictureArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PictureArea&) const = default;
};

// Which of the five pictures changed since the display copy was last brought up to date; of the room view, the
// rectangle around the cells that changed (a paint step's one cell), so that only that part is repainted.
struct ViewChanges {
  PictureArea roomView;
  bool tileSheet = false;
  bool objectSheet1 = false;
  bool objectSheet2 = false;
  bool roomMap = false;
  bool operator==(const ViewChanges&) const = default;
};

struct DisplayViews {
  std::array<uint32_t, SheetPixels> tileSheet{};
  std::array<uint32_t, SheetPixels> objectSheet1{};
  std::array<uint32_t, SheetPixels> objectSheet2{};
  std::array<uint32_t, RoomViewWidth * RoomViewHeight> roomView{};
  std::array<uint32_t, RoomMapSide * RoomMapSide> roomMap{};
  // The keys (PictureKey) of what each cell and square of the copy shows; 0 before it was first converted.
  std::array<uint16_t, RoomViewCells> roomViewCells{};
  std::array<uint16_t, 256> roomMapSquares{};
};

// Brings the display copy up to date with the composed pictures: after a rebuild the sheets whole (and every
// cell and square, as their sources changed), otherwise only the cells and squares whose keys changed.
ViewChanges updateDisplay(const Views& views, bool sheetsRebuilt, DisplayViews& display);

}  // namespace tolvane
