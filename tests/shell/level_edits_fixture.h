#pragma once
// A level whose rooms each have data of their own (none shared), for editing across room borders and saving
// many rooms: the standard image with level 2's rooms given their own places.
#include "shell/editing/editing_tools.h"
#include "shell/editing/level_edits.h"
#include "shell/editing/undo_history.h"
#include "shell_fixture.h"

namespace tolvane {

// The four rooms 0x37, 0x38, 0x47, 0x48 of level 2 hold tile 10 in every cell and no objects; every other room
// of the level has data of its own holding tile 20, but for room 0x39, which has none.
inline constexpr uint8_t Block[] = {0x37, 0x38, 0x47, 0x48};

class LevelEditsTest : public ShellTest {
protected:
  void SetUp() override {
    for (int room = 0; room < 256; ++room) {
      uint32_t tiles = 0x90000 + uint32_t(room) * 0x300, objects = tiles + 0x100;
      bool block = std::find(std::begin(Block), std::end(Block), room) != std::end(Block);
      if (room == 0x39) {
        image.setRoom(2, uint8_t(room), 0x09, EmptyRoomOffset, EmptyRoomOffset);
        continue;
      }
      image.setRoom(2, uint8_t(room), uint8_t(room & 0x0F), tiles, objects);
      image.fillRoom(tiles, objects, [block](uint32_t) { return block ? 0x10 : 0x20; },
                     [](uint32_t) { return 0xFFFF; });
    }
    openImage(2, 0x37);
    clearHistory(editor);
    initTools(editor);
    editor.state.selectionMode = SelectionMode::Tile;
    editor.state.selectedTile = 0xA5;
  }

  // A cell of the level by room and the cell's column and row in it.
  static LevelCell cellOf(uint8_t room, int column, int row) {
    LevelCell origin = roomOrigin(room);
    return LevelCell{uint16_t(origin.x + column), uint16_t(origin.y + row)};
  }
  uint16_t tileAt(uint8_t room, int column, int row) {
    return levelRoomCells(editor, room).cells[size_t(column + 16 * row)].tile;
  }
  const std::string& undoText() { return platform.menuItems[CommandId::Undo].text; }
  // The image's bytes of a room's tiles.
  uint8_t imageTile(uint8_t room, int index) { return imageOnDisk()[0x90000 + room * 0x300 + size_t(index)]; }
};

}  // namespace tolvane
