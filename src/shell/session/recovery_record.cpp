/*
 * Turns a RecoveryRecord into the bytes kept on disk and back. encodeRecoveryRecord fills a Writer
 * with the payload, then puts the head with its length and checksum in front; decodeRecoveryRecord
 * checks the head and then reads the payload with a Reader. Both sides name the same fields in the
 * same order, so a change to one needs the same change in the other. Counts and lengths read from
 * a record are checked before they size a loop or a copy.
 */
#include "shell/session/recovery_record.h"

#include <zlib.h>

#include <cstring>

#include "rom/layout.h"

namespace tolvane {

namespace {

// The layout: an 8-byte mark, the payload's length and its CRC-32 (4 bytes each, little-endian), the payload.
constexpr char Mark[8] = {'T', 'V', 'R', 'E', 'C', 'O', 'V', '1'};
// The second form: the first's fields, then the level's other rooms with unsaved cells.
constexpr char RoomsMark[8] = {'T', 'V', 'R', 'E', 'C', 'O', 'V', '2'};
constexpr size_t HeadSize = 16;
constexpr uint8_t RoomFlag = 1, TablesFlag = 2;
constexpr size_t RoomBytes = RoomTilesSize + RoomObjectsSize;
constexpr size_t MaxImageBytes = RoomBytes + ExitsAndTilePointersSize + ObjectPointersSize;

uint32_t crc32Of(std::span<const uint8_t> bytes) {
  return uint32_t(crc32(crc32(0, nullptr, 0), bytes.data(), uInt(bytes.size())));
}

bool refuse(std::string& problem, const char* why) {
  problem = why;
  return false;
}

std::nullopt_t refused(std::string& problem, const char* why) {
  problem = why;
  return std::nullopt;
}

struct Writer {
  std::vector<uint8_t> bytes;
  void put(uint64_t value, int count) {
    // Low byte first: put(0x1234, 2) appends 34 and then 12. Bits above the count bytes are
    // dropped.
    for (int i = 0; i < count; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
  }
  void put(std::span<const uint8_t> data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
};

// Reads fields in order; once a read runs past the end every later one gives 0 and `ok` stays false.
struct Reader {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  bool ok = true;
  uint64_t get(int count) {
    // at moves only after this test and so never passes the end, which keeps the subtraction from
    // wrapping.
    if (!ok || bytes.size() - at < size_t(count)) {
      ok = false;
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t(bytes[at + i]) << (8 * i);
    at += size_t(count);
    return value;
  }
  std::span<const uint8_t> take(size_t count) {
    if (!ok || bytes.size() - at < count) {
      ok = false;
      return {};
    }
    at += count;
    return bytes.subspan(at - count, count);
  }
};

void putCells(Writer& out, const RoomData& cells) {
  for (const RoomCell& cell : cells.cells) {
    out.put(cell.tile, 2);
    out.put(cell.objects, 2);
  }
}

bool getCells(Reader& in, RoomData& cells, std::string& problem) {
  for (RoomCell& cell : cells.cells) {
    cell.tile = uint16_t(in.get(2));
    cell.objects = uint16_t(in.get(2));
    // Two bytes are stored for a tile, so a record can bring values up to FFFF; 00FF passes and
    // 0100 is refused.
    if (cell.tile > 0xFF) return refuse(problem, "a cell holds a tile number above FF");
  }
  return true;
}

void putChanges(Writer& out, const RecoveryRecord& record) {
  if (record.roomChanged) putCells(out, record.cells);
  if (!record.tablesChanged) return;
  out.put(record.tables.exits);
  for (uint32_t pointer : record.tables.roomTilePointers) out.put(pointer, 4);
  for (uint32_t pointer : record.tables.roomObjectPointers) out.put(pointer, 4);
  out.put(record.freedRooms.count, 2);
  // Entries are counted from 1, so a count of 2 writes entries 1 and 2; getChanges fills them the
  // same way.
  for (size_t entry = 1; entry <= record.freedRooms.count; ++entry) out.put(record.freedRooms.entries[entry], 4);
}

// The changes, each checked to be one the editor could have made: tiles of one byte, pointers the image's
// pointers can hold, a freed list within its capacity.
bool getChanges(Reader& in, RecoveryRecord& record, std::string& problem) {
  if (record.roomChanged && !getCells(in, record.cells, problem)) return false;
  if (!record.tablesChanged) return true;
  std::span<const uint8_t> exits = in.take(256);
  // After a failed take the span is empty, and copying 256 bytes from it would read memory that is
  // not there.
  if (in.ok) std::memcpy(record.tables.exits.data(), exits.data(), 256);
  for (auto* table : {&record.tables.roomTilePointers, &record.tables.roomObjectPointers})
    for (uint32_t& pointer : *table) {
      pointer = uint32_t(in.get(4));
      // A read past the end gives a 0 that was never in the record; the test of in.ok leaves that
      // case to the decoder's last check and does not blame the pointer.
      if (in.ok && !isAddressableOffset(pointer))
        return refuse(problem, "a room points outside what the image addresses");
    }
  record.freedRooms.count = uint16_t(in.get(2));
  // Checked before the loop, so that no index into entries goes above Capacity.
  if (record.freedRooms.count > FreedRooms::Capacity)
    return refuse(problem, "its list of freed room space is too long");
  for (size_t entry = 1; entry <= record.freedRooms.count; ++entry) {
    uint32_t offset = uint32_t(in.get(4));
    if (in.ok && (!isAddressableOffset(offset) || offset == EmptyRoomOffset))
      return refuse(problem, "its list of freed room space names a place outside the image");
    record.freedRooms.entries[entry] = offset;
  }
  return true;
}

// The other rooms: at least one, each named once, ascending, none the current room.
bool getRooms(Reader& in, RecoveryRecord& record, std::string& problem) {
  size_t count = size_t(in.get(2));
  // Room numbers take one byte and the current room is not listed, hence 255. A list of none is
  // refused because the encoder then writes the first form.
  if (in.ok && (count == 0 || count > 255)) return refuse(problem, "it lists no rooms or more than a level has");
  for (size_t i = 0; i < count && in.ok; ++i) {
    RecoveredRoom room;
    room.room = uint8_t(in.get(1));
    // Strictly less, so a repeat fails too: after 12 and 13 a second 13 is refused. recordOf meets
    // this order by walking the rooms from 0 up.
    bool ordered = record.otherRooms.empty() || record.otherRooms.back().room < room.room;
    if (in.ok && (!ordered || room.room == record.room))
      return refuse(problem, "it lists a room twice or out of order");
    if (!getCells(in, room.cells, problem)) return false;
    record.otherRooms.push_back(room);
  }
  return true;
}

}  // namespace

// The result must depend on the record alone: keepRecoveryRecord compares it with the bytes it
// last kept and skips the write when they are equal.
std::vector<uint8_t> encodeRecoveryRecord(const RecoveryRecord& record) {
  Writer payload;
  payload.put(record.imageDevice, 8);
  payload.put(record.imageInode, 8);
  payload.put(record.imageLength, 8);
  payload.put(uint64_t(record.writtenAt), 8);
  payload.put(record.imagePath.size(), 2);
  payload.put(std::span(reinterpret_cast<const uint8_t*>(record.imagePath.data()), record.imagePath.size()));
  payload.put(record.level, 1);
  payload.put(record.room, 1);
  payload.put((record.roomChanged ? RoomFlag : 0) | (record.tablesChanged ? TablesFlag : 0), 1);
  putChanges(payload, record);
  // Without other rooms the record keeps the first form; the mark, the room list and the width of
  // the image bytes' length all follow this one choice.
  bool rooms = !record.otherRooms.empty();
  if (rooms) {
    payload.put(record.otherRooms.size(), 2);
    for (const RecoveredRoom& room : record.otherRooms) {
      payload.put(room.room, 1);
      putCells(payload, room.cells);
    }
  }
  payload.put(record.imageBytes.size(), rooms ? 4 : 2);
  payload.put(record.imageBytes);

  Writer out;
  out.put(std::span(reinterpret_cast<const uint8_t*>(rooms ? RoomsMark : Mark), sizeof Mark));
  out.put(payload.bytes.size(), 4);
  out.put(crc32Of(payload.bytes), 4);
  out.put(payload.bytes);
  return out.bytes;
}

std::optional<RecoveryRecord> decodeRecoveryRecord(std::span<const uint8_t> bytes, std::string& problem) {
  // readRecord reads up to one byte more than a record may have, so a file that is too long shows
  // here and is not silently cut.
  if (bytes.size() > MaxRecoveryRecordSize) return refused(problem, "it is longer than any record");
  // The size is tested first, as the comparisons and the head's subspan need the first 16 bytes to
  // be there.
  if (bytes.size() < HeadSize ||
      (std::memcmp(bytes.data(), Mark, sizeof Mark) != 0 && std::memcmp(bytes.data(), RoomsMark, sizeof Mark) != 0))
    return refused(problem, "it does not begin as a record does");
  bool rooms = std::memcmp(bytes.data(), RoomsMark, sizeof Mark) == 0;
  Reader head{bytes.subspan(8, 8)};
  uint64_t length = head.get(4);
  uint32_t checksum = uint32_t(head.get(4));
  std::span<const uint8_t> payload = bytes.subspan(HeadSize);
  if (length != payload.size()) return refused(problem, "it is cut short or has bytes past its end");
  if (crc32Of(payload) != checksum) return refused(problem, "its checksum does not match its contents");

  Reader in{payload};
  RecoveryRecord record;
  record.imageDevice = in.get(8);
  record.imageInode = in.get(8);
  record.imageLength = in.get(8);
  record.writtenAt = int64_t(in.get(8));
  size_t pathLength = size_t(in.get(2));
  if (pathLength == 0 || pathLength > MaxRecoveryPathLength) return refused(problem, "it names no image");
  std::span<const uint8_t> path = in.take(pathLength);
  record.imagePath.assign(path.begin(), path.end());
  if (record.imagePath.find('\0') != std::string::npos) return refused(problem, "it names no image");
  record.level = uint8_t(in.get(1));
  record.room = uint8_t(in.get(1));
  uint8_t flags = uint8_t(in.get(1));
  if (in.ok && record.level >= LevelCount) return refused(problem, "it names a level the game does not have");
  // Flags of 0 are allowed only in the second form, where the other rooms are the changes. The
  // known values are 1, 2 and, for both, 3; a 4 is refused.
  if (in.ok && ((flags == 0 && !rooms) || (flags & ~(RoomFlag | TablesFlag)) != 0))
    return refused(problem, "it holds no changes this program knows");
  record.roomChanged = flags & RoomFlag;
  record.tablesChanged = flags & TablesFlag;
  if (!getChanges(in, record, problem)) return std::nullopt;
  if (rooms && !getRooms(in, record, problem)) return std::nullopt;
  size_t imageBytes = size_t(in.get(rooms ? 4 : 2));
  // An upper bound only, since an empty room adds no bytes: with two other rooms it is
  // MaxImageBytes plus twice RoomBytes.
  if (imageBytes > MaxImageBytes + RoomBytes * record.otherRooms.size()) return refused(problem, "it holds more of the image than the saves write");
  std::span<const uint8_t> held = in.take(imageBytes);
  record.imageBytes.assign(held.begin(), held.end());
  // Reads past the end that no earlier check refused end here; so do bytes left over after the
  // last field.
  if (!in.ok || in.at != payload.size()) return refused(problem, "its fields do not fill it exactly");
  return record;
}

}  // namespace tolvane
