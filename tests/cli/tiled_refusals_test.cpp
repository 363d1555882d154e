// Maps that import-tmx refuses, and wrong arguments of both Tiled verbs: one line on stderr naming what is wrong,
// and nothing written at all.
#include <sys/stat.h>

#include <functional>

#include "support/test_files.h"
#include "rom/image_journal.h"
#include "tiled_fixture.h"

namespace tolvane {

namespace {

// Runs the command line program on a copy of the demo image in a temporary folder and checks that
// it refuses bad input with the expected message and exit status while the image keeps its bytes.
// Tests that need an edited map export level 0, change the map's text, write it back and import
// it, then compare the image on disk with what it held before. The edit has to follow the export,
// which overwrites the same map path. GoogleTest builds the fixture anew for each test, but the
// cases looped over inside one test share its folder.
class TiledRefusals : public ::testing::Test {
protected:
  // Must stay the first member: the initialisers of `image` and `map` use it, and members are
  // initialised in the order they are declared.
  TempDir dir;
  std::string image = dir.write("demo.bin", demoImage());
  std::string map = dir.file("level.tmx");

  // A failed export is recorded without ending the test, because EXPECT is not fatal. The map is
  // also left on disk, so a caller may ignore the returned text and use the file.
  MapText exported(int level) {
    CliResult run = runCli({"export-tmx", q(image), QString::number(level), q(map)});
    EXPECT_EQ(run.status, 0) << run.err;
    return MapText::read(map);
  }
};

}  // namespace

TEST_F(TiledRefusals, MapsThatCannotBeImportedWriteNothing) {
  struct Case {
    const char* naming;
    std::function<void(MapText&)> edit;
    // Changes the image before the export (both rooms then share data, or a room loses its object data).
    std::function<void(std::vector<uint8_t>&, const std::string&)> image = nullptr;
  };
  // The returned function holds its own copies of both strings, as it runs long after this call
  // has ended. The ASSERT leaves just that function, so a text that is not found fails the case
  // but the loop goes on.
  auto replace = [](std::string from, std::string to) {
    return [=](MapText& map) { ASSERT_TRUE(map.replace(from, to)) << from; };
  };
  // The gid is written as given, with no check here, so a case can use an unknown id or set a flag
  // in the high bits.
  auto cell = [](std::string layer, int room, int cell, uint64_t gid) {
    return [=](MapText& map) { map.setRoomCell(layer, room, cell, gid); };
  };
  // Each first string is a fragment of the expected message. A level is 16 x 16 rooms of 16 x 11
  // cells, and the digits of a room number are its row and column: room 0x77, cell 0x12 is x = 7 *
  // 16 + 2 = 114, y = 7 * 11 + 1 = 78. The full layer has 256 * 176 = 45056 values, so dropping
  // the last one leaves 45055. The tilesets start at 1, 257 and 513 with 256 tiles each, so ids
  // end at 768 and 900 belongs to none.
  const Case cases[] = {
      {"the map is 255 x 176 cells; a level is 256 x 176", replace("width=\"256\" height=\"176\" tilewidth",
                                                                   "width=\"255\" height=\"176\" tilewidth")},
      {"the map's tiles are 16 x 8 pixels", replace("tileheight=\"16\" infinite", "tileheight=\"8\" infinite")},
      {"the map is infinite", replace("infinite=\"0\"", "infinite=\"1\"")},
      {"the map's orientation is 'isometric'", replace("\"orthogonal\"", "\"isometric\"")},
      {"the map holds Level 2, not World Map", replace("name=\"level\" type=\"int\" value=\"0\"",
                                                     "name=\"level\" type=\"int\" value=\"3\"")},
      {"the map does not say which level", replace("name=\"level\"", "name=\"where\"")},
      {"made from an image of 2097664 bytes", replace("value=\"1049088\"", "value=\"2097664\"")},
      {"the map has no tile layer named 'objects2'", replace("name=\"objects2\" width=", "name=\"doors\" width=")},
      {"the map has two tile layers named 'tiles'", replace("name=\"objects1\" width=", "name=\"tiles\" width=")},
      {"the map has no tileset named 'objects1'", replace("name=\"objects1\" tilewidth", "name=\"sprites\" tilewidth")},
      {"tileset 'tiles' has firstgid 0: a tileset's first tile id is 1 or more",
       replace("<tileset firstgid=\"1\"", "<tileset firstgid=\"0\"")},
      {"tileset 'objects1' has firstgid 0", replace("<tileset firstgid=\"257\"", "<tileset firstgid=\"-257\"")},
      {"tileset 'objects2' is not 256 tiles", replace("tilecount=\"256\" columns=\"16\">\n  <image source=\"level-objects2",
                                                      "tilecount=\"200\" columns=\"16\">\n  <image source=\"level-objects2")},
      {"layer 'tiles', cell (114, 78) (room 0x77, its cell 0x12): the tile comes from tileset 'objects1', not 'tiles'",
       cell("tiles", 0x77, 0x12, objects1Gid(5))},
      {"layer 'objects2', cell (128, 77) (room 0x78, its cell 0x00): tile id 900 belongs to no tileset",
       cell("objects2", 0x78, 0x00, 900)},
      {"layer 'objects1', cell (127, 87) (room 0x77, its cell 0xAF): the tile is flipped or rotated",
       cell("objects1", 0x77, 0xAF, 0x80000000u + objects1Gid(1))},
      {"object code FF means no object", cell("objects1", 0x77, 0x05, objects1Gid(0xFF))},
      {"room 0x00 has no data in the image, but layer 'objects2' holds a tile at cell (3, 0)",
       cell("objects2", 0x00, 0x03, objects2Gid(1))},
      {"layer 'tiles' has no tile at cell (114, 77) (room 0x77, its cell 0x02)", cell("tiles", 0x77, 0x02, 0)},
      {"layer 'tiles': value 7 of its data, 'x', is not a tile id", replace("0,0,0,0,0,0,0,", "0,0,0,0,0,0,x,")},
      {"layer 'objects1': its data holds 45055 values", replace(",0\n</data>\n </layer>\n <layer id=\"3\"",
                                                                "\n</data>\n </layer>\n <layer id=\"3\"")},
      {"layer 'objects2': it holds no data", [](MapText& map) {
         // Starts 40 characters back so that the opening tag is found and erased together with the
         // data.
         size_t from = map.text.find("<data", map.dataStart("objects2") - 40);
         // The 7 is the length of the closing tag, which goes too; the layer itself stays, without
         // a data element.
         map.text.erase(from, map.text.find("</data>", from) + 7 - from);
       }},
      {"compressed with 'zstd'", [](MapText& map) {
         // The layers really are zlib data here; just the label changes, so the refusal has to
         // come from the name of the compression.
         map.encodeLayers("base64", "zlib");
         ASSERT_TRUE(map.replace("compression=\"zlib\"", "compression=\"zstd\""));
       }},
      {"its zlib data is damaged", [](MapText& map) {
         // The reverse of the case above: a supported label over bytes in another format. A gzip
         // header is not a zlib header, so unpacking fails.
         map.encodeLayers("base64", "gzip");
         ASSERT_TRUE(map.replace("compression=\"gzip\"", "compression=\"zlib\""));
       }},
      {"the map is not valid XML", replace("</map>", "</mop>")},
      // Groups nested without end: reading them one call deeper each exhausted the stack.
      {"the map nests its groups more than 256 deep", [](MapText& map) {
         std::string open, close;
         // Opens and closes the same number of groups, so the XML stays well formed and the depth
         // is what gets refused.
         for (int i = 0; i < 100000; ++i) open += "<group>", close += "</group>";
         ASSERT_TRUE(map.replace("</map>", open + close + "</map>"));
       }},
      {"tileset 'missing.tsx'", replace("<tileset firstgid=\"513\"", "<tileset firstgid=\"513\" source=\"missing.tsx\"")},
      // A device would be read without end, and a named pipe would keep the import waiting for a writer.
      {"tileset '/dev/zero': cannot read '/dev/zero': it is not a regular file",
       replace("<tileset firstgid=\"513\"", "<tileset firstgid=\"513\" source=\"/dev/zero\"")},
      {"tileset 'pipe.tsx': cannot read",
       replace("<tileset firstgid=\"513\"", "<tileset firstgid=\"513\" source=\"pipe.tsx\"")},
      {"rooms 0x77 and 0x78 share their data in the image", cell("tiles", 0x77, 0x40, tileGid(0x33)),
       [](std::vector<uint8_t>& bytes, const std::string& path) {
         // With both rooms on the same bytes, the edit of room 0x77 alone makes the map ask for
         // two different values in one place.
         pointRoomAt(bytes, path, 0, 0x78, roomPlace(path, 0, 0x77));
       }},
      {"room 0x78 has no object data in the image", cell("tiles", 0x78, 0x40, tileGid(0x33)),
       [](std::vector<uint8_t>& bytes, const std::string& path) {
         pointRoomAt(bytes, path, 0, 0x78, {roomPlace(path, 0, 0x78).tiles, EmptyRoomOffset});
       }},
  };
  // Lies beside the map, since a relative tileset source is looked up from the map's folder. Mode
  // 0600 lets the owner read it, so permissions are not what stops the import.
  ASSERT_EQ(mkfifo(dir.file("pipe.tsx").c_str(), 0600), 0);
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = demoImage();
    if (c.image) c.image(bytes, image);
    // The image goes to disk before the export, so that the map is made from the patched tables
    // and the edit is the one thing that differs.
    dir.write("demo.bin", bytes);
    MapText text = exported(0);
    c.edit(text);
    text.write(map);
    EXPECT_TRUE(refused(runCli({"import-tmx", q(image), "0", q(map)}), c.naming, 1)) << c.naming;
    // Compared with this case's own bytes and not with the demo image, which a patched case no
    // longer equals.
    EXPECT_EQ(differences(readFile(image), bytes), std::vector<size_t>{}) << c.naming;
    EXPECT_FALSE(QFileInfo::exists(q(image + ".bak"))) << c.naming;
  }
}

TEST_F(TiledRefusals, AMapThatIsNotARegularFileIsRefusedAtOnce) {
  std::string pipe = dir.file("pipe.tmx");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The second path is the test's folder itself. Opening a pipe for reading waits for a writer,
  // and none ever comes here, so the kind of file must be checked first.
  for (const std::string& path : {pipe, dir.path().string()}) {
    EXPECT_TRUE(refused(runCli({"import-tmx", q(image), "0", q(path)}), "' is not a regular file", 1)) << path;
    EXPECT_EQ(readFile(image), demoImage()) << path;
  }
}

TEST_F(TiledRefusals, AnImageThatAnEditorHasOpenIsNotWritten) {
  std::vector<uint8_t> bytes = readFile(image);
  MapText text = exported(0);
  // A real change is needed: a map equal to the image would give the import nothing to write, and
  // the claim would not be put to the test.
  text.setRoomCell("tiles", 0x77, 0x40, tileGid(0x33));
  text.write(map);
  {
    // The test's own process plays the editor. It holds the claim through this variable, so the
    // import must run before the block ends.
    ImageClaimResult editor = ImageClaim::take(testFiles(), image);
    ASSERT_EQ(editor.status, ImageClaim::Status::Claimed);
    EXPECT_TRUE(refused(runCli({"import-tmx", q(image), "0", q(map)}), "an editor (process", 1));
    EXPECT_EQ(differences(readFile(image), bytes), std::vector<size_t>{});
  }
  // Once the editor has let go, the same map imports.
  EXPECT_EQ(runCli({"import-tmx", q(image), "0", q(map)}).status, 0);
  // Shows that the map did carry a change, so it was the claim that stopped the first import.
  EXPECT_NE(readFile(image), bytes);
}

TEST_F(TiledRefusals, AFileNameThatIsNotTextIsRefusedNotTakenForAnother) {
  // "\xef\xbf\xbd" is U+FFFD, which a lossy decoding makes of the stray byte "\xe9".
  const std::string stray = dir.file("\xe9.bin"), replacement = dir.write("\xef\xbf\xbd.bin", demoImage());
  // Both files exist, so a name decoded with loss would open the other one and change it without
  // an error.
  dir.write("\xe9.bin", demoImage());
  ASSERT_EQ(runCli({"export-tmx", q(replacement), "0", q(map)}).status, 0);
  MapText text = MapText::read(map);
  text.setRoomCell("tiles", 0x77, 0x40, tileGid(0x33));
  text.write(map);
  // The words go as byte strings here, because the stray byte would not survive the decoding into
  // a QString.
  CliResult run = runCliWords({"import-tmx", stray, "0", map});
  // The message spells the byte as the four characters \xe9, which the doubled backslash stands
  // for here. Status 2 marks a wrong command line.
  EXPECT_TRUE(refused(run, 2, "\\xe9.bin' is not text of the system's encoding (UTF-8)")) << run.err;
  EXPECT_EQ(readFile(stray), demoImage());
  EXPECT_EQ(readFile(replacement), demoImage());
  EXPECT_TRUE(refused(runCliWords({"sheet", image, "0", "tiles", dir.file("\xff.png")}), 2, "\\xff.png'"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("\xff.png")));
  // An output name has the same trap: a lossy decoding would have created this file instead.
  EXPECT_FALSE(std::filesystem::exists(dir.file("\xef\xbf\xbd.png")));
  // A name that is text (UTF-8) is taken as it is.
  std::string accented = dir.write("\xc3\xa9.bin", demoImage());
  // The two bytes are the UTF-8 form of U+00E9, the same letter that the lone byte above is in
  // Latin-1.
  EXPECT_EQ(runCliWords({"import-tmx", accented, "0", map}).err, "");
  EXPECT_NE(readFile(accented), demoImage());
}

TEST_F(TiledRefusals, AnImageWithAnUnfinishedChangeIsNotWrittenAndReadingItWarns) {
  std::vector<uint8_t> bytes = readFile(image);
  MapText text = exported(0);
  text.setRoomCell("tiles", 0x77, 0x40, tileGid(0x33));
  text.write(map);
  // Stands for a backup from an earlier import. Its three bytes differ from the image, so
  // overwriting it would show.
  std::string backup = dir.write("demo.bin.bak", {1, 2, 3});
  // These eight bytes are the whole journal; even with nothing after them the import refuses.
  dir.write("demo.bin.journal", {'T', 'V', 'J', 'R', 'N', 'L', '0', '2'});
  EXPECT_TRUE(refused(runCli({"import-tmx", q(image), "0", q(map)}), "holds a change of it that did not finish", 1));
  EXPECT_EQ(differences(readFile(image), bytes), std::vector<size_t>{});
  EXPECT_EQ(readFile(backup), (std::vector<uint8_t>{1, 2, 3})) << "the good backup is kept";

  // Reading is still allowed: the status is 0 and the journal is named in a warning.
  CliResult info = runCli({"info", q(image)});
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.err.find("warning: " + journalPathFor(testFiles(), image) + " holds a change of this image that did not finish"),
            std::string::npos) << info.err;
}

TEST_F(TiledRefusals, WrongArgumentsAndOutputsThatAreTheImage) {
  exported(0);
  // The sheet that an export to view.tmx would write has this name, and here it is the input
  // image.
  std::string sheetNamed = dir.write("view-tiles.png", demoImage());
  std::string pipeMap = dir.file("pipe.tmx"), pipeSheet = dir.file("other-objects2.png");
  std::string imageAsMap = dir.file("image.tmj");
  // A hard link gives the image a second name with an accepted ending, so comparing paths would
  // not reveal that output and input are one file.
  std::filesystem::create_hard_link(image, imageAsMap);
  ASSERT_EQ(mkfifo(pipeMap.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(pipeSheet.c_str(), 0600), 0);
  struct Case {
    QStringList arguments;
    // 2 for a command line that is wrong in itself, 1 for a well-formed one that fails on the
    // files it names.
    int status;
    std::string naming;
  };
  const Case cases[] = {
      {{"export-tmx", q(image), "0"}, 2, "usage: tolvane-cli export-tmx IMAGE LEVEL OUT.tmx|OUT.tmj [--builtin]"},
      {{"export-tmx", q(image), "0", q(dir.file("level.xml"))}, 2, "must end in .tmx or .tmj or .json"},
      {{"import-tmx", q(image), "0", q(map), "extra"}, 2, "usage: tolvane-cli import-tmx"},
      {{"export-tmx", q(image), "11", q(map)}, 2, "LEVEL must be a number from 0 to 10"},
      {{"import-tmx", q(image), "zero", q(map)}, 2, "LEVEL must be a number"},
      {{"import-tmx", q(image), "0", q(map), "--dry"}, 2, "Unknown option 'dry'"},
      {{"export-tmx", q(image), "0", q(image)}, 2, "must end in .tmx or .tmj or .json"},
      {{"export-tmx", q(image), "0", q(imageAsMap)}, 1, "is the same file as the input '" + image + "'"},
      {{"export-tmx", q(sheetNamed), "0", q(dir.file("view.tmx"))}, 1, "view-tiles.png' is the same file as the input"},
      {{"export-tmx", q(image), "0", q(dir.file("no/such/level.tmx"))}, 1, "no/such' of '"},
      // A settings file is no map: refused by its name before it could be taken for one.
      {{"export-tmx", q(image), "0", q(dir.file("tolme.dat"))}, 2, "must end in .tmx or .tmj or .json"},
      {{"export-tmx", q(image), "0", q(pipeMap)}, 1, "pipe.tmx' is not a regular file; it is not replaced"},
      {{"export-tmx", q(image), "0", q(dir.file("other.tmx"))}, 1, "objects2.png' is not a regular file"},
      {{"export-tmx", q(dir.file("missing.bin")), "0", q(map)}, 1, "cannot open image"},
      {{"import-tmx", q(image), "0", q(dir.file("missing.tmx"))}, 1, "cannot read"},
      {{"import-tmx", q(image), "1", q(map)}, 1, "the map holds World Map, not Caves"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(refused(runCli(c.arguments), c.naming, c.status)) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(readFile(image), demoImage());
    EXPECT_EQ(readFile(sheetNamed), demoImage());
  }
  // Just the sheet clashed with the input, yet the map is not there either: the outputs are
  // checked before the first is written.
  EXPECT_FALSE(QFileInfo::exists(q(dir.file("view.tmx"))));
  EXPECT_FALSE(QFileInfo::exists(q(dir.file("tolme.dat"))));
  for (const std::string& pipe : {pipeMap, pipeSheet}) {
    struct stat status {};
    // lstat does not follow links, so a link put in the pipe's place would fail this as a regular
    // file would.
    EXPECT_TRUE(lstat(pipe.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) << pipe << " is still the pipe";
  }
}

}  // namespace tolvane
