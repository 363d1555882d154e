// What every verb shares: a "wrote" line for each file written, output names that say the format written,
// help that speaks of the verb's own arguments, and a pointer to add-header for an image without its header.
#include <QFileInfo>

#include <filesystem>

#include "cli_fixture.h"
#include "rom/image_file.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

// Each test gets a folder of its own with a fresh demo image in it.
class CliSharedHabits : public ::testing::Test {
protected:
  TempDir dir;
  std::string demo = dir.file("demo.bin");
  // The body runs after the members are initialised, so the path is ready. ASSERT can't be used in
  // a constructor, hence EXPECT.
  CliSharedHabits() { EXPECT_EQ(runCli({"make-demo", q(demo)}).status, 0); }
  QString file(const char* name) const { return q(dir.file(name)); }
};

}  // namespace

TEST_F(CliSharedHabits, EveryVerbThatWritesAFileSaysWroteAndItsName) {
  // import-tmx says "wrote" with the rooms it wrote (the Tiled tests); the others name each file.
  std::string copy = dir.write("copy.bin", readFile(demo));
  struct Case {
    QStringList arguments;
    const char* says;
  };
  // The order matters: add-header takes the room.png written by room-image as its input, and patch
  // apply reads the same.bps that patch create wrote. In the texts %1 stands for the folder and %2
  // for the size of the headed file.
  const Case cases[] = {
      {{"sheet", q(demo), "world", "tiles", file("tiles.png")}, "wrote %1/tiles.png (a 256 x 256 PNG picture)\n"},
      {{"room-image", q(demo), "WORLD", "0x77", file("room.png")}, "wrote %1/room.png (a 256 x 176 PNG picture)\n"},
      {{"level-image", q(demo), "final", file("final.png")}, "wrote %1/final.png (a 4096 x 2816 PNG picture)\n"},
      {{"map-image", q(demo), "0", file("map.png")}, "wrote %1/map.png (a 128 x 128 PNG picture)\n"},
      {{"add-header", file("room.png"), file("headed.bin")},
       "wrote %1/headed.bin (%2 bytes: a 512-byte header of zeros, then %1/room.png)\n"},
      {{"make-demo", file("other/demo.bin")}, "wrote %1/other/demo.bin and %1/other/tolme.dat\n"},
      {{"export-tmx", q(demo), "world", file("world.tmj")},
       "wrote %1/world.tmj, %1/world-tiles.png, %1/world-objects1.png, %1/world-objects2.png\n"},
      {{"patch", "create", q(demo), q(copy), file("same.bps")}, "wrote %1/same.bps (a BPS patch of "},
      {{"patch", "apply", q(demo), file("same.bps"), file("patched.bin")}, "wrote %1/patched.bin (an image of "},
  };
  QString folder = q(dir.path().string());
  for (const Case& c : cases) {
    CliResult run = runCli(c.arguments);
    // Stops at the first failure, since later cases need the files of earlier ones.
    ASSERT_EQ(run.status, 0) << run.err;
    // Worked out after the run, when room.png exists for the add-header case: the picture's size
    // plus the header's 512 bytes.
    qint64 headed = QFileInfo(file("room.png")).size() + ImageHeaderSize;
    std::string says = QString::fromLatin1(c.says).arg(folder).arg(headed).toStdString();
    // Compares the beginning alone, because the patch texts stop before figures that this test
    // does not fix.
    EXPECT_EQ(run.out.substr(0, says.size()), says) << c.arguments.join(' ').toStdString();
    // One newline means one line of output, even for a verb that writes several files.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
}

TEST_F(CliSharedHabits, AnOutputNamedForAnotherFormatIsMisuse) {
  // Wrong suffixes, and with "map" a name that has none.
  const QStringList cases[] = {
      {"sheet", q(demo), "0", "tiles", file("tiles.jpg")},
      {"room-image", q(demo), "0", "0x77", file("room.bmp")},
      {"level-image", q(demo), "0", file("world.jpg")},
      {"map-image", q(demo), "0", file("map")},
      {"export-tmx", q(demo), "0", file("world.xml")},
  };
  for (const QStringList& arguments : cases) {
    EXPECT_TRUE(refused(runCli(arguments), 2, "' must end in .")) << arguments.join(' ').toStdString();
    // OUT is the last argument in these cases. The refusal must come before the file is created.
    EXPECT_FALSE(QFileInfo::exists(arguments.last())) << arguments.last().toStdString();
  }
  // The suffix in any case names the format.
  EXPECT_EQ(runCli({"map-image", q(demo), "0", file("map.PNG")}).status, 0);
}

TEST_F(CliSharedHabits, AVerbsHelpSpeaksOfItsOwnArguments) {
  CliResult patch = runCli({"patch", "--help"});
  EXPECT_EQ(patch.status, 0);
  EXPECT_NE(patch.out.find("patch create ORIGINAL MODIFIED"), std::string::npos) << patch.out;
  // patch takes neither a level nor a room, so the explanations of those arguments must not appear
  // in its help.
  EXPECT_EQ(patch.out.find("LEVEL"), std::string::npos) << patch.out;
  EXPECT_EQ(patch.out.find("ROOM"), std::string::npos) << patch.out;
  CliResult room = runCli({"room", "--help"});
  EXPECT_NE(room.out.find("LEVEL is a name as the editor's Level menu shows it"), std::string::npos) << room.out;
}

TEST_F(CliSharedHabits, InfoOnAnImageWithoutItsHeaderPointsToAddHeader) {
  std::vector<uint8_t> bytes = readFile(demo);
  // Drops the first 512 bytes, so that the file begins with what follows the header.
  std::string headerless = dir.write("headerless.bin", std::vector<uint8_t>(bytes.begin() + ImageHeaderSize, bytes.end()));
  CliResult without = runCli({"info", q(headerless)});
  // The advice is no refusal: the status stays 0 and the hint goes to stderr.
  EXPECT_EQ(without.status, 0) << without.err;
  EXPECT_NE(without.err.find("looks like an image without its 512-byte header"), std::string::npos) << without.err;
  EXPECT_NE(without.err.find("tolvane-cli add-header IN OUT"), std::string::npos) << without.err;
  CliResult with = runCli({"info", q(demo)});
  EXPECT_EQ(with.status, 0);
  // Silence on stderr shows that an image with its header does not set off the hint.
  EXPECT_EQ(with.err, "");
}

}  // namespace tolvane
