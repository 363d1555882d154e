#pragma once
// An editor on a synthetic image on disk with a recording platform: the functions under test run on it as
// the window system would call them, and the test reads the image and the settings file byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "shell/editor.h"
#include "shell/start_up.h"
#include "support/recording_platform.h"
#include "support/synthetic_image.h"

namespace tolvane {

// The question asked before the editor leaves an edited room.
inline const Shown UnsavedQuestion{"Message", "Map has been changed but not saved!\nWould you like to save now?"};

// Settings file contents built field by field at the offsets of its layout.
struct SettingsBytes {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(SettingsFileSize, 0);

  void u32(uint32_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = uint8_t(value >> (8 * i));
  }
  void position(int slot, uint32_t packed) { u32(8 * slot, packed); }
  void size(int slot, uint32_t packed) { u32(8 * slot + 4, packed); }
  void hidden(int slot, uint8_t value) { bytes.at(SettingsHiddenOffset + slot) = value; }
  void option(int index, uint8_t value) { bytes.at(SettingsOptionsOffset + index) = value; }
  // currentRoom, selectedTile, currentLevel, selectedObject, selectionMode at 311..315.
  void state(uint8_t room, uint8_t tile, uint8_t level, uint8_t object, uint8_t mode) {
    uint8_t values[] = {room, tile, level, object, mode};
    for (int i = 0; i < 5; ++i) bytes.at(SettingsStateOffset + i) = values[i];
  }
};

class ShellTest : public ::testing::Test {
protected:
  TempDir dir;
  SyntheticImage image = SyntheticImage::standard();
  std::string romPath;
  std::string settingsFile = dir.file("tolme.dat");
  RecordingPlatform platform;
  // The editor holds megabytes of pictures and their display copies: kept on the heap, it leaves the fixture
  // small, so that a fixture class derived from this one and another base stays within what UBSan's type check
  // accepts (a base class at most 1 MiB into the object).
  std::unique_ptr<Editor> editorStorage = withTestFiles(std::make_unique<Editor>());
  Editor& editor = *editorStorage;

  // Writes the image and points the editor at it, with the current level's tables and room loaded as start-up
  // leaves them.
  void openImage(uint8_t level = 0, uint8_t room = 0) {
    romPath = dir.write("game.bin", image.bytes);
    editor.platform = &platform;
    editor.state.romPath = romPath;
    editor.state.currentLevel = level;
    editor.state.currentRoom = room;
    editor.directory = loadLevelDirectory(testFiles(), romPath);
    loadLevelTables(testFiles(), romPath, editor.directory.levels[level], editor.tables);
    loadRoom(testFiles(), romPath, editor.tables, room, editor.room);
    editor.openedImage = fileIdentity(testFiles(), romPath);
  }

  std::vector<uint8_t> imageOnDisk() const { return readFile(romPath); }
};

}  // namespace tolvane
