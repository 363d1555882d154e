// The files export-tmx writes, each put in place in one step: through a link, the file the link names takes the
// new bytes and the link stays; a write that fails leaves every old file as it was and no temporary file behind.
#include <filesystem>

#include "tiled_fixture.h"

namespace tolvane {

namespace {

class TiledOutputs : public ::testing::Test {
protected:
  TempDir dir;
  std::string image = dir.write("demo.bin", demoImage());
  std::string map = dir.file("level.tmx");
  std::string sheet = dir.file("level-tiles.png");

  // The names in a folder below the test's own.
  std::set<std::string> namesIn(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(folder)))
      names.insert(entry.path().filename().string());
    return names;
  }
};

}  // namespace

TEST_F(TiledOutputs, ThroughALinkTheFileItNamesIsReplacedAndTheLinkStays) {
  std::filesystem::create_directory(dir.file("kept"));
  std::string realMap = dir.write("kept/real.tmx", {1, 2, 3});
  std::string realSheet = dir.write("kept/tiles.png", {4, 5, 6});
  std::filesystem::create_symlink("kept/real.tmx", map);  // relative to the link's folder
  std::filesystem::create_symlink(realSheet, sheet);

  CliResult run = runCli({"export-tmx", q(image), "0", q(map)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote " + map + ", " + sheet + ", " + dir.file("level-objects1.png") + ", " +
                         dir.file("level-objects2.png") + "\n");
  EXPECT_TRUE(std::filesystem::is_symlink(map));
  EXPECT_TRUE(std::filesystem::is_symlink(sheet));
  EXPECT_EQ(namesIn("kept"), (std::set<std::string>{"real.tmx", "tiles.png"})) << "no temporary file is left";
  EXPECT_EQ(QImage(q(realSheet)).size(), QSize(SheetSide, SheetSide));
  EXPECT_EQ(MapText::read(realMap).text.rfind("<?xml", 0), 0u);
  CliResult back = runCli({"import-tmx", q(image), "0", q(map)});
  EXPECT_EQ(back.out, "no room of World Map differs from the map; nothing written\n") << back.err;

  // A link that names no file is refused: nothing is made where it points, nor in its place.
  std::string dangling = dir.file("level-objects1.png");
  std::filesystem::remove(dangling);
  std::filesystem::create_symlink(dir.file("kept/missing.png"), dangling);
  EXPECT_TRUE(refused(runCli({"export-tmx", q(image), "0", q(map)}), 1,
                      "'" + dangling + "' is a link to a file that does not exist"));
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(namesIn("kept"), (std::set<std::string>{"real.tmx", "tiles.png"}));
}

TEST_F(TiledOutputs, AWriteThatFailsLeavesTheOldFilesAndNoOther) {
  dir.write("level.tmx", {1, 2, 3});
  dir.write("level-tiles.png", {4, 5, 6});
  std::set<std::string> before = dir.names();
  // No file of the program may grow past 100 bytes; every sheet is larger.
  CliResult run = runCli({"export-tmx", q(image), "0", q(map)}, {QString(), 100});
  EXPECT_TRUE(refused(run, 1, "cannot write '" + sheet + "': File too large"));
  EXPECT_EQ(readFile(map), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(readFile(sheet), (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(dir.names(), before) << "a temporary file was left behind";
}

}  // namespace tolvane
