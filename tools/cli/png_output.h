#pragma once
// Writes RGB555 pixel buffers (blue in the low bits, rows top-down) as 8-bit RGB PNG files, each 5-bit
// channel c widened to (c << 3) | (c >> 2).
#include <QString>

#include <cstdint>
#include <span>

// False (with one error line on stderr) when the file could not be written.
bool writeRgb555Png(const QString& path, std::span<const uint16_t> pixels, int width, int height);
