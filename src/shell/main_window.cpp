/*
 * Turns the main window's events into changes of the editor's state. Moves and sizes are just
 * recorded, packed into 32 bits each, while arrow keys go through navigateRoom, which settles
 * unsaved edits, picks the room, reads it and redraws. Menu commands are passed on to
 * dispatchCommand.
 */
#include "shell/main_window.h"

#include "shell/commands.h"
#include "shell/refresh_views.h"
#include "shell/room_saving.h"

uint32_t packWindowPosition(Platform& platform, uint16_t x, uint16_t y) {
  FrameMetrics metrics = platform.frameMetrics();
  // 32-bit two's-complement arithmetic: a client origin nearer the corner than the frame wraps around.
  uint32_t frameX = uint32_t(x) - uint32_t(metrics.dialogFrameWidth);
  // With a frame 3 wide and 3 high and a caption of 19, the origin (50, 100) gives 47 and 78,
  // packed as 47 + 78 * 65536 = 5111855.
  uint32_t frameY = uint32_t(y) - uint32_t(metrics.dialogFrameHeight) - uint32_t(metrics.captionHeight);
  return frameX + frameY * 65536u;
}

void navigateRoom(Editor& editor, Direction direction) {
  // Asked before the room number changes, so that a refusal leaves room and edits as they are.
  if (!promptSaveIfChanged(editor)) return;
  EditorState& state = editor.state;
  uint8_t room = state.currentRoom;
  // The low digit is the column and the high digit the row: from 0x2F, Right stays put, while Down
  // gives 0x3F.
  uint8_t column = room & 0x0F;
  switch (direction) {
    case Direction::Left: if (column > 0) room -= 1; break;
    case Direction::Right: if (column < 15) room += 1; break;
    case Direction::Up: if (room >= 0x10) room -= 16; break;
    case Direction::Down: if (room < 0xF0) room += 16; break;
  }
  state.currentRoom = room;
  // Read back even when the room stayed, so edits the user chose not to save are dropped from the screen too.
  loadRoom(state.romPath, editor.tables, state.currentRoom, editor.room);
  refreshViews(editor);
}

void mainWindowMoved(Editor& editor, uint16_t x, uint16_t y) {
  editor.state.windowPositions[MainSlot] = packWindowPosition(*editor.platform, x, y);
}

void mainWindowSized(Editor& editor, uint16_t width, uint16_t height) {
  editor.state.windowSizes[MainSlot] = uint32_t(width) | uint32_t(height) << 16;
}

void mainWindowKey(Editor& editor, int virtualKey) {
  switch (virtualKey) {
    case VirtualKeyLeft: navigateRoom(editor, Direction::Left); break;
    case VirtualKeyUp: navigateRoom(editor, Direction::Up); break;
    case VirtualKeyRight: navigateRoom(editor, Direction::Right); break;
    case VirtualKeyDown: navigateRoom(editor, Direction::Down); break;
    default: break;
  }
}

void mainWindowCommand(Editor& editor, int commandId) { dispatchCommand(editor, WindowId::Main, commandId); }

void leftButtonReleased(Editor& editor) { editor.state.painting = 0; }

int mainWindowDestroyed(Editor& /*editor*/) { return 0; }
