/*
 * Prepares a level's 256 colours once and then draws 8x8 tiles from them by one of two routines
 * with the same result. The constructor fills the plain colour arrays and the per-byte tables from
 * the same colours and picks the routine through a function pointer, which drawTile calls. The
 * plain routine looks up whole entries one at a time; the shuffled one looks up 16 indices at once
 * in the byte tables and joins the bytes again. A change to the masking, mirroring or pixel layout
 * has to be made in both.
 */
#include "graphics/coloured_tiles.h"

#include "graphics/display_colours.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TOLVANE_BYTE_SHUFFLE 1
#endif

namespace tolvane {

namespace {

constexpr int TileSide = 8;

}  // namespace

// The plain routine is the default and is replaced only when the processor reports SSSE3 at run
// time, so a build for a plain x86-64 target can still contain the shuffled one.
TileColours::TileColours(const std::array<uint16_t, 256>& colours, bool forDisplay)
    : draw_(drawPlain), sheet_(colours) {
#ifdef TOLVANE_BYTE_SHUFFLE
  if (__builtin_cpu_supports("ssse3")) draw_ = drawShuffled;
#endif
  // Has to come before the loop below, which splits display_ into bytes. Without forDisplay these
  // colours stay 0, hence the rule that drawTile then gets a null display.
  if (forDisplay) convertForDisplay<256>(colours.data(), display_.data());
  for (int i = 0; i < 256; ++i) {
    // The high four bits of a colour number choose the palette row and the low four the place in
    // each table. Colour 0x23 with value 0x7C1F puts 0x1F in bytes_[2][0][3] and 0x7C in
    // bytes_[2][1][3].
    uint8_t(&tables)[5][16] = bytes_[i >> 4];
    for (int byte = 0; byte < 2; ++byte) tables[byte][i & 15] = uint8_t(sheet_[i] >> (8 * byte));
    for (int byte = 0; byte < 3; ++byte) tables[2 + byte][i & 15] = uint8_t(display_[i] >> (8 * byte));
  }
}

void TileColours::drawPlain(const TileColours& colours, const uint8_t* indices, int row, bool mirror,
                            bool upsideDown, uint16_t* sheet, uint32_t* display, int rowLength) {
  const uint16_t* sheetRow = &colours.sheet_[row * 16];
  const uint32_t* displayRow = &colours.display_[row * 16];
  for (int r = 0; r < TileSide; ++r) {
    // Flips move the destination and leave the source order alone: upside down, source row 0 lands
    // in row 7, and mirrored, column 0 lands in column 7.
    int at = (upsideDown ? 7 - r : r) * rowLength;
    for (int col = 0; col < TileSide; ++col) {
      // Only the low four bits count, which also keeps the index inside the 16 colours of the row.
      int index = indices[r * TileSide + col] & 0x0F, to = at + (mirror ? 7 - col : col);
      sheet[to] = sheetRow[index];
      if (display) display[to] = displayRow[index];
    }
  }
}

#ifdef TOLVANE_BYTE_SHUFFLE
// Two rows of indices at a time looked up in every byte table of their colour row at once, the bytes then
// interleaved back into entries and pixels.
__attribute__((target("ssse3"))) void TileColours::drawShuffled(const TileColours& colours, const uint8_t* indices,
                                                                int row, bool mirror, bool upsideDown,
                                                                uint16_t* sheet, uint32_t* display, int rowLength) {
  // The aligned loads below need each 16-byte table on a 16-byte boundary, which the alignas(16)
  // on bytes_ and the table size together provide.
  const uint8_t(&tables)[5][16] = colours.bytes_[row];
  // Loaded as separate registers: a loop over a count of them would be compiled into a block copy.
  auto table = [&tables](int byte) { return _mm_load_si128(reinterpret_cast<const __m128i*>(tables[byte])); };
  // Display pixels are opaque: their top byte is 0xFF whatever the index.
  __m128i low = table(0), high = table(1), blue = table(2), green = table(3), red = table(4);
  __m128i opaque = _mm_set1_epi8(char(0xFF));
  // Reverses each row of 8 inside the pair.
  __m128i reversed = _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  for (int r = 0; r < TileSide; r += 2) {
    __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + r * TileSide));
    // The byte shuffle writes 0 for an index byte whose top bit is set, so the high bits are
    // cleared first to match the plain routine.
    pair = _mm_and_si128(pair, _mm_set1_epi8(0x0F));
    if (mirror) pair = _mm_shuffle_epi8(pair, reversed);
    // The low half of the pair is source row r and the high half row r + 1. Upside down with r = 0
    // they go to rows 7 and 6, with r = 6 to rows 1 and 0.
    int first = (upsideDown ? 7 - r : r) * rowLength, second = (upsideDown ? 6 - r : r + 1) * rowLength;
    __m128i lows = _mm_shuffle_epi8(low, pair), highs = _mm_shuffle_epi8(high, pair);
    // Interleaving puts each low byte before its high byte, the little-endian order of a 16-bit
    // entry. One store writes exactly the 8 entries of a tile row, so the neighbouring square is
    // not touched.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sheet + first), _mm_unpacklo_epi8(lows, highs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sheet + second), _mm_unpackhi_epi8(lows, highs));
    if (!display) continue;
    __m128i blues = _mm_shuffle_epi8(blue, pair), greens = _mm_shuffle_epi8(green, pair);
    __m128i reds = _mm_shuffle_epi8(red, pair);
    // Pairs of blue and green interleaved with pairs of red and 0xFF give the bytes B, G, R, FF in
    // memory, which a little-endian processor reads as 0xFFRRGGBB. Each store holds four pixels,
    // so a tile row takes two.
    auto store = [display](int at, __m128i blueGreen, __m128i redAlpha) {
      auto* pixels = reinterpret_cast<__m128i*>(display + at);
      _mm_storeu_si128(pixels, _mm_unpacklo_epi16(blueGreen, redAlpha));
      _mm_storeu_si128(pixels + 1, _mm_unpackhi_epi16(blueGreen, redAlpha));
    };
    store(first, _mm_unpacklo_epi8(blues, greens), _mm_unpacklo_epi8(reds, opaque));
    store(second, _mm_unpackhi_epi8(blues, greens), _mm_unpackhi_epi8(reds, opaque));
  }
}
#endif

}  // namespace tolvane
