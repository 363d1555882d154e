// find, replace and check as a user runs them: their JSON and their words, exit statuses, the refusals of the
// one write path, and a replace of data that rooms share.
#include <gtest/gtest.h>

#include "analysis/analysis_fixture.h"
#include "cli_fixture.h"
#include "rom/image_journal.h"
#include "rom/image_file.h"

namespace tolvane {

namespace {

// World Map: 0x77 and 0x78 pair up by their exits and share their tiles, which hold tile 2F at cells 3 and 200;
// 0x10 has an exit at the top into room 0x00, without data, and no exit leads to it. Level 1 (level 2 of the
// directory): its start room 0x73 alone, tile 2F at cell 9. The other levels have no rooms with data.
class AnalysisVerbs : public ::testing::Test {
protected:
  // Tiles take 0x100 bytes a room, one per cell, and objects 0x200, so the blocks placed below do
  // not overlap, and a test can name a changed byte as block start plus cell.
  static constexpr uint32_t SharedTiles = 0x60000, Tiles73 = 0x60A00;
  // Runs afresh for each test, so no test sees another's backup, journal or replaced codes.
  AnalysisVerbs() {
    SyntheticImage image = emptyLevelsImage();
    image.setRoom(0, 0x77, 1, SharedTiles, 0x60100);
    image.setRoom(0, 0x78, 2, SharedTiles, 0x60400);
    image.setRoom(0, 0x10, 8, 0x60700, 0x60800);
    image.setRoom(2, 0x73, 0, Tiles73, 0x60B00);
    image.put(SharedTiles + 3, {0x2F});
    image.put(SharedTiles + 200, {0x2F});
    image.put(Tiles73 + 9, {0x2F});
    bytes = image.bytes;
    path = dir.write("image.bin", bytes);
  }
  TempDir dir;
  std::vector<uint8_t> bytes;
  std::string path;
};

CliResult run(const QStringList& arguments) { return runCli(arguments); }

}  // namespace

// Status 0 stands for matches and 1 for none; having no matches is still an answer, printed on the
// normal output.
TEST_F(AnalysisVerbs, FindPrintsJsonOrWordsAndExitsAsGrep) {
  CliResult json = run({"find", q(path), "tiles", "2F", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  // JSON numbers are decimal: room 119 is 0x77, and cell 200 is the 0xC8 of the words below.
  EXPECT_EQ(json.out, "{\"matches\": [{\"level\": 0, \"room\": 119, \"cells\": [3, 200]}, "
                      "{\"level\": 0, \"room\": 120, \"cells\": [3, 200]}, "
                      "{\"level\": 2, \"room\": 115, \"cells\": [9]}]}\n");
  // The code may have a prefix and small letters. The last argument limits the search to level 0,
  // which leaves out 0x73's cell; the shared tiles count for each room that uses them, so 2 + 2 =
  // 4 cells.
  CliResult words = run({"find", q(path), "tiles", "0x2f", "0"});
  EXPECT_EQ(words.status, 0) << words.err;
  EXPECT_EQ(words.out, "World Map room 0x77: 2 cells (0x03, 0xC8)\nWorld Map room 0x78: 2 cells (0x03, 0xC8)\n"
                       "tile 2F: 4 cells in 2 rooms\n");
  EXPECT_EQ(words.err, "");
  CliResult none = run({"find", q(path), "objects1", "2F"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "no room holds object 1 code 2F\n");
  EXPECT_EQ(run({"find", q(path), "objects2", "2F", "3", "--json"}).out, "{\"matches\": []}\n");
}

TEST_F(AnalysisVerbs, CheckPrintsJsonOrWordsAndExitsOneWithFindings) {
  CliResult json = run({"check", q(path), "0", "--json"});
  EXPECT_EQ(json.status, 1) << json.err;
  // The fields depend on the kind: the exit finding has a side, the unreachable room has none, and
  // shared data has a list of rooms in place of a single one. Room 16 is 0x10.
  EXPECT_EQ(json.out, "{\"findings\": [{\"level\": 0, \"room\": 16, \"kind\": \"exit-into-empty-room\", \"side\": "
                      "\"top\"}, {\"level\": 0, \"room\": 16, \"kind\": \"unreachable\"}, {\"level\": 0, \"kind\": "
                      "\"shared-data\", \"part\": \"tiles\", \"rooms\": [119, 120]}]}\n");
  CliResult words = run({"check", q(path), "0"});
  EXPECT_EQ(words.out, "World Map: room 0x10's exit at the top leads into room 0x00, which has no data\n"
                       "World Map: room 0x10 cannot be reached from the start room 0x77\n"
                       "World Map: rooms 0x77, 0x78 share their tiles\n3 findings in 1 level\n");
  // Level 2 holds its start room alone, without exits, so there is nothing to report and the
  // status is 0.
  CliResult clean = run({"check", q(path), "2"});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.out, "no findings in 1 level\n");
  // Without a level argument the check goes on to level 10, which has no rooms, so its empty start
  // room 0x30, decimal 48, ends the list.
  CliResult all = run({"check", q(path), "--json"});
  EXPECT_EQ(all.status, 1);
  EXPECT_NE(all.out.find("{\"level\": 10, \"room\": 48, \"kind\": \"start-room-empty\"}]}"), std::string::npos)
      << all.out;
}

TEST_F(AnalysisVerbs, ReplaceWritesSharedDataOnceAfterABackup) {
  CliResult replaced = run({"replace", q(path), "tiles", "2F", "30"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  // Cells are counted by room, 2 + 2 + 1 = 5, but 0x77 and 0x78 use the same bytes, so only 2 + 1
  // = 3 are written.
  EXPECT_EQ(replaced.out, "wrote " + path + ": replaced tile 2F with 30: 5 cells in 3 rooms changed; 3 cells "
                          "written, as 1 room shares its data with another\n");
  std::vector<uint8_t> after = readFile(path);
  EXPECT_EQ(differences(after, bytes), (std::vector<size_t>{SharedTiles + 3, SharedTiles + 200, Tiles73 + 9}));
  EXPECT_EQ(after[SharedTiles + 200], 0x30);
  EXPECT_EQ(readFile(backupPathFor(path)), bytes);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"image.bin", "image.bin.bak"}));
  EXPECT_EQ(run({"find", q(path), "tiles", "2F"}).status, 1);

  // Unlike find, a replace with nothing to do succeeds, and the file stays as the replace before
  // left it.
  CliResult nothing = run({"replace", q(path), "objects1", "2F", "30", "0"});
  EXPECT_EQ(nothing.status, 0);
  EXPECT_EQ(nothing.out, "no room holds object 1 code 2F; nothing written\n");
  EXPECT_EQ(readFile(path), after);
}

TEST_F(AnalysisVerbs, ReplaceRefusesAnImageAnEditorHasOrBesideWhichAJournalWaits) {
  {
    // Held only inside these braces, so that the second run below meets the journal and not the
    // claim.
    ImageClaimResult editor = ImageClaim::take(testFiles(), path);
    ASSERT_EQ(editor.status, ImageClaim::Status::Claimed);
    EXPECT_TRUE(refused(run({"replace", q(path), "tiles", "2F", "30"}), "an editor (process", 1));
  }
  dir.write("image.bin.journal", {'T', 'V', 'J', 'R', 'N', 'L', '0', '2'});
  EXPECT_TRUE(refused(run({"replace", q(path), "tiles", "2F", "30"}), "holds a change of it that did not finish", 1));
  EXPECT_EQ(readFile(path), bytes);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"image.bin", "image.bin.journal"})) << "no backup either";
}

TEST_F(AnalysisVerbs, ReplaceRefusesDataOverTheImagesOwnTables) {
  SyntheticImage image = emptyLevelsImage();
  // The room's tile pointer aims at level 3's own tile table. The 2F put there gives the plan a
  // cell to write; without a match there would be no write to refuse.
  image.setRoom(0, 0x77, 0, image.tilesTable(3), 0x60100);
  image.put(image.tilesTable(3) + 5, {0x2F});
  std::string damaged = dir.write("damaged.bin", image.bytes);
  EXPECT_TRUE(refused(run({"replace", q(damaged), "tiles", "2F", "30"}),
                      "the image was not changed: the data of World Map room 0x77 lies over the image's own tables",
                      1));
  EXPECT_EQ(readFile(damaged), image.bytes);
}

TEST_F(AnalysisVerbs, WrongArguments) {
  const struct {
    QStringList arguments;
    // A piece of the expected message, enough to tell which argument was refused and why.
    const char* naming;
  } cases[] = {
      {{"find", q(path), "tiles"}, "usage: tolvane-cli find IMAGE"},
      {{"find", q(path), "walls", "2F"}, "LAYER must be tiles, objects1 or objects2, not 'walls'"},
      {{"find", q(path), "tiles", "2G"}, "CODE must be a code from 00 to FF in hexadecimal"},
      {{"find", q(path), "tiles", "100"}, "not '100'"},
      {{"find", q(path), "tiles", "2F", "11"}, "LEVEL must be a number from 0 to 10"},
      {{"find", q(path), "tiles", "2F", "0", "1"}, "usage: tolvane-cli find IMAGE"},
      {{"replace", q(path), "tiles", "2F"}, "usage: tolvane-cli replace IMAGE"},
      {{"replace", q(path), "tiles", "2F", "0x2F"}, "OLD and NEW are the same code"},
      {{"replace", q(path), "objects1", "2F", "xx"}, "NEW must be a code"},
      {{"replace", q(path), "tiles", "2F", "30", "--json"}, "Unknown option 'json'"},
      {{"check"}, "usage: tolvane-cli check IMAGE"},
      {{"check", q(path), "-1"}, "'-1' is not a number it takes"},
  };
  for (const auto& c : cases) EXPECT_TRUE(refused(run(c.arguments), c.naming)) << c.naming;
  // The replace cases above named the real image, so this shows that they were refused before any
  // write.
  EXPECT_EQ(readFile(path), bytes);
  // Here the arguments are right and the file is missing, so the expected status is 1, as for the
  // refused images above.
  EXPECT_TRUE(refused(run({"check", q(dir.file("missing.bin"))}), "cannot open image", 1));
}

}  // namespace tolvane
