/*
 * Keeps one 16-bit picture of a level's 256 rooms, laid out 16 by 16, and turns parts of it into
 * 32-bit screen pixels at a zoom. updateLevelCanvas reads rooms not yet read, redraws the rooms
 * asked for and marks the others stale when they have changed. What was last drawn (cells,
 * emptiness and a picture key per cell) is kept in the canvas, so an ordinary update touches just
 * the cells whose key differs. sampleLevelCanvas then reads those pixels, so an update has to come
 * first.
 */
#include "windows/level_canvas.h"

#include <algorithm>
#include <cstring>

#include "graphics/display_colours.h"
#include "shell/editing/level_edits.h"
#include "shell/level/room_lists.h"

namespace tolvane {

// A zoom that is not among the steps counts as step index 3 before the direction is applied. At
// either end the clamp returns the same step again.
int nextCanvasZoom(int eighths, int direction) {
  auto at = std::find(CanvasZoomSteps.begin(), CanvasZoomSteps.end(), eighths);
  int index = at == CanvasZoomSteps.end() ? 3 : int(at - CanvasZoomSteps.begin());
  return CanvasZoomSteps[size_t(std::clamp(index + direction, 0, int(CanvasZoomSteps.size()) - 1))];
}

namespace {

// The sheet and code of a cell's top layer, as drawRoomView layers it (object set 2 over set 1 over the tile).
uint16_t cellKey(const RoomCell& cell, bool showObjects1, bool showObjects2) {
  // The low byte is the code in set 1 and the high byte the code in set 2, with 0xFF for no
  // object: 0xFF12 gives set 1 code 0x12 and nothing from set 2.
  uint8_t set1 = uint8_t(cell.objects), set2 = uint8_t(cell.objects >> 8);
  if (showObjects2 && set2 != 0xFF) return PictureKey::cell(2, set2);
  if (showObjects1 && set1 != 0xFF) return PictureKey::cell(1, set1);
  return PictureKey::cell(0, uint8_t(cell.tile));
}

void drawCell(const Views& views, LevelCanvas& canvas, int room, int cell, uint16_t key) {
  uint16_t* corner = &canvas.pixels[size_t(((room >> 4) * RoomViewHeight + (cell >> 4) * 16) * CanvasWidth +
                                           (room & 15) * RoomViewWidth + (cell & 15) * 16)];
  if (key == EmptyRoomKey) {
    for (int y = 0; y < 16; ++y) std::fill_n(corner + y * CanvasWidth, 16, uint16_t(0));
    return;
  }
  const Sheet* sheets[] = {&views.tileSheet, &views.objectSheet1, &views.objectSheet2};
  // The key's high byte is the sheet's number plus one, so 2 picks objectSheet1. The empty key has
  // to be dealt with before this lookup.
  const Sheet& sheet = *sheets[(key >> 8) - 1];
  int code = key & 0xFF;
  // Sheets hold 16 pictures a row: code 0x5A starts at x 160, y 80.
  const uint16_t* from = &sheet[size_t((code >> 4) * 16 * SheetSide + (code & 15) * 16)];
  for (int y = 0; y < 16; ++y) std::copy_n(from + y * SheetSide, 16, corner + y * CanvasWidth);
}

// Grows `area` by a cell of a room.
void include(PictureArea& area, int room, int cell) {
  int x = (room & 15) * RoomViewWidth + (cell & 15) * 16, y = (room >> 4) * RoomViewHeight + (cell >> 4) * 16;
  // An empty area takes the cell as it is; a union would drag in the area's own meaningless
  // corner.
  if (area.empty()) {
    area = {x, y, 16, 16};
    return;
  }
  // The far edges are taken before x and y move, since they depend on the old corner: x 32, width
  // 16 joined with a cell at 0 gives right 48, then x 0, width 48.
  int right = std::max(area.x + area.width, x + 16), bottom = std::max(area.y + area.height, y + 16);
  area.x = std::min(area.x, x);
  area.y = std::min(area.y, y);
  area.width = right - area.x;
  area.height = bottom - area.y;
}

// The rooms whose image cells are not read yet (none at first, the level's after a write) are read through one
// open of the image, not one each.
void readUnreadRooms(Editor& editor) {
  const LevelCells& cells = editor.levelCells;
  bool due = false;
  for (int room = 0; room < 256 && !due; ++room)
    due = room != editor.state.currentRoom && !cells.unsaved[size_t(room)] &&
          !cells.image[size_t(room)] && !roomHasNoData(editor.tables, uint8_t(room));
  if (!due || !editor.files) return;
  // If the image does not open, the rooms stay unread and the next update tries again.
  if (std::optional<ImageFile> image = ImageFile::open(*editor.files, editor.state.romPath, ImageAccess::ReadOnly))
    readLevelCells(editor, *image);
}

// Whether a room's cells or emptiness differ from what it was drawn from.
bool roomDiffers(Editor& editor, const LevelCanvas& canvas, int room) {
  const RoomData& data = levelRoomCells(editor, uint8_t(room));
  bool empty = isEmptyRoom(editor.tables, editor.state.currentLevel, uint8_t(room));
  return empty != canvas.drawnEmpty[size_t(room)] ||
         std::memcmp(canvas.drawnCells[size_t(room)].data(), data.cells.data(), sizeof canvas.drawnCells[0]) != 0;
}

// Redraws the cells of a room whose picture changed (all of them with redrawAll).
void updateRoom(Editor& editor, LevelCanvas& canvas, int room, bool redrawAll, PictureArea& changed) {
  if (!redrawAll && !roomDiffers(editor, canvas, room)) return;
  const RoomData& data = levelRoomCells(editor, uint8_t(room));
  bool empty = isEmptyRoom(editor.tables, editor.state.currentLevel, uint8_t(room));
  // Recorded even when no key changes, as when an object of a hidden set is edited; otherwise the
  // room would count as different at every update.
  std::copy_n(data.cells.begin(), RoomViewCells, canvas.drawnCells[size_t(room)].begin());
  canvas.drawnEmpty[size_t(room)] = empty;
  auto& keys = canvas.keys[size_t(room)];
  for (int cell = 0; cell < RoomViewCells; ++cell) {
    uint16_t key = empty ? EmptyRoomKey : cellKey(data.cells[size_t(cell)], canvas.showObjects1, canvas.showObjects2);
    if (!redrawAll && key == keys[size_t(cell)]) continue;
    keys[size_t(cell)] = key;
    drawCell(editor.views, canvas, room, cell, key);
    include(changed, room, cell);
  }
}

}  // namespace

PictureArea updateLevelCanvas(Editor& editor, LevelCanvas& canvas, bool sheetsRebuilt,
                              const std::bitset<256>& now) {
  const OptionFlags& options = editor.state.options;
  bool showObjects1 = options.isOne(OptionFlags::showObjects1), showObjects2 = options.isOne(OptionFlags::showObjects2);
  bool redrawAll = sheetsRebuilt || !canvas.pixels || canvas.level != editor.state.currentLevel ||
                   showObjects1 != canvas.showObjects1 || showObjects2 != canvas.showObjects2;
  // The new pixels are uninitialised, but redrawAll was worked out while the pointer was still
  // null, so every room starts out stale.
  if (!canvas.pixels) canvas.pixels.reset(new uint16_t[size_t(CanvasWidth) * CanvasHeight]);
  canvas.showObjects1 = showObjects1;
  canvas.showObjects2 = showObjects2;
  canvas.level = editor.state.currentLevel;
  if (redrawAll) canvas.stale.set();
  readUnreadRooms(editor);
  PictureArea changed;
  for (int room = 0; room < 256; ++room) {
    if (now[size_t(room)]) {
      // A stale room is redrawn whole, because its keys may match while its pixels come from old
      // sheets or another level.
      updateRoom(editor, canvas, room, canvas.stale[size_t(room)], changed);
      canvas.stale.reset(size_t(room));
    } else if (!canvas.stale[size_t(room)] && roomDiffers(editor, canvas, room)) {
      // A changed room outside `now` is just marked; its pixels stay old and it adds nothing to
      // the returned area until a later call asks for it.
      canvas.stale.set(size_t(room));
    }
  }
  return changed;
}

namespace {

// One row of screen pixels from one row of level pixels: at 100 % a conversion, above it each level pixel
// repeated, below it every (8 / eighths)-th; plain loops, which the compiler turns into vector code.
void sampleRow(const uint16_t* from, int eighths, int x, int width, uint32_t* to) {
  if (eighths == CanvasActualSize) {
    from += x;
    for (int i = 0; i < width; ++i) to[i] = displayPixel(from[i]);
  } else if (eighths > CanvasActualSize) {
    // With 16 eighths the factor is 2, so screen column 5 shows level column 2.
    int factor = eighths / CanvasActualSize;
    for (int i = 0; i < width; ++i) to[i] = displayPixel(from[(x + i) / factor]);
  } else {
    int step = CanvasActualSize / eighths;
    for (int i = 0; i < width; ++i) to[i] = displayPixel(from[(x + i) * step]);
  }
}

}  // namespace

void sampleLevelCanvas(const LevelCanvas& canvas, int eighths, int x, int y, int width, int height, uint32_t* out,
                       int stride) {
  if (!canvas.pixels || x < 0 || y < 0) return;
  // The request is clipped to the zoomed canvas; output pixels beyond its edge are left unwritten.
  width = std::min(width, zoomedCanvasWidth(eighths) - x);
  height = std::min(height, zoomedCanvasHeight(eighths) - y);
  // No row has this value, so the first row is sampled and never copied from before `out`.
  int previousY = -1;
  for (int row = 0; row < height; ++row) {
    int levelY = (y + row) * CanvasActualSize / eighths;
    // The stride counts 32-bit pixels, not bytes.
    uint32_t* to = out + size_t(row) * size_t(stride);
    // Above 100 % successive screen rows show one level row: it is sampled once and copied.
    if (levelY == previousY) std::copy_n(to - stride, width, to);
    else sampleRow(&canvas.pixels[size_t(levelY) * CanvasWidth], eighths, x, width, to);
    previousY = levelY;
  }
}

CanvasRoomMarks canvasRoomMarks(const Editor& editor, uint8_t room) {
  CanvasRoomMarks marks;
  marks.number = "0x" + hexText(room, 2);
  marks.empty = isEmptyRoom(editor.tables, editor.state.currentLevel, room);
  marks.current = room == editor.state.currentRoom;
  uint8_t exits = editor.tables.exits[room];
  for (int bit = 0; bit < 4; ++bit) marks.exits[size_t(bit)] = (exits >> bit & 1) != 0;
  marks.differs = editor.compare.on && editor.compare.markedRooms[room];
  marks.found = markedRooms(editor)[room];
  marks.changed = roomHasUnsavedCells(editor, room);
  return marks;
}

std::optional<uint8_t> canvasRoomAt(int x, int y) {
  // Positions are in level pixels, not zoomed ones. The bounds keep row and column within 0 to 15,
  // so they fit the two halves of the room number: column 3, row 2 is room 0x23.
  if (x < 0 || y < 0 || x >= CanvasWidth || y >= CanvasHeight) return std::nullopt;
  return uint8_t((y / RoomViewHeight) << 4 | x / RoomViewWidth);
}

}  // namespace tolvane
