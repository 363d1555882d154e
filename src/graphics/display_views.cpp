#include "graphics/display_views.h"

#include <algorithm>

namespace tolvane {

namespace {

// Converts Count pixels: a run of known length in plain arithmetic, which the compiler turns into vector code.
template <size_t Count>
void convertRun(const uint16_t* from, uint32_t* to) {
  for (size_t i = 0; i < Count; ++i) to[i] = displayPixel(from[i]);
}

// Converts the square of side Side at (x, y) of a picture `width` pixels wide.
template <int Side>
void convertSquare(const uint16_t* picture, uint32_t* display, int width, int x, int y) {
  for (int row = 0; row < Side; ++row) {
    size_t at = size_t(y + row) * width + x;
    convertRun<Side>(picture + at, display + at);
  }
}

// Converts the squares (cells of the room view, markers of the room map) whose keys differ from the shown ones;
// returns the rectangle around them.
template <int Side, size_t Squares>
PictureArea convertChanged(const uint16_t* picture, uint32_t* display, int width,
                           const std::array<uint16_t, Squares>& keys, std::array<uint16_t, Squares>& shown) {
  constexpr int side = Side;
  int perRow = width / side;
  int left = perRow, top = int(Squares), right = -1, bottom = -1;
  for (size_t i = 0; i < Squares; ++i) {
    if (keys[i] == shown[i]) continue;
    int column = int(i % perRow), row = int(i / perRow);
    convertSquare<Side>(picture, display, width, column * side, row * side);
    shown[i] = keys[i];
    left = std::min(left, column), right = std::max(right, column);
    top = std::min(top, row), bottom = std::max(bottom, row);
  }
  if (right < 0) return {};
  return {left * side, top * side, (right - left + 1) * side, (bottom - top + 1) * side};
}

}  // namespace

ViewChanges updateDisplay(const Views& views, bool sheetsRebuilt, DisplayViews& display) {
  ViewChanges changes;
  if (sheetsRebuilt) {
    convertRun<SheetPixels>(views.tileSheet.data(), display.tileSheet.data());
    convertRun<SheetPixels>(views.objectSheet1.data(), display.objectSheet1.data());
    convertRun<SheetPixels>(views.objectSheet2.data(), display.objectSheet2.data());
    changes.tileSheet = changes.objectSheet1 = changes.objectSheet2 = true;
    // The same keys now stand for new pixels.
    display.roomViewCells.fill(0);
    display.roomMapSquares.fill(0);
  }
  changes.roomView = convertChanged<CellSide>(views.roomView.data(), display.roomView.data(), RoomViewWidth,
                                              views.roomViewCells, display.roomViewCells);
  changes.roomMap = !convertChanged<8>(views.roomMap.data(), display.roomMap.data(), RoomMapSide,
                                       views.roomMapSquares, display.roomMapSquares)
                         .empty();
  return changes;
}

}  // namespace tolvane
