/*
 * Packs the bookkeeping of the appended blocks into its 9 stored bytes and back, and decides
 * whether what was read fits the image. A short read yields an empty header, which
 * expansionHeaderProblem accepts as it is and turns into a message of its own. That check changes
 * nothing: it returns a text, or nothing when the header agrees with the image length.
 */
#include "rom/expansion_header.h"

#include <cstdio>

namespace {

// Least significant byte first, whatever the machine's own order: 0x600 becomes 00 06 00 00.
void putU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint32_t getU32(const uint8_t* at) {
  // Widened before the shift: as a plain int, a top byte of 0x80 or more would be shifted into the
  // sign bit.
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

std::string hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::array<uint8_t, ExpansionHeaderSize> encodeExpansionHeader(const ExpansionHeader& header) {
  std::array<uint8_t, ExpansionHeaderSize> bytes{};
  // The two counters start at the odd offsets 1 and 5 without padding, so decodeExpansionHeader
  // has to use the same offsets.
  bytes[0] = header.expansionCount;
  putU32(&bytes[1], header.roomsCreated);
  putU32(&bytes[5], header.bytesUsed);
  return bytes;
}

ExpansionHeader decodeExpansionHeader(const std::array<uint8_t, ExpansionHeaderSize>& bytes) {
  return {bytes[0], getU32(&bytes[1]), getU32(&bytes[5])};
}

std::optional<ExpansionHeader> readExpansionHeader(ImageFile& image) {
  std::array<uint8_t, ExpansionHeaderSize> bytes{};
  if (image.read(ExpansionHeaderOffset, bytes) != bytes.size()) return std::nullopt;
  return decodeExpansionHeader(bytes);
}

bool writeExpansionHeader(ImageFile& image, const ExpansionHeader& header) {
  return image.write(ExpansionHeaderOffset, encodeExpansionHeader(header));
}

std::optional<std::string> expansionHeaderProblem(const std::optional<ExpansionHeader>& header, uint64_t imageLength) {
  const std::string refusal = "\nNo room space was given out, so that no room is placed outside the image or over "
                              "other data.";
  // This test comes first because the later ones dereference the header.
  if (!header)
    return "The image is only " + hex(imageLength) + " bytes long: it cannot hold the expansion header at F0000." +
           refusal;
  if (header->expansionCount > MaxExpansionBlocks)
    return "The expansion header at F0000 counts " + std::to_string(header->expansionCount) +
           " added blocks; an image holds at most " + std::to_string(MaxExpansionBlocks) + "." + refusal;
  if (header->expansionCount == 0 && *header != ExpansionHeader{})
    return std::string("The image was never expanded, but the 9 bytes of its expansion header at F0000 are not "
                       "zero: they may belong to other data.") +
           refusal;
  uint64_t expected = expectedImageLength(header->expansionCount);
  if (imageLength != expected)
    return "The image is " + hex(imageLength) + " bytes long, but its expansion header counts " +
           std::to_string(header->expansionCount) + " added blocks, which make " + hex(expected) + " bytes." + refusal;
  // LastRoomInBlock is 0xFFC00, so the limit is 0xFFF00. 0 and 0x600 pass, 0x500 is no multiple of
  // 0x300, and 0x100200 is a multiple but lies past the limit.
  if (header->bytesUsed % RoomSpaceSize != 0 || header->bytesUsed > LastRoomInBlock + RoomSpaceSize)
    return "The expansion header at F0000 counts " + hex(header->bytesUsed) +
           " bytes used in the last block, which is not a whole number of rooms of that block." + refusal;
  return std::nullopt;
}
