/*
 * Builds two status texts from the editor's current state and hands them to the platform as
 * separate parts, place and selection. The place text joins level name and room number, then adds
 * at most one note on missing data and, independently, the read-only note. Nothing is cached here,
 * so a change shows only after showStateStatus runs again.
 */
#include "shell/status_bar.h"

#include <cstdio>

namespace tolvane {

namespace {

std::string hexByte(uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

}  // namespace

// Levels 2 up to the one before the last are numbered from 1, so level 2 gives "Level 1".
std::string levelName(uint8_t level) {
  if (level == 0) return "World Map";
  if (level == 1) return "Caves";
  if (level == LevelCount - 1) return "Final";
  return "Level " + std::to_string(level - 1);
}

// One empty pointer is enough, even when the other points at data.
bool roomHasNoData(const LevelTables& tables, uint8_t room) {
  return tables.roomTilePointers[room] == EmptyRoomOffset || tables.roomObjectPointers[room] == EmptyRoomOffset;
}

std::string placeText(const Editor& editor) {
  uint8_t room = editor.state.currentRoom;
  std::string text = levelName(editor.state.currentLevel) + ", room " + hexByte(room);
  const LevelTables& tables = editor.tables;
  // The order matters: the room's pointers mean something only once the tables are loaded, so
  // roomHasNoData is asked last.
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded)
    text += ": the level's room tables could not be read from the image; nothing of it can be saved";
  else if (editor.roomUnread)
    text += " could not be read from the image (move to it again to read it); it cannot be saved";
  else if (roomHasNoData(editor.tables, room))
    text += " has no data of its own (the cells shown are still those of the room before); Create New Room gives "
            "it space";
  if (editor.readOnly) text += " (read-only: another editor has the image)";
  return text;
}

std::string selectionText(const EditorState& state) {
  switch (state.selectionMode) {
    case SelectionMode::Tile: return "Painting tile " + hexByte(state.selectedTile);
    case SelectionMode::Object1: return "Painting object 1 code " + hexByte(state.selectedObject);
    case SelectionMode::Object2: return "Painting object 2 code " + hexByte(state.selectedObject);
    // A mode outside the three named ones is shown by its number.
    default: return "Painting nothing (selection mode " + std::to_string(state.selectionMode) + ")";
  }
}

void showStateStatus(Editor& editor) {
  if (!editor.platform) return;
  editor.platform->showStatus(StatusPart::Place, placeText(editor));
  editor.platform->showStatus(StatusPart::Selection, selectionText(editor.state));
}

}  // namespace tolvane
