#include <gtest/gtest.h>

#include <QImage>

#include "graphics/views.h"

namespace tolvane {

// The display copy shows every RGB555 colour exactly as Qt would show the RGB555 picture itself.
TEST(DisplayColours, EveryColourAsQtConvertsIt) {
  QImage composed(32768, 1, QImage::Format_RGB555);
  auto* pixels = reinterpret_cast<uint16_t*>(composed.bits());
  for (int colour = 0; colour < 32768; ++colour) pixels[colour] = uint16_t(colour);
  QImage shown = composed.convertToFormat(QImage::Format_RGB32);
  int wrong = 0;
  for (int colour = 0; colour < 32768; ++colour) wrong += shown.pixel(colour, 0) != displayPixel(uint16_t(colour));
  EXPECT_EQ(wrong, 0);
}

}  // namespace tolvane
