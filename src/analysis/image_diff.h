#pragma once
// What differs between two images, read the way the game reads them: for every level, the rooms whose cells
// differ (each image's rooms read through its own tables), the rooms whose exit byte or data location differs,
// and the differing bytes that no level's tables or rooms hold. The images are bytes in memory or sources the
// caller opened; nothing here opens a file.
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rom/image_file.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

// The cells (0..255) of one room whose tile, object of set 1 or object of set 2 differ, each in order.
struct RoomChanges {
  uint8_t room = 0;
  std::vector<uint8_t> tiles;
  std::vector<uint8_t> objects1;
  std::vector<uint8_t> objects2;
  bool empty() const { return tiles.empty() && objects1.empty() && objects2.empty(); }
  // The cells with any difference.
  std::bitset<256> cells() const;
  bool operator==(const RoomChanges&) const = default;
};

struct LevelChanges {
  uint8_t level = 0;
  std::vector<RoomChanges> rooms;  // rooms with data in both images whose cells differ, in order
  std::vector<uint8_t> exits;      // rooms whose exit byte differs
  std::vector<uint8_t> locations;  // rooms whose tile or object pointer differs
  bool empty() const { return rooms.empty() && exits.empty() && locations.empty(); }
  // The rooms with any difference: their cells, exits or locations.
  std::bitset<256> changedRooms() const;
  // The changes of a room, or nullptr when its cells are the same.
  const RoomChanges* room(uint8_t number) const;
  bool operator==(const LevelChanges&) const = default;
};

// Bytes [offset, offset + length) of the files.
struct ByteRange {
  uint64_t offset = 0;
  uint64_t length = 0;
  bool operator==(const ByteRange&) const = default;
};

struct ImageComparison {
  uint64_t oldLength = 0;
  uint64_t newLength = 0;
  bool sameBytes = false;            // the two files hold the same bytes (and so have one length)
  std::vector<LevelChanges> levels;  // only the levels where something differs, in order
  // The differing bytes below the shorter length that no level's tables (1024 + 768 bytes) or rooms (256 tile
  // and 512 object bytes) cover in either image, contiguous ones merged into one range, in order.
  std::vector<ByteRange> other;
};

// Everything that differs between the two images.
ImageComparison compareImages(std::span<const uint8_t> oldImage, std::span<const uint8_t> newImage);

// The same for two images read through their sources (files): compared piece by piece below the shorter length,
// in pieces of ComparisonPieceBytes, then only the rooms where bytes or the tables differ are read. Nothing is
// compared when a piece of either image cannot be read whole (a read failed, or the file was cut meanwhile).
inline constexpr size_t ComparisonPieceBytes = 128 * 1024;
enum class ComparisonRead { Done, OldUnreadable, NewUnreadable };
struct PiecewiseComparison {
  ComparisonRead read = ComparisonRead::Done;
  ImageComparison comparison;  // when read is Done
};
PiecewiseComparison compareImagesInPieces(ImageSource& oldImage, ImageSource& newImage);

// One side of a level's comparison: the level's tables as they are held, the image its rooms are read from, and
// optionally one room whose cells are held in memory (an edited room) instead of read. A room's cells count as
// its data when both of its extents lie whole inside the image (or it is the held room).
struct LevelSide {
  const LevelTables* tables = nullptr;
  std::span<const uint8_t> image;
  int heldRoom = -1;  // 0..255, or -1 for none
  const RoomData* heldCells = nullptr;
};

// The differences of one level between two sides.
LevelChanges compareLevel(uint8_t level, const LevelSide& oldSide, const LevelSide& newSide);

// The cells of two rooms that differ.
RoomChanges compareRooms(uint8_t room, const RoomData& oldCells, const RoomData& newCells);

// A room's cells read from image bytes through the tables, when both of its extents lie whole inside.
std::optional<RoomData> roomOf(std::span<const uint8_t> image, const LevelTables& tables, uint8_t room);

}  // namespace tolvane
