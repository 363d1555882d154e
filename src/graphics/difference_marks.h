#pragma once
// How a picture marks what differs from another image: a changed cell framed in red around yellow, which shows
// on light and dark tiles alike and apart from the white and black frame of a selection; an unchanged room dimmed.
#include <cstdint>
#include <span>

#include "graphics/views.h"

namespace tolvane {

inline constexpr uint16_t DifferenceFrameOuter = 0x7C00;  // RGB555 red
inline constexpr uint16_t DifferenceFrameInner = 0x7FE0;  // RGB555 yellow

// Each channel halved.
inline constexpr uint16_t dimmedPixel(uint16_t pixel) { return uint16_t((pixel & 0x7BDE) >> 1); }

inline void dimRoomView(std::span<uint16_t> view) {
  for (uint16_t& pixel : view) pixel = dimmedPixel(pixel);
}

// Frames shown cell (0..175) of a room view with the outer ring and the inner ring just inside it.
inline void frameRoomViewCell(std::span<uint16_t> view, int cell) {
  int left = (cell & 15) * 16, top = (cell >> 4) * 16;
  for (int ring = 0; ring < 2; ++ring) {
    uint16_t colour = ring == 0 ? DifferenceFrameOuter : DifferenceFrameInner;
    int from = ring, to = 15 - ring;
    for (int i = from; i <= to; ++i) {
      view[size_t(top + from) * RoomViewWidth + left + i] = colour;
      view[size_t(top + to) * RoomViewWidth + left + i] = colour;
      view[size_t(top + i) * RoomViewWidth + left + from] = colour;
      view[size_t(top + i) * RoomViewWidth + left + to] = colour;
    }
  }
}

}  // namespace tolvane
