#include "shell/editor.h"

#include "resources/menu_resource.h"
#include "shell/status_bar.h"

namespace tolvane {

const std::array<ToolWindowInfo, 5> ToolWindows = {{
    {WindowId::MapData, WindowSlot::MapData, false, 0, CommandMapDataWindow, "MapDataWndClass", MapDataTitle, 256,
     176},
    {WindowId::TileSelection, WindowSlot::TileSelection, false, 1, CommandTileSelectionWindow, "TileSelectWndClass",
     "Tile Selection", 256, 256},
    {WindowId::RoomSelection, WindowSlot::RoomSelection, false, 2, CommandRoomSelectionWindow, "RoomSelectWndClass",
     "Room Selection", 128, 128},
    {WindowId::ObjectSelection, WindowSlot::ObjectSelection, false, 4, CommandObjectSelectionWindow,
     "ObjectSelectWndClass", "Object Selection", 256, 256},
    {WindowId::ObjectSelection2, WindowSlot::ObjectSelection2, true, OptionFlags::objectSelection2Hidden,
     CommandObjectSelection2Window, "ObjectSelectWndClass2", "Object Selection 2", 256, 256},
}};

const ToolWindowInfo* toolWindowInfo(WindowId window) {
  for (const ToolWindowInfo& tool : ToolWindows)
    if (tool.window == window) return &tool;
  return nullptr;
}

uint8_t& hiddenFlag(EditorState& state, const ToolWindowInfo& tool) {
  return tool.hiddenInOptions ? state.options[tool.hiddenIndex] : state.windowHidden[tool.hiddenIndex];
}

void refreshViews(Editor& editor) {
  EditorState& state = editor.state;
  uint8_t level = state.currentLevel;
  bool rebuilding = state.rebuildGraphics;
  if (rebuilding) {
    const OptionFlags& options = state.options;
    SheetSources sources{options.isOne(OptionFlags::tilesFromImage), options.isOne(OptionFlags::objects1FromImage),
                         options.isOne(OptionFlags::objects2FromImage)};
    rebuildSheets(editor.views, state.romPath, editor.directory.levels[level], level, sources);
  }
  drawRoomView(editor.views, editor.room, state.options.isOne(OptionFlags::showObjects1),
               state.options.isOne(OptionFlags::showObjects2));
  drawRoomMap(editor.views, editor.tables, level, state.currentRoom);
  ViewChanges changes = updateDisplay(editor.views, rebuilding, editor.display);
  if (editor.platform) editor.platform->repaintViews(changes);
  showStateStatus(editor);
  state.rebuildGraphics = 0;
}

}  // namespace tolvane
