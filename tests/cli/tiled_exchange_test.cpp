// export-tmx and import-tmx against Tiled's own programs: what tmxrasterizer draws of an exported map, and maps
// as Tiled saves them imported back.
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "support/test_files.h"
#include "graphics/views.h"
#include "tiled_fixture.h"

namespace tolvane {

namespace {

// Takes a level of the demo image out to a map, lets Tiled's programs draw it or save it again,
// and imports the result. The tests then compare pictures, the verb's message and the bytes of the
// image. Each test has its own folder with a fresh image, because import-tmx may change the image
// and leaves files beside it.
class TiledExchange : public ::testing::Test {
protected:
  TempDir dir;
  std::string image = dir.write("demo.bin", demoImage());
  std::string map = dir.file("level.tmx");

  std::string file(const std::string& name) const { return dir.file(name); }
  // Returns void because ASSERT_EQ needs it. A failed ASSERT ends this helper alone; the calling
  // test goes on to its next line.
  void exportLevel(int level, const std::string& to, bool builtin = false) {
    QStringList arguments{"export-tmx", q(image), QString::number(level), q(to)};
    if (builtin) arguments << "--builtin";
    CliResult run = runCli(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // Tiled reads a map and saves it again in the format named (tmx or json).
  void resaveWithTiled(const std::string& from, const std::string& format, const std::string& to) {
    CliResult run = runTiledProgram("tiled", {"--export-map", q(format), q(from), q(to)});
    ASSERT_EQ(run.status, 0) << run.err;
  }
};

// Whether tmxrasterizer's picture of a level's map shows what level-image draws: the same colours in every room
// with data, and where level-image draws an empty room black, nothing at all.
::testing::AssertionResult drawnAlike(const std::string& tiledPng, const std::string& levelPng,
                                      const LevelTables& tables, uint8_t level) {
  // Both pictures are brought to 32-bit ARGB, so that a scan line can be read as QRgb values
  // whatever format the PNG had.
  QImage tiled = QImage(q(tiledPng)).convertToFormat(QImage::Format_ARGB32);
  QImage ours = QImage(q(levelPng)).convertToFormat(QImage::Format_ARGB32);
  // A level is 16 x 16 rooms of 256 x 176 pixels, which gives 4096 x 2816. A picture that could
  // not be loaded has size 0 x 0 and is reported here too, before the loops read any line.
  if (tiled.size() != QSize(4096, 2816) || ours.size() != QSize(4096, 2816))
    return ::testing::AssertionFailure() << "sizes " << tiled.width() << " x " << tiled.height() << " and "
                                         << ours.width() << " x " << ours.height();
  for (int y = 0; y < 2816; ++y) {
    const QRgb* t = reinterpret_cast<const QRgb*>(tiled.constScanLine(y));
    const QRgb* o = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
    for (int x = 0; x < 4096; ++x) {
      // The room's number is its row times 16 plus its column. Pixel (1800, 1300) is in row 1300 /
      // 176 = 7 and column 1800 / 256 = 7, so room 7 * 16 + 7 = 0x77. The last pixel gives 255,
      // which still fits uint8_t.
      bool empty = isEmptyRoom(tables, level, uint8_t((y / 176) * 16 + x / 256));
      // Tiled leaves an empty room transparent where level-image paints black, so the two are
      // tested apart. The mask 0xFFFFFF drops the alpha byte and compares colours only.
      bool alike = empty ? qAlpha(t[x]) == 0 && (o[x] & 0xFFFFFF) == 0
                         : qAlpha(t[x]) == 255 && (t[x] & 0xFFFFFF) == (o[x] & 0xFFFFFF);
      if (!alike)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") of a room " << (empty ? "without" : "with")
                                             << " data: Tiled " << std::hex << t[x] << ", level-image " << o[x];
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// The map in each format export-tmx writes, by OUT's name: TMX, or Tiled's JSON format for .tmj and .json.
TEST_F(TiledExchange, TiledDrawsTheExportedMapAsLevelImageDoes) {
  // Each format is tried with a level of its own, so three levels are covered without running
  // every pair.
  const std::pair<int, std::string> exports[] = {{0, map}, {1, file("level.tmj")}, {10, file("level.json")}};
  for (const auto& [level, out] : exports) {
    exportLevel(level, out);
    bool json = out.ends_with(".tmj") || out.ends_with(".json");
    // The first byte tells the formats apart: a JSON map opens with a brace, an XML one with an
    // angle bracket.
    EXPECT_EQ(readFile(out).front(), json ? '{' : '<') << out;
    std::string drawn = file("tiled.png"), picture = file("level.png");
    // Without smoothing no pixel is blended with its neighbours, which the exact comparison of
    // colours needs.
    CliResult raster = runTiledProgram("tmxrasterizer", {"--no-smoothing", q(out), q(drawn)});
    ASSERT_EQ(raster.status, 0) << raster.err;
    CliResult ours = runCli({"level-image", q(image), QString::number(level), q(picture)});
    ASSERT_EQ(ours.status, 0) << ours.err;
    LevelTables tables;
    LevelRecord record = loadLevelDirectory(testFiles(), image).levels[level];
    loadLevelTables(testFiles(), image, record, tables);
    EXPECT_TRUE(drawnAlike(drawn, picture, tables, uint8_t(level))) << out;
    // Read back as it was written, it changes no room.
    CliResult back = runCli({"import-tmx", q(image), QString::number(level), q(out), "--dry-run"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find("nothing written"), std::string::npos) << back.out;
  }
}

TEST_F(TiledExchange, TheSheetsBesideTheMapAreThoseOfTheSheetVerb) {
  // The position in this list is also cast to SheetKind below, so the order must follow that of
  // the enum.
  const char* kinds[] = {"tiles", "objects1", "objects2"};
  for (bool builtin : {false, true}) {
    // Both passes export to the same map, so the second replaces the sheets of the first, and
    // sheets left from the first would fail against the built-in ones.
    exportLevel(4, map, builtin);
    auto expected = std::make_unique<Sheet>();
    for (int kind = 0; kind < 3; ++kind) {
      // The flag of makeSheet has the opposite sense of --builtin, hence the negation.
      makeSheet(SheetKind(kind), !builtin, testFiles(), image, loadLevelDirectory(testFiles(), image).levels[4], 4, *expected);
      std::string sheet = file(std::string("level-") + kinds[kind] + ".png");
      EXPECT_TRUE(pngShows(sheet, *expected, SheetSide, SheetSide)) << kinds[kind] << (builtin ? " built-in" : "");
      // In a PNG, depth 8 with colour type 2 is plain RGB with no palette and no alpha.
      EXPECT_EQ(pngDepthAndColourType(sheet), (std::pair{8, 2}));
    }
  }
}

TEST_F(TiledExchange, AMapTiledSavesUnchangedWritesNoRoom) {
  exportLevel(0, map);
  std::vector<uint8_t> before = readFile(image);
  // The same map with its layers put in a group, as a user may arrange them in Tiled.
  MapText grouped = MapText::read(map);
  // The group opens before the first layer and closes just before the end of the map, so it takes
  // in all the layers after that point too.
  ASSERT_TRUE(grouped.replace(" <layer id=\"1\"", " <group id=\"4\" name=\"level\">\n <layer id=\"1\""));
  ASSERT_TRUE(grouped.replace("</map>", "</group>\n</map>"));
  std::string inGroup = file("grouped.tmx");
  grouped.write(inGroup);
  for (const std::string& source : {map, inGroup})
    for (const char* format : {"json", "tmx"}) {
      std::string saved = file(std::string("saved.") + (format == std::string("json") ? "tmj" : "tmx"));
      resaveWithTiled(source, format, saved);
      CliResult run = runCli({"import-tmx", q(image), "0", q(saved)});
      EXPECT_EQ(run.status, 0) << source << " " << format << ": " << run.err;
      EXPECT_EQ(run.out, "no room of World Map differs from the map; nothing written\n") << source << " " << format;
    }
  // Equal bytes and no .bak file together show that the import did not even rewrite the image with
  // the same content.
  EXPECT_EQ(differences(readFile(image), before), std::vector<size_t>{});
  EXPECT_FALSE(QFileInfo::exists(q(image + ".bak")));
}

TEST_F(TiledExchange, CellsChangedInTheMapImportAsExactlyThoseBytes) {
  // Three changes in three rooms of the World Map: a tile, an object of set 1 put where there was none, and an
  // object of set 2 taken away.
  RoomData start, east;
  LevelTables tables;
  loadLevelTables(testFiles(), image, loadLevelDirectory(testFiles(), image).levels[0], tables);
  loadRoom(testFiles(), image, tables, 0x77, start);
  loadRoom(testFiles(), image, tables, 0x78, east);
  // The low byte of a cell's objects is set 1 and the high byte set 2, with 0xFF for none. This
  // finds the first cell free of set 1; room 0x78 must have one, as the loop ends only there.
  int freeCell = 0, doorRoom = -1, doorCell = 0;
  while (uint8_t(east.cells[freeCell].objects) != 0xFF) ++freeCell;
  // Finds the first cell, in order of rooms, that holds an object of set 2. Both loops stop once
  // doorRoom is set, and rooms without data are passed over before they are loaded.
  for (int room = 0; room < 256 && doorRoom < 0; ++room) {
    if (tables.roomTilePointers[room] == EmptyRoomOffset) continue;
    RoomData data;
    loadRoom(testFiles(), image, tables, uint8_t(room), data);
    for (int cell = 0; cell < 176 && doorRoom < 0; ++cell)
      if (data.cells[cell].objects >> 8 != 0xFF) doorRoom = room, doorCell = cell;
  }
  ASSERT_GE(doorRoom, 0) << "the demo's World Map has an object of set 2";
  // Flipping the lowest bit gives a tile that surely differs from the old one and still fits a
  // byte.
  uint8_t newTile = uint8_t(start.cells[0x23].tile ^ 1);
  std::vector<uint8_t> original = readFile(image), expected = original;
  expected[roomPlace(image, 0, 0x77).tiles + 0x23] = newTile;
  // Each cell has two bytes of objects, set 1 first: cell 5 has its set 1 at offset 10 and its set
  // 2 at offset 11.
  expected[roomPlace(image, 0, 0x78).objects + 2 * freeCell] = 0x02;
  expected[roomPlace(image, 0, doorRoom).objects + 2 * doorCell + 1] = 0xFF;
  // The room found by the search may be 0x77 or 0x78 as well. The import names a room once, in
  // rising order, so the list is sorted and doubles are dropped: a doorRoom of 0x77 leaves two
  // rooms, not three.
  std::vector<uint8_t> rooms = {0x77, 0x78, uint8_t(doorRoom)};
  std::sort(rooms.begin(), rooms.end());
  rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
  std::string list;
  for (uint8_t room : rooms) {
    char number[8];
    std::snprintf(number, sizeof number, "0x%02X", room);
    list += (list.empty() ? "" : ", ") + std::string(number);
  }
  std::string written = std::to_string(rooms.size()) + " rooms of World Map: " + list;

  exportLevel(0, map);
  MapText edited = MapText::read(map);
  // The same three changes as in expected, now made in the map. A tile's gid counts from the
  // firstgid of its tileset, and gid 0 is an empty cell.
  edited.setRoomCell("tiles", 0x77, 0x23, tileGid(newTile));
  edited.setRoomCell("objects1", 0x78, freeCell, objects1Gid(0x02));
  edited.setRoomCell("objects2", doorRoom, doorCell, 0);

  struct Form {
    const char* encoding;
    const char* compression;
  };
  // Five ways to store layer data, each saved by Tiled as TMX and as JSON, give ten imports that
  // must all end in the same bytes.
  for (Form form : {Form{"csv", ""}, {"base64", ""}, {"base64", "zlib"}, {"base64", "gzip"}, {"xml", ""}}) {
    MapText encoded = edited;
    if (form.encoding != std::string("csv")) encoded.encodeLayers(form.encoding, form.compression);
    std::string ours = file("edited.tmx");
    encoded.write(ours);
    for (const char* format : {"tmx", "json"}) {
      std::string name = std::string(form.encoding) + "-" + form.compression + " " + format;
      std::string saved = file(std::string("saved.") + (format == std::string("json") ? "tmj" : "tmx"));
      resaveWithTiled(ours, format, saved);
      // Each form starts from the image as exported, without the base the last form's import left.
      dir.write("demo.bin", original);
      QFile::remove(q(saved + ".base"));
      // The dry run comes first and must leave the image as it was, so the real import after it
      // starts from the same bytes and names the same rooms.
      CliResult dry = runCli({"import-tmx", q(image), "0", q(saved), "--dry-run"});
      EXPECT_EQ(dry.status, 0) << name << ": " << dry.err;
      EXPECT_EQ(dry.out, "would write " + written + " (dry run: nothing written)\n") << name;
      EXPECT_EQ(differences(readFile(image), original), std::vector<size_t>{}) << name;
      CliResult run = runCli({"import-tmx", q(image), "0", q(saved)});
      EXPECT_EQ(run.status, 0) << name << ": " << run.err;
      EXPECT_EQ(run.out, "wrote " + written + "\n") << name;
      EXPECT_EQ(differences(readFile(image), expected), std::vector<size_t>{}) << name;
      // The backup holds the image as it was before the import, not the one just written.
      EXPECT_EQ(readFile(image + ".bak"), original) << name;
    }
  }
}

TEST_F(TiledExchange, ExternalTilesetsAreReadBesideTheMap) {
  exportLevel(2, map);
  MapText text = MapText::read(map);
  const char* names[] = {"tiles", "objects1", "objects2"};
  for (int i = 0; i < 3; ++i) {
    // Each tileset takes 256 gids, so the three start at 1, 257 and 513.
    std::string name = names[i], firstGid = std::to_string(1 + 256 * i);
    std::string open = "<tileset firstgid=\"" + firstGid + "\" name=\"" + name + "\"";
    // The 10 is the length of the closing tag, so end lies just past it and the whole element is
    // cut out.
    size_t at = text.text.find(open), end = text.text.find("</tileset>", at) + 10;
    std::string embedded = text.text.substr(at, end - at);
    // An external tileset carries no firstgid, since that number belongs to the map that refers to
    // it; it stays in the reference put in the map below.
    embedded.replace(0, open.size(), "<tileset version=\"1.8\" name=\"" + name + "\"");
    MapText{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + embedded + "\n"}.write(file(name + ".tsx"));
    text.text.replace(at, end - at, "<tileset firstgid=\"" + firstGid + "\" source=\"" + name + ".tsx\"/>");
    CliResult tileset = runTiledProgram("tiled", {"--export-tileset", "json", q(file(name + ".tsx")),
                                                 q(file(name + ".tsj"))});
    ASSERT_EQ(tileset.status, 0) << tileset.err;
  }
  text.write(map);
  std::string json = file("level.tmj");
  resaveWithTiled(map, "json", json);
  MapText jsonText = MapText::read(json);
  for (const char* name : names)
    ASSERT_TRUE(jsonText.replace(std::string(name) + ".tsx", std::string(name) + ".tsj")) << "Tiled kept " << name << ".tsx";
  std::string jsonWithJsonTilesets = file("json-tilesets.tmj");
  jsonText.write(jsonWithJsonTilesets);
  // The three maps cover TMX with .tsx, JSON with .tsx and JSON with .tsj. The level with index 2
  // is called Level 1, as index 0 is the World Map.
  for (const std::string& saved : {map, json, jsonWithJsonTilesets}) {
    CliResult run = runCli({"import-tmx", q(image), "2", q(saved)});
    EXPECT_EQ(run.status, 0) << saved << ": " << run.err;
    EXPECT_EQ(run.out, "no room of Level 1 differs from the map; nothing written\n") << saved;
  }
}

}  // namespace tolvane
