/*
 * Turns the bytes of a bitmap file into RGB555 pixels. The decoder checks the header fields, the
 * size and the offsets against the length of the file before it writes the first decoded pixel,
 * because the pixel loop then indexes the file directly. The loader for built-in pictures passes
 * its file bytes through the same decoder, so they meet the same checks. The choice of a tile
 * sheet is separate and yields only a picture number.
 */
#include "graphics/bitmap_picture.h"

#include <algorithm>

#include "builtin_pictures.h"

namespace {

// Starts at the highest byte and shifts the lower ones in below it, so the bytes 36 04 00 00 (hex)
// give 0x436, or 1078. The caller has to make sure that at + width lies within bytes, as nothing
// is checked here.
uint32_t le(std::span<const uint8_t> bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// Drops the low three bits of each channel: (255, 128, 0) becomes 31, 16, 0 and packs to 0x7E00.
uint16_t rgb555(uint8_t red, uint8_t green, uint8_t blue) {
  return uint16_t((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
}

}  // namespace

bool decodeBitmapFile(std::span<const uint8_t> file, int width, int height, std::span<uint16_t> pixels) {
  // Cleared before the first check, so that each failing return leaves black pixels, and so does a
  // colour index that has no table entry.
  std::fill(pixels.begin(), pixels.end(), uint16_t(0));
  constexpr size_t FileHeader = 14;
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * height) return false;
  // These 54 bytes cover every fixed header field read below, the last one being the four bytes at
  // 46.
  if (file.size() < FileHeader + 40 || file[0] != 'B' || file[1] != 'M') return false;
  uint32_t pixelsAt = le(file, 10, 4), infoSize = le(file, 14, 4);
  int32_t storedWidth = int32_t(le(file, 18, 4)), storedHeight = int32_t(le(file, 22, 4));
  uint32_t bits = le(file, 28, 2), compression = le(file, 30, 4), coloursUsed = le(file, 46, 4);
  bool topDown = storedHeight < 0;
  // Widened to 64 bits before the sign changes, since the lowest 32-bit value has no positive
  // counterpart in 32 bits.
  if (storedWidth != width || (topDown ? -int64_t(storedHeight) : storedHeight) != height) return false;
  if ((bits != 8 && bits != 24) || compression != 0 || infoSize < 40) return false;
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes and are stored
  // in 16.
  size_t rowBytes = (size_t(width) * bits / 8 + 3) & ~size_t(3);
  // Compares by subtraction once pixelsAt is known to be within the file, so a huge offset cannot
  // wrap a sum around and pass.
  if (pixelsAt > file.size() || file.size() - pixelsAt < rowBytes * height) return false;
  // A count of 0 in the header stands for the full 256 colours.
  size_t tableAt = FileHeader + infoSize, colours = coloursUsed ? coloursUsed : 256;
  // The whole table has to fit between the info header and the pixels. With a 40-byte info header
  // it starts at 54, and 256 entries of four bytes end at 1078, the lowest pixelsAt accepted for
  // them.
  if (bits == 8 && (colours > 256 || tableAt > pixelsAt || (pixelsAt - tableAt) / 4 < colours)) return false;
  for (int y = 0; y < height; ++y) {
    // Output rows run top-down, so a bottom-up file is read from its last stored row: with height
    // 16, y = 0 takes stored row 15.
    const uint8_t* row = &file[pixelsAt + rowBytes * (topDown ? y : height - 1 - y)];
    for (int x = 0; x < width; ++x) {
      uint16_t& out = pixels[size_t(y) * width + x];
      if (bits == 24) {
        out = rgb555(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      } else if (row[x] < colours) {
        // An entry is four bytes, stored blue, green, red and one that is not used here. An index
        // at or past the colour count skips this and stays black.
        const uint8_t* entry = &file[tableAt + 4 * row[x]];
        out = rgb555(entry[2], entry[1], entry[0]);
      }
    }
  }
  return true;
}

// No scaling takes place: a size other than the stored one gives false. An unknown number has
// empty file bytes, which fail the decoder's length check.
bool loadBuiltinPicture(int number, int width, int height, std::span<uint16_t> pixels) {
  return decodeBitmapFile(builtinPictureFile(number), width, height, pixels);
}

int builtinTileSheetFor(uint8_t level) {
  if (level <= 1) return WorldTilesPicture;
  return level == 10 ? FinalTilesPicture : LevelTilesPicture;
}
