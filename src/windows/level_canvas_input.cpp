#include "windows/level_canvas_input.h"

#include "shell/level/room_lists.h"
#include "windows/level_canvas.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

// The position inside the current room's picture, when the pixel lies in that room.
std::optional<std::pair<uint16_t, uint16_t>> inCurrentRoom(const Editor& editor, int x, int y) {
  std::optional<uint8_t> room = canvasRoomAt(x, y);
  if (!room || *room != editor.state.currentRoom) return std::nullopt;
  return std::pair{uint16_t(x % RoomViewWidth), uint16_t(y % RoomViewHeight)};
}

}  // namespace

void canvasLeftButtonDown(Editor& editor, int x, int y) {
  if (auto at = inCurrentRoom(editor, x, y)) mapDataLeftButtonDown(editor, at->first, at->second);
}

void canvasPointerMoved(Editor& editor, int x, int y) {
  if (auto at = inCurrentRoom(editor, x, y)) mapDataMouseMoved(editor, at->first, at->second);
}

void canvasDoubleClicked(Editor& editor, int x, int y) {
  if (std::optional<uint8_t> room = canvasRoomAt(x, y)) goToRoom(editor, editor.state.currentLevel, *room);
}

}  // namespace tolvane
