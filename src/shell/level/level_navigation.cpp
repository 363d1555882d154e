#include "shell/level/level_navigation.h"

#include "resources/ui_resources.h"
#include "shell/editing/undo_history.h"
#include "shell/session/image_session.h"
#include "shell/level/level_saving.h"
#include "shell/level/room_saving.h"

namespace tolvane {

void selectLevel(Editor& editor, uint8_t level) {
  // A room or level that the user chose to save but that could not be saved keeps the editor where it is.
  if (!promptSaveRoomAndLevel(editor)) return;
  EditorState& state = editor.state;
  state.currentLevel = level;
  state.tablesChanged = false;
  state.currentRoom = LevelStartRooms[level];
  checkLevelMenuItem(editor, level);
  clearHistory(editor);
  showCurrentLevel(editor);
}

void reloadLevel(Editor& editor) {
  EditorState& state = editor.state;
  editor.levelCells.clear();
  loadLevelTables(*editor.files, state.romPath, editor.directory.levels[state.currentLevel], editor.tables);
  state.tablesChanged = false;
  loadRoom(*editor.files, state.romPath, editor.tables, state.currentRoom, editor.room);
  clearHistory(editor);
  editor.tools.neighboursReadFor.reset();  // the rooms around may have changed in the image too
  refreshViews(editor);
}

void checkLevelMenuItem(Editor& editor, uint8_t level) {
  for (uint8_t other = 0; other < LevelCount; ++other) editor.platform->setMenuCheck(levelCommandId(other), false);
  editor.platform->setMenuCheck(levelCommandId(level), true);
}

void navigateRoom(Editor& editor, Direction direction) {
  if (!mayLeaveRoom(editor)) return;
  EditorState& state = editor.state;
  uint8_t room = state.currentRoom;
  uint8_t column = room & 0x0F;
  switch (direction) {
    case Direction::Left: if (column > 0) room -= 1; break;
    case Direction::Right: if (column < 15) room += 1; break;
    case Direction::Up: if (room >= 0x10) room -= 16; break;
    case Direction::Down: if (room < 0xF0) room += 16; break;
  }
  state.currentRoom = room;
  // Read back even when the room stayed, so edits the user chose not to save are dropped from the screen too.
  loadCurrentRoom(editor);
  clearHistory(editor);
  refreshViews(editor);
}

}  // namespace tolvane
