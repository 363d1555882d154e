// File > Export Level to Tiled... and File > Import Level from Tiled... as the behaviour carries them out: the
// import goes through the write gate like every other change of the image, so a read-only editor and a replaced
// image are refused with their boxes, and Save Map goes ahead after an import.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/room_saving.h"
#include "shell/shell_fixture.h"
#include "shell/tiled_commands.h"
#include "support/map_text.h"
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
    for (int room = 0x00; room < 256; room += 16) edited.setRoomCell("tiles", room, 100, tileGid(0xEE));
    edited.write(map);
  }

  void importMap() {
    platform.filePaths({map});
    importLevelFromTiledCommand(editor);
  }
};

}  // namespace

TEST_F(TiledCommandsTest, AnImportWritesItsRoomsAndTheNextSaveMapWritesToo) {
  exportChangedMap();
  importMap();
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Wrote 16 rooms of level 0: 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, "
                                                    "0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0."}}));
  std::vector<uint8_t> expected = image.bytes;
  expected[SyntheticImage::standardTileOffset(0, 0) + 100] = 0xEE;
  EXPECT_EQ(differences(imageOnDisk(), expected), std::vector<size_t>{});
  EXPECT_EQ(editor.room.cells[100].tile, 0xEE);  // the level was read again
  EXPECT_TRUE(std::filesystem::exists(romPath + ".bak"));

  // The import recorded the image as it left it: the file is still the editor's, and Save Map writes.
  editor.room.cells[5].tile = 0x42;
  editor.state.mapChanged = 1;
  saveMap(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
  expected[SyntheticImage::standardTileOffset(0, 0) + 5] = 0x42;
  EXPECT_EQ(differences(imageOnDisk(), expected), std::vector<size_t>{});
}

TEST_F(TiledCommandsTest, AnImportInAReadOnlyEditorIsRefusedAndWritesNothing) {
  exportChangedMap();
  editor.readOnly = true;  // another editor has the image
  importMap();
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
  platform.answers({Answer::No});
  importMap();
  EXPECT_EQ(platform.shown(), (Messages{{"Message", romPath + ReplacedQuestion}}));
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_FALSE(std::filesystem::exists(romPath + ".bak"));
}

}  // namespace tolvane
