/*
 * Reads stored colours, converts them and recolours a sheet in place; finishSheet runs these steps
 * and copies the result out.
 */
#include "graphics/palette.h"

#include <algorithm>

#include "graphics/image_regions.h"

Palette loadPalette(const std::string& imagePath, uint32_t offset) {
  std::array<uint8_t, StoredPaletteBytes> stored{};
  ImageRegions image(imagePath);
  image.read(offset, stored);
  Palette palette{};
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = convertColour(uint16_t(stored[2 * i] | stored[2 * i + 1] << 8));
  return palette;
}

void applyPalette(TileSheet& sheet, const Palette& palette) {
  // Higher bits are ignored: 0x0185 takes colour 0x85.
  for (uint16_t& entry : sheet) entry = palette[entry & 0xFF];
}

void finishSheet(const std::string& imagePath, uint32_t paletteOffset, TileSheet& sheet,
                 std::span<uint16_t, SheetPixels> pixels) {
  // Must run once a sheet, since a second pass would take colours for indices.
  applyPalette(sheet, loadPalette(imagePath, paletteOffset));
  std::copy(sheet.begin(), sheet.end(), pixels.begin());
}
