#pragma once
// PNG encoding of RGB555 pictures, row by row, into bytes held in memory: 8-bit RGB, each 5-bit channel c widened
// to (c << 3) | (c >> 2). Rows are stored unfiltered and deflated at zlib's fastest level: the pictures are
// made of repeated tiles, which deflate finds as well without filters, and the adaptive filters that a default
// encoder tries on every row cost most of a large picture's time.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

// Calls row(y) for y = 0 .. height - 1, each giving `width` RGB555 pixels (valid until the next call), and
// returns the PNG file's bytes; nothing when libpng reports an error. When `colours` holds every colour the rows
// can use and there are at most 256 of them, the picture is stored with a palette, a third of the bytes to
// deflate for the same pixels; a row with a colour outside them then fails the encoding.
std::optional<std::vector<uint8_t>> encodeRgb555Png(int width, int height,
                                                    const std::function<const uint16_t*(int y)>& row,
                                                    std::span<const uint16_t> colours = {});

}  // namespace tolvane
