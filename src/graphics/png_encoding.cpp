/*
 * Turns rows pulled from a callback into PNG bytes with libpng. indexColours first decides between
 * one palette byte and three RGB bytes a pixel; each row is then converted into one reused buffer
 * and passed to libpng, whose output arrives in appendBytes. An error inside libpng jumps back to
 * the setjmp in encodeRgb555Png, which frees the structures and returns nothing.
 */
#include "png_encoding.h"

#include <csetjmp>
#include <png.h>
#include <zlib.h>

namespace tolvane {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// Repeating the top bits in the low ones reaches the full range: 31 gives 248 | 7 = 255, 16 gives
// 128 | 4 = 132, and 0 stays 0.
uint8_t widen(unsigned channel) { return uint8_t(channel << 3 | channel >> 2); }

// The palette index of each RGB555 colour (-1 for none), when the colours are at most 256.
struct ColourIndex {
  std::vector<int16_t> of = std::vector<int16_t>(0x8000, -1);
  std::vector<png_color> palette;
};

std::optional<ColourIndex> indexColours(std::span<const uint16_t> colours) {
  if (colours.empty()) return std::nullopt;
  ColourIndex index;
  for (uint16_t colour : colours) {
    int16_t& entry = index.of[colour & 0x7FFF];
    if (entry >= 0) continue;
    // Duplicates were skipped above, so it is the 257th distinct colour that gives up the palette;
    // entries 0 to 255 fit the one byte stored for a pixel.
    if (index.palette.size() == 256) return std::nullopt;
    entry = int16_t(index.palette.size());
    index.palette.push_back(png_color{widen(colour >> 10 & 0x1F), widen(colour >> 5 & 0x1F), widen(colour & 0x1F)});
  }
  return index;
}

}  // namespace

std::optional<std::vector<uint8_t>> encodeRgb555Png(int width, int height,
                                                    const std::function<const uint16_t*(int y)>& row,
                                                    std::span<const uint16_t> colours) {
  std::optional<ColourIndex> index = indexColours(colours);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  // Declared before the jump point, so that an error leaves them in a defined state.
  std::vector<uint8_t> out;
  std::vector<uint8_t> stored(size_t(width) * (index ? 1 : 3));
  // setjmp returns 0 when the jump point is set and non-zero after a libpng error, so this branch
  // cleans up both for a missing info structure and for a failure in a later call.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, index ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (index) png_set_PLTE(png, info, index->palette.data(), int(index->palette.size()));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint16_t* pixels = row(y);
    if (index) {
      for (int x = 0; x < width; ++x) {
        int16_t entry = index->of[pixels[x] & 0x7FFF];
        // Does not return: it jumps to the setjmp above, so -1 is not stored as entry 255.
        if (entry < 0) png_error(png, "a colour outside the palette");
        stored[x] = uint8_t(entry);
      }
    } else {
      for (int x = 0; x < width; ++x) {
        uint16_t pixel = pixels[x];
        stored[3 * x] = widen(pixel >> 10 & 0x1F);
        stored[3 * x + 1] = widen(pixel >> 5 & 0x1F);
        stored[3 * x + 2] = widen(pixel & 0x1F);
      }
    }
    png_write_row(png, stored.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace tolvane
