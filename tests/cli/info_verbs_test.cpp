/*
 * Builds synthetic images with chosen tables, pointers and rooms, runs info or room on them and
 * compares the output with the values put in. Each image is written to a temporary folder first,
 * since the program is run as a separate process. The last test turns this round: it pairs damaged
 * images and wrong arguments with the status and words of their refusal. The tests of room also
 * read image files back afterwards, because reading must not change them.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_fixture.h"

namespace tolvane {

TEST(CliInfo, PrintsSizeDirectorySlotsAndTheExpansionHeader) {
  SyntheticImage image = SyntheticImage::standard();
  image.setSlot(10, 13, 0x12345);
  // The first two bytes are the counts 2 and 5. Bytes 5 and 6, 0x00 and 0x0F, are read low byte
  // first: 0x00 + (0x0F << 8) = 0xF00.
  image.put(0xF0000, {2, 5, 0, 0, 0, 0x00, 0x0F, 0, 0});
  TempDir dir;
  CliResult result = runCli({"info", q(dir.write("image.bin", image.bytes))});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("size: 1049088 bytes (0x100200)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("level 10:"), std::string::npos);
  // The search covers the whole output and not just level 10's line, so it leans on 0x12345 being
  // an unusual value. Offsets are printed as six hexadecimal digits.
  EXPECT_NE(result.out.find("13=012345"), std::string::npos);
  EXPECT_NE(result.out.find("11=055000"), std::string::npos) << "level 10's exits table";
  EXPECT_NE(result.out.find("expansionCount 2, roomsCreated 5, bytesUsed 0xF00"), std::string::npos) << result.out;
}

TEST(CliRoom, PrintsOneJsonObjectOfTheRoom) {
  SyntheticImage image;
  image.placeTables(3, 0x50000, 0x50400);
  image.setRoom(3, 0xAB, 0x1A, 0x48200, 0x48300);
  // Each value depends on its index, so a shifted read shows. Tile 0 is 255; object 9 is 0x0907,
  // whose low byte 7 belongs to objects1 and high byte 9 to objects2.
  image.fillRoom(0x48200, 0x48300, [](uint32_t i) { return 255 - i; }, [](uint32_t i) { return i << 8 | 0x07; });
  TempDir dir;
  std::string path = dir.write("image.bin", image.bytes);
  // A level by its number or by its name in the editor's Level menu, in any case; a room in either base.
  const std::pair<const char*, const char*> places[] = {{"3", "171"}, {"level2", "0xAB"}, {"LEVEL2", "0xab"},
                                                        {"0x3", "0xAB"}};
  // All four pairs mean level 3 and room 171 = 0xAB, so one set of expected values serves them
  // all.
  for (auto [level, room] : places) {
    CliResult result = runCli({"room", q(path), level, room});
    ASSERT_EQ(result.status, 0) << result.err;
    // Text that does not parse gives an empty object whose numbers read as 0. None of the expected
    // values is 0, so that cannot pass.
    QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    EXPECT_EQ(json["level"].toInt(), 3);
    EXPECT_EQ(json["room"].toInt(), 0xAB);
    EXPECT_EQ(json["exits"].toInt(), 0x1A);
    EXPECT_EQ(json["tileOffset"].toInt(), 0x48200);
    EXPECT_EQ(json["objectOffset"].toInt(), 0x48300);
    ASSERT_EQ(json["tiles"].toArray().size(), 256);
    EXPECT_EQ(json["tiles"].toArray()[0].toInt(), 255);
    EXPECT_EQ(json["objects1"].toArray()[9].toInt(), 7);
    EXPECT_EQ(json["objects2"].toArray()[9].toInt(), 9);
  }
  EXPECT_EQ(readFile(path), image.bytes);
}

// Damaged images and bad arguments: one line on stderr naming the problem (numbers as typed), status 1 for an image
// that cannot be read and 2 for wrong arguments, no crash, no byte changed.
TEST(CliReading, RefusesDamagedImagesAndBadArguments) {
  SyntheticImage image;
  image.placeTables(0, 0x50000, 0x50400);
  image.setRoom(0, 1, 0, 0x100, 0x48300);                // tiles in the header
  // Only 100 bytes remain from there, while 256 cells of two bytes need 512.
  image.setRoom(0, 2, 0, 0x48200, BaseImageEnd - 100);   // objects past the end
  image.setRoom(0, 3, 0, EmptyRoomOffset, EmptyRoomOffset);
  // Decimal 73 is 0x49. A user who means the editor's room 0x73 lands here, and the refusal has to
  // point that out.
  image.setRoom(0, 73, 0, EmptyRoomOffset, EmptyRoomOffset);
  image.placeTables(1, 0x50000, BaseImageEnd - 10);      // object pointer table past the end
  TempDir dir;
  std::string good = dir.write("image.bin", image.bytes);
  std::string empty = dir.write("empty.bin", {});
  std::string tiny = dir.write("tiny.bin", std::vector<uint8_t>(1024, 0xC0));
  // 0x42500 is 271616 bytes: far longer than the tiny file, but still to be refused as too short.
  std::vector<uint8_t> cut(image.bytes.begin(), image.bytes.begin() + 0x42500);
  std::string inDirectory = dir.write("cut.bin", cut);
  struct Case { QStringList arguments; int status; const char* says; };
  // The case of room 3 expects a line break right after "image", so no hint about number bases may
  // follow: 3 is the same room in both. For 73 the bases differ and the hint is required.
  const Case cases[] = {
      {{"info", q(empty)}, 1, "too short"},
      {{"info", q(tiny)}, 1, "too short"},
      {{"info", q(inDirectory)}, 1, "too short"},
      {{"info", q(dir.file("missing.bin"))}, 1, "cannot open"},
      {{"info", q(dir.path().string())}, 1, "not a regular file"},
      {{"info"}, 2, "usage"},
      {{"room", q(tiny), "0", "0"}, 1, "too short"},
      {{"room", q(good), "0", "1"}, 1, "outside the image"},
      {{"room", q(good), "0", "2"}, 1, "outside the image"},
      {{"room", q(good), "0", "3"}, 1, "room 0x03 of World Map is empty: it has no data in the image\n"},
      {{"room", q(good), "World", "0x03"}, 1, "room 0x03 of World Map is empty"},
      // Decimal where the editor's hexadecimal was meant, and hexadecimal digits without their prefix.
      {{"room", q(good), "world", "73"}, 1, "room 0x49 of World Map is empty: it has no data in the image ('73' is "
                                            "read as decimal: for room 0x73 write 0x73)"},
      {{"room", q(good), "0", "7a"}, 2, "not '7a'; for room 0x7a write 0x7a"},
      {{"room", q(good), "0", "FF"}, 2, "for room 0xFF write 0xFF"},
      {{"room", q(good), "worlds", "0"}, 2, "or a name: world, caves, level1 to level8, final (in any case), not "
                                            "'worlds'"},
      {{"room", q(good), "level9", "0"}, 2, "not 'level9'"},
      {{"room", q(good), "1", "0"}, 1, "room tables of Caves"},
      {{"room", q(good), "11", "0"}, 2, "LEVEL"},
      {{"room", q(good), "0", "256"}, 2, "ROOM"},
      {{"room", q(good), "0", "0x100"}, 2, "not '0x100'"},
      {{"room", q(good), "0", "0x7G"}, 2, "not '0x7G'"},
      {{"room", q(good), "0", "-1"}, 2, "ROOM"},
      {{"room", q(good), "0", "0x"}, 2, "ROOM"},
      {{"room", q(good), "0", " 7"}, 2, "ROOM"},
      {{"room", q(good), "zero", "7"}, 2, "LEVEL"},
      {{"nonsense"}, 2, "unknown verb"},
  };
  for (const Case& c : cases) {
    CliResult result = runCli(c.arguments);
    std::string shown = c.arguments.join(' ').toStdString();
    EXPECT_TRUE(refused(result, c.status, c.says)) << shown;
  }
  // Checked after all cases, which include successful opens of this image followed by a refusal of
  // the room.
  EXPECT_EQ(readFile(good), image.bytes);
  EXPECT_EQ(readFile(inDirectory), cut);
}

}  // namespace tolvane
