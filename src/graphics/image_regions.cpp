/*
 * Reads regions, stored pointers and words from an image so that missing data shows up as zeros
 * and not as an error.
 */
#include "graphics/image_regions.h"

#include <algorithm>

#include "rom/layout.h"

size_t ImageRegions::read(uint32_t offset, std::span<uint8_t> out) {
  // Cleared ahead of the early return, so a refused offset also leaves zeros in out.
  std::fill(out.begin(), out.end(), uint8_t(0));
  if (!image_ || !isAddressableOffset(offset)) return 0;
  return image_->read(offset, out);
}

uint32_t ImageRegions::pointerAt(uint32_t offset) {
  uint8_t bytes[3];
  // The count can be ignored, because bytes that were not delivered are already zero.
  read(offset, bytes);
  return readStoredPointer(bytes);
}

uint16_t ImageRegions::wordAt(uint32_t offset) {
  uint8_t bytes[2];
  read(offset, bytes);
  // Low byte first: 34 12 (hex) gives 0x1234.
  return uint16_t(bytes[0] | bytes[1] << 8);
}
