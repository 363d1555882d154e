#include "windows/tool_windows.h"

#include <optional>

#include "graphics/sheet_assembly.h"
#include "graphics/views.h"
#include "shell/commands.h"
#include "shell/editor.h"
#include "shell/image_session.h"
#include "shell/room_dialogs.h"
#include "shell/room_saving.h"
#include "shell/undo_history.h"

namespace tolvane {


void toolWindowMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  const ToolWindowInfo* tool = toolWindowInfo(window);
  if (!tool) return;
  editor.state.windowPositions[tool->slot] = packWindowPosition(*editor.platform, x, y);
}

namespace {

// The room view's cells: 16 columns by 11 rows of 16 pixels. Rows 11 to 15 of the room lie outside it.
bool insideRoomView(uint16_t x, uint16_t y) { return x < RoomViewWidth && y < RoomViewHeight; }

size_t cellIndex(uint16_t x, uint16_t y) { return size_t(x / 16) + 16 * size_t(y / 16); }

}  // namespace

void mapDataLeftButtonDown(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  editor.state.painting = 1;
  paintStep(editor, x, y);
}

void mapDataMouseMoved(Editor& editor, uint16_t x, uint16_t y) {
  if (editor.state.painting == 1 && insideRoomView(x, y)) paintStep(editor, x, y);
}

void mapDataRightButtonDown(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  editor.platform->showMessage(WindowId::MapData, cellDescription(editor, x, y), "Message", Icon::None);
}

void mapDataMiddleButtonDown(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  EditorState& state = editor.state;
  const RoomCell& cell = editor.room.cells[cellIndex(x, y)];
  switch (state.selectionMode) {
    case SelectionMode::Tile: state.selectedTile = uint8_t(cell.tile); break;
    case SelectionMode::Object1: state.selectedObject = uint8_t(cell.objects & 0xFF); break;
    case SelectionMode::Object2: state.selectedObject = uint8_t(cell.objects >> 8); break;
    default: return;
  }
  refreshViews(editor);
}

void paintStep(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  EditorState& state = editor.state;
  strokePainting(editor);
  RoomCell& cell = editor.room.cells[cellIndex(x, y)];
  switch (state.selectionMode) {
    case SelectionMode::Tile: cell.tile = state.selectedTile; break;
    case SelectionMode::Object1: cell.objects = uint16_t((cell.objects & 0xFF00) | state.selectedObject); break;
    case SelectionMode::Object2: cell.objects = uint16_t((cell.objects & 0x00FF) | state.selectedObject << 8); break;
    default: break;  // a mode restored out of range writes nothing but still marks the room changed
  }
  // Painting ends on the left-most pixel column and the top pixel row, after the cell there is written.
  if (x == 0 || y == 0) state.painting = 0;
  markRoomChanged(editor);
  refreshViews(editor);
}

std::string cellDescription(const Editor& editor, uint16_t x, uint16_t y) {
  uint16_t objects = insideRoomView(x, y) ? editor.room.cells[cellIndex(x, y)].objects : 0xFFFF;
  return objectCodeText(ObjectSet::Set1, uint8_t(objects & 0xFF)) + "\n" +
         objectCodeText(ObjectSet::Set2, uint8_t(objects >> 8));
}

namespace {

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
  editor.state.selectionMode = SelectionMode::Tile;
  refreshViews(editor);
}

void objectSelectionLeftClick(Editor& editor, ObjectSet set, uint16_t x, uint16_t y) {
  auto cell = sheetCell(x, y);
  if (!cell) return;
  editor.state.selectedObject = *cell;
  editor.state.selectionMode = set == ObjectSet::Set1 ? SelectionMode::Object1 : SelectionMode::Object2;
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
  loadCurrentRoom(editor);
  clearHistory(editor);
  refreshViews(editor);
  refreshViews(editor);
}

void roomSelectionRightClick(Editor& editor) { openRoomProperties(editor); }



namespace {

std::string hexByte(unsigned value) { return hexText(value & 0xFF, 2); }

std::string mapDataText(const Editor& editor, uint16_t x, uint16_t y) {
  if (x >= RoomViewWidth || y >= RoomViewHeight) return "";
  unsigned column = x / 16, row = y / 16, index = column + 16 * row;
  const RoomCell& cell = editor.room.cells[index];
  std::string text = "Cell " + hexByte(index) + " (column " + std::to_string(column) + ", row " +
                     std::to_string(row) + ") | tile " + hexByte(cell.tile) +
                     comparedCellText(editor, uint8_t(index)) + " | object 1 " +
                     objectCodeText(ObjectSet::Set1, uint8_t(cell.objects & 0xFF)) + " | object 2 " +
                     objectCodeText(ObjectSet::Set2, uint8_t(cell.objects >> 8));
  if (roomHasNoData(editor.tables, editor.state.currentRoom)) text += " | from the room shown before";
  return text;
}

}  // namespace

std::string pointerText(const Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  if (window == WindowId::MapData) return mapDataText(editor, x, y);
  if (window == WindowId::RoomSelection) {
    if (x >= RoomMapSide || y >= RoomMapSide) return "";
    uint8_t room = uint8_t(x / 8 + 16 * (y / 8));
    return "Room " + hexByte(room) + (roomHasNoData(editor.tables, room) ? ": no data of its own" : "");
  }
  if (x >= SheetSide || y >= SheetSide) return "";
  uint8_t code = uint8_t(x / 16 + 16 * (y / 16));
  switch (window) {
    case WindowId::TileSelection: return "Tile " + hexByte(code);
    case WindowId::ObjectSelection: return "Object 1 " + objectCodeText(ObjectSet::Set1, code);
    case WindowId::ObjectSelection2: return "Object 2 " + objectCodeText(ObjectSet::Set2, code);
    default: return "";
  }
}

void showPointerStatus(Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  editor.platform->showStatus(StatusPart::Pointer, pointerText(editor, window, x, y));
}

void clearPointerStatus(Editor& editor) { editor.platform->showStatus(StatusPart::Pointer, ""); }

std::optional<SelectionFrame> selectionFrame(const EditorState& state, WindowId window) {
  switch (window) {
    case WindowId::TileSelection: return SelectionFrame{state.selectedTile, state.selectionMode == SelectionMode::Tile};
    case WindowId::ObjectSelection:
      if (state.selectionMode != SelectionMode::Object1) return std::nullopt;
      return SelectionFrame{state.selectedObject, true};
    case WindowId::ObjectSelection2:
      if (state.selectionMode != SelectionMode::Object2) return std::nullopt;
      return SelectionFrame{state.selectedObject, true};
    default: return std::nullopt;
  }
}

}  // namespace tolvane
