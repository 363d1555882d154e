/*
 * Turns mouse events at level pixels into edits on the level canvas. Each handler first resolves
 * the position to a cell, room or border, and an empty result stops or redirects it. The canvas
 * tools and level edits then do the work on the shared editor state.
 */
#include "windows/level_canvas_input.h"

#include "shell/editing/canvas_tools.h"
#include "shell/editing/level_edits.h"
#include "shell/level/level_saving.h"
#include "windows/level_canvas.h"

namespace tolvane {

namespace {

// How near a border a click must be to toggle its exit, in level pixels on either side.
constexpr int BorderReach = 8;

}  // namespace

std::optional<LevelCell> canvasCellAt(int x, int y) {
  // Tested before dividing: division truncates toward zero, so x = -5 would otherwise land in
  // column 0.
  if (x < 0 || y < 0 || x >= CanvasWidth || y >= CanvasHeight) return std::nullopt;
  return LevelCell{uint16_t(x / 16), uint16_t(y / 16)};
}

std::optional<RoomBorder> borderAt(int x, int y) {
  std::optional<uint8_t> room = canvasRoomAt(x, y);
  if (!room) return std::nullopt;
  int inX = x % RoomViewWidth, inY = y % RoomViewHeight;
  int column = *room & 15, row = *room >> 4;
  // With a side of 256, offsets 0 to 7 give -1, 248 to 255 give 1, the rest 0.
  auto near = [](int offset, int side) { return offset < BorderReach ? -1 : offset >= side - BorderReach ? 1 : 0; };
  int across = near(inX, RoomViewWidth), down = near(inY, RoomViewHeight);
  // A corner belongs to no one border.
  if ((across != 0) == (down != 0)) return std::nullopt;
  int toColumn = column + across, toRow = row + down;
  // The grid's outer edge has no neighbour; column 16 would spill into the row bits and name
  // another room.
  if (toColumn < 0 || toColumn > 15 || toRow < 0 || toRow > 15) return std::nullopt;
  return RoomBorder{*room, uint8_t(toRow << 4 | toColumn)};
}

void canvasPressed(Editor& editor, int x, int y) {
  if (editor.tools.editExits) {
    // Away from a usable border the press falls through to the tool.
    if (std::optional<RoomBorder> border = borderAt(x, y)) {
      toggleExitBetween(editor, border->room, border->neighbour);
      return;
    }
  }
  if (std::optional<LevelCell> cell = canvasCellAt(x, y)) canvasLeftButtonDown(editor, *cell);
}

void canvasMoved(Editor& editor, int x, int y) {
  std::optional<LevelCell> cell = canvasCellAt(x, y);
  if (!cell) return canvasPointerLeft(editor);
  // A move within the cell it was in changes nothing.
  if (editor.canvas.pointer == cell) return;
  canvasMouseMoved(editor, *cell);
}

void canvasMiddleClicked(Editor& editor, int x, int y) {
  if (std::optional<LevelCell> cell = canvasCellAt(x, y)) canvasMiddleButtonDown(editor, *cell);
}

void canvasDoubleClicked(Editor& editor, int x, int y) {
  if (levelHeld(editor)) return;
  std::optional<uint8_t> room = canvasRoomAt(x, y);
  if (room && *room != editor.state.currentRoom) enterRoomKeepingEdits(editor, *room);
}

}  // namespace tolvane
