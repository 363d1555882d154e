// The editor's writes killed at each of their steps (support/killed_writes.h): only the old or the new image.
#include <gtest/gtest.h>

#include "rom/image_journal.h"
#include "rom/room_data.h"
#include "rom/room_management.h"
#include "support/killed_writes.h"
#include "support/synthetic_image.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

// A level's tables and one of its rooms, as the editor has them before it writes.
struct Loaded {
  LevelDirectory directory;
  LevelTables tables;
  RoomData room;
  Loaded(const std::string& path, uint8_t level, uint8_t roomNumber) : directory(loadLevelDirectory(testFiles(), path)) {
    loadLevelTables(testFiles(), path, directory.levels[level], tables);
    loadRoom(testFiles(), path, tables, roomNumber, room);
  }
};

}  // namespace

TEST(KilledWrite, SaveMapLeavesTheOldOrTheNewRoom) {
  expectOldOrNew(SyntheticImage::standard().bytes, [](const std::string& path) {
    Loaded loaded(path, 2, 0x34);
    for (RoomCell& cell : loaded.room.cells) cell = {0x5A, 0x1234};
    saveRoom(testFiles(), path, loaded.tables, 0x34, loaded.room);
  }, 16);
}

TEST(KilledWrite, AnExpansionLeavesTheOldOrTheNewImage) {
  expectOldOrNew(SyntheticImage::standard().bytes, [](const std::string& path) {
    Loaded loaded(path, 4, 0x21);
    RoomBuffer buffer;
    FreedRooms freed;
    RoomContext context{testFiles(), path, loaded.directory, loaded.tables, loaded.room, buffer, freed, 4, 0x21};
    RoomSpacePlan plan = planRoomSpace(context);
    commitRoomSpace(context, plan, false);
  }, 4);
}

TEST(KilledWrite, TheRepairOfAnUnfinishedExpansionLeavesTheOldOrTheRepairedImage) {
  // An older editor's expansion killed before it wrote the header: a block of FF past what the header counts.
  std::vector<uint8_t> old = SyntheticImage::standard().bytes;
  old.resize(old.size() + ExpansionBlockSize / 4, 0xFF);
  expectOldOrNew(old, [](const std::string& path) {
    std::optional<UncountedTail> tail = findUncountedTail(testFiles(), path);
    ASSERT_TRUE(tail);
    std::optional<ImageFile> image = ImageFile::open(testFiles(), path);
    ASSERT_TRUE(image);
    ASSERT_EQ(cutUncountedTail(*image, *tail), ImageStatus::Done);
  }, 64);
}

}  // namespace tolvane
