/*
 * Finds the rooms beside the current one and caches the edge cells of each that touch it.
 * updateNeighbourStrips fills the cache and neighbourStrip only hands out what was last filled, so
 * the update has to come first. The cache is read again when its key differs, which is why
 * reloadLevel resets that key.
 */
#include "shell/level/neighbour_strips.h"

namespace tolvane {

// The low four bits are the column and the high four the row, held as int so that -1 can be seen.
// Room 0x1F is column 15, row 1: Right gives column 16 and so nothing, Down gives 0x2F.
std::optional<uint8_t> neighbourRoom(uint8_t room, Direction direction) {
  int column = room & 15, row = room >> 4;
  switch (direction) {
    case Direction::Left: --column; break;
    case Direction::Right: ++column; break;
    case Direction::Up: --row; break;
    case Direction::Down: ++row; break;
  }
  if (column < 0 || column > 15 || row < 0 || row > 15) return std::nullopt;
  return uint8_t(column + 16 * row);
}

const std::optional<std::array<RoomCell, 16>>& neighbourStrip(const Editor& editor, Direction direction) {
  return editor.tools.neighbourCells[size_t(direction)];
}

namespace {

constexpr Direction Sides[] = {Direction::Left, Direction::Up, Direction::Right, Direction::Down};

// The cells of a neighbour that touch the current room, read from its data.
std::optional<std::array<RoomCell, 16>> readStrip(const Editor& editor, Direction direction) {
  auto room = neighbourRoom(editor.state.currentRoom, direction);
  if (!room || roomHasNoData(editor.tables, *room)) return std::nullopt;
  RoomData data;
  if (loadRoom(*editor.files, editor.state.romPath, editor.tables, *room, data) != RoomRead::Read) return std::nullopt;
  std::array<RoomCell, 16> strip{};
  for (int i = 0; i < 16; ++i) {
    switch (direction) {
      case Direction::Up: strip[size_t(i)] = data.cells[size_t(16 * 10 + i)]; break;
      case Direction::Down: strip[size_t(i)] = data.cells[size_t(i)]; break;
      // For row 2 this takes cell 16 * 2 + 15 = 47. Entries 11 to 15 of a side strip keep their
      // initial value.
      case Direction::Left: if (i < 11) strip[size_t(i)] = data.cells[size_t(16 * i + 15)]; break;
      case Direction::Right: if (i < 11) strip[size_t(i)] = data.cells[size_t(16 * i)]; break;
    }
  }
  return strip;
}

}  // namespace

void updateNeighbourStrips(Editor& editor) {
  ToolState& tools = editor.tools;
  // The key is the level, the room and two pointers for each of the four sides, 2 + 2 * 4 = 10
  // values.
  std::array<uint32_t, 10> readFor{editor.state.currentLevel, editor.state.currentRoom};
  for (size_t i = 0; i < 4; ++i) {
    auto room = neighbourRoom(editor.state.currentRoom, Sides[i]);
    readFor[2 + 2 * i] = room ? editor.tables.roomTilePointers[*room] : 0;
    readFor[3 + 2 * i] = room ? editor.tables.roomObjectPointers[*room] : 0;
  }
  if (tools.neighboursReadFor == readFor) return;
  tools.neighboursReadFor = readFor;
  for (Direction side : Sides) tools.neighbourCells[size_t(side)] = readStrip(editor, side);
  ++tools.neighboursSerial;
}

void neighbourClicked(Editor& editor, Direction direction) {
  if (neighbourRoom(editor.state.currentRoom, direction)) navigateRoom(editor, direction);
}

}  // namespace tolvane
