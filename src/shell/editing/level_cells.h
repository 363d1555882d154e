#pragma once
// The level's cells as the editor holds them: the unsaved cells of every changed room of the current level
// besides the current one (whose cells are Editor::room), and the image's cells of the level's rooms, read once
// and kept until the image or the level changes. Plain data; shell/editing/level_edits.h holds the behaviour.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "rom/room_data.h"
#include "shell/editing/tool_state.h"

namespace tolvane {

// The level is 16 x 16 rooms of 16 x 11 cells: a cell of the whole level is x 0-255 (room column * 16 + cell
// column) and y 0-175 (room row * 11 + cell row). Rows 11 to 15 of a room are never reached, as in Map Data.
inline constexpr int LevelColumns = 256;
inline constexpr int LevelRows = 176;

struct LevelCell {
  uint16_t x = 0;
  uint16_t y = 0;
  bool operator==(const LevelCell&) const = default;
  uint8_t room() const { return uint8_t(x / 16 + 16 * (y / 11)); }
  // The cell's index in its room's 256 cells.
  size_t index() const { return size_t(x % 16 + 16 * (y % 11)); }
};

// The first level cell of a room.
inline LevelCell roomOrigin(uint8_t room) { return LevelCell{uint16_t((room & 15) * 16), uint16_t((room >> 4) * 11)}; }

struct LevelCells {
  // The unsaved cells of rooms other than the current one, by room.
  std::array<std::optional<RoomData>, 256> unsaved;
  // The image's cells, by room, as last read (nothing: not read yet); `unread` marks reads that failed.
  std::array<std::optional<RoomData>, 256> image;
  std::bitset<256> unread;
  // A room that shares tiles or objects with the current room, as it shows now (levelRoomCells' answer).
  RoomData sharedView;
  // What a stroke or fill passed over without painting has been said (once an edit).
  bool passedOverTold = false;
  // The last level cell of the stroke under way on the canvas: the next move paints the line from there.
  std::optional<LevelCell> strokeAt;

  // The image changed under the kept cells (a write, a read of the level again): they are read again.
  void forgetImage() {
    for (std::optional<RoomData>& kept : image) kept.reset();
    unread.reset();
  }
  // Another level, or the level read again: nothing of this one is kept.
  void clear() {
    forgetImage();
    for (std::optional<RoomData>& cells : unsaved) cells.reset();
    passedOverTold = false;
    strokeAt.reset();
  }
};

// What the canvas's tools keep between events, in level cells: the selection (its rectangle may span rooms),
// the cell a Select drag began at, and the cell under the pointer (where a floating block is drawn).
struct CanvasTools {
  std::optional<CellRect> selection;
  std::optional<LevelCell> selectFrom;
  std::optional<LevelCell> pointer;
};

}  // namespace tolvane
