/*
 * Works out, from the held image and what was shown, which cells an entered room has and which
 * bytes a save may write. Entering a level replaces its tables, forgets the pointers given before
 * and then enters its start room; entering a room fills the cells. The allow functions read that
 * state and append the permitted bytes, or nothing when the tables were not read whole, so a level
 * must be entered before either is asked.
 */
#include "write_model.h"

namespace tolvane {

LevelTables Model::storedTables(uint8_t l, bool failed) {
  MemoryImage memory(failed ? std::span<const uint8_t>() : std::span<const uint8_t>(image));
  LevelTables tables;
  loadLevelTables(memory, record(l), tables);
  return tables;
}

bool Model::tablesReach(uint8_t l, std::pair<uint64_t, uint64_t> change) const {
  const LevelRecord& at = directory.levels[l];
  // Both ranges are half-open: a change 10..12 misses a table starting at 12, because 12 < 12 is
  // false.
  auto over = [&](uint64_t from, uint64_t count) { return change.first < from + count && from < change.second; };
  return over(at.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize) ||
         over(at.slots[LevelRecord::ObjectPointers], ObjectPointersSize);
}

void Model::enterRoom(uint8_t r, bool failed, const std::array<RoomCell, 256>& shown) {
  room = r;
  Pointers at = pointers(r);
  unread = failed;
  cells = shown;
  if (unread || !storedWhole) return;  // the editor shows a room of unread tables blank
  if (wholeInside(at.first, RoomTilesSize))
    for (int i = 0; i < 256; ++i) cells[i].tile = image[at.first + i];
  // Each object value takes two bytes, low byte first: 0x34, 0x12 becomes 0x1234. allowRoomSave
  // splits it the same way.
  if (wholeInside(at.second, RoomObjectsSize))
    for (int i = 0; i < 256; ++i)
      cells[i].objects = uint16_t(image[at.second + 2 * i] | image[at.second + 2 * i + 1] << 8);
}

void Model::enterLevel(uint8_t l, bool failed, const std::array<RoomCell, 256>& shown) {
  level = l;
  given.fill(std::nullopt);
  // A failed read goes round the kept tables, so its blank result is not reused when the level is
  // entered again.
  stored = failed ? storedTables(l, true) : tablesAsStored(l);
  storedWhole = whole(stored);
  // Must come last: enterRoom looks up its pointers in given and stored, and tests storedWhole.
  enterRoom(LevelStartRooms[l], failed, shown);
}

void allowRoomSave(const Model& model, std::vector<Allowed>& allowed) {
  Pointers at = model.pointers(model.room);
  if (!model.storedWhole || model.unread) return;
  std::vector<uint8_t> tiles(RoomTilesSize), objects(RoomObjectsSize);
  for (int i = 0; i < 256; ++i) {
    tiles[i] = uint8_t(model.cells[i].tile);
    objects[2 * i] = uint8_t(model.cells[i].objects);
    objects[2 * i + 1] = uint8_t(model.cells[i].objects >> 8);
  }
  allowed.push_back({at.first, tiles});
  allowed.push_back({at.second, objects});
}

namespace {

// Whether bytes lie over the level directory's records or the expansion header, which nothing may write.
bool overDirectoryOrHeader(uint32_t offset, size_t size) {
  auto over = [&](uint64_t from, uint64_t count) { return offset < from + count && from < offset + uint64_t(size); };
  if (over(ExpansionHeaderOffset, ExpansionHeaderSize)) return true;
  for (int l = 0; l < LevelCount; ++l)
    if (over(LevelDirectoryOffset + l * LevelRecordStride, LevelRecordSize)) return true;
  return false;
}

}  // namespace

void allowLevelSave(Model& model, std::vector<Allowed>& allowed) {
  if (!model.storedWhole) return;
  LevelRecord record = model.record(model.level);
  // One table over a protected range stops both, so a level save is allowed whole or not at all.
  if (overDirectoryOrHeader(record.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize) ||
      overDirectoryOrHeader(record.slots[LevelRecord::ObjectPointers], ObjectPointersSize))
    return;
  std::vector<uint8_t> first(ExitsAndTilePointersSize), second(ObjectPointersSize);
  for (int r = 0; r < 256; ++r) {
    Pointers at = model.pointers(uint8_t(r));
    first[r] = model.stored.exits[r];
    // The 256 exit bytes come first, then three bytes a room: room 2 has its tile pointer at 256 +
    // 6 = 262, its object pointer at 6 in the other table.
    writeStoredPointer(at.first, &first[256 + 3 * r]);
    writeStoredPointer(at.second, &second[3 * r]);
  }
  allowed.push_back({record.slots[LevelRecord::ExitsAndTilePointers], first});
  allowed.push_back({record.slots[LevelRecord::ObjectPointers], second});
}

}  // namespace tolvane
