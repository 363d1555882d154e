/*
 * Checks the built-in pictures: the marker strip pixel by pixel against markerPixel(), the five
 * sheets by how their cells and backgrounds differ from one another. The last test spoils a copy
 * of one picture's file bytes in several ways to see what the bitmap reader refuses.
 */
#include "graphics/views.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "graphics_fixture.h"

namespace tolvane {

TEST(BuiltinPictures, MarkerStripIsDrawnAsDescribed) {
  std::array<uint16_t, MarkerStripWidth * MarkerStripHeight> strip{};
  ASSERT_TRUE(loadBuiltinPicture(MarkersPicture, MarkerStripWidth, MarkerStripHeight, strip));
  const uint16_t white = 0x7FFF, blue = 8 << 10 | 31;  // red 64, green 0, blue 255
  // Sixteen markers lie side by side in two rows of eight lines, so x / 8 is the marker's exit
  // bits: x = 43 falls in marker 5 (1 | 4), which has stubs at its right and bottom.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 128; ++x)
      ASSERT_EQ(strip[y * 128 + x], markerPixel(x / 8, x % 8, y % 8, y < 8 ? white : blue)) << x << ", " << y;
}

TEST(BuiltinPictures, EverySheetCellIsDistinctAndTheFiveSheetsDiffer) {
  std::vector<uint16_t> backgrounds;
  for (int number : {4000, 4001, 4002, 4014, 4020}) {
    auto sheet = std::make_unique<Sheet>();
    ASSERT_TRUE(loadBuiltinPicture(number, SheetSide, SheetSide, *sheet));
    std::set<std::vector<uint16_t>> cells;
    for (int code = 0; code < 256; ++code) {
      std::vector<uint16_t> cell;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          cell.push_back((*sheet)[((code >> 4) * 16 + y) * SheetSide + (code & 15) * 16 + x]);
      cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), 256u) << number;
    backgrounds.push_back((*sheet)[0]);  // the top-left pixel of cell 0 is background
  }
  EXPECT_EQ(std::set<uint16_t>(backgrounds.begin(), backgrounds.end()).size(), 5u);
}

TEST(BuiltinPictures, BitmapReaderRefusesWhatIsNotSuchABitmap) {
  std::span<const uint8_t> sheet = builtinPictureFile(4000);
  std::vector<uint8_t> good(sheet.begin(), sheet.end());
  std::vector<uint16_t> pixels(SheetPixels, 0x1234);
  EXPECT_TRUE(decodeBitmapFile(good, 256, 256, pixels));
  EXPECT_FALSE(decodeBitmapFile(good, 128, 256, pixels));  // another size
  // A refusal has to clear the whole buffer, which still held the picture decoded just before.
  for (uint16_t pixel : pixels) ASSERT_EQ(pixel, 0);
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  EXPECT_FALSE(decodeBitmapFile(cut, 256, 256, pixels));
  std::vector<uint8_t> packed = good;
  // Byte 30 opens the compression field: 14 bytes of file header, then 16 of the info header.
  packed[30] = 1;  // run-length compressed
  EXPECT_FALSE(decodeBitmapFile(packed, 256, 256, pixels));
  EXPECT_FALSE(decodeBitmapFile({}, 256, 256, pixels));
  EXPECT_TRUE(builtinPictureFile(4003).empty());
  EXPECT_FALSE(loadBuiltinPicture(4003, 256, 256, pixels));
}

}  // namespace tolvane
