#include "shell/room_saving.h"

#include <string>

#include "shell/image_backup_guard.h"
#include "windows/map_data_window.h"

namespace {

// Writes the current room. On success the room counts as unedited again; on failure the user is told why in
// an "Error" box and mapChanged and the title stay, so the edits are not taken for saved.
bool saveCurrentRoom(Editor& editor, WindowId owner) {
  EditorState& state = editor.state;
  if (!backUpBeforeFirstWrite(editor, owner)) return false;
  ImageStatus status = saveRoom(state.romPath, editor.tables, state.currentRoom, editor.room);
  if (status != ImageStatus::Done) {
    editor.platform->showMessage(owner, std::string("Map not saved.\n") + describeImageStatus(status) + ".", "Error",
                                 Icon::Error);
    return false;
  }
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  state.mapChanged = 0;
  return true;
}

}  // namespace

bool promptSaveIfChanged(Editor& editor) {
  EditorState& state = editor.state;
  if (state.mapChanged == 1) {
    Answer answer = editor.platform->askYesNo(
        WindowId::MapData, "Map has been changed but not saved!\nWould you like to save now?", "Message");
    if (answer == Answer::Yes && !saveCurrentRoom(editor, WindowId::MapData)) return false;
    editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  }
  state.mapChanged = 0;
  return true;
}

void saveMap(Editor& editor) {
  if (saveCurrentRoom(editor, WindowId::Main))
    editor.platform->showMessage(WindowId::Main, "Map saved.", "Message", Icon::None);
}

void saveLevel(Editor& editor) {
  // A room that could not be saved has been reported; the level's tables are saved all the same.
  promptSaveIfChanged(editor);
  EditorState& state = editor.state;
  if (!backUpBeforeFirstWrite(editor, WindowId::Main)) return;
  ImageStatus status = saveLevelTables(state.romPath, editor.directory.levels[state.currentLevel], editor.tables);
  if (status != ImageStatus::Done)
    editor.platform->showMessage(WindowId::Main, std::string("Level not saved.\n") + describeImageStatus(status) + ".",
                                 "Error", Icon::Error);
}
