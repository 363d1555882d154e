/*
 * Decides at start-up what of a recovery record may still be offered, by comparing the image's
 * bytes under the record's changes with the copy taken when the record was written. partsUnder
 * cuts those bytes into parts and joined strings them together; recovery.cpp makes the record's
 * copy with the same two functions, so both sides share one order. fitOf first rules out another
 * file or length, then compares the whole, and turns to fitRoomByRoom when the bytes differ but
 * their number does not. Differing bytes need not mean a conflict, so allSaved looks whether the
 * image already holds the changes themselves.
 */
#include "shell/session/recovery_fit.h"

#include <algorithm>
#include <utility>

#include "rom/image_file.h"

namespace tolvane {

namespace {

bool sameCells(const RoomData& a, const RoomData& b) {
  for (size_t i = 0; i < a.cells.size(); ++i)
    if (a.cells[i].tile != b.cells[i].tile || a.cells[i].objects != b.cells[i].objects) return false;
  return true;
}

// The tables the record's saves go by: its own when they are part of it, else the image's as loaded.
const LevelTables& tablesOf(const RecoveryRecord& record, const LevelTables& image) {
  return record.tablesChanged ? record.tables : image;
}

constexpr const char* BytesChanged = "the image's bytes under those changes were changed since";

Fit notOffered(std::string why) {
  Fit fit;
  fit.why = std::move(why);
  return fit;
}

// Whether the image holds every change of the record, once its bytes under them no longer match.
bool allSaved(FileSystem& files, const std::string& image, const LevelTables& tables, const RecoveryRecord& record) {
  auto holds = [&](uint8_t room, const RoomData& cells) {
    RoomData held;
    return loadRoom(files, image, tablesOf(record, tables), room, held) == RoomRead::Read && sameCells(held, cells);
  };
  // A part the record does not hold counts as saved, so a record of other rooms alone is judged by
  // those rooms.
  bool saved = !record.roomChanged || holds(record.room, record.cells);
  saved = saved && (!record.tablesChanged || (tables.exits == record.tables.exits &&
                                              tables.roomTilePointers == record.tables.roomTilePointers &&
                                              tables.roomObjectPointers == record.tables.roomObjectPointers));
  for (const RecoveredRoom& other : record.otherRooms) saved = saved && holds(other.room, other.cells);
  return saved;
}

// Room by room: each room whose bytes in the image are as they were stays in the record. Tables that changed in
// the image leave nothing: every room's place is read through them.
Fit fitRoomByRoom(FileSystem& files, const std::string& image, const LevelTables& tables,
                  const RecoveryRecord& record, const ImageParts& now) {
  Fit fit{{}, record, {}};
  fit.fitting.otherRooms.clear();
  fit.fitting.imageBytes.clear();
  // Both cursors move only in nextPartFits: part counts the parts, at the bytes of
  // record.imageBytes passed so far. After a part of 10 bytes the next is compared from byte 10
  // on.
  size_t at = 0, part = 0;
  auto nextPartFits = [&] {
    const std::vector<uint8_t>& bytes = now[part++];
    // The range taken from the record has no bound here. fitOf calls this function only when the
    // parts add up to exactly record.imageBytes.size() bytes, which keeps at within it.
    bool same = std::equal(bytes.begin(), bytes.end(), record.imageBytes.begin() + ptrdiff_t(at));
    at += bytes.size();
    if (same) fit.fitting.imageBytes.insert(fit.fitting.imageBytes.end(), bytes.begin(), bytes.end());
    return same;
  };
  auto leaveOut = [&](uint8_t room, const RoomData& cells) {
    RecoveryRecord one;
    one.room = room;
    one.roomChanged = true;
    one.cells = cells;
    // Cells the image already holds are dropped without a word; only a room whose cells differ or
    // cannot be read is named.
    if (!allSaved(files, image, tables, one)) fit.aside.push_back(room);
  };
  // nextPartFits must run once for each part the record holds, in the order of partsUnder.
  // roomChanged is tested first so that no part is used up for a room that has none.
  if (record.roomChanged && !nextPartFits()) {
    fit.fitting.roomChanged = false;
    leaveOut(record.room, record.cells);
  }
  if (record.tablesChanged && !nextPartFits())
    return notOffered(allSaved(files, image, tables, record) ? AlreadySaved : BytesChanged);
  for (const RecoveredRoom& other : record.otherRooms)
    if (nextPartFits())
      fit.fitting.otherRooms.push_back(other);
    else
      leaveOut(other.room, other.cells);
  // Nothing is left to offer. Suppose the bytes under rooms 0x12 and 0x13 both changed: if the
  // image holds the cells of both, aside is empty and the record counts as saved; if it holds only
  // those of 0x12, aside is {0x13} and the reason is BytesChanged.
  if (!fit.fitting.roomChanged && !fit.fitting.tablesChanged && fit.fitting.otherRooms.empty())
    fit.why = fit.aside.empty() ? AlreadySaved : BytesChanged;
  return fit;
}

}  // namespace

std::optional<ImageParts> partsUnder(FileSystem& files, const std::string& imagePath, const LevelRecord& level,
                                     const LevelTables& tables, const RecoveryRecord& record) {
  std::optional<ImageFile> image = ImageFile::open(files, imagePath, ImageAccess::ReadOnly);
  if (!image) return std::nullopt;
  ImageParts parts;
  auto take = [&](uint32_t offset, uint32_t size) {
    // An empty room has no bytes to compare; its part stays in the list, empty, so the count of
    // parts still follows the record.
    if (offset == EmptyRoomOffset) return;
    std::vector<uint8_t> part(size);
    part.resize(image->read(offset, part));
    parts.back().insert(parts.back().end(), part.begin(), part.end());
  };
  auto takeRoom = [&](uint8_t room) {
    parts.emplace_back();
    take(tables.roomTilePointers[room], RoomTilesSize);
    take(tables.roomObjectPointers[room], RoomObjectsSize);
  };
  if (record.roomChanged) takeRoom(record.room);
  if (record.tablesChanged) {
    parts.emplace_back();
    take(level.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize);
    take(level.slots[LevelRecord::ObjectPointers], ObjectPointersSize);
  }
  for (const RecoveredRoom& other : record.otherRooms) takeRoom(other.room);
  return parts;
}

std::vector<uint8_t> joined(const ImageParts& parts) {
  std::vector<uint8_t> bytes;
  for (const std::vector<uint8_t>& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

Fit fitOf(Editor& editor, const RecoveryRecord& record) {
  FileSystem& files = *editor.files;
  const std::string& image = editor.state.romPath;
  if (record.imagePath != files.canonicalPath(image).value_or(image)) return notOffered("they were kept for another image");
  std::optional<FileIdentity> now = fileIdentity(files, image);
  if (!now || now->device != record.imageDevice || now->inode != record.imageInode)
    return notOffered("the file at that path is no longer the one they were made on (it was replaced)");
  if (now->length != record.imageLength)
    return notOffered("the image's length changed from " + hexText(record.imageLength) + " to " + hexText(now->length));
  LevelRecord level = loadLevelDirectory(files, image).levels[record.level];
  LevelTables tables;
  loadLevelTables(files, image, level, tables);
  // Rooms are looked up where the record's own saves would write them, as they were when its copy
  // was taken.
  std::optional<ImageParts> parts = partsUnder(files, image, level, tablesOf(record, tables), record);
  if (!parts) return notOffered("the image cannot be read now");
  std::vector<uint8_t> bytes = joined(*parts);
  if (bytes == record.imageBytes) return {{}, record, {}};
  if (bytes.size() != record.imageBytes.size())  // the rooms lie elsewhere now: no part can be told apart
    return notOffered(allSaved(files, image, tables, record) ? AlreadySaved : BytesChanged);
  return fitRoomByRoom(files, image, tables, record, *parts);
}

}  // namespace tolvane
