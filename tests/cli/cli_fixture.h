#pragma once
// Reads back the PNG files that tolvane-cli writes.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <span>
#include <string>

#include "cli_runner.h"
#include "rom/first_run_settings.h"
#include "support/synthetic_image.h"

namespace tolvane {

inline QString q(const std::string& text) { return QString::fromStdString(text); }

// One line on stderr naming what is wrong, nothing on stdout, the given status (2: misuse).
inline ::testing::AssertionResult refused(const CliResult& run, const std::string& naming, int status = 2) {
  if (run.crashed) return ::testing::AssertionFailure() << "crashed";
  if (run.status != status) return ::testing::AssertionFailure() << "status " << run.status << ": " << run.err;
  if (run.err.empty() || run.err.find('\n') != run.err.size() - 1)
    return ::testing::AssertionFailure() << "not one line: " << run.err;
  if (run.err.find(naming) == std::string::npos)
    return ::testing::AssertionFailure() << "'" << run.err << "' does not name '" << naming << "'";
  if (!run.out.empty()) return ::testing::AssertionFailure() << "printed " << run.out;
  return ::testing::AssertionSuccess();
}

// Every 5-bit channel widened as (c << 3) | (c >> 2).
inline uint32_t widened(uint16_t rgb555) {
  auto channel = [](int c) { return uint32_t((c << 3) | (c >> 2)); };
  return channel((rgb555 >> 10) & 31) << 16 | channel((rgb555 >> 5) & 31) << 8 | channel(rgb555 & 31);
}

// Whether a PNG file holds exactly these RGB555 pixels, as 8-bit RGB.
inline ::testing::AssertionResult pngShows(const std::string& path, std::span<const uint16_t> pixels, int width,
                                           int height) {
  QImage image(q(path));
  if (image.isNull()) return ::testing::AssertionFailure() << path << " is not a picture";
  if (image.width() != width || image.height() != height)
    return ::testing::AssertionFailure() << path << " is " << image.width() << " x " << image.height();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t shown = image.pixel(x, y) & 0xFFFFFF, wanted = widened(pixels[size_t(y) * width + x]);
      if (shown != wanted)
        return ::testing::AssertionFailure() << path << " at (" << x << ", " << y << ") is " << std::hex << shown
                                             << ", not " << wanted;
    }
  return ::testing::AssertionSuccess();
}

// The same with the status first, as the tables of cases give it.
inline ::testing::AssertionResult refused(const CliResult& run, int status, const std::string& naming) {
  return refused(run, naming, status);
}

// The PNG header's bit depth and colour type: 8 and 2 for 8-bit RGB.
inline std::pair<int, int> pngDepthAndColourType(const std::string& path) {
  std::vector<uint8_t> bytes = readFile(path);
  if (bytes.size() < 26) return {0, 0};
  return {bytes[24], bytes[25]};
}

}  // namespace tolvane
