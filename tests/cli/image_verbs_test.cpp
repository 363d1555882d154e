/*
 * Runs the picture verbs on one demo image and compares the PNG files they write with pixels drawn
 * in memory by the graphics functions. The image is made once for the suite; a test takes a
 * level's record from the image's directory, loads the level's tables through that record, and
 * then draws rooms, maps or sheets as the expected picture. The tests share the image and its
 * folder, so none of them may change the image, and a PNG name used twice is overwritten.
 */
#include <memory>
#include <vector>

#include "support/test_files.h"
#include "graphics/views.h"
#include "cli_fixture.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "shell/start_up.h"

namespace tolvane {

namespace {

// One demo image made by the program itself for all the tests of this file.
class CliPictures : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The folder comes first because the image's path is made from it. Both stay on the heap until
    // TearDownTestSuite, so the tests share one image.
    dir = new TempDir;
    demo = new std::string(dir->file("demo.bin"));
    CliResult made = runCli({"make-demo", q(*demo)});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  static void TearDownTestSuite() {
    delete demo;
    delete dir;
  }
  static TempDir* dir;
  static std::string* demo;

  std::string out(const std::string& name) { return dir->file(name); }
  // The level indexes the directory without a range check, so a test must pass a level that
  // exists, 0 to 10.
  LevelRecord record(int level) { return loadLevelDirectory(testFiles(), *demo).levels[level]; }
  LevelTables tables(int level) {
    LevelTables tables;
    loadLevelTables(testFiles(), *demo, record(level), tables);
    return tables;
  }
  std::unique_ptr<Views> sheetsFromImage(uint8_t level) {
    auto views = std::make_unique<Views>();
    rebuildSheets(*views, testFiles(), *demo, record(level), level, SheetSources{true, true, true});
    return views;
  }
};

TempDir* CliPictures::dir = nullptr;
std::string* CliPictures::demo = nullptr;

}  // namespace

// The demo opens as an editor's first run beside an image would: its own pictures, both layers, the start room.
TEST_F(CliPictures, MakeDemoWritesTheImageAndTheSettingsOfAFirstRunBeside) {
  EXPECT_EQ(readFile(*demo).size(), BaseImageEnd);
  std::array<uint8_t, SettingsFileSize> firstRun = firstRunSettings();
  EXPECT_EQ(readFile(dir->file("tolme.dat")), std::vector<uint8_t>(firstRun.begin(), firstRun.end()));
}

TEST_F(CliPictures, SheetsFromTheImageOrBuiltInAsEightBitRgb) {
  struct Case {
    const char* kind;
    int level;
    bool builtin;
    SheetKind sheet;
  };
  // Each kind of sheet is taken once from the image and once from the built-in pictures, at varied
  // levels.
  const Case cases[] = {{"tiles", 0, false, SheetKind::Tiles},        {"objects1", 3, false, SheetKind::Objects1},
                        {"objects2", 10, false, SheetKind::Objects2}, {"tiles", 10, true, SheetKind::Tiles},
                        {"objects1", 0, true, SheetKind::Objects1},   {"objects2", 0x5, true, SheetKind::Objects2}};
  for (const Case& c : cases) {
    std::string png = out(std::string(c.kind) + ".png");
    QStringList arguments{"sheet", q(*demo), QString::number(c.level), c.kind, q(png)};
    if (c.builtin) arguments << "--builtin";
    CliResult run = runCli(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    auto expected = std::make_unique<Sheet>();
    makeSheet(c.sheet, !c.builtin, testFiles(), *demo, record(c.level), uint8_t(c.level), *expected);
    EXPECT_TRUE(pngShows(png, *expected, SheetSide, SheetSide)) << c.kind << " " << c.level;
    // In a PNG header, bit depth 8 with colour type 2 means plain RGB, without palette or alpha.
    EXPECT_EQ(pngDepthAndColourType(png), (std::pair{8, 2}));
  }
}

TEST_F(CliPictures, RoomImageComposesTheRoomWithTheLayersAsked) {
  auto views = sheetsFromImage(2);
  LevelTables level2 = tables(2);
  // Finds the first room with tiles. Level 2 must have one, for nothing else ends the search.
  uint8_t room = 0;
  while (level2.roomTilePointers[room] == EmptyRoomOffset) ++room;
  RoomData data;
  loadRoom(testFiles(), *demo, level2, room, data);
  struct Case {
    const char* layers;
    bool show1, show2;
  };
  // A null pointer leaves the option out, which must give the same picture as "both".
  for (const Case& c : {Case{nullptr, true, true}, {"both", true, true}, {"none", false, false}, {"1", true, false},
                        {"2", false, true}}) {
    std::string png = out("room.png");
    QStringList arguments{"room-image", q(*demo), "2", QString::number(room), q(png)};
    if (c.layers) arguments << "--layers" << c.layers;
    CliResult run = runCli(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    drawRoomView(*views, data, c.show1, c.show2);
    EXPECT_TRUE(pngShows(png, views->roomView, RoomViewWidth, RoomViewHeight)) << (c.layers ? c.layers : "default");
  }
}

TEST_F(CliPictures, LevelImageLaysOutAllRoomsWithEmptyOnesBlack) {
  std::string png = out("level.png");
  CliResult run = runCli({"level-image", q(*demo), "1", q(png), "--layers", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto views = sheetsFromImage(1);
  LevelTables caves = tables(1);
  // The level is 16 by 16 rooms of 256 x 176 pixels, hence 4096 x 2816. Zero is black, so empty
  // rooms need no drawing.
  std::vector<uint16_t> expected(4096 * 2816, 0);
  for (int room = 0; room < 256; ++room) {
    if (caves.roomObjectPointers[room] == EmptyRoomOffset) continue;
    RoomData data;
    loadRoom(testFiles(), *demo, caves, uint8_t(room), data);
    drawRoomView(*views, data, false, true);
    // The room's high digit gives its row and the low digit its column: room 0x23 starts at y = 2
    // * 176 = 352 and x = 3 * 256 = 768.
    for (int y = 0; y < RoomViewHeight; ++y)
      for (int x = 0; x < RoomViewWidth; ++x)
        expected[size_t((room >> 4) * 176 + y) * 4096 + (room & 15) * 256 + x] = views->roomView[y * 256 + x];
  }
  EXPECT_TRUE(pngShows(png, expected, 4096, 2816));
}

TEST_F(CliPictures, MapImageShowsTheMarkersAndTheCurrentRoomInverted) {
  auto views = std::make_unique<Views>();
  loadBuiltinPicture(MarkersPicture, MarkerStripWidth, MarkerStripHeight, views->markers);
  LevelTables world = tables(0);
  // No current room and room 0 are different cases, which is why the value is optional. Room 0
  // must stay last, because the check after the loop reads the map.png it leaves.
  for (std::optional<uint8_t> current : {std::optional<uint8_t>{}, std::optional<uint8_t>{0x56},
                                         std::optional<uint8_t>{0}}) {
    std::string png = out("map.png");
    QStringList arguments{"map-image", q(*demo), "0", q(png)};
    if (current) arguments << "--current" << QString::number(*current);
    CliResult run = runCli(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    drawRoomMap(*views, world, 0, current);
    EXPECT_TRUE(pngShows(png, views->roomMap, RoomMapSide, RoomMapSide));
  }
  QImage inverted(q(out("map.png")));
  EXPECT_EQ(inverted.pixel(3, 3) & 0xFFFFFF, 0xFFFFFFu);  // room 0 has no data: black, inverted
}

}  // namespace tolvane
