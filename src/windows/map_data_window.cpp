#include "windows/map_data_window.h"

#include "graphics/views.h"
#include "shell/refresh_views.h"
#include "windows/object_descriptions.h"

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

void paintStep(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  EditorState& state = editor.state;
  RoomCell& cell = editor.room.cells[cellIndex(x, y)];
  switch (state.selectionMode) {
    case Tile: cell.tile = state.selectedTile; break;
    case Object1: cell.objects = uint16_t((cell.objects & 0xFF00) | state.selectedObject); break;
    case Object2: cell.objects = uint16_t((cell.objects & 0x00FF) | state.selectedObject << 8); break;
    default: break;  // a mode restored out of range writes nothing but still marks the room changed
  }
  // Painting ends on the left-most pixel column and the top pixel row, after the cell there is written.
  if (x == 0 || y == 0) state.painting = 0;
  if (state.mapChanged == 0) editor.platform->setWindowTitle(WindowId::MapData, MapDataChangedTitle);
  state.mapChanged = 1;
  refreshViews(editor);
}

std::string cellDescription(const Editor& editor, uint16_t x, uint16_t y) {
  uint16_t objects = insideRoomView(x, y) ? editor.room.cells[cellIndex(x, y)].objects : 0xFFFF;
  return objectCodeText(ObjectSet::Set1, uint8_t(objects & 0xFF)) + "\n" +
         objectCodeText(ObjectSet::Set2, uint8_t(objects >> 8));
}
