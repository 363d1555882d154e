#pragma once
// Fixed places of the cartridge image and the 3-byte pointers that the game's tables hold.
#include <array>
#include <cstdint>

// Console address 0xC00000 is ROM byte 0, which lies at file offset 0x200 (after the header).
inline constexpr uint32_t PointerBias = 0xBFFE00;
// The translation of stored pointer 0xFFFFFF: marks a room without data of that kind.
inline constexpr uint32_t EmptyRoomOffset = 0x4001FF;
// End of the unexpanded image; expansion space starts here.
inline constexpr uint32_t BaseImageEnd = 0x100200;

inline constexpr uint32_t LevelDirectoryOffset = 0x42400;
inline constexpr uint32_t LevelRecordStride = 0x200;
inline constexpr uint32_t ObjectSet1TableOffset = 0xCAE6;
inline constexpr uint32_t ObjectSet2TableOffset = 0xCD53;
inline constexpr uint32_t SharedObjectGraphicsOffset = 0x200;
inline constexpr int LevelCount = 11;

// The room each level opens at when it is chosen (World Map, Caves, levels 1 to 8, Final).
inline constexpr std::array<uint8_t, LevelCount> levelStartRooms = {0x77, 0x6E, 0x73, 0x71, 0x70, 0x71,
                                                                   0x71, 0x70, 0x73, 0x72, 0x30};

// Offsets that a stored pointer can address: 0x200 .. 0x4001FF.
inline constexpr bool isAddressableOffset(uint32_t offset) {
  return offset >= 0x200 && offset <= EmptyRoomOffset;
}

// File offset from the 3 little-endian bytes of a stored pointer. A pointer below 0xC00000 wraps to a
// value above EmptyRoomOffset, which every reader refuses as outside the image.
inline constexpr uint32_t readStoredPointer(const uint8_t* bytes) {
  uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16;
  return value - PointerBias;
}

// The 3 bytes of the stored pointer for a file offset, least significant first.
inline constexpr void writeStoredPointer(uint32_t offset, uint8_t* bytes) {
  uint32_t value = offset + PointerBias;
  bytes[0] = uint8_t(value);
  bytes[1] = uint8_t(value >> 8);
  bytes[2] = uint8_t(value >> 16);
}
