// File > Export Level to Tiled... and File > Import Level from Tiled... as the behaviour carries them out: the
// import goes through the write gate like every other change of the image, so a read-only editor and a replaced
// image are refused with their boxes, and Save Map goes ahead after an import. Both commands reach every file
// (image, map, sheets, tilesets) through the editor's file system only.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/session/image_session.h"
#include "shell/editing/undo_history.h"
#include "shell/level/level_saving.h"
#include "shell/level/room_saving.h"
#include "shell/shell_fixture.h"
#include "shell/level/tiled_commands.h"
#include "support/map_text.h"
#include "support/memory_files.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

constexpr const char* ReplacedQuestion =
    " is no longer the file this editor opened: another program replaced or changed it.\nNothing was written, so "
    "that it is not overwritten with this editor's older tables and rooms.\n\nReopen it? Its tables and the "
    "current room are read again, and changes not yet saved are dropped.";

class TiledCommandsTest : public ShellTest {
protected:
  std::string map = dir.file("world.tmx");

  // The World Map exported by the command, then changed as in Tiled: cell 100 of the rooms that share room 0's
  // data (0x00, 0x10, ... 0xF0) becomes tile EE.
  void exportChangedMap() {
    openImage(0, 0);
    platform.filePaths({map});
    exportLevelToTiledCommand(editor);
    Messages shown = platform.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Message");
    EXPECT_EQ(shown[0].text.rfind("Wrote " + map + ", ", 0), 0u) << shown[0].text;
    MapText edited = MapText::read(map);
    changeRoomsOfRoomZero(edited);
    edited.write(map);
  }
  // The editor at room 0 of the World Map of the image held in memory at path, as start-up leaves it.
  void openHeldImage(MemoryFiles& files, const std::string& path) {
    files.put(path, image.bytes);
    editor.files = &files;
    editor.platform = &platform;
    editor.state.romPath = path;
    editor.directory = loadLevelDirectory(files, path);
    loadCurrentLevel(editor);
    loadCurrentRoom(editor);
    editor.openedImage = fileIdentity(files, path);
  }
  static void changeRoomsOfRoomZero(MapText& edited) {
    for (int room = 0x00; room < 256; room += 16) edited.setRoomCell("tiles", room, 100, tileGid(0xEE));
  }

  void importMap() {
    platform.filePaths({map});
    importLevelFromTiledCommand(editor);
  }
};

}  // namespace

const Shown ImportedRoomsOfRoomZero{"Message", "Imported 16 rooms of World Map: 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, "
                                               "0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0; Save All "
                                               "(Ctrl+S) writes them, Undo takes them back."};

TEST_F(TiledCommandsTest, AnImportChangesTheLevelInMemoryThatSaveAllWritesAndSaveMapAfterIt) {
  exportChangedMap();
  importMap();
  EXPECT_EQ(platform.shown(), (Messages{ImportedRoomsOfRoomZero}));
  EXPECT_EQ(imageOnDisk(), image.bytes) << "nothing is written yet";
  EXPECT_EQ(platform.menuItems[CommandId::Undo].text, "&Undo Import from Tiled\tCtrl+Z");
  EXPECT_TRUE(saveAll(editor));
  std::vector<uint8_t> expected = image.bytes;
  expected[SyntheticImage::standardTileOffset(0, 0) + 100] = 0xEE;
  EXPECT_EQ(differences(imageOnDisk(), expected), std::vector<size_t>{});
  EXPECT_EQ(editor.room.cells[100].tile, 0xEE);
  EXPECT_TRUE(std::filesystem::exists(romPath + ".bak"));

  // The import recorded the image as it left it: the file is still the editor's, and Save Map writes.
  editor.room.cells[5].tile = 0x42;
  editor.state.mapChanged = 1;
  saveMap(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
  expected[SyntheticImage::standardTileOffset(0, 0) + 5] = 0x42;
  EXPECT_EQ(differences(imageOnDisk(), expected), std::vector<size_t>{});
}

TEST_F(TiledCommandsTest, AnImportInAReadOnlyEditorIsNotSavedAndWritesNothing) {
  exportChangedMap();
  editor.readOnly = true;  // another editor has the image
  importMap();
  EXPECT_EQ(platform.shown(), (Messages{ImportedRoomsOfRoomZero}));
  saveAll(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "The image is open read-only: another Tolvane Editor has it.\n"
                                                    "Nothing was written."}}));
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_FALSE(std::filesystem::exists(romPath + ".bak"));
}

TEST_F(TiledCommandsTest, AnImportIntoAReplacedImageIsRefusedBeforeItWrites) {
  exportChangedMap();
  // Another program puts a copy of the image (same length, so the map fits it) at the image's name.
  std::string copy = dir.write("copy.bin", image.bytes);
  std::filesystem::rename(copy, romPath);
  importMap();
  EXPECT_EQ(platform.shown(), (Messages{ImportedRoomsOfRoomZero}));
  platform.answers({Answer::No});
  saveAll(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", romPath + ReplacedQuestion}}));
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_FALSE(std::filesystem::exists(romPath + ".bak"));
}

TEST_F(TiledCommandsTest, TheCommandsReadAndWriteOnlyThroughTheEditorsFiles) {
  // Every file lives in memory: one that the commands reached past the editor's file system would not be found.
  MemoryFiles files;
  const std::string held = "/held/game.bin", heldMap = "/held/world.tmx";
  openHeldImage(files, held);
  std::vector<std::string> renamed;
  files.setStepObserver([&](const FileStep& step) {
    if (step.kind == FileStepKind::Rename) renamed.push_back(std::string(step.path));
  });

  platform.filePaths({heldMap});
  exportLevelToTiledCommand(editor);
  const std::vector<std::string> outputs = {heldMap, "/held/world-tiles.png", "/held/world-objects1.png",
                                            "/held/world-objects2.png"};
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Wrote " + outputs[0] + ", " + outputs[1] + ", " + outputs[2] +
                                                        ", " + outputs[3] + "."}}));
  // Each output is written whole to a new file beside it and then renamed into place, the map last.
  ASSERT_EQ(renamed.size(), 4u);
  for (const std::string& from : renamed) EXPECT_EQ(from.rfind("/held/.tolvane-", 0), 0u) << from;
  for (const std::string& output : outputs) EXPECT_NE(files.find(output), nullptr) << output;
  EXPECT_TRUE(dir.names().empty()) << "nothing is written to the disk";

  // Changed as in Tiled, with the tiles' tileset in a file of its own beside the map.
  const std::vector<uint8_t>& exported = files.find(heldMap)->bytes;
  MapText edited{std::string(exported.begin(), exported.end())};
  changeRoomsOfRoomZero(edited);
  ASSERT_TRUE(edited.replace("<tileset firstgid=\"1\" name=\"tiles\"", "<tileset firstgid=\"1\" source=\"tiles.tsx\""));
  const std::string tileset =
      "<tileset name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"256\" columns=\"16\"/>";
  files.put(heldMap, std::span(reinterpret_cast<const uint8_t*>(edited.text.data()), edited.text.size()));
  files.put("/held/tiles.tsx", std::span(reinterpret_cast<const uint8_t*>(tileset.data()), tileset.size()));
  platform.filePaths({heldMap});
  importLevelFromTiledCommand(editor);
  EXPECT_EQ(platform.shown(), (Messages{ImportedRoomsOfRoomZero}));
  EXPECT_TRUE(saveAll(editor));
  EXPECT_EQ(files.find(held)->bytes[SyntheticImage::standardTileOffset(0, 0) + 100], 0xEE);
  EXPECT_NE(files.find(held + ".bak"), nullptr);
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(TiledCommandsTest, AMapTooLargeForALevelIsRefusedUnread) {
  MemoryFiles files;
  openHeldImage(files, "/held/game.bin");
  // One byte more than 64 MiB, far more than any of Tiled's codings of a level takes.
  files.put("/held/huge.tmx", std::vector<uint8_t>((64u << 20) + 1, ' '));
  platform.filePaths({"/held/huge.tmx"});
  importLevelFromTiledCommand(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Error", "Cannot read '/held/huge.tmx': it holds 67108865 bytes, more than "
                                                  "a Tiled file of a level can (67108864)."}}));
  EXPECT_EQ(files.find(editor.state.romPath)->bytes, image.bytes);
}

// Once Save All wrote an import, the map's cells are its base: a cell of it edited in the editor and saved is the
// image's edit, which the next import of the same map keeps. An import taken back before a save renews nothing
// there, so the map's change is still imported.
TEST_F(TiledCommandsTest, ASavedImportIsTheMapsBaseSoLaterEditsOfItsCellsAreKept) {
  exportChangedMap();
  importMap();
  EXPECT_TRUE(saveAll(editor));
  editor.room.cells[100].tile = 0x33;
  editor.state.mapChanged = 1;
  saveMap(editor);
  platform.shown();
  importMap();
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "No room of World Map differs from the map; nothing written."}}));
  EXPECT_EQ(editor.room.cells[100].tile, 0x33);
  EXPECT_EQ(imageOnDisk()[SyntheticImage::standardTileOffset(0, 0) + 100], 0x33);
}

TEST_F(TiledCommandsTest, AnImportTakenBackBeforeASaveLeavesTheMapsChangeToImport) {
  exportChangedMap();
  importMap();
  undoEdit(editor);
  editor.room.cells[5].tile = 0x42;
  editor.state.mapChanged = 1;
  saveMap(editor);
  EXPECT_TRUE(std::filesystem::exists(map + ".base")) << "the save renewed the base";
  platform.shown();
  importMap();
  EXPECT_EQ(platform.shown(), (Messages{ImportedRoomsOfRoomZero}));
  EXPECT_EQ(editor.room.cells[100].tile, 0xEE);
}

// A cell that Save Map changed since the export and the map changed otherwise is listed in a question: Cancel
// imports nothing, Keep the Image's Cells keeps the saved code there, Take the Map's Cells takes the map's.
TEST_F(TiledCommandsTest, CellsChangedOnBothSidesAreListedAndSettledAsTheUserChooses) {
  exportChangedMap();
  editor.room.cells[100].tile = 0x11;
  editor.state.mapChanged = 1;
  saveMap(editor);
  std::vector<uint8_t> saved = imageOnDisk();
  platform.shown();
  platform.choiceAnswers = {std::nullopt};
  importMap();
  Messages shown = platform.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Message");
  EXPECT_EQ(platform.choiceButtons.back(),
            (std::vector<std::string>{"&Keep the Image's Cells", "&Take the Map's Cells"}));
  const std::string& text = shown[0].text;
  EXPECT_EQ(text.rfind("16 cells changed both in the map and in the image since the export, each differently:\n"
                       "World Map, layer 'tiles', cell (4, 6) (room 0x00, its cell 0x64): 0x",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(" at the export, 0x11 in the image, 0xEE in the map\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nand 8 more (tolvane-cli import-tmx --dry-run lists them all).\nKeep the image's cells "
                      "there, or take the map's?"),
            std::string::npos)
      << text;
  EXPECT_EQ(imageOnDisk(), saved);
  EXPECT_EQ(editor.room.cells[100].tile, 0x11);

  platform.choiceAnswers = {size_t(0)};
  importMap();
  EXPECT_EQ(editor.room.cells[100].tile, 0x11) << "the image's cell kept";
  platform.shown();
  platform.choiceAnswers = {size_t(1)};
  importMap();
  EXPECT_EQ(editor.room.cells[100].tile, 0xEE) << "the map's cell taken";
  EXPECT_EQ(imageOnDisk(), saved) << "both in memory only";
}

// A map exported before the level was recorded in it is imported over the image's newer edits only after Yes.
TEST_F(TiledCommandsTest, AMapWithoutItsRecordIsImportedOnlyAfterYes) {
  exportChangedMap();
  MapText edited = MapText::read(map);
  size_t from = edited.text.find("  <property name=\"levelAtExport\"");
  ASSERT_NE(from, std::string::npos);
  edited.text.erase(from, edited.text.find('\n', from) + 1 - from);
  edited.write(map);
  platform.answers({Answer::No});
  importMap();
  Messages shown = platform.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Warning");
  EXPECT_EQ(shown[0].text.rfind("The map does not record what the level held when it was exported", 0), 0u);
  EXPECT_NE(shown[0].text.find("written as the map has it.\nImport it anyway?"), std::string::npos) << shown[0].text;
  EXPECT_EQ(imageOnDisk(), image.bytes);

  platform.answers({Answer::Yes});
  importMap();
  EXPECT_EQ(platform.shown().back().text.rfind("Imported 16 rooms of World Map", 0), 0u);
  EXPECT_TRUE(saveAll(editor));
  EXPECT_EQ(imageOnDisk()[SyntheticImage::standardTileOffset(0, 0) + 100], 0xEE);
}

}  // namespace tolvane
