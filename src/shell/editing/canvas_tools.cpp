/*
 * Lets the user paint, fill, select, copy, paste and delete on a canvas showing the whole level,
 * across room borders. The pointer handlers choose between a floating block, a selection drag,
 * Fill and a brush stroke. Cell changes go through a LevelCellWriter, which collects them in
 * copies of the rooms and puts them into the editor only at commit(). Paste, Fill and Delete
 * Objects are each wrapped by editLevel as one undo step, while a stroke commits at each paint
 * step and carries on from strokeAt until the button is released.
 */
#include "shell/editing/canvas_tools.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "shell/editing/cell_clipboard.h"
#include "shell/editing/editing_tools.h"
#include "shell/editing/level_edits.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

// The cells an edit writes across the level: the rooms it touches are copied once, written, and set together,
// so that each room's change reaches the platform as one rectangle. Cells of rooms that may not be painted are
// passed over and said once.
class LevelCellWriter {
public:
  explicit LevelCellWriter(Editor& editor) : editor_(editor) {}

  RoomCell* cell(int x, int y) {
    // Tested while still int, since narrowing to uint16_t would turn -1 into 65535. Callers rely
    // on the null to drop the parts of a brush or block that reach past the level's edge.
    if (x < 0 || y < 0 || x >= LevelColumns || y >= LevelRows) return nullptr;
    LevelCell at{uint16_t(x), uint16_t(y)};
    uint8_t room = at.room();
    // A refused room stays null and is asked about again for its next cell, which is why passed_
    // is searched before the room is added.
    if (!rooms_[room]) {
      if (!mayPaintRoom(editor_, room)) {
        if (std::find(passed_.begin(), passed_.end(), room) == passed_.end()) passed_.push_back(room);
        return nullptr;
      }
      rooms_[room] = std::make_unique<RoomData>(levelRoomCells(editor_, room));
      order_.push_back(room);
    }
    // Points into the writer's copy, which stays in place as long as the writer lives; nothing
    // written here reaches the editor before commit().
    return &rooms_[room]->cells[at.index()];
  }

  // Sets every touched room; answers the cells of the current room that changed (itself painted, or a room
  // sharing its data).
  CellRect commit() {
    // Copied before the rooms are set, because setting them may change the current room and the
    // answer is the difference.
    RoomData before = editor_.room;
    for (uint8_t room : order_) setRoomCells(editor_, room, *rooms_[room]);
    tellPassedOver(editor_, passed_);
    return changedCells(before, editor_.room);
  }

private:
  Editor& editor_;
  std::array<std::unique_ptr<RoomData>, 256> rooms_;
  // The rooms copied so far, in order of first touch, so commit() need not search all 256.
  std::vector<uint8_t> order_;
  std::vector<uint8_t> passed_;
};

// After a change on the canvas: Map Data is composed and repainted again only where the current room changed,
// as its own paint step does; the canvas was told the cells, the marks and the status bar follow.
void showCanvasChange(Editor& editor, const CellRect& currentRoomChanged) {
  if (!currentRoomChanged.empty())
    refreshRoomCells(editor, currentRoomChanged);
  else
    showStateStatus(editor);
  if (editor.platform) editor.platform->unsavedRoomsChanged();
}

void paintBrushAt(Editor& editor, LevelCellWriter& writer, LevelCell at) {
  // The given cell is the brush's top left corner. A place in the brush without a code leaves the
  // level's cell as it is.
  for (int row = 0; row < editor.tools.brushHeight; ++row)
    for (int column = 0; column < editor.tools.brushWidth; ++column) {
      std::optional<uint8_t> code = brushCode(editor, column, row);
      if (!code) continue;
      if (RoomCell* cell = writer.cell(at.x + column, at.y + row))
        writeLayerCode(*cell, editor.state.selectionMode, *code);
    }
}

// One paint step: the brush at every cell of the line from the stroke's last cell to this one.
void paintLine(Editor& editor, LevelCell to) {
  strokePainting(editor);
  LevelCellWriter writer(editor);
  // On a stroke's first step strokeAt is empty, so the line is the clicked cell alone. Later lines
  // begin on the cell painted last, which just receives the same codes again.
  LevelCell from = editor.levelCells.strokeAt.value_or(to);
  for (CellPoint point : cellsOnLine({from.x, from.y}, {to.x, to.y}))
    paintBrushAt(editor, writer, LevelCell{uint16_t(point.column), uint16_t(point.row)});
  editor.levelCells.strokeAt = to;
  showCanvasChange(editor, writer.commit());
}

// Runs a change of level cells as one undo step.
void editLevel(Editor& editor, const std::string& name, const std::function<void(LevelCellWriter&)>& change) {
  // Cleared once for each edit here and once for each stroke in canvasLeftButtonDown, not at each
  // paint step.
  editor.levelCells.passedOverTold = false;
  // The undo step must begin before commit() changes the rooms and be recorded after it; change()
  // itself only fills the writer's copies.
  LevelEditStep step = beginLevelEdit(editor);
  LevelCellWriter writer(editor);
  change(writer);
  CellRect current = writer.commit();
  recordLevelEdit(editor, name, std::move(step));
  showCanvasChange(editor, current);
}

void placeBlockOnCanvas(Editor& editor, LevelCell at) {
  ToolState& tools = editor.tools;
  // Block and mode are copied out first because the reset below destroys the floating block.
  // Callers must have checked that there is one.
  CellBlock block = *tools.floating;
  bool replacing = tools.floatingReplaces;
  tools.floating.reset();
  tools.message.clear();
  editLevel(editor, replacing ? "Paste Replacing" : "Paste", [&](LevelCellWriter& writer) {
    for (int row = 0; row < block.height; ++row)
      for (int column = 0; column < block.width; ++column)
        if (RoomCell* cell = writer.cell(at.x + column, at.y + row))
          pasteCell(*cell, block.at(column, row), tools.pasteLayers, replacing);
  });
  showToolStatus(editor);
}

// Fill: the 4-connected region of level cells holding the clicked cell's code in the painted layer, across room
// borders, bounded by the level and by rooms that may not be painted.
void fillOnCanvas(Editor& editor, LevelCell start) {
  uint8_t mode = editor.state.selectionMode;
  // Relies on Tile, Object1 and Object2 being the lowest selection modes. Past this point the mode
  // names a layer, which the dereference of readLayerCode below needs.
  if (mode > SelectionMode::Object2) return tellTool(editor, "Nothing filled: no tile or object is selected.");
  uint8_t code = mode == SelectionMode::Tile ? editor.state.selectedTile : editor.state.selectedObject;
  editor.tools.message.clear();
  editLevel(editor, "Fill", [&](LevelCellWriter& writer) {
    RoomCell* first = writer.cell(start.x, start.y);
    // A click in a room that may not be painted ends here too, and commit() still reports that
    // room.
    if (!first || readLayerCode(*first, mode) == code) return;
    uint16_t from = *readLayerCode(*first, mode);
    std::vector<bool> seen(size_t(LevelColumns * LevelRows));
    std::vector<CellPoint> pending{{start.x, start.y}};
    // Cells wait on a stack of their own instead of in recursive calls, so a region as large as
    // the level does not deepen the call stack.
    while (!pending.empty()) {
      CellPoint at = pending.back();
      pending.pop_back();
      // Must come before the index: column -1 of row 5 would otherwise count as the last cell of
      // row 4.
      if (at.column < 0 || at.row < 0 || at.column >= LevelColumns || at.row >= LevelRows) continue;
      size_t index = size_t(at.column + LevelColumns * at.row);
      // Cells are marked when visited, not when pushed, so one may wait several times and is
      // skipped after the first.
      if (seen[index]) continue;
      seen[index] = true;
      // Cells are read through the writer as well, so a room the region merely borders on is
      // copied and set back unchanged.
      RoomCell* cell = writer.cell(at.column, at.row);
      if (!cell || readLayerCode(*cell, mode) != from) continue;
      writeLayerCode(*cell, mode, code);
      for (CellPoint next : {CellPoint{at.column - 1, at.row}, CellPoint{at.column + 1, at.row},
                             CellPoint{at.column, at.row - 1}, CellPoint{at.column, at.row + 1}})
        pending.push_back(next);
    }
  });
}

}  // namespace

std::vector<CellPoint> cellsOnLine(CellPoint from, CellPoint to) {
  std::vector<CellPoint> cells;
  int dx = std::abs(to.column - from.column), dy = -std::abs(to.row - from.row);
  int stepX = from.column < to.column ? 1 : -1, stepY = from.row < to.row ? 1 : -1;
  // Bresenham's line with both ends included. From (0, 0) to (3, 1), dx is 3, dy is -1 and error
  // starts at 2, giving (0, 0), (1, 0), (2, 1), (3, 1). Both tests use the same doubled error, so
  // a step may be diagonal. Equal ends give one cell.
  int error = dx + dy;
  for (CellPoint at = from;;) {
    cells.push_back(at);
    if (at == to) break;
    int twice = 2 * error;
    if (twice >= dy) error += dy, at.column += stepX;
    if (twice <= dx) error += dx, at.row += stepY;
  }
  return cells;
}

void canvasLeftButtonDown(Editor& editor, LevelCell cell) {
  if (cell.x >= LevelColumns || cell.y >= LevelRows) return;
  if (levelHeld(editor)) return;
  ToolState& tools = editor.tools;
  CanvasTools& canvas = editor.canvas;
  canvas.pointer = cell;
  // Level cell (37, 25) is recorded as (5, 3).
  tools.lastClick = CellPoint{cell.x % 16, cell.y % 11};  // the play-test's %x %y: the cell within its room
  // A floating block takes the click whatever tool is chosen.
  if (tools.floating) return placeBlockOnCanvas(editor, cell);
  if (tools.tool == Tool::Select) {
    tools.message.clear();
    canvas.selectFrom = cell;
    // One cell is selected at once, so a click without a drag still leaves a selection.
    canvas.selection = CellRect{cell.x, cell.y, 1, 1};
    return showOverlays(editor);
  }
  if (tools.tool == Tool::Fill) return fillOnCanvas(editor, cell);
  tools.message.clear();
  editor.levelCells.passedOverTold = false;
  // Without this the first paint step could draw a line from where an earlier stroke ended.
  editor.levelCells.strokeAt.reset();
  editor.state.painting = 1;
  paintLine(editor, cell);
}

void canvasMouseMoved(Editor& editor, LevelCell cell) {
  if (cell.x >= LevelColumns || cell.y >= LevelRows) return;
  CanvasTools& canvas = editor.canvas;
  // Movement within one cell does nothing; the press stored its cell as well, so it is not painted
  // twice.
  if (canvas.pointer == cell) return;
  canvas.pointer = cell;
  if (editor.tools.floating) return showOverlays(editor);
  if (canvas.selectFrom) {
    canvas.selection = CellRect::spanning({canvas.selectFrom->x, canvas.selectFrom->y}, {cell.x, cell.y});
    return showOverlays(editor);
  }
  // paintLine sets strokeAt, so a stroke that did not begin on the canvas is not continued here.
  if (editor.state.painting == 1 && editor.levelCells.strokeAt) paintLine(editor, cell);
}

void canvasMiddleButtonDown(Editor& editor, LevelCell cell) {
  if (cell.x >= LevelColumns || cell.y >= LevelRows) return;
  EditorState& state = editor.state;
  RoomCell picked = levelCellAt(editor, cell);
  switch (state.selectionMode) {
    case SelectionMode::Tile: state.selectedTile = uint8_t(picked.tile); break;
    // The two object layers share one 16-bit value: 0x3407 holds 0x07 for Object1 and 0x34 for
    // Object2.
    case SelectionMode::Object1: state.selectedObject = uint8_t(picked.objects & 0xFF); break;
    case SelectionMode::Object2: state.selectedObject = uint8_t(picked.objects >> 8); break;
    default: return;
  }
  // Back to a single cell, so the next stroke paints the picked code and not an older, larger
  // brush.
  editor.tools.brushWidth = editor.tools.brushHeight = 1;
  refreshViews(editor);
}

void canvasPointerLeft(Editor& editor) {
  if (!editor.canvas.pointer) return;
  editor.canvas.pointer.reset();
  if (editor.tools.floating) showOverlays(editor);
}

void canvasButtonReleased(Editor& editor) {
  // Ends the drag but keeps the selection for Copy and Delete Objects; leftButtonReleased clears
  // the painting flag.
  editor.canvas.selectFrom.reset();
  editor.levelCells.strokeAt.reset();
}

void canvasSelectAll(Editor& editor) {
  editor.tools.message.clear();
  // Ends a drag in progress, or the next pointer move would shrink the selection to that drag's
  // rectangle.
  editor.canvas.selectFrom.reset();
  editor.canvas.selection = CellRect{0, 0, LevelColumns, LevelRows};
  showOverlays(editor);
}

void canvasCopy(Editor& editor) {
  const std::optional<CellRect>& selection = editor.canvas.selection;
  if (!selection)
    return tellTool(editor, "Nothing copied: select cells on the canvas first (Select, R, then drag).");
  // Checked before the block is filled, because its cells are addressed within BlockSide by
  // BlockSide.
  if (selection->width > BlockSide || selection->height > BlockSide)
    return tellTool(editor, "Nothing copied: a block holds at most 16 x 16 cells; the selection is " +
                                std::to_string(selection->width) + " x " + std::to_string(selection->height) + ".");
  CellBlock block;
  block.width = selection->width, block.height = selection->height;
  for (int row = 0; row < block.height; ++row)
    for (int column = 0; column < block.width; ++column)
      block.at(column, row) =
          levelCellAt(editor, LevelCell{uint16_t(selection->column + column), uint16_t(selection->row + row)});
  editor.platform->setClipboard(ClipboardContent{blockBytes(block), blockText(block)});
  tellTool(editor, "Copied " + std::to_string(block.width) + " x " + std::to_string(block.height) + " cells.");
}

void canvasDeleteObjects(Editor& editor) {
  if (!editor.canvas.selection)
    return tellTool(editor, "Nothing deleted: select cells on the canvas first (Select, R, or Ctrl+A).");
  CellRect rect = *editor.canvas.selection;
  editor.tools.message.clear();
  // 0xFFFF sets the bytes of both object layers to 0xFF, whichever layer is being edited; the
  // tiles stay.
  editLevel(editor, "Delete Objects", [&](LevelCellWriter& writer) {
    for (int row = rect.row; row < rect.row + rect.height; ++row)
      for (int column = rect.column; column < rect.column + rect.width; ++column)
        if (RoomCell* cell = writer.cell(column, row)) cell->objects = 0xFFFF;
  });
}

}  // namespace tolvane
