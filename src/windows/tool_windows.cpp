#include "windows/tool_windows.h"

#include <algorithm>
#include <optional>

#include "graphics/sheet_assembly.h"
#include "graphics/views.h"
#include "shell/editing/canvas_tools.h"
#include "shell/editing/cell_clipboard.h"
#include "shell/commands.h"
#include "shell/editing/editing_tools.h"
#include "shell/editor.h"
#include "shell/session/image_session.h"
#include "shell/level/room_dialogs.h"
#include "shell/level/level_saving.h"
#include "shell/level/room_saving.h"
#include "shell/editing/undo_history.h"

namespace tolvane {


void toolWindowMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  const ToolWindowInfo* tool = toolWindowInfo(window);
  if (!tool) return;
  // At a zoom the desk is scaled whole: the place kept is the unzoomed one, the frame's origin divided back.
  int zoom = editor.platform->zoom();
  // The frame and caption are not scaled, so they are taken off before the division and put back
  // after it. At zoom 2 with a frame 3 wide, x = 203 gives 200, then 100, then 103. At zoom 1 the
  // position is kept as it came.
  if (zoom > 1) {
    FrameMetrics metrics = editor.platform->frameMetrics();
    // A frame pushed past the left or top edge of the desk counts as 0; a negative value would not
    // survive the conversion to uint16_t.
    int frameX = std::max(0, x - metrics.dialogFrameWidth), frameY = std::max(0, y - metrics.dialogFrameHeight - metrics.captionHeight);
    x = uint16_t(frameX / zoom + metrics.dialogFrameWidth);
    y = uint16_t(frameY / zoom + metrics.dialogFrameHeight + metrics.captionHeight);
  }
  editor.state.windowPositions[tool->slot] = packWindowPosition(*editor.platform, x, y);
}

namespace {

// The room view's cells: 16 columns by 11 rows of 16 pixels. Rows 11 to 15 of the room lie outside it.
bool insideRoomView(uint16_t x, uint16_t y) { return x < RoomViewWidth && y < RoomViewHeight; }

// Cells are stored row by row, 16 to a row: pixel (35, 20) is column 2, row 1, index 18. The
// visible rows end at index 175.
size_t cellIndex(uint16_t x, uint16_t y) { return size_t(x / 16) + 16 * size_t(y / 16); }

// Does no range check; the handlers test insideRoomView before they call it.
CellPoint cellAt(uint16_t x, uint16_t y) { return CellPoint{x / 16, y / 16}; }

}  // namespace

void mapDataLeftButtonDown(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  if (levelHeld(editor)) return;
  ToolState& tools = editor.tools;
  tools.mapPointer = cellAt(x, y);
  tools.lastClick = cellAt(x, y);
  // A block being pasted is placed by the click, whatever the tool.
  if (tools.floating) return placeFloatingBlock(editor, cellAt(x, y));
  if (tools.tool == Tool::Select) return startSelecting(editor, cellAt(x, y));
  if (tools.tool == Tool::Fill) return fillFrom(editor, cellAt(x, y));
  tools.message.clear();
  editor.state.painting = 1;
  tools.strokeCell.reset();
  paintStep(editor, x, y);
}

void mapDataMouseMoved(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  ToolState& tools = editor.tools;
  // Compared before mapPointer is overwritten. An empty mapPointer differs from every cell, so the
  // first move after entering the window counts as a change.
  bool cellChanged = tools.mapPointer != cellAt(x, y);
  tools.mapPointer = cellAt(x, y);
  // A floating block comes first and a selection under way second, so neither can paint by
  // accident while painting is still 1.
  if (tools.floating) {
    if (cellChanged) showOverlays(editor);
  } else if (tools.selectFrom) {
    stretchSelection(editor, cellAt(x, y));
  } else if (editor.state.painting == 1) {
    paintStep(editor, x, y);
  }
}

void mapDataRightButtonDown(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  editor.tools.lastClick = cellAt(x, y);
  editor.platform->showMessage(WindowId::MapData, cellDescription(editor, x, y), "Message", Icon::None);
}

// Picks the code under the pointer up as the selection of the current mode; the cell and the mode
// stay as they are.
void mapDataMiddleButtonDown(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  EditorState& state = editor.state;
  const RoomCell& cell = editor.room.cells[cellIndex(x, y)];
  switch (state.selectionMode) {
    case SelectionMode::Tile: state.selectedTile = uint8_t(cell.tile); break;
    case SelectionMode::Object1: state.selectedObject = uint8_t(cell.objects & 0xFF); break;
    case SelectionMode::Object2: state.selectedObject = uint8_t(cell.objects >> 8); break;
    // An out-of-range mode leaves the brush alone as well and skips the redraw.
    default: return;
  }
  // One cell was picked, so a larger brush left from a sheet drag must not go on painting its
  // neighbours in the sheet.
  editor.tools.brushWidth = editor.tools.brushHeight = 1;
  refreshViews(editor);
}

namespace {

// The brush's block of sheet codes with its top-left one at `at`; cells past the room's edges are dropped.
void paintBrushInRoom(Editor& editor, CellPoint at) {
  for (int row = 0; row < editor.tools.brushHeight; ++row) {
    for (int column = 0; column < editor.tools.brushWidth; ++column) {
      CellPoint target{at.column + column, at.row + row};
      std::optional<uint8_t> code = brushCode(editor, column, row);
      if (!code || !RoomCells.contains(target)) continue;
      // A mode restored out of range writes nothing but still marks the room changed.
      writeLayerCode(editor.room.cells[size_t(target.column + 16 * target.row)], editor.state.selectionMode, *code);
    }
  }
}

}  // namespace

void paintStep(Editor& editor, uint16_t x, uint16_t y) {
  if (!insideRoomView(x, y)) return;
  EditorState& state = editor.state;
  strokePainting(editor);
  // Every cell on the line from the stroke's last cell is painted, so that a fast drag leaves no gaps.
  CellPoint at = cellAt(x, y);
  CellPoint from = editor.tools.strokeCell.value_or(at);
  std::vector<CellPoint> line = cellsOnLine(from, at);
  for (CellPoint cell : line) paintBrushInRoom(editor, cell);
  editor.tools.strokeCell = at;
  // Painting ends on the left-most pixel column and the top pixel row, after the cell there is written.
  if (x == 0 || y == 0) {
    state.painting = 0;
    editor.tools.strokeCell.reset();
  }
  markRoomChanged(editor);
  int left = std::min(from.column, at.column), top = std::min(from.row, at.row);
  int right = std::min(RoomColumns, std::max(from.column, at.column) + editor.tools.brushWidth);
  int bottom = std::min(RoomRows, std::max(from.row, at.row) + editor.tools.brushHeight);
  CellRect touched{left, top, right - left, bottom - top};
  editor.platform->levelCellsChanged(state.currentRoom, touched);
  refreshRoomCells(editor, touched);
}

std::string cellDescription(const Editor& editor, uint16_t x, uint16_t y) {
  // Outside the view 0xFFFF stands in, so both lines read "FF: Nothing."
  uint16_t objects = insideRoomView(x, y) ? editor.room.cells[cellIndex(x, y)].objects : 0xFFFF;
  return objectCodeText(ObjectSet::Set1, uint8_t(objects & 0xFF)) + "\n" +
         objectCodeText(ObjectSet::Set2, uint8_t(objects >> 8));
}

namespace {

// The sheet cell (16 x 16 pixels) under a pointer inside a 256 x 256 sheet, or nothing outside it.
std::optional<uint8_t> sheetCell(uint16_t x, uint16_t y) {
  if (x >= SheetSide || y >= SheetSide) return std::nullopt;
  // The last pixel, (255, 255), gives 15 + 240 = 255, so the result fits a byte.
  return uint8_t(x / 16 + 16 * (y / 16));
}

WindowId objectWindow(ObjectSet set) {
  return set == ObjectSet::Set1 ? WindowId::ObjectSelection : WindowId::ObjectSelection2;
}

// A press in a sheet selects one code; a drag from it selects a block (sheetPointerMoved).
void startBrush(Editor& editor, uint8_t cell) {
  editor.tools.brushWidth = editor.tools.brushHeight = 1;
  // The fixed corner of a later drag. Callers set the code and mode before this function, because
  // its redraw already shows them.
  editor.tools.sheetFrom = cell;
  refreshViews(editor);
}

}  // namespace

void tileSelectionLeftClick(Editor& editor, uint16_t x, uint16_t y) {
  auto cell = sheetCell(x, y);
  if (!cell) return;
  editor.state.selectedTile = *cell;
  editor.state.selectionMode = SelectionMode::Tile;
  startBrush(editor, *cell);
}

void objectSelectionLeftClick(Editor& editor, ObjectSet set, uint16_t x, uint16_t y) {
  auto cell = sheetCell(x, y);
  if (!cell) return;
  // Both object sets share selectedObject, so only the mode tells which set the code belongs to.
  // The selected tile is kept apart and survives this click.
  editor.state.selectedObject = *cell;
  editor.state.selectionMode = set == ObjectSet::Set1 ? SelectionMode::Object1 : SelectionMode::Object2;
  startBrush(editor, *cell);
}

void sheetPointerMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  ToolState& tools = editor.tools;
  auto cell = sheetCell(x, y);
  auto frame = selectionFrame(editor, window);
  // A drag that strays into another sheet is ignored: selectionFrame reports an active frame only
  // for the sheet of the current mode.
  if (!tools.sheetFrom || !cell || !frame || !frame->active) return;
  CellRect block = CellRect::spanning({*tools.sheetFrom & 15, *tools.sheetFrom >> 4}, {*cell & 15, *cell >> 4});
  // The block's top-left cell becomes the selected code, whichever way the drag went, because
  // paintStep lays the brush out from there. Column 1, row 2 gives 33, which is 0x21.
  uint8_t first = uint8_t(block.column + 16 * block.row);
  uint8_t& selected = window == WindowId::TileSelection ? editor.state.selectedTile : editor.state.selectedObject;
  // The first move after a press often stays in the pressed cell, where the block is still 1 x 1
  // and needs no redraw.
  if (selected == first && tools.brushWidth == block.width && tools.brushHeight == block.height) return;
  selected = first;
  tools.brushWidth = uint8_t(block.width);
  tools.brushHeight = uint8_t(block.height);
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
  if (!mayLeaveRoom(editor)) return;
  EditorState& state = editor.state;
  // Rooms are 8 x 8 pixels on the map; the current room is read again when it is the one clicked.
  state.currentRoom = uint8_t(x / 8 + 16 * (y / 8));
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  loadCurrentRoom(editor);
  clearHistory(editor);
  refreshViews(editor);
  refreshViews(editor);
}

void roomSelectionRightClick(Editor& editor) {
  if (!levelHeld(editor)) openRoomProperties(editor);
}



namespace {

std::string hexByte(unsigned value) { return hexText(value & 0xFF, 2); }

// An object code as the status bar shows it: with its description when it has one of its own (the default one
// would take the room of everything else).
std::string pointerObjectText(ObjectSet set, uint8_t code) {
  std::string_view text = objectDescription(set, code);
  return text == UnknownObjectText ? hexByte(code) : objectCodeText(set, code);
}

std::string mapDataText(const Editor& editor, uint16_t x, uint16_t y) {
  if (x >= RoomViewWidth || y >= RoomViewHeight) return "";
  unsigned column = x / 16, row = y / 16, index = column + 16 * row;
  const RoomCell& cell = editor.room.cells[index];
  return "Cell " + hexByte(index) + " (column " + std::to_string(column) + ", row " +
                     std::to_string(row) + ") | tile " + hexByte(cell.tile) +
                     comparedCellText(editor, uint8_t(index)) + " | object 1 " +
                     pointerObjectText(ObjectSet::Set1, uint8_t(cell.objects & 0xFF)) + " | object 2 " +
                     pointerObjectText(ObjectSet::Set2, uint8_t(cell.objects >> 8));
}

}  // namespace

std::string pointerText(const Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  if (window == WindowId::MapData) return mapDataText(editor, x, y);
  if (window == WindowId::RoomSelection) {
    if (x >= RoomMapSide || y >= RoomMapSide) return "";
    uint8_t room = uint8_t(x / 8 + 16 * (y / 8));
    return "Room 0x" + hexByte(room) + (roomHasNoData(editor.tables, room) ? ": empty, no data of its own" : "");
  }
  if (x >= SheetSide || y >= SheetSide) return "";
  uint8_t code = uint8_t(x / 16 + 16 * (y / 16));
  switch (window) {
    case WindowId::TileSelection: return "Tile " + hexByte(code);
    case WindowId::ObjectSelection: return "Object 1 " + pointerObjectText(ObjectSet::Set1, code);
    case WindowId::ObjectSelection2: return "Object 2 " + pointerObjectText(ObjectSet::Set2, code);
    default: return "";
  }
}

void showPointerStatus(Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  // Keeps the place together with the function that words it, which is enough to renew the text
  // without another pointer event.
  editor.pointer = PointerPlace{window, x, y, &pointerText};
  editor.platform->showStatus(StatusPart::Pointer, pointerText(editor, window, x, y));
}

void clearPointerStatus(Editor& editor) {
  editor.pointer.reset();
  editor.platform->showStatus(StatusPart::Pointer, "");
}

void toolPointerMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  ToolState& tools = editor.tools;
  int side = window == WindowId::RoomSelection ? 8 : 16;
  // Map Data's left and top pixel edges end painting, so reaching them counts as a move of its own.
  bool edge = window == WindowId::MapData && (x == 0 || y == 0);
  // Columns stay below 64 and the cell part below 65536, so no two places share a key. In Map Data
  // (5, 20) gives 64 and (0, 20) gives 65600, so the move onto the edge gets through although the
  // cell is the same.
  int key = x / side + 64 * (y / side) + (edge ? 1 << 16 : 0);
  if (tools.pointerWindow == int(window) && tools.pointerKey == key) return;
  tools.pointerWindow = int(window);
  tools.pointerKey = key;
  if (window == WindowId::MapData)
    mapDataMouseMoved(editor, x, y);
  else if (window != WindowId::RoomSelection)
    sheetPointerMoved(editor, window, x, y);
  // Comes after the handlers, so the text describes the cell as just painted.
  showPointerStatus(editor, window, x, y);
}

void toolPointerLeft(Editor& editor, WindowId window) {
  ToolState& tools = editor.tools;
  // Makes the next move count as new even when the pointer returns to the same cell.
  tools.pointerWindow = -1;
  if (window == WindowId::MapData && tools.mapPointer) {
    // Emptied before the redraw, so that the overlays are drawn without a pointer place. Only a
    // floating block needs that redraw.
    tools.mapPointer.reset();
    if (tools.floating) showOverlays(editor);
  }
  clearPointerStatus(editor);
}

std::optional<SelectionFrame> selectionFrame(const Editor& editor, WindowId window) {
  const EditorState& state = editor.state;
  // The brush's block is framed in the sheet of the mode that paints it; the kept tile is one cell.
  SelectionFrame brush{state.selectedObject, true, editor.tools.brushWidth, editor.tools.brushHeight};
  switch (window) {
    case WindowId::TileSelection:
      // In an object mode the tile sheet still frames the kept tile, but as inactive, which also
      // stops sheetPointerMoved from stretching it.
      if (state.selectionMode != SelectionMode::Tile) return SelectionFrame{state.selectedTile, false};
      brush.cell = state.selectedTile;
      return brush;
    case WindowId::ObjectSelection:
      // No frame here in other modes: selectedObject may then hold a code chosen in the other set.
      if (state.selectionMode != SelectionMode::Object1) return std::nullopt;
      return brush;
    case WindowId::ObjectSelection2:
      if (state.selectionMode != SelectionMode::Object2) return std::nullopt;
      return brush;
    default: return std::nullopt;
  }
}

}  // namespace tolvane
