/*
 * Checks how level directory records, room tables and room cells are read from an image file and
 * written back. A typical test builds an image in memory, writes it to a temporary folder and
 * loads in a fixed order: the directory record locates a level's two tables, and the tables locate
 * a room's tiles and objects. It then saves, often after changing a pointer or a cell, and
 * compares the file with the bytes it should hold. A save that is refused or fails has to leave
 * the file identical, whichever of its parts could have been written.
 */
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "rom/image_file.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "support/file_size_limit.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

// Held as plain values, so a test can copy a loaded state and change the copy.
struct Loaded {
  LevelDirectory directory;
  LevelTables tables;
  RoomData room;
};

Loaded load(const std::string& path, int level, uint8_t room) {
  Loaded loaded;
  loaded.directory = loadLevelDirectory(testFiles(), path);
  loadLevelTables(testFiles(), path, loaded.directory.levels[level], loaded.tables);
  loadRoom(testFiles(), path, loaded.tables, room, loaded.room);
  return loaded;
}

}  // namespace

TEST(LevelDirectory, ReadsSixtyBytesOfEachBlock) {
  SyntheticImage image;
  image.setSlot(0, 1, 0x48200);
  image.setSlot(10, 13, 0x12345);
  image.setSlot(10, 19, 0x200);
  image.put(LevelDirectoryOffset + 3 * LevelRecordStride + 60, {0x11, 0x22, 0xC3});  // byte 60: not a slot
  TempDir dir;
  LevelDirectory directory = loadLevelDirectory(testFiles(), dir.write("image.bin", image.bytes));
  EXPECT_EQ(directory.levels[0].slots[1], 0x48200u);
  EXPECT_EQ(directory.levels[10].slots[13], 0x12345u);
  EXPECT_EQ(directory.levels[10].slots[19], 0x200u);
  EXPECT_EQ(LevelDirectoryOffset + 10 * LevelRecordStride, 0x43800u);
  // An unset record's three zero bytes are decoded like other stored pointers, so the expected
  // value comes from the decoder; a slot the file does not hold stays 0 instead, as the next test
  // shows.
  for (uint32_t slot : directory.levels[4].slots) EXPECT_EQ(slot, readStoredPointer((const uint8_t[]){0, 0, 0}));
}

TEST(LevelDirectory, AFileEndingInsideTheDirectoryTranslatesOnlyWholePointers) {
  SyntheticImage image;
  image.setSlot(2, 0, 0x300);
  image.setSlot(2, 1, 0x400);
  // Cut the file two bytes into level 2's second slot.
  image.bytes.resize(LevelDirectoryOffset + 2 * LevelRecordStride + 5);
  TempDir dir;
  LevelDirectory directory = loadLevelDirectory(testFiles(), dir.write("short.bin", image.bytes));
  // Five bytes of the record are left: slot 0 has bytes 0 to 2, while slot 1 needs 3 to 5 and
  // lacks the last one, so it keeps 0.
  EXPECT_EQ(directory.levels[2].slots[0], 0x300u);
  EXPECT_EQ(directory.levels[2].slots[1], 0u);
  EXPECT_EQ(directory.levels[3].slots[11], 0u);
}

// Loading and saving have to be exact inverses: both saves rewrite the bytes that were read, and a
// lossy conversion of a pointer, exit or cell would show in the final comparison.
TEST(RoomData, LoadChangeNothingSaveLeavesTheFileIdentical) {
  SyntheticImage image = SyntheticImage::standard();
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  for (int level : {0, 1, 10}) {
    Loaded loaded = load(path, level, 0x23);
    ASSERT_TRUE(loaded.tables.exitsAndTilePointersLoaded && loaded.tables.objectPointersLoaded);
    EXPECT_EQ(saveRoom(testFiles(), path, loaded.tables, 0x23, loaded.room), ImageStatus::Done);
    EXPECT_EQ(saveLevelTables(testFiles(), path, loaded.directory.levels[level], loaded.tables), ImageStatus::Done);
  }
  EXPECT_EQ(readFile(path), image.bytes);
}

TEST(RoomData, CellsAndTablesCarryTheImageFormats) {
  SyntheticImage image;
  image.placeTables(4, 0x50000, 0x50400);
  image.setRoom(4, 0x12, 0xFA, 0x48200, 0x48300);
  // Tiles take one byte each and objects two, so the tiles fill 0x48200 to 0x482FF and the object
  // words follow at 0x48300. Word 0xAB sits at 0x48300 + 2 * 0xAB = 0x48456 and holds 0xAB, then
  // 0x12.
  image.fillRoom(0x48200, 0x48300, [](uint32_t i) { return i; }, [](uint32_t i) { return 0x1200 | (i & 0xFF); });
  TempDir dir;
  Loaded loaded = load(dir.write("image.bin", image.bytes), 4, 0x12);
  EXPECT_EQ(loaded.tables.exits[0x12], 0xFA);
  EXPECT_EQ(loaded.tables.roomTilePointers[0x12], 0x48200u);
  EXPECT_EQ(loaded.tables.roomObjectPointers[0x12], 0x48300u);
  EXPECT_EQ(loaded.room.cells[0xAB].tile, 0x00AB);
  EXPECT_EQ(loaded.room.cells[0xAB].objects, 0x12AB);  // byte 2i is set 1 (low), 2i + 1 set 2 (high)
  EXPECT_EQ(loaded.room.cells[255].tile, 0x00FF);
}

TEST(RoomData, EachSaveWritesExactlyItsOwnBytes) {
  SyntheticImage image = SyntheticImage::standard();
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  Loaded loaded = load(path, 3, 0x05);
  uint32_t tiles = loaded.tables.roomTilePointers[0x05], objects = loaded.tables.roomObjectPointers[0x05];
  // Inverting changes each of the 256 tile bytes and 512 object bytes, so the file has to differ
  // in exactly 768 places: the count shows that none was left out, the ranges that nothing else
  // was written.
  for (RoomCell& cell : loaded.room.cells) {
    cell.tile = uint16_t(~cell.tile & 0xFF);
    cell.objects = uint16_t(~cell.objects);
  }
  ASSERT_EQ(saveRoom(testFiles(), path, loaded.tables, 0x05, loaded.room), ImageStatus::Done);
  std::vector<uint8_t> after = readFile(path);
  ASSERT_EQ(after.size(), image.bytes.size());
  for (size_t at : differences(image.bytes, after))
    EXPECT_TRUE((at >= tiles && at < tiles + 256) || (at >= objects && at < objects + 512)) << std::hex << at;
  EXPECT_EQ(differences(image.bytes, after).size(), 256u + 512u);

  // Rooms 5, 21, ... share this data; change one pointer and every exit byte of the level and save the tables.
  loaded.tables.roomTilePointers[0x40] = EmptyRoomOffset;
  loaded.tables.roomObjectPointers[0x40] = EmptyRoomOffset;
  for (uint8_t& exit : loaded.tables.exits) exit ^= 0xF0;
  ASSERT_EQ(saveLevelTables(testFiles(), path, loaded.directory.levels[3], loaded.tables), ImageStatus::Done);
  std::vector<uint8_t> tablesSaved = readFile(path);
  uint32_t t11 = image.tilesTable(3), t12 = image.objectsTable(3);
  // Measured from the file after the room save, so that save's changes do not count. The first
  // table is 256 exit bytes plus 256 pointers of 3 bytes, 1024 in all; the second has pointers
  // only, 768.
  for (size_t at : differences(after, tablesSaved))
    EXPECT_TRUE((at >= t11 && at < t11 + 1024) || (at >= t12 && at < t12 + 768)) << std::hex << at;
  // Room 0x40's tile pointer lies at 256 + 3 * 64 = 448 in the table; the marker for a deleted
  // room is stored as bytes of FF.
  EXPECT_EQ(tablesSaved[t11 + 256 + 3 * 0x40], 0xFF);
  EXPECT_EQ(tablesSaved[t11 + 256 + 3 * 0x40 + 2], 0xFF);
  EXPECT_EQ(tablesSaved[t12 + 3 * 0x40 + 1], 0xFF);
  EXPECT_EQ(tablesSaved[t11 + 7], uint8_t(0x07 ^ 0xF0));
}

TEST(RoomData, RoomsWithoutSpaceOrOutsideTheImageAreNeverWritten) {
  struct Case { const char* name; uint32_t tiles, objects; ImageStatus expected; };
  // The refusals cover both ends of the image: 0x100 lies below the first writable offset, 0x200,
  // tiles at the end - 100 run 156 bytes over, and objects at the end - 511 run over by one.
  const Case cases[] = {
      {"deleted room", EmptyRoomOffset, EmptyRoomOffset, ImageStatus::NoDataSpace},
      {"objects deleted", 0x48200, EmptyRoomOffset, ImageStatus::NoDataSpace},
      {"pointer into the header", 0x100, 0x48300, ImageStatus::OutsideImage},
      {"pointer below the ROM", 0xFF400200, 0x48300, ImageStatus::OutsideImage},
      {"tiles past the end", BaseImageEnd - 100, 0x48300, ImageStatus::OutsideImage},
      {"objects past the end", 0x48200, BaseImageEnd - 511, ImageStatus::OutsideImage},
      {"beyond the image", 0x300000, 0x300100, ImageStatus::OutsideImage},
  };
  SyntheticImage image;
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  RoomData room;
  for (RoomCell& cell : room.cells) cell = {0x55, 0x6677};
  for (const Case& c : cases) {
    LevelTables tables;
    tables.exitsAndTilePointersLoaded = tables.objectPointersLoaded = true;
    tables.roomTilePointers[9] = c.tiles;
    tables.roomObjectPointers[9] = c.objects;
    EXPECT_EQ(saveRoom(testFiles(), path, tables, 9, room), c.expected) << c.name;
    EXPECT_EQ(readFile(path), image.bytes) << c.name;
  }
  LevelTables fits;
  fits.exitsAndTilePointersLoaded = fits.objectPointersLoaded = true;
  // The closest fit: objects take the 512 bytes from the end - 768 to the end - 256 and tiles the
  // last 256, so they touch each other and the end without crossing.
  fits.roomTilePointers[9] = BaseImageEnd - 256;
  fits.roomObjectPointers[9] = BaseImageEnd - 768;
  EXPECT_EQ(saveRoom(testFiles(), path, fits, 9, room), ImageStatus::Done);
  EXPECT_EQ(readFile(path).size(), image.bytes.size());
}

TEST(RoomData, BytesPastTheEndAreNotReadAndKeepTheCells) {
  SyntheticImage image;
  image.placeTables(0, 0x50000, 0x50400);
  uint32_t tiles = 0x70000;
  image.setRoom(0, 1, 0, tiles, tiles + 0x100);
  image.fillRoom(tiles, tiles + 0x100, [](uint32_t) { return 0x11; }, [](uint32_t) { return 0x2233; });
  image.bytes.resize(tiles + 0x100 + 11);  // 5 whole object words and half of the sixth
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  LevelDirectory directory = loadLevelDirectory(testFiles(), path);
  LevelTables tables;
  loadLevelTables(testFiles(), path, directory.levels[0], tables);
  RoomData room;
  // Cells start with values the image does not hold, so one that keeps them was not loaded.
  for (RoomCell& cell : room.cells) cell = {0x99, 0x8888};
  loadRoom(testFiles(), path, tables, 1, room);
  EXPECT_EQ(room.cells[255].tile, 0x11);
  EXPECT_EQ(room.cells[4].objects, 0x2233);
  // The file has bytes 0 to 10 of the objects; word 5 needs bytes 10 and 11, and a half word is
  // dropped instead of mixed with the old value.
  EXPECT_EQ(room.cells[5].objects, 0x8888);
  EXPECT_EQ(room.cells[200].objects, 0x8888);

  // The deleted-room marker and pointers into the header read nothing.
  tables.roomTilePointers[2] = EmptyRoomOffset;
  tables.roomObjectPointers[2] = 0x10;
  loadRoom(testFiles(), path, tables, 2, room);
  EXPECT_EQ(room.cells[0].tile, 0x11);
  EXPECT_EQ(room.cells[5].objects, 0x8888);
}

TEST(RoomData, TablesThatDidNotLoadWholeAreNotWrittenBack) {
  SyntheticImage image;
  image.placeTables(0, 0x50000, BaseImageEnd - 700);  // object pointer table runs 68 bytes past the end
  image.placeTables(1, 0x10, 0x50400);                 // table in the header
  image.setSlot(2, 11, 0x50000);
  image.setSlot(2, 12, 0x50400);
  // Has to follow setSlot: it overwrites slot 12, at byte 36 of the record.
  image.pointer(LevelDirectoryOffset + 2 * LevelRecordStride + 12 * 3, 0);
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  LevelDirectory directory = loadLevelDirectory(testFiles(), path);
  for (int level : {0, 1, 2}) {
    LevelTables tables;
    loadLevelTables(testFiles(), path, directory.levels[level], tables);
    EXPECT_FALSE(tables.exitsAndTilePointersLoaded && tables.objectPointersLoaded) << level;
    EXPECT_EQ(saveLevelTables(testFiles(), path, directory.levels[level], tables), ImageStatus::TablesNotLoaded) << level;
  }
  EXPECT_EQ(readFile(path), image.bytes);
  LevelTables partial;
  loadLevelTables(testFiles(), path, directory.levels[0], partial);
  // The 700 bytes hold 233 whole pointers, 0 to 232, in bytes 0 to 698; pointer 233 needs bytes
  // 699 to 701, and only the first of them lies in the image.
  EXPECT_EQ(partial.roomObjectPointers[233], EmptyRoomOffset) << "pointer 233 ends past the image: a room without data";
  EXPECT_EQ(partial.roomObjectPointers[232], readStoredPointer((const uint8_t[]){0, 0, 0}));
}

// Pointers of a damaged image can make a room's tiles lie over its objects, or a level's two tables over each
// other: a save is refused when the two would leave different bytes there, as one of them would then not be
// stored, and goes through when they agree.
TEST(RoomData, PartsThatLieOverEachOtherAreSavedOnlyWhenTheyAgree) {
  SyntheticImage image;
  image.placeTables(0, 0x50000, 0x50200);  // the object pointers over the tile pointers of rooms 85-255
  image.setRoom(0, 1, 0x0F, 0x60000, 0x60080);  // objects over the last half of the tiles
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  Loaded loaded = load(path, 0, 1);
  // Both tables were decoded from the same shared bytes, so they encode back to the same values
  // and agree where they overlap.
  EXPECT_EQ(saveLevelTables(testFiles(), path, loaded.directory.levels[0], loaded.tables), ImageStatus::Done);
  EXPECT_EQ(saveRoom(testFiles(), path, loaded.tables, 1, loaded.room), ImageStatus::Done);
  EXPECT_EQ(readFile(path), image.bytes);

  Loaded moved = loaded;
  // Object pointer 2 is stored at 0x50206 to 0x50208, which also hold the last two bytes of tile
  // pointer 87 and the first of 88; those two pointers keep their old values.
  moved.tables.roomObjectPointers[2] = 0x60300;  // bytes 6-8 of the objects table hold tile pointers too
  EXPECT_EQ(saveLevelTables(testFiles(), path, moved.directory.levels[0], moved.tables), ImageStatus::Overlapping);
  Loaded painted = loaded;
  // 0x60000 + 200 = 0x600C8 is 72 bytes, or 2 * 36, past the objects' start at 0x60080. The object
  // word is left alone, so the two disagree.
  painted.room.cells[200].tile ^= 1;  // tile byte 200 is also the low byte of object word 36
  EXPECT_EQ(saveRoom(testFiles(), path, painted.tables, 1, painted.room), ImageStatus::Overlapping);
  EXPECT_EQ(readFile(path), image.bytes);
}

// A room whose pointers lead into the image's own tables is never saved: its cells would change what the editor
// holds in memory and writes back (the directory, the room tables) or the expansion header.
TEST(RoomData, ARoomLyingOverTheImagesOwnTablesIsNotSaved) {
  SyntheticImage image;
  image.placeTables(0, 0x50000, 0x50400);
  image.placeTables(4, 0x58000, 0x58400);
  struct Case { const char* name; uint32_t tiles, objects; ImageStatus expected; };
  // Tiles at 0x50600 lie inside the table at 0x50400 to 0x506FF, objects at 0x57F00 run to
  // 0x580FF, the third row runs 56 bytes into record 4, and the fourth touches the header with its
  // last byte. The accepted row puts the tiles right after record 4 and the objects right after
  // the level's own tables.
  const Case cases[] = {
      {"tiles over the level's object pointers", 0x50600, 0x60000, ImageStatus::OverTables},
      {"objects over another level's tables", 0x60000, 0x57F00, ImageStatus::OverTables},
      {"tiles over a directory record", LevelDirectoryOffset + 4 * LevelRecordStride - 200, 0x60000,
       ImageStatus::OverTables},
      {"objects over the expansion header", 0x60000, ExpansionHeaderOffset - 511, ImageStatus::OverTables},
      {"beside all of them", LevelDirectoryOffset + 4 * LevelRecordStride + LevelRecordSize, 0x50700,
       ImageStatus::Done},
  };
  TempDir dir;
  RoomData room;
  for (RoomCell& cell : room.cells) cell = {0x55, 0x6677};
  for (const Case& c : cases) {
    // Written anew for each case, as an accepted save changes the file.
    std::string path = dir.write("image.bin", image.bytes);
    Loaded loaded = load(path, 0, 9);
    loaded.tables.roomTilePointers[9] = c.tiles;
    loaded.tables.roomObjectPointers[9] = c.objects;
    EXPECT_EQ(saveRoom(testFiles(), path, loaded.tables, 9, room), c.expected) << c.name;
    if (c.expected != ImageStatus::Done) {
      EXPECT_EQ(readFile(path), image.bytes) << c.name;
    }
  }
}

// A damaged directory slot can lay a level's room tables over the level directory or the expansion header,
// which the editor read once and trusts: such a level is not saved.
TEST(RoomData, LevelTablesLyingOverTheDirectoryOrTheExpansionHeaderAreNotSaved) {
  struct Case { const char* name; int slot; uint32_t offset; ImageStatus expected; };
  // A tile pointer table is 1024 bytes, so from 100 before record 6 it runs over the record's
  // start; an object pointer table is 768, so from 700 before the header it runs on for 68 bytes
  // from the header's start. The last row begins at the first byte after level 10's record.
  const Case cases[] = {
      {"tile pointers over a directory record", LevelRecord::ExitsAndTilePointers,
       LevelDirectoryOffset + 6 * LevelRecordStride - 100, ImageStatus::TablesOverDirectory},
      {"object pointers over the expansion header", LevelRecord::ObjectPointers, ExpansionHeaderOffset - 700,
       ImageStatus::TablesOverDirectory},
      {"tile pointers just past the last record", LevelRecord::ExitsAndTilePointers,
       LevelDirectoryOffset + 10 * LevelRecordStride + LevelRecordSize, ImageStatus::Done},
  };
  SyntheticImage image;
  image.placeTables(2, 0x50000, 0x50400);
  TempDir dir;
  for (const Case& c : cases) {
    std::string path = dir.write("image.bin", image.bytes);
    Loaded loaded = load(path, 2, 0);
    // The tables were loaded through the undamaged record; only the place they would be written to
    // changes.
    LevelRecord damaged = loaded.directory.levels[2];
    damaged.slots[c.slot] = c.offset;
    EXPECT_EQ(saveLevelTables(testFiles(), path, damaged, loaded.tables), c.expected) << c.name;
    if (c.expected != ImageStatus::Done) {
      EXPECT_EQ(readFile(path), image.bytes) << c.name;
    }
  }
}

TEST(ImageFile, WritesNeverTouchTheHeaderNorGrowTheFile) {
  TempDir dir;
  std::vector<uint8_t> bytes(0x1000, 0xAB);
  std::string path = dir.write("image.bin", bytes);
  const uint8_t data[4] = {1, 2, 3, 4};
  // 0x1FF is one below the first writable offset. Four bytes at 0xFFD would end at 0x1001, one
  // past the length, while at 0xFFC they end exactly on it.
  EXPECT_FALSE(writeImage(testFiles(), path, 0x1FF, data));
  EXPECT_FALSE(writeImage(testFiles(), path, 0xFFD, data));
  EXPECT_TRUE(writeImage(testFiles(), path, 0xFFC, data));
  EXPECT_EQ(readFile(path).size(), 0x1000u);
  EXPECT_FALSE(writeImage(testFiles(), dir.file("missing.bin"), 0x200, data));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing.bin")));
  uint8_t out[8] = {};
  EXPECT_EQ(readImage(testFiles(), path, 0xFFC, out), 4u);
  EXPECT_EQ(readImage(testFiles(), path, 0x5000, out), 0u);
}

TEST(RoomData, AFailedWriteLeavesTheImageAsItWas) {
  SyntheticImage image = SyntheticImage::standard();
  image.placeTables(2, 0x50000, 0xF8000);  // object pointer table beyond the limit below
  image.setRoom(2, 7, 0x03, 0x48200, 0x98000);
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  LevelDirectory directory = loadLevelDirectory(testFiles(), path);
  LevelTables tables;
  loadLevelTables(testFiles(), path, directory.levels[2], tables);
  ASSERT_TRUE(tables.objectPointersLoaded);
  RoomData room;
  loadRoom(testFiles(), path, tables, 7, room);
  for (RoomCell& cell : room.cells) cell = {0x42, 0x4343};
  tables.exits[7] = 0xFF;
  {
    // One part of each save could be written under this limit and the other cannot; the file still
    // has to come out unchanged, not half saved.
    FileSizeLimit limit(0x80000);  // tiles and the first table lie below it, objects and the second above
    EXPECT_EQ(saveRoom(testFiles(), path, tables, 7, room), ImageStatus::WriteFailed);
    EXPECT_EQ(saveLevelTables(testFiles(), path, directory.levels[2], tables), ImageStatus::WriteFailed);
  }
  EXPECT_EQ(readFile(path), image.bytes);
  // The same call without the limit goes through, so the limit alone made it fail.
  EXPECT_EQ(saveRoom(testFiles(), path, tables, 7, room), ImageStatus::Done);
  EXPECT_EQ(readFile(path)[0x98000], 0x43);
}

TEST(ImageFile, AReaderNeverWrites) {
  TempDir dir;
  std::vector<uint8_t> bytes(0x1000, 0xAB);
  std::string path = dir.write("image.bin", bytes);
  auto image = ImageFile::open(testFiles(), path, ImageAccess::ReadOnly);
  ASSERT_TRUE(image);
  const uint8_t data[4] = {1, 2, 3, 4};
  // 0x200 is an offset a writer accepts, so the refusal comes from the read-only opening.
  EXPECT_FALSE(image->write(0x200, data));
  EXPECT_FALSE(image->append(data));
  EXPECT_FALSE(image->truncate(0x200));
  EXPECT_TRUE(image->close());
  EXPECT_EQ(readFile(path), bytes);
}

}  // namespace tolvane
