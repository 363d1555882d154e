#include "windows/selection_windows.h"

#include <optional>

#include "graphics/views.h"
#include "shell/refresh_views.h"
#include "shell/room_dialogs.h"
#include "shell/room_saving.h"
#include "windows/map_data_window.h"

namespace {

constexpr int SheetSide = 256;

// The sheet cell (16 x 16 pixels) under a pointer inside a 256 x 256 sheet, or nothing outside it.
std::optional<uint8_t> sheetCell(uint16_t x, uint16_t y) {
  if (x >= SheetSide || y >= SheetSide) return std::nullopt;
  return uint8_t(x / 16 + 16 * (y / 16));
}

WindowId objectWindow(ObjectSet set) {
  return set == ObjectSet::Set1 ? WindowId::ObjectSelection : WindowId::ObjectSelection2;
}

}  // namespace

void tileSelectionLeftClick(Editor& editor, uint16_t x, uint16_t y) {
  auto cell = sheetCell(x, y);
  if (!cell) return;
  editor.state.selectedTile = *cell;
  editor.state.selectionMode = Tile;
  refreshViews(editor);
}

void objectSelectionLeftClick(Editor& editor, ObjectSet set, uint16_t x, uint16_t y) {
  auto cell = sheetCell(x, y);
  if (!cell) return;
  editor.state.selectedObject = *cell;
  editor.state.selectionMode = set == ObjectSet::Set1 ? Object1 : Object2;
  refreshViews(editor);
}

void objectSelectionRightClick(Editor& editor, ObjectSet set, uint16_t x, uint16_t y) {
  auto cell = sheetCell(x, y);
  if (!cell) return;
  editor.platform->showMessage(objectWindow(set), objectCodeText(set, *cell), "Message", Icon::None);
}

void roomSelectionLeftClick(Editor& editor, uint16_t x, uint16_t y) {
  if (x >= RoomMapSide || y >= RoomMapSide) return;
  // A room that the user chose to save but that could not be saved keeps the editor where it is.
  if (!promptSaveIfChanged(editor)) return;
  EditorState& state = editor.state;
  // Rooms are 8 x 8 pixels on the map; the current room is read again when it is the one clicked.
  state.currentRoom = uint8_t(x / 8 + 16 * (y / 8));
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  loadRoom(state.romPath, editor.tables, state.currentRoom, editor.room);
  refreshViews(editor);
  refreshViews(editor);
}

void roomSelectionRightClick(Editor& editor) { openRoomProperties(editor); }
