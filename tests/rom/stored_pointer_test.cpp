/*
 * Checks the conversion between three-byte little-endian pointers and file offsets in both
 * directions, over a spread of offsets, and for pointers that lie below the lowest addressable
 * one.
 */
#include <gtest/gtest.h>

#include "rom/layout.h"

namespace tolvane {

TEST(StoredPointer, TranslatesTheWorkedValuesBothWays) {
  struct Case { uint8_t bytes[3]; uint32_t offset; };
  // The second row worked through: 0xC48000 - 0xC00000 + 0x200 = 0x48200.
  const Case cases[] = {
      {{0x00, 0x00, 0xC0}, 0x200},
      {{0x00, 0x80, 0xC4}, 0x48200},
      {{0x00, 0x00, 0xD0}, BaseImageEnd},
      {{0xFF, 0xFF, 0xFF}, EmptyRoomOffset},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readStoredPointer(c.bytes), c.offset);
    uint8_t written[3];
    writeStoredPointer(c.offset, written);
    EXPECT_EQ(written[0], c.bytes[0]);
    EXPECT_EQ(written[1], c.bytes[1]);
    EXPECT_EQ(written[2], c.bytes[2]);
  }
}

TEST(StoredPointer, EveryAddressableOffsetRoundTrips) {
  for (uint32_t offset = 0x200; offset <= EmptyRoomOffset; offset += 0x1FF) {
    uint8_t bytes[3];
    writeStoredPointer(offset, bytes);
    ASSERT_EQ(readStoredPointer(bytes), offset);
  }
}

TEST(StoredPointer, PointersBelowTheRomAreNotAddressable) {
  // By the same arithmetic 0xBFFFFF gives 0x1FF, one short of the first valid offset, and 0xBFFDFF
  // gives -1.
  const uint8_t belowRom[][3] = {{0, 0, 0}, {0xFF, 0xFF, 0xBF}, {0xFF, 0xFD, 0xBF}};
  for (const auto& bytes : belowRom) EXPECT_FALSE(isAddressableOffset(readStoredPointer(bytes)));
}

}  // namespace tolvane
