#pragma once
// The bookkeeping of the 1 MiB blocks appended to the image, kept in 9 bytes inside the ROM area so that it
// travels with the file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "rom/image_file.h"
#include "rom/layout.h"

inline constexpr uint32_t ExpansionHeaderOffset = 0xF0000;
inline constexpr uint32_t ExpansionHeaderSize = 9;
// One appended block: 8 megabits, every byte 0xFF.
inline constexpr uint32_t ExpansionBlockSize = 0x100000;
// A room's space: 0x100 tile bytes, then 0x200 object bytes.
inline constexpr uint32_t RoomSpaceSize = 0x300;
// The tile offset of a room of a block lies this far into the block at most (1365 rooms; the last 0x100
// bytes are never given out).
inline constexpr uint32_t LastRoomInBlock = (ExpansionBlockSize / RoomSpaceSize - 1) * RoomSpaceSize;
// A stored pointer reaches EmptyRoomOffset, the last byte of block 3.
inline constexpr uint8_t MaxExpansionBlocks = 3;

struct ExpansionHeader {
  uint8_t expansionCount = 0;  // blocks appended so far; 0 = never expanded
  uint32_t roomsCreated = 0;   // rooms given space so far, new or reused; only counted
  uint32_t bytesUsed = 0;      // bytes given out so far in the last block
  bool operator==(const ExpansionHeader&) const = default;
};

std::array<uint8_t, ExpansionHeaderSize> encodeExpansionHeader(const ExpansionHeader& header);
ExpansionHeader decodeExpansionHeader(const std::array<uint8_t, ExpansionHeaderSize>& bytes);

// Reads the 9 bytes at 0xF0000; nothing when the image is too short to hold them.
std::optional<ExpansionHeader> readExpansionHeader(ImageFile& image);
// Writes the 9 bytes at 0xF0000 in one write; false when the file refused some of them.
bool writeExpansionHeader(ImageFile& image, const ExpansionHeader& header);

// The length an image must have for its header: the base image and one block per expansion.
constexpr uint64_t expectedImageLength(uint8_t expansionCount) {
  return BaseImageEnd + uint64_t(expansionCount) * ExpansionBlockSize;
}

// First file offset of block k (1..3).
constexpr uint32_t expansionBlockStart(uint32_t block) { return ImageHeaderSize + block * ExpansionBlockSize; }

// Why the header cannot be trusted to place rooms in this image, or nothing when it can: the image length
// must match the block count, a never-expanded image must hold zeros, and the counts must be ones the
// editor writes (at most three blocks, whole rooms given out of a block).
std::optional<std::string> expansionHeaderProblem(const std::optional<ExpansionHeader>& header, uint64_t imageLength);
