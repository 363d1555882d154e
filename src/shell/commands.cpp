#include "shell/commands.h"

#include <algorithm>
#include <array>

#include "resources/ui_resources.h"
#include "shell/editing/cell_clipboard.h"
#include "shell/editing/editing_tools.h"
#include "shell/editor.h"
#include "shell/level/image_compare.h"
#include "shell/image_opening.h"
#include "shell/session/image_session.h"
#include "shell/level/level_replace.h"
#include "shell/level/room_lists.h"
#include "shell/level/room_saving.h"
#include "shell/level/tiled_commands.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

// The two object layers show their mark when the byte is 1; the graphics-source and "on exit" items are worded
// the other way round and show it when the byte is 0.
bool markedWhenOne(int optionByte) {
  return optionByte == OptionFlags::showObjects1 || optionByte == OptionFlags::showObjects2;
}

void toggleGraphicsSource(Editor& editor, int optionByte, int commandId) {
  toggleOption(editor, optionByte, commandId);
  editor.state.rebuildGraphics = 1;
  refreshViews(editor);
}

}  // namespace

// Commands reach only the main window, so the receiving window is the main window that Exit asks to close.
void dispatchCommand(Editor& editor, WindowId /*window*/, int commandId) {
  if (commandId >= CommandLevelWorldMap && commandId <= CommandLevelFinal) {
    selectLevel(editor, uint8_t(commandId - CommandLevelWorldMap));
    return;
  }
  if (commandId >= CommandOpenRecentFirst && commandId <= CommandOpenRecentLast) {
    openRecentCommand(editor, size_t(commandId - CommandOpenRecentFirst));
    return;
  }
  for (const ToolWindowInfo& tool : ToolWindows) {
    if (tool.menuCommand == commandId) {
      toggleToolWindow(editor, tool);
      return;
    }
  }
  switch (commandId) {
    case CommandSaveMap: saveMap(editor); break;
    case CommandSaveLevel: saveLevel(editor); break;
    case CommandExportPatch: exportPatch(editor); break;
    case CommandOpen: openImageCommand(editor); break;
    case CommandExportToTiled: exportLevelToTiledCommand(editor); break;
    case CommandImportFromTiled: importLevelFromTiledCommand(editor); break;
    case CommandCompareWithBackup: compareWithBackup(editor); break;
    case CommandCompareWithImage: compareWithImage(editor); break;
    case CommandExit: editor.platform->postClose(); break;
    case CommandUndo: undoEdit(editor); break;
    case CommandRedo: redoEdit(editor); break;
    case CommandZoomIn: setZoom(editor, editor.platform->zoom() + 1); break;
    case CommandZoomOut: setZoom(editor, editor.platform->zoom() - 1); break;
    case CommandActualSize: setZoom(editor, 1); break;
    case CommandFind: openFind(editor); break;
    case CommandCheckLevel: openCheckLevel(editor); break;
    case CommandReplaceInLevel: replaceInLevelCommand(editor); break;
    case CommandToolPaint: chooseTool(editor, Tool::Paint); break;
    case CommandToolSelect: chooseTool(editor, Tool::Select); break;
    case CommandToolFill: chooseTool(editor, Tool::Fill); break;
    case CommandCopy: copySelection(editor); break;
    case CommandPaste: startPaste(editor); break;
    case CommandDeleteObjects: deleteSelectedObjects(editor); break;
    case CommandSelectAll: selectAll(editor); break;
    case CommandSelectNone: selectNone(editor); break;
    case CommandGrid: toggleGrid(editor); break;
    case CommandNeighbours: toggleNeighbours(editor); break;
    case CommandObjects:
      toggleOption(editor, OptionFlags::showObjects1, commandId);
      refreshViews(editor);
      break;
    case CommandObjects2:
      toggleOption(editor, OptionFlags::showObjects2, commandId);
      refreshViews(editor);
      break;
    case CommandUseTileBitmap: toggleGraphicsSource(editor, OptionFlags::tilesFromImage, commandId); break;
    case CommandUseObject1Bitmap: toggleGraphicsSource(editor, OptionFlags::objects1FromImage, commandId); break;
    case CommandUseObject2Bitmap: toggleGraphicsSource(editor, OptionFlags::objects2FromImage, commandId); break;
    case CommandSaveWindowPositions: toggleOption(editor, OptionFlags::noSaveWindowPositions, commandId); break;
    case CommandSaveState: toggleOption(editor, OptionFlags::noSaveState, commandId); break;
    default: break;
  }
}




namespace {

struct MenuMark {
  int commandId;
  bool checked;
};

// Every item that carries a mark, and whether the state gives it one.
std::array<MenuMark, 12> menuMarks(EditorState& state) {
  const OptionFlags& options = state.options;
  auto shown = [&state](WindowId window) { return hiddenFlag(state, *toolWindowInfo(window)) == 0; };
  return {{
      {CommandMapDataWindow, shown(WindowId::MapData)},
      {CommandTileSelectionWindow, shown(WindowId::TileSelection)},
      {CommandRoomSelectionWindow, shown(WindowId::RoomSelection)},
      {CommandObjects, options.isOne(OptionFlags::showObjects1)},
      {CommandObjects2, options.isOne(OptionFlags::showObjects2)},
      {CommandObjectSelectionWindow, shown(WindowId::ObjectSelection)},
      {CommandUseTileBitmap, options[OptionFlags::tilesFromImage] == 0},
      {CommandUseObject1Bitmap, options[OptionFlags::objects1FromImage] == 0},
      {CommandSaveWindowPositions, options[OptionFlags::noSaveWindowPositions] == 0},
      {CommandSaveState, options[OptionFlags::noSaveState] == 0},
      {CommandUseObject2Bitmap, options[OptionFlags::objects2FromImage] == 0},
      {CommandObjectSelection2Window, shown(WindowId::ObjectSelection2)},
  }};
}

}  // namespace

void initMenuChecks(Editor& editor) {
  EditorState& state = editor.state;
  Platform& platform = *editor.platform;
  platform.setMenuCheck(levelCommandId(state.currentLevel), true);
  // The items start without a mark, so only marks are added.
  for (const MenuMark& mark : menuMarks(state))
    if (mark.checked) platform.setMenuCheck(mark.commandId, true);
}

void refreshMenuChecks(Editor& editor) {
  checkLevelMenuItem(editor, editor.state.currentLevel);
  for (const MenuMark& mark : menuMarks(editor.state)) editor.platform->setMenuCheck(mark.commandId, mark.checked);
}

void toggleToolWindow(Editor& editor, const ToolWindowInfo& tool) {
  uint8_t& hidden = hiddenFlag(editor.state, tool);
  bool show = hidden != 0;
  editor.platform->showToolWindow(tool.window, show);
  hidden = show ? 0 : 1;
  editor.platform->setMenuCheck(tool.menuCommand, show);
}

void toggleOption(Editor& editor, int optionByte, int commandId) {
  uint8_t& value = editor.state.options[optionByte];
  value = value == 0 ? 1 : 0;
  editor.platform->setMenuCheck(commandId, markedWhenOne(optionByte) ? value == 1 : value == 0);
}

uint32_t packWindowPosition(Platform& platform, uint16_t x, uint16_t y) {
  FrameMetrics metrics = platform.frameMetrics();
  // 32-bit two's-complement arithmetic: a client origin nearer the corner than the frame wraps around.
  uint32_t frameX = uint32_t(x) - uint32_t(metrics.dialogFrameWidth);
  uint32_t frameY = uint32_t(y) - uint32_t(metrics.dialogFrameHeight) - uint32_t(metrics.captionHeight);
  return frameX + frameY * 65536u;
}


void mainWindowMoved(Editor& editor, uint16_t x, uint16_t y) {
  editor.state.windowPositions[WindowSlot::Main] = packWindowPosition(*editor.platform, x, y);
}

void mainWindowSized(Editor& editor, uint16_t width, uint16_t height) {
  editor.state.windowSizes[WindowSlot::Main] = uint32_t(width) | uint32_t(height) << 16;
}

void mainWindowCommand(Editor& editor, int commandId) { dispatchCommand(editor, WindowId::Main, commandId); }

bool mainWindowCloseRequested(Editor& editor) { return mayCloseEditor(editor); }

void leftButtonReleased(Editor& editor) {
  editor.state.painting = 0;
  // A drag across cells of Map Data or a sheet ends where it is.
  editor.tools.selectFrom.reset();
  editor.tools.sheetFrom.reset();
  endStroke(editor);
}

void setZoom(Editor& editor, int factor) {
  Platform& platform = *editor.platform;
  factor = std::clamp(factor, MinZoom, MaxZoom);
  platform.setZoom(factor);
  auto item = [&platform](int commandId, bool enabled) {
    platform.setMenuItem(commandId, std::string(menuItemText(commandId)), enabled);
  };
  item(CommandZoomIn, factor < MaxZoom);
  item(CommandZoomOut, factor > MinZoom);
  item(CommandActualSize, factor != 1);
}


}  // namespace tolvane
