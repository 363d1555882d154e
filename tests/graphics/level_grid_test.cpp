// A level's rooms as one grid of cells, and what writing a changed grid back does to the image.
#include <gtest/gtest.h>

#include <functional>

#include "support/test_files.h"
#include "graphics/level_grid.h"
#include "rom/layout.h"
#include "support/file_size_limit.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

// Level 0 of a small image: rooms 0..63 each with data of their own (tiles then objects, 0x300 a room from
// 0x60000), every other room empty.
constexpr int RoomsWithData = 64;
// Room 5's tiles start at 0x60F00 and its objects at 0x61000. Tiles take 0x100 bytes and objects
// 0x200, which fills the 0x300 step exactly, so no two rooms share a byte unless a test redirects
// a pointer.
uint32_t tilesOf(int room) { return 0x60000 + uint32_t(room) * 0x300; }
uint32_t objectsOf(int room) { return tilesOf(room) + 0x100; }

SyntheticImage distinctRooms() {
  SyntheticImage image;
  image.placeTables(0, 0x50000, 0x50400);
  for (int room = 0; room < 256; ++room) {
    if (room >= RoomsWithData) {
      image.setRoom(0, uint8_t(room), 0, EmptyRoomOffset, EmptyRoomOffset);
      continue;
    }
    image.setRoom(0, uint8_t(room), 0, tilesOf(room), objectsOf(room));
    // Each room gets its own pattern, so data read from the wrong room shows. Room 5, cell 7 holds
    // tile 7 * 3 + 5 = 26 and object word 0x420C; every fourth cell from 0 on has no object in
    // either set. In shown cells room + i reaches at most 63 + 175 = 238, so a set 1 code is never
    // 0xFF by accident.
    image.fillRoom(tilesOf(room), objectsOf(room), [&](uint32_t i) { return (i * 3 + room) & 0xFF; },
                   [&](uint32_t i) { return i % 4 == 0 ? 0xFFFF : ((room + i) & 0xFF) | 0x4200; });
  }
  return image;
}

// The members are public because the edit functions in the table of refused cases reach at() from
// outside the class.
class LevelGridTest : public ::testing::Test {
public:
  TempDir dir;
  std::string path;
  LevelTables tables;
  std::unique_ptr<LevelRooms> rooms;
  std::unique_ptr<LevelGrid> grid;

  // Has to run before at() or plan(), which work on the tables, rooms and grid it fills. It may be
  // called again in one test: each call replaces the file, the tables and the grid.
  void open(const SyntheticImage& image, uint8_t level = 0) {
    path = dir.write("image.bin", image.bytes);
    tables = LevelTables{};
    loadLevelTables(testFiles(), path, loadLevelDirectory(testFiles(), path).levels[level], tables);
    rooms = readLevelRooms(testFiles(), path, tables, level);
    ASSERT_TRUE(rooms);
    grid = gridFromRooms(*rooms);
  }
  // Gives a reference into the grid, so assigning to it is how a test edits a cell. The cell
  // number counts within the room, 0 to 0xAF.
  uint16_t& at(GridLayer layer, int room, int cell) { return grid->layer(layer)[gridIndex(room, cell)]; }
  // Compares the edited grid with the rooms as open() read them; the file itself is not touched.
  GridImport plan() { return planGridImport(tables, *rooms, *grid); }
};

}  // namespace

TEST(LevelGridLayout, RoomsLieOnTheirGridAsTheLevelPictureDrawsThem) {
  EXPECT_EQ(gridIndex(0x00, 0x00), 0);
  EXPECT_EQ(gridIndex(0x00, 0xAF), 10 * GridColumns + 15);
  // Room 0x12 is in room row 1, column 2, and cell 0x34 in cell row 3, column 4. With rooms 11
  // cells high and 16 wide, that is grid row 14, column 36.
  EXPECT_EQ(gridIndex(0x12, 0x34), (1 * 11 + 3) * GridColumns + 2 * 16 + 4);
  EXPECT_EQ(gridIndex(0xFF, 0xAF), GridCells - 1);
  // Marks each index as it is produced, to show that no two cells share one; gridPlace() must then
  // lead back to the same room and cell.
  std::vector<bool> seen(GridCells, false);
  for (int room = 0; room < 256; ++room)
    for (int cell = 0; cell < ShownRoomCells; ++cell) {
      int index = gridIndex(room, cell);
      ASSERT_FALSE(seen[index]) << room << " " << cell;
      seen[index] = true;
      EXPECT_EQ(gridPlace(index).room, room);
      EXPECT_EQ(gridPlace(index).cell, cell);
    }
}

// The plan's rooms saved in one write, as an import saves them: the status and the room the image refused.
struct GridWrite {
  ImageStatus status = ImageStatus::Done;
  // Stays 0 when no room was refused, and 0 is also a valid room, so it means something only
  // together with the status.
  uint8_t failedRoom = 0;
};
GridWrite writeGrid(const std::string& path, const LevelTables& tables, const GridImport& plan) {
  std::vector<RoomSave> saves;
  // The saves point at the cells inside the plan, so the loop must go by reference and the plan
  // must outlive the call.
  for (const RoomWrite& write : plan.writes) saves.push_back({write.room, &write.cells});
  size_t refused = 0;
  ImageStatus status = saveRooms(testFiles(), path, tables, saves, &refused);
  // The saves keep the plan's order, so the refused index also finds the room in the plan: with
  // writes for rooms 1 and 40, index 1 gives room 40. The bound is checked before the index is
  // used.
  return {status, status == ImageStatus::Done || refused >= plan.writes.size() ? uint8_t(0) : plan.writes[refused].room};
}

TEST_F(LevelGridTest, RoomsWithoutDataAreEmptyAndObjectFFIsNoObject) {
  open(distinctRooms());
  // Room 64 is the first one without data.
  for (GridLayer layer : {GridLayer::Tiles, GridLayer::Objects1, GridLayer::Objects2})
    for (int cell = 0; cell < ShownRoomCells; ++cell) EXPECT_EQ(at(layer, 64, cell), NoGridCode);
  EXPECT_EQ(at(GridLayer::Tiles, 5, 7), (7 * 3 + 5) & 0xFF);
  EXPECT_EQ(at(GridLayer::Objects1, 5, 7), 5 + 7);
  EXPECT_EQ(at(GridLayer::Objects2, 5, 7), 0x42);
  EXPECT_EQ(at(GridLayer::Objects1, 5, 8), NoGridCode);
  EXPECT_EQ(at(GridLayer::Objects2, 5, 8), NoGridCode);
  // A grid nobody edited must give nothing to write, even though it has empty rooms and cells
  // without objects.
  EXPECT_TRUE(plan().writes.empty());
  EXPECT_FALSE(plan().problem);
}

TEST_F(LevelGridTest, ChangedCellsRewriteTheirRoomsAndNothingElse) {
  SyntheticImage image = distinctRooms();
  open(image);
  at(GridLayer::Tiles, 2, 7) = 0xC4;
  at(GridLayer::Objects1, 9, 0) = 0x33;
  at(GridLayer::Objects2, 9, 1) = NoGridCode;
  GridImport changes = plan();
  ASSERT_FALSE(changes.problem);
  ASSERT_EQ(changes.writes.size(), 2u);
  EXPECT_EQ(changes.writes[0].room, 2);
  EXPECT_EQ(changes.writes[1].room, 9);
  ASSERT_EQ(writeGrid(path, tables, changes).status, ImageStatus::Done);
  // Tiles take one byte a cell. Objects take two, set 1 first, so set 2 of cell 1 is at 1 * 2 + 1
  // = 3. The other half of each changed word must stay as it was.
  image.bytes[tilesOf(2) + 7] = 0xC4;
  image.bytes[objectsOf(9) + 0] = 0x33;
  image.bytes[objectsOf(9) + 3] = 0xFF;
  EXPECT_EQ(differences(readFile(path), image.bytes), std::vector<size_t>{});
}

TEST_F(LevelGridTest, GridsThatCannotBeWrittenAreRefusedWithTheirPlace) {
  struct Case {
    const char* name;
    // Changes the image before it is opened; the edit below changes the grid afterwards.
    std::function<void(SyntheticImage&)> image;
    std::function<void(LevelGridTest&)> edit;
    GridProblem expected;
  };
  auto none = [](SyntheticImage&) {};
  // In the overlap case room 0x20's objects begin 0x80 bytes into room 0x21's tiles. Its cell 8
  // lies 16 bytes further on, at 0x90, the very tile that is edited. The lower room is expected
  // first in each sharing case, even here, where the edit was made in the higher one.
  const Case cases[] = {
      {"content in a room without data", none, [](LevelGridTest& t) { t.at(GridLayer::Objects2, 70, 33) = 1; },
       {GridProblemKind::ContentInEmptyRoom, GridLayer::Objects2, 70, 33}},
      {"a cell without a tile", none, [](LevelGridTest& t) { t.at(GridLayer::Tiles, 3, 175) = NoGridCode; },
       {GridProblemKind::MissingTile, GridLayer::Tiles, 3, 175}},
      {"a changed room without object data",
       [](SyntheticImage& i) { i.setRoom(0, 4, 0, tilesOf(4), EmptyRoomOffset); },
       [](LevelGridTest& t) { t.at(GridLayer::Tiles, 4, 0) = 9; }, {GridProblemKind::NoDataSpace, GridLayer::Objects1, 4}},
      {"a changed room reaching past the end",
       [](SyntheticImage& i) { i.setRoom(0, 6, 0, tilesOf(6), uint32_t(i.bytes.size()) - 0x100); },
       [](LevelGridTest& t) { t.at(GridLayer::Tiles, 6, 0) = 9; }, {GridProblemKind::OutsideImage, GridLayer::Tiles, 6}},
      {"rooms sharing their data",
       [](SyntheticImage& i) { i.setRoom(0, 0x31, 0, tilesOf(0x11), objectsOf(0x11)); },
       [](LevelGridTest& t) { t.at(GridLayer::Objects1, 0x11, 20) = 0x77; },
       {GridProblemKind::SharedSpaceDiffers, GridLayer::Tiles, 0x11, 20, 0x31, 20, objectsOf(0x11) + 40}},
      {"a room whose objects overlap another room's tiles",
       [](SyntheticImage& i) { i.setRoom(0, 0x20, 0, tilesOf(0x20), tilesOf(0x21) + 0x80); },
       [](LevelGridTest& t) { t.at(GridLayer::Tiles, 0x21, 0x90) = 0x01; },
       {GridProblemKind::SharedSpaceDiffers, GridLayer::Tiles, 0x20, 8, 0x21, 0x90, tilesOf(0x21) + 0x90}},
      {"a room without data sharing a changed room's objects",
       [](SyntheticImage& i) { i.setRoom(0, 0x80, 0, EmptyRoomOffset, objectsOf(0x12)); },
       [](LevelGridTest& t) { t.at(GridLayer::Objects2, 0x12, 1) = 0x05; },
       {GridProblemKind::SharedSpaceDiffers, GridLayer::Tiles, 0x12, 1, 0x80, 1, objectsOf(0x12) + 3}},
  };
  for (const Case& c : cases) {
    SyntheticImage image = distinctRooms();
    c.image(image);
    open(image);
    c.edit(*this);
    GridImport refused = plan();
    // Has to stop the test when there is no problem, because the next line dereferences it.
    ASSERT_TRUE(refused.problem) << c.name;
    const GridProblem& p = *refused.problem;
    EXPECT_EQ(p.kind, c.expected.kind) << c.name;
    EXPECT_EQ(p.layer, c.expected.layer) << c.name;
    EXPECT_EQ(p.room, c.expected.room) << c.name;
    EXPECT_EQ(p.cell, c.expected.cell) << c.name;
    EXPECT_EQ(p.otherRoom, c.expected.otherRoom) << c.name;
    EXPECT_EQ(p.otherCell, c.expected.otherCell) << c.name;
    EXPECT_EQ(p.offset, c.expected.offset) << c.name;
    // One problem refuses the whole import, so rooms that could have been written are not offered
    // either.
    EXPECT_TRUE(refused.writes.empty()) << c.name;
  }
}

TEST_F(LevelGridTest, RoomsSharingDataMayChangeAlike) {
  open(SyntheticImage::standard(), 3);  // room r uses the data of room r mod 16
  // Edits all 16 rooms that use room 5's data, 0x05, 0x15 and so on to 0xF5. Leaving one out would
  // make two rooms ask for different values in the same byte.
  for (int room = 0x05; room < 256; room += 16) at(GridLayer::Tiles, room, 100) = 0xEE;
  GridImport changes = plan();
  ASSERT_FALSE(changes.problem);
  EXPECT_EQ(changes.writes.size(), 16u);
  ASSERT_EQ(writeGrid(path, tables, changes).status, ImageStatus::Done);
  SyntheticImage expected = SyntheticImage::standard();
  // Sixteen writes land on the same place, so only one byte of the file differs.
  expected.bytes[SyntheticImage::standardTileOffset(3, 5) + 100] = 0xEE;
  EXPECT_EQ(differences(readFile(path), expected.bytes), std::vector<size_t>{});
}

TEST_F(LevelGridTest, AFailedWriteLeavesTheRoomsWrittenBeforeAsTheyWere) {
  SyntheticImage image = distinctRooms();
  open(image);
  at(GridLayer::Tiles, 1, 0) = 0x99;
  at(GridLayer::Tiles, 40, 0) = 0x99;
  GridImport changes = plan();
  ASSERT_EQ(changes.writes.size(), 2u);
  GridWrite result;
  {
    // The limit is 0x60000 + 20 * 0x300 = 0x63C00. Room 1's tiles at 0x60300 lie below it and room
    // 40's at 0x67800 above. The block confines the limit to this one save.
    FileSizeLimit limit(tilesOf(20));  // room 1 can be written, room 40 cannot
    result = writeGrid(path, tables, changes);
  }
  EXPECT_EQ(result.status, ImageStatus::WriteFailed);
  EXPECT_EQ(result.failedRoom, 40);
  // Compared with the image as first written: room 1 must not keep its new tile when room 40
  // fails.
  EXPECT_EQ(differences(readFile(path), image.bytes), std::vector<size_t>{});
}

}  // namespace tolvane
