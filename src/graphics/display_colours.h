#pragma once
// Colours in the form a screen takes without conversion: 32 bits a pixel, 0xFFRRGGBB (Qt's Format_RGB32), each
// 5-bit channel c of an RGB555 colour widened as (c << 3) | (c >> 2), as Qt widens RGB555. The editor composes
// RGB555 pictures and keeps beside them a display copy in this form, so that showing a picture is a block copy.
#include <cstddef>
#include <cstdint>

namespace tolvane {

inline constexpr uint32_t displayPixel(uint16_t rgb555) {
  uint32_t pixel = rgb555;
  // Each channel to the top five bits of its byte (c << 3), then its top three bits once more below (c >> 2).
  uint32_t high = (pixel & 0x7C00) << 9 | (pixel & 0x03E0) << 6 | (pixel & 0x001F) << 3;
  return 0xFF000000u | high | (high >> 5 & 0x070707);
}

// Converts Count pixels: a run of known length in plain arithmetic, which the compiler turns into vector code.
template <size_t Count>
void convertForDisplay(const uint16_t* from, uint32_t* to) {
  for (size_t i = 0; i < Count; ++i) to[i] = displayPixel(from[i]);
}

}  // namespace tolvane
