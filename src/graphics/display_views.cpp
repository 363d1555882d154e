#include "graphics/display_views.h"

#include <algorithm>

namespace tolvane {

namespace {

// Converts the square of side `side` at (x, y) of a picture `width` pixels wide.
void convertSquare(const uint16_t* picture, uint32_t* display, int width, int x, int y, int side) {
  for (int row = 0; row < side; ++row) {
    const uint16_t* from = picture + (y + row) * width + x;
    std::transform(from, from + side, display + (y + row) * width + x, displayPixel);
  }
}

// Converts the squares (cells of the room view, markers of the room map) whose keys differ from the shown ones;
// returns the rectangle around them.
template <size_t Squares>
PictureArea convertChanged(const uint16_t* picture, uint32_t* display, int width, int side,
                           const std::array<uint16_t, Squares>& keys, std::array<uint16_t, Squares>& shown) {
  int perRow = width / side;
  int left = perRow, top = int(Squares), right = -1, bottom = -1;
  for (size_t i = 0; i < Squares; ++i) {
    if (keys[i] == shown[i]) continue;
    int column = int(i % perRow), row = int(i / perRow);
    convertSquare(picture, display, width, column * side, row * side, side);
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
    std::transform(views.tileSheet.begin(), views.tileSheet.end(), display.tileSheet.begin(), displayPixel);
    std::transform(views.objectSheet1.begin(), views.objectSheet1.end(), display.objectSheet1.begin(), displayPixel);
    std::transform(views.objectSheet2.begin(), views.objectSheet2.end(), display.objectSheet2.begin(), displayPixel);
    changes.tileSheet = changes.objectSheet1 = changes.objectSheet2 = true;
    // The same keys now stand for new pixels.
    display.roomViewCells.fill(0);
    display.roomMapSquares.fill(0);
  }
  changes.roomView = convertChanged(views.roomView.data(), display.roomView.data(), RoomViewWidth, CellSide,
                                    views.roomViewCells, display.roomViewCells);
  changes.roomMap = !convertChanged(views.roomMap.data(), display.roomMap.data(), RoomMapSide, 8,
                                    views.roomMapSquares, display.roomMapSquares)
                         .empty();
  return changes;
}

}  // namespace tolvane
