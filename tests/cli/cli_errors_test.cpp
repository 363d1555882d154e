/*
 * Runs the command line tool on wrong arguments, damaged images and random bytes, and checks the
 * exit status and message of each run. The fixture first makes a demo image in a temporary folder,
 * and the tests derive their broken images from its bytes or name files beside it. Status 2 goes
 * with malformed arguments, status 1 with well-formed ones that the files or their data cannot
 * satisfy.
 */
#include <random>

#include "support/test_files.h"
#include "cli_fixture.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

namespace {

class CliErrors : public ::testing::Test {
protected:
  // Declared before the two paths because members are initialised in this order and both are built
  // from it.
  TempDir dir;
  std::string demo = dir.file("demo.bin");
  std::string png = dir.file("out.png");
  CliErrors() { EXPECT_EQ(runCli({"make-demo", q(demo)}).status, 0); }
};

}  // namespace

TEST_F(CliErrors, WrongArgumentsAreNamed) {
  struct Case {
    QStringList arguments;
    int status;
    const char* naming;
  };
  const std::string missing = dir.file("missing.bin");
  const std::string shortImage = dir.write("short.bin", std::vector<uint8_t>(1000, 0));
  const Case cases[] = {
      {{}, 2, "no verb given"},
      {{"paint"}, 2, "unknown verb 'paint'"},
      {{"sheet", q(demo), "0", "tiles"}, 2, "usage: tolvane-cli sheet"},
      {{"sheet", q(missing), "0", "tiles", q(png)}, 1, "cannot open image"},
      {{"sheet", q(shortImage), "0", "tiles", q(png)}, 1, "too short"},
      {{"sheet", q(demo), "11", "tiles", q(png)}, 2, "LEVEL must be a number from 0 to 10"},
      {{"sheet", q(demo), "one", "tiles", q(png)}, 2, "LEVEL"},
      {{"sheet", q(demo), "0", "sprites", q(png)}, 2, "tiles, objects1 or objects2"},
      {{"sheet", q(demo), "0", "tiles", q(png), "--bogus"}, 2, "bogus"},
      {{"sheet", q(demo), "0", "tiles", q(dir.file("no/such/folder.png"))}, 1, "no/such' of '"},
      {{"room-image", q(demo), "0", "256", q(png)}, 2, "ROOM must be a number from 0 to 255"},
      {{"room-image", q(demo), "0", "0", q(png)}, 1, "room 0x00 of World Map is empty"},
      {{"room-image", q(demo), "0", "0x56", q(png), "--layers", "3"}, 2, "--layers must be none, 1, 2 or both"},
      {{"level-image", q(demo), "-1", q(png)}, 2, "'-1' is not a number"},
      {{"map-image", q(demo), "0", q(png), "--current", "300"}, 2, "--current"},
      {{"make-demo", q(demo)}, 1, "exists; give --force"},
  };
  // The last row needs the image the fixture has already made: make-demo without --force must
  // refuse to replace it.
  for (const Case& c : cases)
    EXPECT_TRUE(refused(runCli(c.arguments), c.status, c.naming)) << c.arguments.join(' ').toStdString();
  // The rows share one output path, so a single check at the end covers them.
  EXPECT_FALSE(QFileInfo::exists(q(png)));
}

TEST_F(CliErrors, DamagedImagesAreRefusedOrDrawnNeverCrash) {
  // The world map's tables moved past the end of the image; room 0x56 of level 2's data too.
  std::vector<uint8_t> bytes = readFile(demo);
  // Used for its slot and pointer helpers only; its own bytes are replaced by the demo's.
  SyntheticImage damaged;
  damaged.bytes = bytes;
  damaged.setSlot(0, LevelRecord::ExitsAndTilePointers, 0x3F0000);
  // Read from the undamaged file on disk, since the damage so far is only in memory.
  LevelDirectory directory = loadLevelDirectory(testFiles(), demo);
  LevelTables level2;
  loadLevelTables(testFiles(), demo, directory.levels[2], level2);
  // Finds the first room with data. The index is 8 bits wide and wraps after 255, so the loop ends
  // only if the level has such a room.
  uint8_t room = 0;
  while (level2.roomTilePointers[room] == EmptyRoomOffset) ++room;
  // The tile pointers follow 256 bytes of exits, three bytes a room: room 5's lies 256 + 15 = 271
  // bytes into the table.
  damaged.pointer(directory.levels[2].slots[LevelRecord::ExitsAndTilePointers] + 256 + 3 * room, 0x200000);
  std::string path = dir.write("damaged.bin", damaged.bytes);

  EXPECT_TRUE(refused(runCli({"room-image", q(path), "0", "0x56", q(png)}), 1, "room tables of World Map lie outside"));
  EXPECT_TRUE(refused(runCli({"map-image", q(path), "0", q(png)}), 1, "room tables of World Map"));
  EXPECT_TRUE(
      refused(runCli({"room-image", q(path), "2", QString::number(room), q(png)}), 1, "lies outside the image"));
  // One unreadable room costs a warning here, while room-image refuses that same room.
  CliResult level = runCli({"level-image", q(path), "2", q(png)});
  EXPECT_EQ(level.status, 0) << level.err;
  EXPECT_NE(level.err.find("warning: 1 rooms of Level 1"), std::string::npos) << level.err;
  // 16 by 16 rooms of 256 x 176 pixels: the picture keeps its full size despite the unreadable
  // room.
  EXPECT_EQ(QImage(q(png)).size(), QSize(4096, 2816));

  // Noise: every verb either draws or refuses in one line, and nothing crashes.
  std::mt19937 random(99);
  // The fixed seed repeats the same noise in each run, and overwriting in place keeps the image's
  // length.
  for (uint8_t& byte : bytes) byte = uint8_t(random());
  std::string noise = dir.write("noise.bin", bytes);
  const QStringList verbs[] = {
      {"sheet", q(noise), "4", "tiles", q(png)},    {"sheet", q(noise), "4", "objects1", q(png)},
      {"sheet", q(noise), "4", "objects2", q(png)}, {"room-image", q(noise), "4", "9", q(png)},
      {"level-image", q(noise), "4", q(png)},       {"map-image", q(noise), "4", q(png)}};
  for (const QStringList& arguments : verbs) {
    CliResult run = runCli(arguments);
    EXPECT_FALSE(run.crashed) << arguments.join(' ').toStdString();
    EXPECT_TRUE(run.status == 0 || refused(run, 1, "")) << arguments.join(' ').toStdString() << ": " << run.err;
  }
  EXPECT_EQ(runCli({"sheet", q(noise), "4", "objects1", q(png)}).status, 0);  // sheets are always defined
}

}  // namespace tolvane
