/*
 * Turns a pointer position into status text and the editor's selection into a frame. pointerText
 * picks the grid by window, 16-pixel cells for Map Data and the sheets and 8-pixel squares for the
 * room map, and gives an empty text outside the picture. showPointerStatus hands that text to the
 * platform, so a position outside has the same effect as clearPointerStatus. selectionFrame needs
 * only the selection mode and the selected codes.
 */
#include "windows/view_overlays.h"

#include <cstdio>

#include "graphics/sheet_assembly.h"
#include "graphics/views.h"
#include "shell/status_bar.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

std::string hexByte(unsigned value) {
  // Two digits and the terminator fit because the mask keeps the value to one byte; 0x12F would
  // give 2F.
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string mapDataText(const Editor& editor, uint16_t x, uint16_t y) {
  if (x >= RoomViewWidth || y >= RoomViewHeight) return "";
  // Pixel (40, 20) is column 2, row 1, so index 18, which the text shows as 12.
  unsigned column = x / 16, row = y / 16, index = column + 16 * row;
  const RoomCell& cell = editor.room.cells[index];
  std::string text = "Cell " + hexByte(index) + " (column " + std::to_string(column) + ", row " +
                     std::to_string(row) + ") | tile " + hexByte(cell.tile) + " | object 1 " +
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
    // Sixteen 8-pixel squares a row: (60, 57) gives 7 + 16 * 7 = 119, room 0x77.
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
    // This frame stays in the object modes, only no longer active; an object sheet has none
    // outside its own mode.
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
