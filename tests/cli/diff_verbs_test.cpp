// diff, diff-image and patch show as a user runs them: each part of the JSON form from the smallest change that
// shows it, the words form, cmp's exit statuses, the marked level picture, and the refusals in one line.
#include <QImage>

#include <filesystem>

#include "cli_fixture.h"
#include "rom/room_data.h"
#include "support/test_files.h"

namespace tolvane {
namespace {

// Room 0x77 of the World Map has data of its own (the standard image's rooms share theirs 16 ways).
constexpr uint32_t OwnTiles = 0xA0000, OwnObjects = 0xA0100;

SyntheticImage baseImage() {
  SyntheticImage image = SyntheticImage::standard();
  image.setRoom(0, 0x77, 0x0F, OwnTiles, OwnObjects);
  image.fillRoom(OwnTiles, OwnObjects, [](uint32_t i) { return i; }, [](uint32_t i) { return i % 3 ? 0xFFFF : i; });
  return image;
}

class DiffVerbs : public ::testing::Test {
protected:
  TempDir dir;
  SyntheticImage base = baseImage();
  std::string old = dir.write("old.bin", base.bytes);

  std::string changed(void (*change)(SyntheticImage&)) {
    SyntheticImage image = base;
    change(image);
    return dir.write("new.bin", image.bytes);
  }
};

std::string levelJson(int level, const std::string& rooms, const std::string& exits = "",
                      const std::string& locations = "") {
  return "{\"level\": " + std::to_string(level) + ", \"rooms\": [" + rooms + "], \"exits\": [" + exits +
         "], \"locations\": [" + locations + "]}";
}

std::string json(size_t oldLength, size_t newLength, const std::string& levels, const std::string& other = "") {
  return "{\"length\": [" + std::to_string(oldLength) + ", " + std::to_string(newLength) + "], \"levels\": [" +
         levels + "], \"other\": [" + other + "]}\n";
}

TEST_F(DiffVerbs, EachKindOfDifferenceHasItsPlaceInTheJson) {
  const size_t n = BaseImageEnd;
  struct Case {
    const char* what;
    void (*change)(SyntheticImage&);
    std::string json;
    std::string words;
  };
  const Case cases[] = {
      {"a tile", [](SyntheticImage& i) { i.bytes[OwnTiles + 5] = 0x40; },
       json(n, n, levelJson(0, "{\"room\": 119, \"tiles\": [5], \"objects1\": [], \"objects2\": []}")),
       "World Map room 0x77: 1 tile\n1 room of 1 level differs: 1 tile\n"},
      {"objects of both sets",
       [](SyntheticImage& i) {
         i.put(OwnObjects + 2 * 9, {0x01, 0x02});
         i.bytes[OwnObjects + 2 * 30 + 1] = 7;
       },
       json(n, n, levelJson(0, "{\"room\": 119, \"tiles\": [], \"objects1\": [9], \"objects2\": [9, 30]}")),
       "World Map room 0x77: 3 objects\n1 room of 1 level differs: 3 objects\n"},
      {"an exit", [](SyntheticImage& i) { i.bytes[i.tilesTable(3) + 0x12] ^= 0x08; },
       json(n, n, levelJson(3, "", "18")), "Level 2 room 0x12: exits\n1 room of 1 level differs: 1 exit\n"},
      // Room 0x05 of the Caves moved to a copy of its cells: only its location differs.
      {"a location",
       [](SyntheticImage& i) {
         uint32_t tiles = SyntheticImage::standardTileOffset(1, 5);
         i.put(0x90000, std::vector<uint8_t>(&i.bytes[tiles], &i.bytes[tiles + 0x300]));
         i.setRoom(1, 0x05, 0x05, 0x90000, 0x90100);
       },
       json(n, n, levelJson(1, "", "", "5")), "Caves room 0x05: location\n1 room of 1 level differs: 1 location\n"},
      // Room 0x20 of the Final level now shows room 0x77 of the World Map: its cells differ as the user sees them.
      {"a room pointed at other data", [](SyntheticImage& i) { i.setRoom(10, 0x20, 0x00, OwnTiles, OwnObjects); }, "",
       "Final room 0x20: 256 tiles, 374 objects, location\n1 room of 1 level differs: 256 tiles, 374 objects, "
       "1 location\n"},
      {"bytes outside every table and room",
       [](SyntheticImage& i) {
         i.put(0x1000, {1, 2});
         i.bytes[0x1003] = 3;
         i.bytes[0xFFFFF] = 4;
       },
       json(n, n, "",
            "{\"offset\": 4096, \"length\": 2}, {\"offset\": 4099, \"length\": 1}, "
            "{\"offset\": 1048575, \"length\": 1}"),
       "no room differs; 4 other bytes in 3 ranges\n"},
      {"a longer image", [](SyntheticImage& i) { i.bytes.resize(BaseImageEnd + 0x100000, 0xFF); },
       json(n, n + 0x100000, ""), "no room differs; the lengths differ: 1049088 and 2097664 bytes\n"},
  };
  for (const Case& c : cases) {
    std::string now = changed(c.change);
    CliResult asJson = runCli({"diff", q(old), q(now), "--json"});
    EXPECT_EQ(asJson.status, 1) << c.what << ": " << asJson.err;
    if (!c.json.empty()) {
      EXPECT_EQ(asJson.out, c.json) << c.what;
    }
    CliResult inWords = runCli({"diff", q(old), q(now)});
    EXPECT_EQ(inWords.status, 1) << c.what;
    EXPECT_EQ(inWords.out, c.words) << c.what;
    EXPECT_EQ(inWords.err, "") << c.what;
  }
}

TEST_F(DiffVerbs, AChangedExitOfARoomWithoutDataIsADifference) {
  // Room 0x12 of Level 2 has no data in either image (nothing of its cells to compare); only its exits change.
  SyntheticImage empty = base;
  empty.setRoom(3, 0x12, 0x04, EmptyRoomOffset, EmptyRoomOffset);
  std::string before = dir.write("without-data.bin", empty.bytes);
  empty.bytes[empty.tilesTable(3) + 0x12] ^= 0x08;
  std::string after = dir.write("exit-changed.bin", empty.bytes);
  CliResult asJson = runCli({"diff", q(before), q(after), "--json"});
  EXPECT_EQ(asJson.status, 1) << asJson.err;
  EXPECT_EQ(asJson.out, json(BaseImageEnd, BaseImageEnd, levelJson(3, "", "18")));
  CliResult inWords = runCli({"diff", q(before), q(after)});
  EXPECT_EQ(inWords.out, "Level 2 room 0x12: exits\n1 room of 1 level differs: 1 exit\n");
}

TEST_F(DiffVerbs, ImagesOfTheSameBytesExitWith0) {
  std::string same = dir.write("same.bin", base.bytes);
  CliResult words = runCli({"diff", q(old), q(same)});
  EXPECT_EQ(words.status, 0) << words.err;
  EXPECT_EQ(words.out, "");
  CliResult asJson = runCli({"diff", q(old), q(same), "--json"});
  EXPECT_EQ(asJson.status, 0);
  EXPECT_EQ(asJson.out, json(BaseImageEnd, BaseImageEnd, ""));
  // Any two files compare, with or without a level directory: against an empty one every room moved (its tables
  // read as rooms without data), and none has data in both.
  std::string empty = dir.write("empty.bin", {}), alsoEmpty = dir.write("also-empty.bin", {});
  EXPECT_EQ(runCli({"diff", q(empty), q(alsoEmpty)}).status, 0);
  CliResult oneEmpty = runCli({"diff", q(empty), q(old)});
  EXPECT_EQ(oneEmpty.status, 1);
  EXPECT_NE(oneEmpty.out.find("\n2816 rooms of 11 levels differ: "), std::string::npos) << oneEmpty.out.substr(0, 200);
}

TEST_F(DiffVerbs, TroubleExitsWith2NamingTheFile) {
  const std::string missing = dir.file("missing.bin");
  struct Case {
    QStringList arguments;
    std::string naming;
  };
  const Case cases[] = {
      {{"diff", q(old)}, "usage: tolvane-cli diff OLD NEW [--json]"},
      {{"diff", q(old), q(old), q(old)}, "usage: tolvane-cli diff OLD NEW [--json]"},
      {{"diff", q(old), q(old), "--jsn"}, "jsn"},
      {{"diff", q(missing), q(old)}, "cannot read '" + missing + "'"},
      {{"diff", q(old), q(dir.path().string())}, "' is not a regular file"},
      // A pipe holds no length to compare: read as empty it would be told apart from a file of its own bytes.
      {{"diff", q(old), "/dev/stdin"}, "'/dev/stdin' is not a regular file"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(refused(runCli(c.arguments), c.naming, 2)) << c.arguments.join(' ').toStdString();
  CliResult full = runCli({"diff", q(old), q(changed([](SyntheticImage& i) { i.bytes[0x1000] = 1; }))},
                          CliConditions{"/dev/full", {}});
  EXPECT_EQ(full.status, 2) << "output that cannot be written is trouble, not a difference";
}

TEST_F(DiffVerbs, PatchShowTellsWhatAPatchWouldChange) {
  std::string now = changed([](SyntheticImage& i) {
    i.bytes[OwnTiles + 5] = 0x40;
    i.bytes[i.tilesTable(3) + 0x12] ^= 0x08;
    i.bytes.resize(BaseImageEnd + 0x100000, 0xFF);
  });
  for (const char* name : {"edits.bps", "edits.ips"}) {
    std::string patch = dir.file(name);
    ASSERT_EQ(runCli({"patch", "create", q(old), q(now), q(patch)}).status, 0);
    auto before = dir.names();
    for (QStringList form : {QStringList{}, QStringList{"--json"}}) {
      CliResult shown = runCli(QStringList{"patch", "show", q(old), q(patch)} + form);
      CliResult diffed = runCli(QStringList{"diff", q(old), q(now)} + form);
      EXPECT_EQ(shown.status, 0) << name << shown.err;
      EXPECT_EQ(shown.out, diffed.out) << name;
    }
    EXPECT_EQ(dir.names(), before) << "nothing is written";
  }
  std::string patch = dir.file("edits.bps");
  EXPECT_TRUE(refused(runCli({"patch", "show", q(now), q(patch)}), "this patch was made for another image", 1));
  EXPECT_TRUE(refused(runCli({"patch", "show", q(old)}), "usage: tolvane-cli patch show IMAGE PATCH [--json]", 2));
  CliResult nothing = runCli({"patch", "show", q(now), q(patch = dir.file("nothing.ips"))});
  ASSERT_EQ(runCli({"patch", "create", q(now), q(now), q(patch)}).status, 0);
  nothing = runCli({"patch", "show", q(now), q(patch)});
  EXPECT_EQ(nothing.out, "the patch changes nothing of the image\n");
}

// NEW's level as level-image draws it; the changed cells framed in red around yellow, the unchanged rooms dimmed.
TEST_F(DiffVerbs, DiffImageMarksTheChangesOnTheLevelPicture) {
  // The demo image, for its pictures; NEW has another tile in cell 0x21 of the World Map's room 0x77.
  old = dir.file("demo.bin");
  ASSERT_EQ(runCli({"make-demo", q(old)}).status, 0);
  LevelTables tables;
  ASSERT_TRUE(loadLevelTables(testFiles(), old, loadLevelDirectory(testFiles(), old).levels[0], tables));
  std::vector<uint8_t> edited = readFile(old);
  edited[tables.roomTilePointers[0x77] + 0x21] ^= 1;
  std::string now = dir.write("new.bin", edited);
  std::string marked = dir.file("marked.png"), plain = dir.file("plain.png");
  ASSERT_EQ(runCli({"diff-image", q(old), q(now), "0", q(marked)}).status, 0);
  ASSERT_EQ(runCli({"level-image", q(now), "0", q(plain)}).status, 0);
  QImage a(q(marked)), b(q(plain));
  ASSERT_EQ(a.size(), b.size());
  auto rgb = [](uint16_t c) { return widened(c) | 0xFF000000u; };
  // Room 0x77's top-left corner; cell 0x21 lies at column 1, row 2 within it.
  int roomX = 7 * 256, roomY = 7 * 176, cellX = roomX + 16, cellY = roomY + 32;
  EXPECT_EQ(a.pixel(cellX, cellY), rgb(0x7C00));
  EXPECT_EQ(a.pixel(cellX + 15, cellY + 8), rgb(0x7C00));
  EXPECT_EQ(a.pixel(cellX + 1, cellY + 1), rgb(0x7FE0));
  EXPECT_EQ(a.pixel(cellX + 8, cellY + 8), b.pixel(cellX + 8, cellY + 8));  // inside the frame
  EXPECT_EQ(a.pixel(roomX + 100, roomY + 100), b.pixel(roomX + 100, roomY + 100));  // the changed room is as drawn
  // Room 0x78, unchanged, each 5-bit channel halved.
  int notBlack = 0;
  for (int y = roomY; y < roomY + 176; ++y)
    for (int x = roomX + 256; x < roomX + 512; ++x) {
      QRgb drawn = b.pixel(x, y);
      uint16_t dimmed = uint16_t((qRed(drawn) >> 4) << 10 | (qGreen(drawn) >> 4) << 5 | qBlue(drawn) >> 4);
      notBlack += dimmed != 0;
      ASSERT_EQ(a.pixel(x, y), rgb(dimmed)) << x << ", " << y;
    }
  EXPECT_GT(notBlack, 1000);
  // The level by its name, as every verb takes it.
  std::string named = dir.file("named.png");
  ASSERT_EQ(runCli({"diff-image", q(old), q(now), "World", q(named)}).status, 0);
  EXPECT_EQ(readFile(named), readFile(marked));
  EXPECT_TRUE(refused(runCli({"diff-image", q(old), q(now), "11", q(marked)}), "LEVEL", 2));
  EXPECT_TRUE(refused(runCli({"diff-image", q(old), q(now), "0", q(now)}), "is the same file as", 1));
  EXPECT_TRUE(refused(runCli({"diff-image", q(old), q(dir.file("missing.bin")), "0", q(marked)}), "cannot read", 1));
}

}  // namespace
}  // namespace tolvane
