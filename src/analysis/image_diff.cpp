#include "analysis/image_diff.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "rom/image_windows.h"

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

// The part of [offset, offset + size) that lies inside an image of that length (as extentOf), when any.
void addExtent(Intervals& covered, uint64_t imageLength, uint32_t offset, size_t size) {
  if (!isAddressableOffset(offset) || offset == EmptyRoomOffset || offset >= imageLength) return;
  covered.push_back({offset, std::min<uint64_t>(size, imageLength - offset)});
}

void addLevelCover(Intervals& covered, uint64_t imageLength, const LevelRecord& record, const LevelTables& tables) {
  addExtent(covered, imageLength, record.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize);
  addExtent(covered, imageLength, record.slots[LevelRecord::ObjectPointers], ObjectPointersSize);
  for (size_t room = 0; room < 256; ++room) {
    addExtent(covered, imageLength, tables.roomTilePointers[room], RoomTilesSize);
    addExtent(covered, imageLength, tables.roomObjectPointers[room], RoomObjectsSize);
  }
}

// The differing bytes of [0, a.size()) of two pieces that start at `base` in their files, contiguous ones as one
// range (also with the last range of out, when it ends where this piece's first one starts).
void addDifferingRuns(std::span<const uint8_t> a, std::span<const uint8_t> b, uint64_t base,
                      std::vector<ByteRange>& out) {
  const uint8_t *left = a.data(), *right = b.data();
  const uint64_t to = a.size();
  uint64_t at = 0;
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
    if (!out.empty() && out.back().offset + out.back().length == base + at)
      out.back().length += end - at;
    else
      out.push_back({base + at, end - at});
    at = end;
  }
}

// The parts of the differing runs that no covered interval holds, in order.
std::vector<ByteRange> uncoveredDifferences(const std::vector<ByteRange>& runs, Intervals covered) {
  std::sort(covered.begin(), covered.end(),
            [](const ByteRange& x, const ByteRange& y) { return x.offset < y.offset; });
  std::vector<ByteRange> out;
  size_t next = 0;       // the first covered interval that may still reach past the run's start
  uint64_t reach = 0;    // how far the covered intervals before `next` reach
  for (const ByteRange& run : runs) {
    uint64_t at = run.offset, end = run.offset + run.length;
    while (at < end) {
      while (next < covered.size() && covered[next].offset <= at) {
        reach = std::max(reach, covered[next].offset + covered[next].length);
        ++next;
      }
      if (reach > at) {
        at = std::min(end, reach);
        continue;
      }
      uint64_t stop = next < covered.size() ? std::min(end, covered[next].offset) : end;
      out.push_back({at, stop - at});
      at = stop;
    }
  }
  return out;
}

// Whether any differing run lies in [offset, offset + size). The runs are in order and apart.
bool touches(const std::vector<ByteRange>& runs, uint64_t offset, uint64_t size) {
  auto after = std::upper_bound(runs.begin(), runs.end(), offset,
                                [](uint64_t at, const ByteRange& run) { return at < run.offset + run.length; });
  return after != runs.end() && after->offset < offset + size;
}

// The room's extents on one side of a comparison, or nothing when they do not lie whole inside its image.
using ExtentsOf = std::function<std::optional<RoomExtents>(uint8_t room, RoomBytes& held)>;

// The exits, locations and cells of a level's rooms that differ. A room for which `unchanged` holds is not
// read: its cells are the same on both sides.
LevelChanges compareLevelRooms(uint8_t level, const LevelTables& a, const LevelTables& b, const ExtentsOf& before,
                               const ExtentsOf& now, const std::function<bool(uint8_t room)>& unchanged) {
  LevelChanges changes;
  changes.level = level;
  RoomBytes heldOld, heldNew;
  for (int room = 0; room < 256; ++room) {
    uint8_t r = uint8_t(room);
    if (a.exits[r] != b.exits[r]) changes.exits.push_back(r);
    if (a.roomTilePointers[r] != b.roomTilePointers[r] || a.roomObjectPointers[r] != b.roomObjectPointers[r])
      changes.locations.push_back(r);
    if (unchanged && unchanged(r)) continue;
    auto was = before(r, heldOld);
    auto is = was ? now(r, heldNew) : std::nullopt;
    if (!is) continue;
    RoomChanges cells = compareExtents(r, *was, *is);
    if (!cells.empty()) changes.rooms.push_back(std::move(cells));
  }
  return changes;
}

// A room's bytes read from an image into held, when they lie whole inside it.
std::optional<RoomExtents> readExtents(ImageSource& image, const LevelTables& tables, uint8_t room, RoomBytes& held) {
  auto whole = [&](uint32_t offset, std::span<uint8_t> out) {
    return isAddressableOffset(offset) && offset != EmptyRoomOffset && image.read(offset, out) == out.size();
  };
  if (!whole(tables.roomTilePointers[room], held.tiles) || !whole(tables.roomObjectPointers[room], held.objects))
    return std::nullopt;
  return RoomExtents{held.tiles, held.objects};
}

// Everything that differs between two images whose differing bytes (below the shorter length) are known:
// the rooms are read only where those bytes or the tables differ.
ImageComparison compareWithRuns(ImageSource& oldImage, ImageSource& newImage, const std::vector<ByteRange>& runs) {
  ImageComparison comparison;
  comparison.oldLength = oldImage.length();
  comparison.newLength = newImage.length();
  comparison.sameBytes = runs.empty() && comparison.oldLength == comparison.newLength;
  if (comparison.sameBytes) return comparison;
  LevelDirectory oldDirectory = loadLevelDirectory(oldImage), newDirectory = loadLevelDirectory(newImage);
  Intervals covered;
  covered.reserve(4 * 2 * LevelCount * 257);
  for (int level = 0; level < LevelCount; ++level) {
    // Tables that lie (partly) outside an image read as rooms without exits or data where they were not read.
    LevelTables oldTables, newTables;
    loadLevelTables(oldImage, oldDirectory.levels[level], oldTables);
    loadLevelTables(newImage, newDirectory.levels[level], newTables);
    auto unchanged = [&](uint8_t room) {
      uint32_t tiles = oldTables.roomTilePointers[room], objects = oldTables.roomObjectPointers[room];
      return tiles == newTables.roomTilePointers[room] && objects == newTables.roomObjectPointers[room] &&
             !touches(runs, tiles, RoomTilesSize) && !touches(runs, objects, RoomObjectsSize);
    };
    LevelChanges changes = compareLevelRooms(
        uint8_t(level), oldTables, newTables,
        [&](uint8_t room, RoomBytes& held) { return readExtents(oldImage, oldTables, room, held); },
        [&](uint8_t room, RoomBytes& held) { return readExtents(newImage, newTables, room, held); }, unchanged);
    if (!changes.empty()) comparison.levels.push_back(std::move(changes));
    addLevelCover(covered, comparison.oldLength, oldDirectory.levels[level], oldTables);
    addLevelCover(covered, comparison.newLength, newDirectory.levels[level], newTables);
  }
  comparison.other = uncoveredDifferences(runs, std::move(covered));
  return comparison;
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
  return compareLevelRooms(
      level, *oldSide.tables, *newSide.tables,
      [&](uint8_t room, RoomBytes& held) { return roomExtents(oldSide, room, held); },
      [&](uint8_t room, RoomBytes& held) { return roomExtents(newSide, room, held); }, {});
}

ImageComparison compareImages(std::span<const uint8_t> oldImage, std::span<const uint8_t> newImage) {
  std::vector<ByteRange> runs;
  // Two empty files may hold no memory at all, which memcmp may not be given.
  size_t shorter = std::min(oldImage.size(), newImage.size());
  if (shorter > 0) addDifferingRuns(oldImage.first(shorter), newImage.first(shorter), 0, runs);
  MemoryImage oldSource(oldImage), newSource(newImage);
  return compareWithRuns(oldSource, newSource, runs);
}

PiecewiseComparison compareImagesInPieces(ImageSource& oldImage, ImageSource& newImage) {
  PiecewiseComparison result;
  std::vector<ByteRange> runs;
  uint64_t shorter = std::min(oldImage.length(), newImage.length());
  // Left uninitialised: each piece is read whole before it is compared.
  std::unique_ptr<uint8_t[]> pieces(new uint8_t[2 * ComparisonPieceBytes]);
  std::span<uint8_t> left(pieces.get(), ComparisonPieceBytes), right(pieces.get() + ComparisonPieceBytes,
                                                                         ComparisonPieceBytes);
  for (uint64_t at = 0; at < shorter; at += ComparisonPieceBytes) {
    size_t size = size_t(std::min<uint64_t>(ComparisonPieceBytes, shorter - at));
    if (oldImage.read(at, left.first(size)) != size) return {ComparisonRead::OldUnreadable, {}};
    if (newImage.read(at, right.first(size)) != size) return {ComparisonRead::NewUnreadable, {}};
    addDifferingRuns(left.first(size), right.first(size), at, runs);
  }
  // The rooms that must be read lie mostly in ascending stretches of each image.
  ImageWindows oldWindows(oldImage), newWindows(newImage);
  result.comparison = compareWithRuns(oldWindows, newWindows, runs);
  return result;
}

}  // namespace tolvane
