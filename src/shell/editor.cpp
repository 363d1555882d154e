/*
 * Turns the editor's state into pictures and status bar texts. refreshViews redraws everything and
 * refreshRoomCells only the cells a paint step touched, handing over to refreshViews when that is
 * not enough. Both draw into editor.views, pass the result through updateDisplay, ask the platform
 * to repaint, and end in showStateStatus, which builds its texts with placeText and selectionText.
 * The rebuildGraphics flag ties the two painters together: while it is set, the narrow redraw is
 * not taken.
 */
#include "shell/editor.h"

#include <algorithm>
#include <cstdio>

#include "resources/ui_resources.h"
#include "shell/level/neighbour_strips.h"
#include "shell/editing/level_edits.h"
#include "shell/editing/shared_data_notice.h"

namespace tolvane {

// The number after the bool indexes one of two arrays, chosen by that bool: 4 in the Object
// Selection row is windowHidden[4], while objectSelection2Hidden in the last row is a byte of the
// options.
const std::array<ToolWindowInfo, 5> ToolWindows = {{
    {WindowId::MapData, WindowSlot::MapData, false, 0, CommandId::MapDataWindow, "MapDataWndClass", MapDataTitle, 256,
     176},
    {WindowId::TileSelection, WindowSlot::TileSelection, false, 1, CommandId::TileSelectionWindow, "TileSelectWndClass",
     "Tile Selection", 256, 256},
    {WindowId::RoomSelection, WindowSlot::RoomSelection, false, 2, CommandId::RoomSelectionWindow, "RoomSelectWndClass",
     "Room Selection", 128, 128},
    {WindowId::ObjectSelection, WindowSlot::ObjectSelection, false, 4, CommandId::ObjectSelectionWindow,
     "ObjectSelectWndClass", "Object Selection", 256, 256},
    {WindowId::ObjectSelection2, WindowSlot::ObjectSelection2, true, OptionFlags::objectSelection2Hidden,
     CommandId::ObjectSelection2Window, "ObjectSelectWndClass2", "Object Selection 2", 256, 256},
}};

const ToolWindowInfo* toolWindowInfo(WindowId window) {
  for (const ToolWindowInfo& tool : ToolWindows)
    if (tool.window == window) return &tool;
  return nullptr;
}

// Returns a reference into `state`, so a caller can both test the flag and set it without knowing
// which array holds it.
uint8_t& hiddenFlag(EditorState& state, const ToolWindowInfo& tool) {
  return tool.hiddenInOptions ? state.options[tool.hiddenIndex] : state.windowHidden[tool.hiddenIndex];
}

void refreshViews(Editor& editor, ImageSource* image) {
  EditorState& state = editor.state;
  uint8_t level = state.currentLevel;
  bool rebuilding = state.rebuildGraphics;
  if (editor.platform) followComparison(editor);
  if (editor.platform && !editor.platform->showsViews()) {
    showStateStatus(editor);  // the sheets stay due for a rebuild
    return;
  }
  if (rebuilding) {
    const OptionFlags& options = state.options;
    SheetSources sources{options.isOne(OptionFlags::tilesFromImage), options.isOne(OptionFlags::objects1FromImage),
                         options.isOne(OptionFlags::objects2FromImage)};
    const LevelRecord& record = editor.directory.levels[level];
    if (image)
      rebuildSheets(editor.views, *image, record, level, sources, &editor.display, &editor.keptTiles);
    else
      rebuildSheets(editor.views, *editor.files, state.romPath, record, level, sources, &editor.display,
                    &editor.keptTiles);
  }
  // The room is composed after any rebuild of the sheets and before updateDisplay, which brings
  // editor.display up to date from the views.
  drawRoomView(editor.views, editor.room, state.options.isOne(OptionFlags::showObjects1),
               state.options.isOne(OptionFlags::showObjects2));
  drawRoomMap(editor.views, editor.tables, level, state.currentRoom);
  if (editor.tools.neighbours) updateNeighbourStrips(editor);
  ViewChanges changes = updateDisplay(editor.views, rebuilding, editor.display);
  if (editor.platform) editor.platform->repaintViews(changes);
  showStateStatus(editor);
  // Cleared last: the early return above leaves the flag set, so the next call that gets past it
  // still rebuilds the sheets.
  state.rebuildGraphics = 0;
}

void refreshRoomCells(Editor& editor, const CellRect& cells) {
  // The platform is tested before it is used, and followComparison is asked last, only when the
  // cheaper tests have not already chosen the full redraw.
  EditorState& state = editor.state;
  if (!editor.platform || !editor.platform->showsViews() || state.rebuildGraphics || followComparison(editor))
    return refreshViews(editor);
  drawRoomViewCells(editor.views, editor.room, state.options.isOne(OptionFlags::showObjects1),
                    state.options.isOne(OptionFlags::showObjects2), cells.column, cells.row, cells.width,
                    cells.height);
  if (editor.tools.neighbours) updateNeighbourStrips(editor);
  // Passing false is right here because a pending rebuild has already gone to refreshViews. Only
  // the room view's part of the changes is repainted.
  editor.platform->repaintRoomView(updateDisplay(editor.views, false, editor.display).roomView);
  showStateStatus(editor);
}

// `digits` is a minimum width: 5 with 2 digits gives "05", and 0x1234 with 2 digits still gives
// "1234". The longest 64-bit value takes 16 digits, which fits the buffer.
std::string hexText(uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

namespace {

std::string hexByte(uint8_t value) { return hexText(value, 2); }

}  // namespace

// An index beyond the names still gets a text, one lower than the index, as the named levels are
// counted: index 2 is "Level 1", so an unnamed 20 becomes "Level 19".
std::string levelName(uint8_t level) {
  return level < LevelCount ? LevelNames[level] : "Level " + std::to_string(level - 1);
}

std::string roomName(uint8_t room) { return "room 0x" + hexByte(room); }

// One empty pointer is enough, even if the other leads to data.
bool roomHasNoData(const LevelTables& tables, uint8_t room) {
  return tables.roomTilePointers[room] == EmptyRoomOffset || tables.roomObjectPointers[room] == EmptyRoomOffset;
}

std::string placeText(const Editor& editor) {
  uint8_t room = editor.state.currentRoom;
  std::string text = levelName(editor.state.currentLevel) + ", " + roomName(room);
  const LevelTables& tables = editor.tables;
  // The first note that applies wins. The tables come first because roomHasNoData reads their
  // pointers, which mean nothing until both parts are loaded.
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded)
    text += ": the level's room tables could not be read from the image; nothing of it can be saved";
  else if (editor.roomUnread)
    text += " could not be read from the image (move to it again to read it); it cannot be saved";
  else if (roomHasNoData(editor.tables, room))
    text += " has no data of its own (Create New Room gives it space)";
  else
    text += sharedDataText(editor);
  if (editor.readOnly) text += " (read-only: another editor has the image)";
  // Other rooms' unsaved cells are counted with the current room's.
  std::string unsaved = unsavedRoomsText(editor);
  // The count is added only when some entry of levelCells.unsaved holds cells; unsaved changes to
  // the current room alone do not bring it up.
  if (!unsaved.empty() && std::any_of(editor.levelCells.unsaved.begin(), editor.levelCells.unsaved.end(),
                                      [](const std::optional<RoomData>& cells) { return cells.has_value(); }))
    text += " | " + unsaved;
  return text;
}

std::string selectionText(const EditorState& state, int brushWidth, int brushHeight) {
  const char* layer = nullptr;
  // Both object layers share selectedObject, so it is the starting value and only the Tile case
  // replaces it.
  uint8_t code = state.selectedObject;
  switch (state.selectionMode) {
    case SelectionMode::Tile: layer = "tile", code = state.selectedTile; break;
    case SelectionMode::Object1: layer = "object 1 code"; break;
    case SelectionMode::Object2: layer = "object 2 code"; break;
    // Returns before `layer`, still null here, could be used. A stored mode of 7 reads "Painting
    // nothing (selection mode 7)".
    default: return "Painting nothing (selection mode " + std::to_string(state.selectionMode) + ")";
  }
  // The plural is made by adding "s" to the layer: a 3 x 2 brush of object 1 code 12 reads
  // "Painting 3 x 2 block, object 1 codes from 12".
  if (brushWidth == 1 && brushHeight == 1) return std::string("Painting ") + layer + " " + hexByte(code);
  return "Painting " + std::to_string(brushWidth) + " x " + std::to_string(brushHeight) + " block, " + layer + "s from " +
         hexByte(code);
}

void showStateStatus(Editor& editor) {
  if (!editor.platform) return;
  editor.platform->showStatus(StatusPart::Place, placeText(editor));
  editor.platform->showStatus(StatusPart::Selection,
                               selectionText(editor.state, editor.tools.brushWidth, editor.tools.brushHeight));
  // With no resting pointer, or no describe function for it, the Pointer part is left as it
  // stands.
  if (const auto& at = editor.pointer; at && at->describe)
    editor.platform->showStatus(StatusPart::Pointer, at->describe(editor, at->window, at->x, at->y));
}

void tellInStatusBar(Editor& editor, const std::string& text) {
  if (editor.platform) editor.platform->showStatus(StatusPart::Message, text);
}

}  // namespace tolvane
