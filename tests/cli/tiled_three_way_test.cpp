// import-tmx merges cell by cell over what the level held at the export: the map's edits are written, edits saved
// into the image since the export are kept, and a cell both changed differently refuses the whole import.
#include <QByteArray>
#include <QFile>

#include <functional>
#include <zlib.h>

#include "graphics/level_grid.h"

#include "tiled_fixture.h"

namespace tolvane {

namespace {

constexpr int Level = 2;
constexpr int Saved = 0x73;   // the room painted and saved in the editor after the export
constexpr int Mapped = 0x74;  // the room changed in Tiled

class TiledThreeWay : public ::testing::Test {
protected:
  TempDir dir;
  std::string image = dir.write("demo.bin", demoImage());
  std::string map = dir.file("level.tmx");
  RoomPlace saved = roomPlace(image, Level, Saved);

  MapText exported() {
    CliResult run = runCli({"export-tmx", q(image), QString::number(Level), q(map)});
    EXPECT_EQ(run.status, 0) << run.err;
    return MapText::read(map);
  }
  // What Save Map writes after painting the cells `from` to `to` of room 0x73 with `tile`.
  std::vector<uint8_t> saveTiles(int from, int to, uint8_t tile) {
    std::vector<uint8_t> bytes = readFile(image);
    for (int cell = from; cell <= to; ++cell) bytes[saved.tiles + cell] = tile;
    dir.write("demo.bin", bytes);
    return bytes;
  }
  CliResult import(const std::string& from, bool dryRun = false) {
    QStringList arguments{"import-tmx", q(image), QString::number(Level), q(from)};
    if (dryRun) arguments << "--dry-run";
    return runCli(arguments);
  }
};

}  // namespace

// Export level 2; paint 8 cells of room 0x73 and save; change room 0x74 in the map; import: only room 0x74 is
// written, and the 8 saved bytes (0x52D42-0x52D49) keep the values the save gave them.
TEST_F(TiledThreeWay, EditsSavedSinceTheExportAreKept) {
  MapText text = exported();
  ASSERT_EQ(saved.tiles + 0x42, 0x52D42u);
  std::vector<uint8_t> before = saveTiles(0x42, 0x49, 0x3C);
  text.setRoomCell("tiles", Mapped, 0x10, tileGid(0x21));
  text.write(map);
  CliResult run = import(map);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote 1 room of Level 1: 0x74\n");
  EXPECT_EQ(run.err, "");
  std::vector<uint8_t> after = readFile(image);
  uint32_t mappedCell = roomPlace(image, Level, Mapped).tiles + 0x10;
  EXPECT_EQ(differences(after, before), std::vector<size_t>{mappedCell});
  EXPECT_EQ(after[mappedCell], 0x21);
}

// Once an import is written, the map's cells are the base of its next import (kept beside it, in level.tmx.base):
// a cell the map changed and the image changed again afterwards is the image's edit and stays; a change the map
// makes to it later is a conflict. A map exported again pairs with no such base.
TEST_F(TiledThreeWay, AnImportRenewsTheMapsBaseSoLaterImageEditsOfItsCellsAreKept) {
  MapText text = exported();
  text.setRoomCell("tiles", Saved, 0x45, tileGid(0x3D));
  text.write(map);
  CliResult run = import(map);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<uint8_t> base = readFile(map + ".base");
  EXPECT_EQ(std::string(base.begin(), base.end()).substr(0, 28), "tolvane level base 1\nexport ");
  std::vector<uint8_t> edited = saveTiles(0x45, 0x45, 0x3C);
  run = import(map);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "no room of Level 1 differs from the map; nothing written\n");
  EXPECT_EQ(readFile(image), edited);

  text.setRoomCell("tiles", Saved, 0x45, tileGid(0x3E));
  text.write(map);
  run = import(map);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("(room 0x73, its cell 0x45): 0x3D at the export, 0x3C in the image, 0x3E in the map"),
            std::string::npos)
      << run.err;

  // Exported again, the map holds the image's 0x3C; its change to 0x3E is written over its own record.
  text = exported();
  text.setRoomCell("tiles", Saved, 0x45, tileGid(0x3E));
  text.write(map);
  run = import(map);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(image)[saved.tiles + 0x45], 0x3E);
}

TEST_F(TiledThreeWay, CellsOfOneRoomChangedOnBothSides) {
  struct Case {
    const char* what;
    std::function<void(MapText&)> map;
    std::vector<std::pair<uint32_t, uint8_t>> written;  // the bytes (offset in room 0x73's tiles) the import writes
  };
  const Case cases[] = {
      {"the map changed another cell of the saved room",
       [](MapText& text) { text.setRoomCell("tiles", Saved, 0x60, tileGid(0x22)); }, {{0x60, 0x22}}},
      {"the map changed a saved cell alike and another",
       [](MapText& text) {
         text.setRoomCell("tiles", Saved, 0x43, tileGid(0x3C));
         text.setRoomCell("tiles", Saved, 0x61, tileGid(0x23));
       },
       {{0x61, 0x23}}},
      {"the map changed a saved cell alike only", [](MapText& text) { text.setRoomCell("tiles", Saved, 0x44, tileGid(0x3C)); },
       {}},
  };
  for (const Case& c : cases) {
    dir.write("demo.bin", demoImage());
    MapText text = exported();
    std::vector<uint8_t> before = saveTiles(0x42, 0x49, 0x3C);
    c.map(text);
    text.write(map);
    CliResult run = import(map);
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
    std::vector<uint8_t> expected = before;
    for (auto [cell, tile] : c.written) expected[saved.tiles + cell] = tile;
    EXPECT_EQ(differences(readFile(image), expected), std::vector<size_t>{}) << c.what;
    EXPECT_EQ(run.out, c.written.empty() ? "no room of Level 1 differs from the map; nothing written\n"
                                         : "wrote 1 room of Level 1: 0x73\n")
        << c.what;
  }
}

// A cell changed differently on both sides refuses the whole import (the other side's edits too), dry run or
// not, and every such cell is listed with its three values.
TEST_F(TiledThreeWay, ACellChangedDifferentlyOnBothSidesRefusesTheImportUnlessPreferSettlesIt) {
  MapText text = exported();
  std::vector<uint8_t> bytes = readFile(image);
  uint8_t exportedTile = bytes[saved.tiles + 0x45];
  bytes[saved.tiles + 0x45] = 0x3C;
  ASSERT_EQ(bytes[saved.objects + 2 * 0x20 + 1], 0xFF);  // no set 2 object there at the export
  bytes[saved.objects + 2 * 0x20 + 1] = 0x11;  // a set 2 object saved into cell 0x20
  dir.write("demo.bin", bytes);
  text.setRoomCell("tiles", Saved, 0x45, tileGid(0x3D));
  text.setRoomCell("objects2", Saved, 0x20, objects2Gid(0x12));
  text.setRoomCell("tiles", Mapped, 0x10, tileGid(0x21));
  text.write(map);
  auto hex = [](unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return std::string(text);
  };
  std::string expected =
      "tolvane-cli: 2 cells changed both in the map and in the image since the export, each differently; nothing "
      "was written (make them alike in one of the two, then import again)\n"
      "tolvane-cli: Level 1, layer 'tiles', cell (53, 81) (room 0x73, its cell 0x45): " + hex(exportedTile) +
      " at the export, 0x3C in the image, 0x3D in the map\n"
      "tolvane-cli: Level 1, layer 'objects2', cell (48, 79) (room 0x73, its cell 0x20): none at the export, 0x11 in "
      "the image, 0x12 in the map\n";
  for (bool dryRun : {true, false}) {
    CliResult run = import(map, dryRun);
    EXPECT_EQ(run.status, 1) << dryRun;
    EXPECT_EQ(run.err, expected) << dryRun;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(differences(readFile(image), bytes), std::vector<size_t>{});
    EXPECT_FALSE(QFileInfo::exists(q(image + ".bak")));
  }

  // Settled by --prefer: the image's cells kept, or the map's taken; the other map edit is written either way.
  const std::vector<uint8_t> withConflicts = bytes;
  for (const char* side : {"image", "map"}) {
    dir.write("demo.bin", withConflicts);
    QFile::remove(q(map + ".base"));  // the last side's import renewed the base
    CliResult run = runCli({"import-tmx", q(image), QString::number(Level), q(map), "--prefer", side});
    EXPECT_EQ(run.status, 0) << side << run.err;
    EXPECT_EQ(run.err,
              std::string("tolvane-cli: 2 cells changed in both the map and the image were settled as --prefer ") + side +
                  " says\n");
    std::vector<uint8_t> now = readFile(image);
    bool image = std::string(side) == "image";
    EXPECT_EQ(now[saved.tiles + 0x45], image ? 0x3C : 0x3D) << side;
    EXPECT_EQ(now[saved.objects + 2 * 0x20 + 1], image ? 0x11 : 0x12) << side;
    EXPECT_EQ(now[roomPlace(this->image, Level, Mapped).tiles + 0x10], 0x21) << side;
  }
  CliResult wrong = runCli({"import-tmx", q(image), QString::number(Level), q(map), "--prefer", "both"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("--prefer takes image or map, not 'both'"), std::string::npos) << wrong.err;
}

// A record of the level at the export that is longer or shorter than its layout says how long it is.
TEST_F(TiledThreeWay, ARecordOfTheWrongLengthIsRefusedWithItsLength) {
  const size_t layout = 1 + 3 * size_t(GridCells) * 2;
  for (size_t length : {layout + 2, layout - 2}) {
    std::vector<uint8_t> payload(length, 0xFF);
    payload[0] = 1;  // the layout's version
    uLongf packedSize = compressBound(uLong(length));
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress2(packed.data(), &packedSize, payload.data(), uLong(length), 9), Z_OK);
    std::string record =
        QByteArray(reinterpret_cast<const char*>(packed.data()), qsizetype(packedSize)).toBase64().toStdString();
    MapText text = exported();
    size_t from = text.text.find("levelAtExport\" value=\"") + 22;
    text.text.replace(from, text.text.find('"', from) - from, record);
    text.write(map);
    CliResult refused = import(map);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("is not usable: it holds " + std::to_string(length) + " bytes, not the " +
                               std::to_string(layout) + " of its layout"),
              std::string::npos)
        << refused.err;
  }
}

// A map exported before the level's state was recorded in it imports as before (the map wins in every room that
// differs), with a warning; a record that is damaged refuses the import.
TEST_F(TiledThreeWay, AMapWithoutItsRecordImportsWithAWarning) {
  MapText text = exported();
  size_t from = text.text.find("  <property name=\"levelAtExport\"");
  ASSERT_NE(from, std::string::npos);
  MapText damaged = text;
  ASSERT_TRUE(damaged.replace("levelAtExport\" value=\"eN", "levelAtExport\" value=\"eM"));
  text.text.erase(from, text.text.find('\n', from) + 1 - from);
  std::vector<uint8_t> before = saveTiles(0x42, 0x49, 0x3C);
  text.setRoomCell("tiles", Mapped, 0x10, tileGid(0x21));
  damaged.setRoomCell("tiles", Mapped, 0x10, tileGid(0x21));

  damaged.write(map);
  CliResult refused = import(map);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("(map property 'levelAtExport') is not usable: its compressed data is damaged"),
            std::string::npos) << refused.err;
  EXPECT_EQ(readFile(image), before);

  text.write(map);
  CliResult run = import(map);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote 2 rooms of Level 1: 0x73, 0x74\n");
  EXPECT_EQ(run.err.rfind("tolvane-cli: warning: the map does not record what the level held when it was exported", 0),
            0u) << run.err;
  std::vector<uint8_t> after = readFile(image);
  for (int cell = 0x42; cell <= 0x49; ++cell) EXPECT_EQ(after[saved.tiles + cell], demoImage()[saved.tiles + cell]);
}

// Tiled's own open and save (TMX and JSON) keeps the record: the import of its file still keeps the saved edits.
TEST_F(TiledThreeWay, TheRecordSurvivesTiledsOwnSave) {
  for (const char* format : {"tmx", "json"}) {
    dir.write("demo.bin", demoImage());
    MapText text = exported();
    std::vector<uint8_t> before = saveTiles(0x42, 0x49, 0x3C);
    text.setRoomCell("tiles", Mapped, 0x10, tileGid(0x21));
    text.write(map);
    std::string resaved = dir.file(std::string("resaved.") + (format[0] == 't' ? "tmx" : "tmj"));
    CliResult tiled = runTiledProgram("tiled", {"--export-map", format, q(map), q(resaved)});
    ASSERT_EQ(tiled.status, 0) << tiled.err;
    CliResult run = import(resaved);
    ASSERT_EQ(run.status, 0) << format << ": " << run.err;
    EXPECT_EQ(run.out, "wrote 1 room of Level 1: 0x74\n") << format;
    EXPECT_EQ(run.err, "") << format;
    std::vector<uint8_t> after = readFile(image);
    for (int cell = 0x42; cell <= 0x49; ++cell) EXPECT_EQ(after[saved.tiles + cell], 0x3C) << format;
  }
}

}  // namespace tolvane
