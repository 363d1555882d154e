// Where a code is used and how a replace of it is planned and written: layers kept apart, rooms without data or
// with data outside the image passed over, data shared by rooms (also of two levels) written once.
#include <gtest/gtest.h>

#include "analysis/code_search.h"
#include "analysis/replace_plan.h"
#include "analysis_fixture.h"
#include "rom/image_journal.h"

namespace tolvane {

namespace {

// World Map: 0x77 and 0x78 share their tiles; 0x78's objects are its own; 0x10 is all its own. Level 3 (the
// level 2 of the menu): 0x71 shares 0x77's tiles too. Tile 2F lies at cells 3 and 200 of the shared tiles and
// cell 9 of 0x10; object 1 code 2F at 0x78's cell 5, object 2 code 2F at its cell 6.
struct SharedLevels {
  SyntheticImage image = emptyLevelsImage();
  static constexpr uint32_t SharedTiles = 0x60000, Objects77 = 0x60100, Objects78 = 0x60400, Tiles10 = 0x60700,
                            Objects10 = 0x60800, Objects71 = 0x60B00;
  SharedLevels() {
    image.setRoom(0, 0x77, 1, SharedTiles, Objects77);
    image.setRoom(0, 0x78, 2, SharedTiles, Objects78);
    image.setRoom(0, 0x10, 0, Tiles10, Objects10);
    image.setRoom(3, 0x71, 0, SharedTiles, Objects71);
    for (uint32_t objects : {Objects77, Objects78, Objects10, Objects71})
      for (uint32_t i = 0; i < 512; ++i) image.bytes[objects + i] = 0xFF;
    image.put(SharedTiles + 3, {0x2F});
    image.put(SharedTiles + 200, {0x2F});
    image.put(Tiles10 + 9, {0x2F});
    image.put(Objects78 + 2 * 5, {0x2F});
    image.put(Objects78 + 2 * 6 + 1, {0x2F});
  }
  std::vector<std::unique_ptr<ScannedLevel>> scan(std::optional<uint8_t> level = std::nullopt) {
    MemoryImage memory(image.bytes);
    return scanLevels(memory, level);
  }
};

std::vector<std::string> listed(const std::vector<RoomMatch>& matches) {
  std::vector<std::string> lines;
  for (const RoomMatch& match : matches) {
    std::string line = std::to_string(match.level) + " " + roomText(match.room) + ":";
    for (uint8_t cell : match.cells) line += " " + std::to_string(cell);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST(CodeSearch, EveryRoomWithDataInLevelAndRoomOrderEachLayerApart) {
  SharedLevels fixture;
  auto levels = fixture.scan();
  EXPECT_EQ(listed(findCode(levels, CodeLayer::Tiles, 0x2F)),
            (std::vector<std::string>{"0 0x10: 9", "0 0x77: 3 200", "0 0x78: 3 200", "3 0x71: 3 200"}));
  EXPECT_EQ(listed(findCode(levels, CodeLayer::Objects1, 0x2F)), (std::vector<std::string>{"0 0x78: 5"}));
  EXPECT_EQ(listed(findCode(levels, CodeLayer::Objects2, 0x2F)), (std::vector<std::string>{"0 0x78: 6"}));
  EXPECT_TRUE(findCode(levels, CodeLayer::Objects1, 0x30).empty());
  // Rooms without data hold tile 00 in the zeroed image's bytes, but are not searched.
  EXPECT_EQ(findCode(fixture.scan(3), CodeLayer::Tiles, 0x00).size(), 1u);
  EXPECT_EQ(codeLayerNamed("objects2"), CodeLayer::Objects2);
  EXPECT_EQ(codeLayerNamed("objects"), std::nullopt);
}

TEST(CodeSearch, RoomsWithDataOutsideTheImageArePassedOverAndCounted) {
  SharedLevels fixture;
  fixture.image.setRoom(0, 0x20, 0, uint32_t(fixture.image.bytes.size()) - 100, SharedLevels::Objects10);
  fixture.image.put(uint32_t(fixture.image.bytes.size()) - 100, {0x2F});
  auto levels = fixture.scan(0);
  EXPECT_EQ(levels[0]->unreadRooms(CodeLayer::Tiles), 1);
  EXPECT_EQ(levels[0]->unreadRooms(CodeLayer::Objects1), 0);
  EXPECT_EQ(findCode(levels, CodeLayer::Tiles, 0x2F).size(), 3u);
}

TEST(ReplacePlan, SharedDataIsWrittenOnceAndOnlyTheLayerChanges) {
  SharedLevels fixture;
  auto levels = fixture.scan();
  ReplacePlan tiles = planReplace(levels, CodeLayer::Tiles, 0x2F, 0x30);
  EXPECT_EQ(tiles.rooms.size(), 4u);
  ASSERT_EQ(tiles.extents.size(), 2u) << "the tiles shared by three rooms of two levels, and 0x10's";
  EXPECT_EQ(tiles.extents[0].offset, SharedLevels::Tiles10);
  EXPECT_EQ(tiles.extents[1].offset, SharedLevels::SharedTiles);
  EXPECT_EQ(tiles.cellsWritten, 3u);
  EXPECT_EQ(tiles.sharingRooms, 2u);

  ReplacePlan set2 = planReplace(levels, CodeLayer::Objects2, 0x2F, 0x11);
  ASSERT_EQ(set2.extents.size(), 1u);
  std::vector<uint8_t> expected(512, 0xFF);
  expected[2 * 5] = 0x2F;  // object 1 code 2F is left alone
  expected[2 * 6 + 1] = 0x11;
  EXPECT_EQ(set2.extents[0].bytes, expected);
  EXPECT_TRUE(planReplace(levels, CodeLayer::Tiles, 0x2F, 0x2F).extents.empty());
}

TEST(ReplacePlan, TheWriteChangesExactlyTheReplacedCellsInOneJournaledWrite) {
  SharedLevels fixture;
  TempDir dir;
  std::string path = dir.write("image.bin", fixture.image.bytes);
  ReplacePlan plan = planReplace(fixture.scan(), CodeLayer::Tiles, 0x2F, 0x30);
  EXPECT_EQ(replaceOnDisk(path, plan), ImageStatus::Done);
  std::vector<uint8_t> after = readFile(path);
  EXPECT_EQ(differences(after, fixture.image.bytes),
            (std::vector<size_t>{SharedLevels::SharedTiles + 3, SharedLevels::SharedTiles + 200,
                                 SharedLevels::Tiles10 + 9}));
  EXPECT_EQ(after[SharedLevels::SharedTiles + 3], 0x30);
  EXPECT_EQ(dir.names(), std::set<std::string>{"image.bin"});
}

TEST(ReplacePlan, DataOverTheImagesOwnTablesIsNotWritten) {
  SharedLevels fixture;
  // 0x10's tiles laid over the level's own room tables by a damaged pointer.
  uint32_t table = fixture.image.tilesTable(0);
  fixture.image.setRoom(0, 0x10, 0, table, SharedLevels::Objects10);
  fixture.image.put(table + 0x30, {0x2F});
  TempDir dir;
  std::string path = dir.write("image.bin", fixture.image.bytes);
  ReplacePlan plan = planReplace(fixture.scan(0), CodeLayer::Tiles, 0x2F, 0x30);
  size_t refused = 99;
  EXPECT_EQ(replaceOnDisk(path, plan, &refused), ImageStatus::OverTables);
  EXPECT_EQ(plan.extents.at(refused).room, 0x10);
  EXPECT_EQ(readFile(path), fixture.image.bytes);
}

}  // namespace tolvane
