/*
 * Compares the two sources an image can be read from, bytes in memory and a file on disk. Both are
 * given the same content, then the same reads and the same loads of directory, tables and rooms,
 * and the results must agree. The loads go in a fixed order, as the directory locates the tables
 * and the tables locate the room.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/test_files.h"
#include "rom/image_file.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "support/synthetic_image.h"

namespace tolvane {

// Bytes held in memory read exactly as the same bytes in a file: counts, contents, and what is left untouched.
TEST(MemoryImage, ReadsAsTheFileReads) {
  std::vector<uint8_t> bytes(0x1000);
  std::mt19937 random(7);
  for (uint8_t& byte : bytes) byte = uint8_t(random());
  TempDir dir;
  auto file = ImageFile::open(testFiles(), dir.write("image.bin", bytes), ImageAccess::ReadOnly);
  ASSERT_TRUE(file);
  MemoryImage memory(bytes);
  EXPECT_EQ(memory.length(), file->length());
  // Of the 0x1000 bytes: two reads inside, one that finds only 3 of its 8 bytes (0xFFD to 0xFFF),
  // one at the end, one far past it and one of no bytes.
  const std::pair<uint64_t, size_t> reads[] = {{0, 16}, {0x200, 0x300}, {0xFFD, 8}, {0x1000, 4}, {0x5000, 4}, {5, 0}};
  for (auto [offset, size] : reads) {
    // Both buffers start as 0xAA, so a source that wrote to the part it could not read would show
    // against the other.
    std::vector<uint8_t> fromFile(size, 0xAA), fromMemory(size, 0xAA);
    EXPECT_EQ(memory.read(offset, fromMemory), file->read(offset, fromFile)) << offset;
    EXPECT_EQ(fromMemory, fromFile) << offset;
  }
}

// The directory, the tables and a room load the same from memory as from the file, damage included.
TEST(MemoryImage, LoadsTheSameDirectoryTablesAndRooms) {
  SyntheticImage image = SyntheticImage::standard();
  image.setSlot(4, LevelRecord::ObjectPointers, 0x3FFFF0);  // past the end: not loaded
  image.bytes.resize(0xFFF00);
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  MemoryImage memory(image.bytes);
  LevelDirectory directory = loadLevelDirectory(memory);
  LevelDirectory fromPath = loadLevelDirectory(testFiles(), path);
  for (int level = 0; level < LevelCount; ++level)
    EXPECT_EQ(directory.levels[level].slots, fromPath.levels[level].slots) << level;
  for (int level : {0, 4, 10}) {
    LevelTables fromFile, fromMemory;
    loadLevelTables(testFiles(), path, directory.levels[level], fromFile);
    loadLevelTables(memory, directory.levels[level], fromMemory);
    EXPECT_EQ(fromMemory.roomTilePointers, fromFile.roomTilePointers) << level;
    EXPECT_EQ(fromMemory.roomObjectPointers, fromFile.roomObjectPointers) << level;
    EXPECT_EQ(fromMemory.exits, fromFile.exits) << level;
    EXPECT_EQ(fromMemory.objectPointersLoaded, fromFile.objectPointersLoaded) << level;
    // Checked against a fixed answer too: two sources that failed alike would pass the comparisons
    // above.
    EXPECT_EQ(fromMemory.objectPointersLoaded, level != 4);
    RoomData roomFromFile, roomFromMemory;
    loadRoom(testFiles(), path, fromFile, 5, roomFromFile);
    loadRoom(memory, fromMemory, 5, roomFromMemory);
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(roomFromMemory.cells[i].tile, roomFromFile.cells[i].tile) << i;
      EXPECT_EQ(roomFromMemory.cells[i].objects, roomFromFile.cells[i].objects) << i;
    }
  }
}

}  // namespace tolvane
