/*
 * Keeps the state of the room editing tools in editor.tools and carries out their edits on the
 * current room. Cell edits first pass mayEditCells, then run as a callback inside editCells, which
 * takes the snapshot, records the undo step, marks the room changed and refreshes the views.
 * Changes to the selection or the grid touch no cells and go through showOverlays instead. Both
 * paths end in feedback: tellTool puts a lasting message in the tool part of the status bar, while
 * tellInStatusBar reports finished edits.
 */
#include "shell/editing/editing_tools.h"

#include <algorithm>
#include <vector>

#include "resources/ui_resources.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

constexpr const char* GridPreference = "view/grid";
// Each key is used both by initTools and by its toggle; the two must name the same one, or the
// choice is lost at the next start.
constexpr const char* NeighboursPreference = "view/neighbours";
// Kept the other way round, so that a preference never set asks.
constexpr const char* KeepWithoutAskingPreference = "editing/keepChangedRoomsWithoutAsking";

CommandId toolCommand(Tool tool) {
  switch (tool) {
    case Tool::Select: return CommandId::ToolSelect;
    case Tool::Fill: return CommandId::ToolFill;
    default: return CommandId::ToolPaint;
  }
}

std::string hexByte(unsigned value) { return hexText(value & 0xFF, 2); }

}  // namespace

const char* toolName(Tool tool) {
  switch (tool) {
    case Tool::Select: return "Select";
    case Tool::Fill: return "Fill";
    default: return "Paint";
  }
}

// Ends whatever the previous tool had under way, the Select drag and the paint stroke, before the
// menu marks change. The selection itself and a floating block are kept.
void chooseTool(Editor& editor, Tool tool) {
  ToolState& tools = editor.tools;
  tools.tool = tool;
  tools.selectFrom.reset();
  tools.message.clear();
  // A stroke under way ends with the tool it was painted with.
  editor.state.painting = 0;
  tools.strokeCell.reset();
  endStroke(editor);
  // All three marks are set each time, so exactly one stays on whichever tool was in use before.
  for (Tool each : {Tool::Paint, Tool::Select, Tool::Fill})
    editor.platform->setMenuCheck(toolCommand(each), each == tool);
  showToolStatus(editor);
}

std::string cellsText(const CellRect& rect) {
  return std::to_string(rect.width) + " x " + std::to_string(rect.height) + " cells";
}

// The first that applies wins: a message, then a floating block, then the tool with its selection.
// A message therefore hides the rest until something clears it, which is why the actions here
// clear tools.message when they go ahead.
std::string toolText(const Editor& editor) {
  const ToolState& tools = editor.tools;
  if (!tools.message.empty()) return tools.message;
  if (tools.floating)
    return "Pasting " + cellsText({0, 0, tools.floating->width, tools.floating->height}) +
           ": a click places the top-left cell, Escape cancels";
  std::string text = std::string(toolName(tools.tool)) + " tool";
  if (tools.selection) {
    const CellRect& rect = *tools.selection;
    // A selection starting at column 5 of row 3 gives 5 + 48 = 53, shown as cell 35.
    text += " | selected " + cellsText(rect) + " from cell " + hexByte(unsigned(rect.column + 16 * rect.row));
  }
  return text;
}

void showToolStatus(Editor& editor) {
  if (editor.platform) editor.platform->showStatus(StatusPart::Tool, toolText(editor));
}

void tellTool(Editor& editor, const std::string& message) {
  editor.tools.message = message;
  showToolStatus(editor);
}

// Needs a platform, unlike showToolStatus, which does nothing without one. Grid and neighbours
// come from the stored preferences; the paste layers and the tool are taken as they stand in
// editor.tools.
void initTools(Editor& editor) {
  Platform& platform = *editor.platform;
  editor.tools.grid = platform.viewPreference(GridPreference);
  editor.tools.neighbours = platform.viewPreference(NeighboursPreference);
  if (editor.tools.grid) platform.setMenuCheck(CommandId::Grid, true);
  if (editor.tools.neighbours) platform.setMenuCheck(CommandId::Neighbours, true);
  // As the other start-up marks, only the mark of the tool in use is put on.
  platform.setMenuCheck(toolCommand(editor.tools.tool), true);
  const PasteLayers& layers = editor.tools.pasteLayers;
  if (layers.tiles) platform.setMenuCheck(CommandId::PasteLayerTiles, true);
  if (layers.objects1) platform.setMenuCheck(CommandId::PasteLayerObjects1, true);
  if (layers.objects2) platform.setMenuCheck(CommandId::PasteLayerObjects2, true);
  if (askWhenLeaving(editor)) platform.setMenuCheck(CommandId::AskWhenLeaving, true);
  showToolStatus(editor);
}

void showOverlays(Editor& editor) {
  if (editor.platform) editor.platform->repaintViews(ViewChanges{});
  showToolStatus(editor);
}

// Tells the reason itself and returns false, so callers just return. An unread room is tested
// first, because then the advice is to read it again, not to give it space.
bool mayEditCells(Editor& editor, const std::string& refused) {
  std::string room = roomName(editor.state.currentRoom);
  if (editor.roomUnread)
    tellTool(editor, refused + ": " + room + " could not be read from the image; move to it again to read it.");
  else if (roomHasNoData(editor.tables, editor.state.currentRoom))
    tellTool(editor, refused + ": " + room + " has no data of its own; Create New Room gives it space.");
  else
    return true;
  return false;
}

void startSelecting(Editor& editor, CellPoint cell) {
  ToolState& tools = editor.tools;
  tools.message.clear();
  // The anchor of the drag. It stays put while the pointer moves, and stretchSelection does
  // nothing without it.
  tools.selectFrom = cell;
  tools.selection = CellRect::spanning(cell, cell);
  showOverlays(editor);
}

void stretchSelection(Editor& editor, CellPoint cell) {
  ToolState& tools = editor.tools;
  if (!tools.selectFrom) return;
  CellRect stretched = CellRect::spanning(*tools.selectFrom, cell);
  // Pointer moves within the same cell give the same rectangle; leaving here spares a repaint for
  // each of them.
  if (tools.selection == stretched) return;
  tools.selection = stretched;
  showOverlays(editor);
}

void selectAll(Editor& editor) {
  editor.tools.message.clear();
  // Without an anchor, a later pointer move cannot shrink the selection back to a drag begun
  // earlier.
  editor.tools.selectFrom.reset();
  editor.tools.selection = RoomCells;
  showOverlays(editor);
}

// Cancels one thing at a time: a floating block goes first and the selection survives it, so a
// second call is needed to clear that too.
void selectNone(Editor& editor) {
  ToolState& tools = editor.tools;
  tools.message.clear();
  if (tools.floating)
    tools.floating.reset();
  else
    tools.selection.reset();
  tools.selectFrom.reset();
  showOverlays(editor);
}

// The order matters: the snapshot must be taken before the change runs, and recordEdit needs it
// once the room holds the new cells. The change runs before this returns, so callers may capture
// locals by reference. Whether the room may be edited is not asked here; callers do that with
// mayEditCells.
void editCells(Editor& editor, EditKind kind, const std::function<void(RoomData&)>& change) {
  EditSnapshot before = beginEdit(editor);
  change(editor.room);
  auto same = [](const RoomCell& a, const RoomCell& b) { return a.tile == b.tile && a.objects == b.objects; };
  // Compares the cells themselves, so an edit that writes back the same values does not mark the
  // room as changed.
  bool changed = !std::equal(before.room.cells.begin(), before.room.cells.end(), editor.room.cells.begin(), same);
  recordEdit(editor, kind, before);
  if (changed) markRoomChanged(editor);
  refreshViews(editor);
}

// Writes FF into both object codes of each selected cell, whatever layer is being edited, and
// leaves the tiles alone. The selection stays.
void deleteSelectedObjects(Editor& editor) {
  ToolState& tools = editor.tools;
  if (!tools.selection) return tellTool(editor, "Nothing deleted: select cells first (Select, R, or Ctrl+A).");
  if (!mayEditCells(editor, "Nothing deleted")) return;
  tools.message.clear();
  CellRect rect = *tools.selection;
  editCells(editor, EditKind::DeleteObjects, [&rect](RoomData& room) {
    for (int row = rect.row; row < rect.row + rect.height; ++row)
      for (int column = rect.column; column < rect.column + rect.width; ++column)
        room.cells[size_t(column + 16 * row)].objects = 0xFFFF;
  });
  tellInStatusBar(editor, "Deleted the objects of " + cellsText(rect) + " from cell " +
                              hexByte(unsigned(rect.column + 16 * rect.row)) + ".");
}

namespace {

const char* layerName(uint8_t mode) {
  return mode == SelectionMode::Tile ? "tile" : mode == SelectionMode::Object1 ? "object 1 code" : "object 2 code";
}

}  // namespace

// An object code replaces only its own byte: writing 12 as object 1 into 05FF gives 0512. Any
// other mode leaves the cell untouched and returns false.
bool writeLayerCode(RoomCell& cell, uint8_t mode, uint8_t code) {
  switch (mode) {
    case SelectionMode::Tile: cell.tile = code; return true;
    case SelectionMode::Object1: cell.objects = uint16_t((cell.objects & 0xFF00) | code); return true;
    case SelectionMode::Object2: cell.objects = uint16_t((cell.objects & 0x00FF) | code << 8); return true;
    default: return false;
  }
}

// The tile comes back as its whole word, while each object code is cut down to its byte. Nothing
// is returned for a mode that names no layer.
std::optional<uint16_t> readLayerCode(const RoomCell& cell, uint8_t mode) {
  switch (mode) {
    case SelectionMode::Tile: return cell.tile;
    case SelectionMode::Object1: return uint16_t(cell.objects & 0xFF);
    case SelectionMode::Object2: return uint16_t(cell.objects >> 8);
    default: return std::nullopt;
  }
}

// The selected code is the brush's top-left cell on a sheet of 16 x 16 codes. From 2E, column 1
// and row 1 give sheet column 15 and row 3, code 3F. Column 2 would be sheet column 16, which
// yields nothing instead of wrapping into the next row.
std::optional<uint8_t> brushCode(const Editor& editor, int column, int row) {
  const EditorState& state = editor.state;
  uint8_t first = state.selectionMode == SelectionMode::Tile ? state.selectedTile : state.selectedObject;
  int sheetColumn = (first & 15) + column, sheetRow = (first >> 4) + row;
  if (sheetColumn > 15 || sheetRow > 15) return std::nullopt;
  uint8_t code = uint8_t(sheetColumn + 16 * sheetRow);
  bool stamp = editor.tools.brushWidth * editor.tools.brushHeight > 1;
  // Within a stamp, object code FF is a gap that paints nothing; a brush of a single cell can
  // still write FF.
  if (stamp && code == 0xFF && state.selectionMode != SelectionMode::Tile) return std::nullopt;
  return code;
}

void fillFrom(Editor& editor, CellPoint start) {
  const EditorState& state = editor.state;
  uint8_t mode = state.selectionMode;
  // Relies on Object2 being the highest mode that names a layer. This check is also what allows
  // readLayerCode's result to be dereferenced below.
  if (mode > SelectionMode::Object2) return tellTool(editor, "Nothing filled: no tile or object is selected.");
  if (!mayEditCells(editor, "Nothing filled")) return;
  editor.tools.message.clear();
  uint8_t code = mode == SelectionMode::Tile ? state.selectedTile : state.selectedObject;
  int filled = 0;
  editCells(editor, EditKind::Fill, [&](RoomData& room) {
    uint16_t from = *readLayerCode(room.cells[size_t(start.column + 16 * start.row)], mode);
    // Nothing to do when the start already holds the code; `filled` stays 0, which selects the
    // "Nothing filled" message.
    if (from == code) return;
    // A stack of cells still to visit, used in place of recursion. Only the four side neighbours
    // are added, so the fill does not pass through corners.
    std::vector<CellPoint> pending{start};
    std::array<bool, RoomColumns * RoomRows> seen{};
    while (!pending.empty()) {
      CellPoint cell = pending.back();
      pending.pop_back();
      // Neighbours are pushed unchecked, so this test must come before the index is worked out:
      // column -1 would otherwise land in the row above.
      if (!RoomCells.contains(cell)) continue;
      size_t index = size_t(cell.column + 16 * cell.row);
      if (seen[index] || readLayerCode(room.cells[index], mode) != from) continue;
      seen[index] = true;
      writeLayerCode(room.cells[index], mode, code);
      ++filled;
      for (CellPoint next : {CellPoint{cell.column - 1, cell.row}, CellPoint{cell.column + 1, cell.row},
                             CellPoint{cell.column, cell.row - 1}, CellPoint{cell.column, cell.row + 1}})
        pending.push_back(next);
    }
  });
  std::string what = std::string(layerName(mode)) + " " + hexByte(code);
  tellInStatusBar(editor, filled == 0 ? "Nothing filled: cell " + hexByte(unsigned(start.column + 16 * start.row)) +
                                            " holds " + what + " already."
                                      : "Filled " + std::to_string(filled) + (filled == 1 ? " cell" : " cells") +
                                            " with " + what + ".");
}

namespace {

// `option` refers to the field in editor.tools, so the flag, the stored preference and the menu
// mark change together.
void toggleViewOption(Editor& editor, bool& option, const char* preference, CommandId commandId) {
  option = !option;
  editor.platform->setViewPreference(preference, option);
  editor.platform->setMenuCheck(commandId, option);
}

}  // namespace

// The stored preference has the opposite sense, hence the negation. Without a platform the answer
// is to ask.
bool askWhenLeaving(Editor& editor) {
  return !editor.platform || !editor.platform->viewPreference(KeepWithoutAskingPreference);
}

void toggleAskWhenLeaving(Editor& editor) {
  // The new state is worked out once, then stored negated but shown in the menu as it is.
  bool ask = !askWhenLeaving(editor);
  editor.platform->setViewPreference(KeepWithoutAskingPreference, !ask);
  editor.platform->setMenuCheck(CommandId::AskWhenLeaving, ask);
}

void toggleGrid(Editor& editor) {
  toggleViewOption(editor, editor.tools.grid, GridPreference, CommandId::Grid);
  showOverlays(editor);
}

void toggleNeighbours(Editor& editor) {
  toggleViewOption(editor, editor.tools.neighbours, NeighboursPreference, CommandId::Neighbours);
  editor.tools.neighboursReadFor.reset();  // read afresh when shown again
  refreshViews(editor);
}

}  // namespace tolvane
