#include "analysis/image_diff.h"

#include <algorithm>
#include <cstring>

namespace tolvane {

namespace {

// The part of [offset, offset + size) that lies inside the image; empty for an offset no stored pointer can
// address and for a room without data of that kind.
std::span<const uint8_t> extentOf(std::span<const uint8_t> image, uint32_t offset, size_t size) {
  if (!isAddressableOffset(offset) || offset == EmptyRoomOffset || offset >= image.size()) return {};
  return image.subspan(offset, std::min<size_t>(size, image.size() - offset));
}

// A room's 256 tile and 512 object bytes, as the image holds them or as they are held in memory.
struct RoomBytes {
  std::array<uint8_t, RoomTilesSize> tiles{};
  std::array<uint8_t, RoomObjectsSize> objects{};
};

RoomBytes bytesOf(const RoomData& room) {
  RoomBytes bytes;
  for (size_t i = 0; i < 256; ++i) {
    bytes.tiles[i] = uint8_t(room.cells[i].tile);
    bytes.objects[2 * i] = uint8_t(room.cells[i].objects);
    bytes.objects[2 * i + 1] = uint8_t(room.cells[i].objects >> 8);
  }
  return bytes;
}

// The room's tile and object bytes, when it has data whole inside the image on this side.
struct RoomExtents {
  std::span<const uint8_t> tiles, objects;
};

std::optional<RoomExtents> roomExtents(const LevelSide& side, uint8_t room, RoomBytes& held) {
  if (side.heldRoom == room && side.heldCells) {
    held = bytesOf(*side.heldCells);
    return RoomExtents{held.tiles, held.objects};
  }
  auto tiles = extentOf(side.image, side.tables->roomTilePointers[room], RoomTilesSize);
  auto objects = extentOf(side.image, side.tables->roomObjectPointers[room], RoomObjectsSize);
  if (tiles.size() != RoomTilesSize || objects.size() != RoomObjectsSize) return std::nullopt;
  return RoomExtents{tiles, objects};
}

RoomChanges compareExtents(uint8_t room, const RoomExtents& a, const RoomExtents& b) {
  RoomChanges changes{room, {}, {}, {}};
  // Most rooms are unchanged: two comparisons of their bytes settle them.
  bool sameTiles = std::memcmp(a.tiles.data(), b.tiles.data(), RoomTilesSize) == 0;
  bool sameObjects = std::memcmp(a.objects.data(), b.objects.data(), RoomObjectsSize) == 0;
  for (size_t i = 0; i < 256 && !(sameTiles && sameObjects); ++i) {
    if (a.tiles[i] != b.tiles[i]) changes.tiles.push_back(uint8_t(i));
    if (a.objects[2 * i] != b.objects[2 * i]) changes.objects1.push_back(uint8_t(i));
    if (a.objects[2 * i + 1] != b.objects[2 * i + 1]) changes.objects2.push_back(uint8_t(i));
  }
  return changes;
}

// Intervals of the files that hold a level's tables or rooms, in either image.
using Intervals = std::vector<ByteRange>;

void addExtent(Intervals& covered, std::span<const uint8_t> image, uint32_t offset, size_t size) {
  auto extent = extentOf(image, offset, size);
  if (!extent.empty()) covered.push_back({offset, extent.size()});
}

void addLevelCover(Intervals& covered, std::span<const uint8_t> image, const LevelRecord& record,
                   const LevelTables& tables) {
  addExtent(covered, image, record.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize);
  addExtent(covered, image, record.slots[LevelRecord::ObjectPointers], ObjectPointersSize);
  for (size_t room = 0; room < 256; ++room) {
    addExtent(covered, image, tables.roomTilePointers[room], RoomTilesSize);
    addExtent(covered, image, tables.roomObjectPointers[room], RoomObjectsSize);
  }
}

// The differing bytes of [from, to), contiguous ones as one range.
void addDifferingRuns(std::span<const uint8_t> a, std::span<const uint8_t> b, uint64_t from, uint64_t to,
                      std::vector<ByteRange>& out) {
  const uint8_t *left = a.data(), *right = b.data();
  uint64_t at = from;
  constexpr uint64_t Block = 256;
  while (at < to) {
    // Equal blocks are passed over with memcmp, many times as fast as a byte loop; the first differing byte is
    // looked for only inside a block that differs.
    while (to - at >= Block && std::memcmp(left + at, right + at, Block) == 0) at += Block;
    at = uint64_t(std::mismatch(left + at, left + std::min(to, at + Block), right + at).first - left);
    if (at == to) break;
    if (left[at] == right[at]) continue;  // the rest of a short block was equal
    uint64_t end = at;
    while (end < to && left[end] != right[end]) ++end;
    if (!out.empty() && out.back().offset + out.back().length == at)
      out.back().length += end - at;
    else
      out.push_back({at, end - at});
    at = end;
  }
}

std::vector<ByteRange> uncoveredDifferences(std::span<const uint8_t> a, std::span<const uint8_t> b,
                                            Intervals covered) {
  uint64_t shorter = std::min(a.size(), b.size());
  std::sort(covered.begin(), covered.end(),
            [](const ByteRange& x, const ByteRange& y) { return x.offset < y.offset; });
  std::vector<ByteRange> out;
  uint64_t at = 0;
  for (const ByteRange& range : covered) {
    if (range.offset >= shorter) break;
    if (range.offset > at) addDifferingRuns(a, b, at, range.offset, out);
    at = std::max(at, range.offset + range.length);
  }
  if (at < shorter) addDifferingRuns(a, b, at, shorter, out);
  return out;
}

}  // namespace

std::bitset<256> RoomChanges::cells() const {
  std::bitset<256> set;
  for (const auto* list : {&tiles, &objects1, &objects2})
    for (uint8_t cell : *list) set.set(cell);
  return set;
}

std::bitset<256> LevelChanges::changedRooms() const {
  std::bitset<256> set;
  for (const RoomChanges& changes : rooms) set.set(changes.room);
  for (const auto* list : {&exits, &locations})
    for (uint8_t room : *list) set.set(room);
  return set;
}

const RoomChanges* LevelChanges::room(uint8_t number) const {
  auto found = std::lower_bound(rooms.begin(), rooms.end(), number,
                                [](const RoomChanges& changes, uint8_t room) { return changes.room < room; });
  return found != rooms.end() && found->room == number ? &*found : nullptr;
}

RoomChanges compareRooms(uint8_t room, const RoomData& oldCells, const RoomData& newCells) {
  RoomBytes a = bytesOf(oldCells), b = bytesOf(newCells);
  return compareExtents(room, RoomExtents{a.tiles, a.objects}, RoomExtents{b.tiles, b.objects});
}

std::optional<RoomData> roomOf(std::span<const uint8_t> image, const LevelTables& tables, uint8_t room) {
  MemoryImage source(image);
  RoomData data;
  if (loadRoom(source, tables, room, data) != RoomRead::Read) return std::nullopt;
  return data;
}

LevelChanges compareLevel(uint8_t level, const LevelSide& oldSide, const LevelSide& newSide) {
  LevelChanges changes;
  changes.level = level;
  const LevelTables &a = *oldSide.tables, &b = *newSide.tables;
  RoomBytes heldOld, heldNew;
  for (int room = 0; room < 256; ++room) {
    uint8_t r = uint8_t(room);
    if (a.exits[r] != b.exits[r]) changes.exits.push_back(r);
    if (a.roomTilePointers[r] != b.roomTilePointers[r] || a.roomObjectPointers[r] != b.roomObjectPointers[r])
      changes.locations.push_back(r);
    auto before = roomExtents(oldSide, r, heldOld);
    auto now = before ? roomExtents(newSide, r, heldNew) : std::nullopt;
    if (!now) continue;
    RoomChanges cells = compareExtents(r, *before, *now);
    if (!cells.empty()) changes.rooms.push_back(std::move(cells));
  }
  return changes;
}

ImageComparison compareImages(std::span<const uint8_t> oldImage, std::span<const uint8_t> newImage) {
  ImageComparison comparison;
  comparison.oldLength = oldImage.size();
  comparison.newLength = newImage.size();
  // Two empty files may hold no memory at all, which memcmp may not be given.
  comparison.sameBytes = oldImage.size() == newImage.size() &&
                         (oldImage.empty() || std::memcmp(oldImage.data(), newImage.data(), oldImage.size()) == 0);
  if (comparison.sameBytes) return comparison;
  MemoryImage oldSource(oldImage), newSource(newImage);
  LevelDirectory oldDirectory = loadLevelDirectory(oldSource), newDirectory = loadLevelDirectory(newSource);
  Intervals covered;
  covered.reserve(4 * 2 * LevelCount * 257);
  for (int level = 0; level < LevelCount; ++level) {
    // Tables that lie (partly) outside an image read as rooms without exits or data where they were not read.
    LevelTables oldTables, newTables;
    loadLevelTables(oldSource, oldDirectory.levels[level], oldTables);
    loadLevelTables(newSource, newDirectory.levels[level], newTables);
    LevelChanges changes = compareLevel(uint8_t(level), {&oldTables, oldImage}, {&newTables, newImage});
    if (!changes.empty()) comparison.levels.push_back(std::move(changes));
    addLevelCover(covered, oldImage, oldDirectory.levels[level], oldTables);
    addLevelCover(covered, newImage, newDirectory.levels[level], newTables);
  }
  comparison.other = uncoveredDifferences(oldImage, newImage, std::move(covered));
  return comparison;
}

}  // namespace tolvane
