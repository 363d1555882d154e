// The recovery record's bytes: what is written reads back the same, and a record that is damaged, cut short, too
// long or forged with fields the editor never writes is refused with what is wrong, whatever its checksum says.
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

#include "shell/session/recovery_record.h"

namespace tolvane {

namespace {

// Fills each field with a value the decoder accepts, so a test can spoil one field and know that
// field caused the refusal. The cells and tables are filled even when their flag is off; the flags
// decide only what counts as changed and how many image bytes go along.
RecoveryRecord sampleRecord(bool room, bool tables) {
  RecoveryRecord record;
  record.imagePath = "/home/user/games/tolvane.bin";
  record.imageDevice = 0x801;
  record.imageInode = 123456789;
  record.imageLength = 0x100200;
  record.writtenAt = 1798263000;
  record.level = 2;
  record.room = 0x73;
  record.roomChanged = room;
  record.tablesChanged = tables;
  // The tile repeats the cell index and so stays within FF, the highest the decoder takes. The
  // objects use both bytes, cell 9 holding 0xFF09, so a lost or swapped byte shows.
  for (int cell = 0; cell < 256; ++cell) record.cells.cells[cell] = {uint16_t(cell), uint16_t(0xFF00 | cell)};
  for (int i = 0; i < 256; ++i) {
    record.tables.exits[i] = uint8_t(i);
    record.tables.roomTilePointers[i] = 0x50000 + 0x300 * uint32_t(i);
    // Rooms 0, 7, 14 and so on to 252 have no objects of their own, so the empty marker is read
    // back beside ordinary offsets.
    record.tables.roomObjectPointers[i] = i % 7 ? 0x50100 + 0x300 * uint32_t(i) : EmptyRoomOffset;
  }
  // Entries in use start at index 1: a count of 2 covers entries 1 and 2, and entry 0 stays as
  // constructed.
  record.freedRooms.count = 2;
  record.freedRooms.entries[1] = 0x100400;
  record.freedRooms.entries[2] = 0x100700;
  // 768 bytes go with the room and 1792 with the tables, 2560 with both. The count must agree with
  // the flags.
  record.imageBytes.assign((room ? 768u : 0u) + (tables ? 1792u : 0u), 0x5A);
  return record;
}

// Cells and tables are compared only where their flag is set, since sampleRecord fills them
// regardless. The other rooms are not compared here, so a test that has them must check them
// itself.
bool sameRecord(const RecoveryRecord& a, const RecoveryRecord& b) {
  auto sameCells = [](const RoomData& x, const RoomData& y) {
    for (int i = 0; i < 256; ++i)
      if (x.cells[i].tile != y.cells[i].tile || x.cells[i].objects != y.cells[i].objects) return false;
    return true;
  };
  bool same = a.imagePath == b.imagePath && a.imageDevice == b.imageDevice && a.imageInode == b.imageInode &&
              a.imageLength == b.imageLength && a.writtenAt == b.writtenAt && a.level == b.level &&
              a.room == b.room && a.roomChanged == b.roomChanged && a.tablesChanged == b.tablesChanged &&
              a.imageBytes == b.imageBytes;
  if (a.roomChanged) same = same && sameCells(a.cells, b.cells);
  if (a.tablesChanged)
    same = same && a.tables.exits == b.tables.exits && a.tables.roomTilePointers == b.tables.roomTilePointers &&
           a.tables.roomObjectPointers == b.tables.roomObjectPointers && a.freedRooms.count == b.freedRooms.count &&
           a.freedRooms.entries == b.freedRooms.entries;
  return same;
}

// The head made to fit the payload again, as a forger would: length and checksum both right.
void reseal(std::vector<uint8_t>& bytes) {
  // Needs at least the 16 bytes of mark and head, or the subtraction wraps. The checksum covers
  // only what follows them.
  uint32_t length = uint32_t(bytes.size() - 16);
  uint32_t checksum = uint32_t(crc32(crc32(0, nullptr, 0), bytes.data() + 16, uInt(length)));
  // Both numbers are stored low byte first, the length at bytes 8 to 11 and the checksum at 12 to
  // 15.
  for (int i = 0; i < 4; ++i) {
    bytes[8 + i] = uint8_t(length >> (8 * i));
    bytes[12 + i] = uint8_t(checksum >> (8 * i));
  }
}

// Where the fields after the path begin: mark, head, identity (32 bytes), path length and path.
size_t afterPath(const RecoveryRecord& record) { return 16 + 32 + 2 + record.imagePath.size(); }

// Success also comes back as text, so one string comparison covers both outcomes and a failed test
// prints which one it got.
std::string problemOf(const std::vector<uint8_t>& bytes) {
  std::string problem;
  if (decodeRecoveryRecord(bytes, problem)) return "read as a record";
  return problem;
}

}  // namespace

TEST(RecoveryRecord, ReadsBackWhatWasWritten) {
  // The pair with both flags off is missing because such a record, having no other rooms either,
  // is refused as holding no changes.
  for (auto [room, tables] : {std::pair{true, false}, {false, true}, {true, true}}) {
    RecoveryRecord record = sampleRecord(room, tables);
    std::vector<uint8_t> bytes = encodeRecoveryRecord(record);
    EXPECT_LE(bytes.size(), MaxRecoveryRecordSize);
    std::string problem;
    std::optional<RecoveryRecord> read = decodeRecoveryRecord(bytes, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_TRUE(sameRecord(*read, record)) << room << tables;
  }
}

TEST(RecoveryRecord, AWholeLevelOfChangedRoomsReadsBackWithinTheBound) {
  // With false, neither the current room nor the tables are changed, and the other rooms alone
  // must make a valid record.
  for (bool current : {true, false}) {
    RecoveryRecord record = sampleRecord(current, current);
    for (int room = 0; room < 256; ++room) {
      // The current room has its own place in the record. Going upwards through the remaining 255
      // also gives the ascending order the decoder demands.
      if (room == record.room) continue;
      RecoveredRoom other{uint8_t(room), {}};
      // The mask keeps tiles within FF: room 255, cell 7 gives 262, stored as 6.
      for (int cell = 0; cell < 256; ++cell) other.cells.cells[cell] = {uint16_t((room + cell) & 0xFF), 0x1234};
      record.otherRooms.push_back(other);
    }
    record.imageBytes.assign((current ? 768u + 1792u : 0u) + 255u * 768u, 0x5A);
    std::vector<uint8_t> bytes = encodeRecoveryRecord(record);
    EXPECT_LE(bytes.size(), MaxRecoveryRecordSize);
    std::string problem;
    std::optional<RecoveryRecord> read = decodeRecoveryRecord(bytes, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_TRUE(sameRecord(*read, record));
    ASSERT_EQ(read->otherRooms.size(), 255u);
    // Room 0x73 (115) was skipped, so index 200 holds room 201, and its cell 7 has tile 208.
    EXPECT_EQ(read->otherRooms[200].room, record.otherRooms[200].room);
    EXPECT_EQ(read->otherRooms[200].cells.cells[7].tile, record.otherRooms[200].cells.cells[7].tile);
    // A room listed twice is none the editor writes.
    record.otherRooms[1].room = record.otherRooms[0].room;
    EXPECT_EQ(problemOf(encodeRecoveryRecord(record)), "it lists a room twice or out of order");
  }
}

TEST(RecoveryRecord, DamageAtAnyByteOrLengthIsFound) {
  const std::vector<uint8_t> bytes = encodeRecoveryRecord(sampleRecord(true, true));
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::vector<uint8_t> damaged = bytes;
    // One flipped bit per byte, the mark and head included, so damage outside the checksummed part
    // must be noticed too.
    damaged[at] ^= 0x10;
    EXPECT_NE(problemOf(damaged), "read as a record") << "byte " << at;
  }
  for (size_t length = 0; length < bytes.size(); ++length)
    EXPECT_NE(problemOf({bytes.begin(), bytes.begin() + ptrdiff_t(length)}), "read as a record") << length;
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_EQ(problemOf(longer), "it is cut short or has bytes past its end");
  // These zeros carry no proper head, yet the answer concerns size, so the bound has to be judged
  // first.
  EXPECT_EQ(problemOf(std::vector<uint8_t>(MaxRecoveryRecordSize + 1)), "it is longer than any record");
}

// Records whose checksum is right but whose fields are none the editor writes.
TEST(RecoveryRecord, FieldsTheEditorNeverWritesAreRefused) {
  // `record` changes the fields before encoding and `bytes` patches the encoded form, for values
  // reached more directly there. Either may be null.
  struct Case {
    const char* problem;
    std::function<void(RecoveryRecord&)> record;
    std::function<void(std::vector<uint8_t>&, size_t afterPath)> bytes = nullptr;
  };
  // Several values sit just past a limit: tile 0x100, EmptyRoomOffset + 1, and 2561 image bytes
  // where both flags allow 2560. EmptyRoomOffset itself is fine as a room's object pointer but not
  // in the freed list.
  const Case cases[] = {
      {"it names no image", [](RecoveryRecord& r) { r.imagePath.clear(); }},
      {"it names no image", [](RecoveryRecord& r) { r.imagePath = std::string("/a\0b", 4); }},
      {"it names a level the game does not have", [](RecoveryRecord& r) { r.level = 11; }},
      {"it holds no changes this program knows", [](RecoveryRecord& r) { r.roomChanged = r.tablesChanged = false; }},
      {"it holds no changes this program knows", nullptr, [](std::vector<uint8_t>& b, size_t at) { b[at + 2] |= 4; }},
      {"a cell holds a tile number above FF", [](RecoveryRecord& r) { r.cells.cells[9].tile = 0x100; }},
      {"a room points outside what the image addresses", [](RecoveryRecord& r) { r.tables.roomTilePointers[3] = 0x1FF; }},
      {"a room points outside what the image addresses",
       [](RecoveryRecord& r) { r.tables.roomObjectPointers[3] = EmptyRoomOffset + 1; }},
      {"its list of freed room space names a place outside the image",
       [](RecoveryRecord& r) { r.freedRooms.entries[2] = EmptyRoomOffset; }},
      {"its list of freed room space is too long", nullptr,
       [](std::vector<uint8_t>& b, size_t at) {
         // Past the path come 3 bytes, the last being the flags, then 256 cells of 4 bytes, 256
         // exits and two tables of 256 four-byte offsets. With the 28-character sample path, `at`
         // is 78 and the count lies at 3409. A change to the layout must be followed here.
         size_t count = at + 3 + 1024 + 256 + 2048;
         b[count] = 0x01, b[count + 1] = 0x04;  // 1025
       }},
      {"it holds more of the image than the saves write", [](RecoveryRecord& r) { r.imageBytes.resize(2561); }},
  };
  for (const Case& c : cases) {
    RecoveryRecord record = sampleRecord(true, true);
    if (c.record) c.record(record);
    std::vector<uint8_t> bytes = encodeRecoveryRecord(record);
    if (c.bytes) c.bytes(bytes, afterPath(record));
    // Sealing comes after the patch, because a stale checksum would be a reason for refusal in
    // itself and hide the field under test.
    reseal(bytes);
    EXPECT_EQ(problemOf(bytes), c.problem);
  }
}

}  // namespace tolvane
