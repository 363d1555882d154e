/*
 * Turns menu commands into calls on the editor and keeps the menu's marks matching the editor's
 * state. dispatchCommand first turns away edits while the level is held, then tries the id ranges
 * of levels and recent images, then the tool windows, and last a switch that hands the rest to the
 * function concerned. The toggles write the state and set their item's mark together, while
 * initMenuChecks and refreshMenuChecks work the marks out from the state through menuMarks. The
 * window events record packed positions and sizes, end drags and set the zoom.
 */
#include "shell/commands.h"

#include <algorithm>
#include <array>

#include "resources/ui_resources.h"
#include "shell/editing/canvas_tools.h"
#include "shell/editing/cell_clipboard.h"
#include "shell/editing/editing_tools.h"
#include "shell/editor.h"
#include "shell/level/image_compare.h"
#include "shell/image_opening.h"
#include "shell/session/image_session.h"
#include "shell/level/level_replace.h"
#include "shell/level/play_test.h"
#include "shell/level/room_lists.h"
#include "shell/level/level_saving.h"
#include "shell/level/room_saving.h"
#include "shell/level/tiled_commands.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

// The two object layers show their mark when the byte is 1; the graphics-source and "on exit" items are worded
// the other way round and show it when the byte is 0.
bool markedWhenOne(int optionByte) {
  // menuMarks spells out the same two senses for start-up and refresh, so an option whose sense
  // changes has to change in both places.
  return optionByte == OptionFlags::showObjects1 || optionByte == OptionFlags::showObjects2;
}

void toggleGraphicsSource(Editor& editor, int optionByte, CommandId commandId) {
  toggleOption(editor, optionByte, commandId);
  // Set before refreshViews, so that the views are refreshed with both the new option and the
  // rebuild request in the state.
  editor.state.rebuildGraphics = 1;
  refreshViews(editor);
}

// The commands that only change what is shown, which go on while a script holds the level.
bool onlyLooks(CommandId commandId) {
  // A command not named here counts as an edit and waits for the script, so a new command that
  // only changes the view must be added. Exit is let through because closing asks its own
  // questions.
  switch (commandId) {
    case CommandId::ZoomIn: case CommandId::ZoomOut: case CommandId::ActualSize: case CommandId::Grid:
    case CommandId::Neighbours: case CommandId::LevelCanvas: case CommandId::Objects: case CommandId::Objects2:
    case CommandId::Exit:
      return true;
    default:
      for (const ToolWindowInfo& tool : ToolWindows)
        if (tool.menuCommand == commandId) return true;
      return false;
  }
}

}  // namespace

// Commands reach only the main window, so the receiving window is the main window that Exit asks to close.
void dispatchCommand(Editor& editor, WindowId /*window*/, CommandId commandId) {
  // onlyLooks is asked first, so levelHeld is not even called for a command that may go on.
  if (!onlyLooks(commandId) && levelHeld(editor)) return;
  // The level is the distance from the first id: LevelWorldMap gives 0 and the id after it gives
  // 1. The level ids must therefore stay consecutive and in level order.
  if (commandId >= CommandId::LevelWorldMap && commandId <= CommandId::LevelFinal) {
    selectLevel(editor, uint8_t(commandId - CommandId::LevelWorldMap));
    return;
  }
  if (commandId >= CommandId::OpenRecentFirst && commandId <= CommandId::OpenRecentLast) {
    openRecentCommand(editor, size_t(commandId - CommandId::OpenRecentFirst));
    return;
  }
  // This loop returns before the switch, so a case for a tool window's command down there would
  // never be reached.
  for (const ToolWindowInfo& tool : ToolWindows) {
    if (tool.menuCommand == commandId) {
      toggleToolWindow(editor, tool);
      return;
    }
  }
  switch (commandId) {
    case CommandId::SaveMap: saveMap(editor); break;
    case CommandId::SaveLevel: saveLevel(editor); break;
    case CommandId::SaveAll: saveAll(editor); break;
    case CommandId::ExportPatch: exportPatch(editor); break;
    case CommandId::Open: openImageCommand(editor); break;
    case CommandId::ExportToTiled: exportLevelToTiledCommand(editor); break;
    case CommandId::ImportFromTiled: importLevelFromTiledCommand(editor); break;
    case CommandId::CompareWithBackup: compareWithBackup(editor); break;
    case CommandId::CompareWithImage: compareWithImage(editor); break;
    // Only posts the request to close; the questions about unsaved work come when
    // mainWindowCloseRequested answers it.
    case CommandId::Exit: editor.platform->postClose(); break;
    case CommandId::Undo: undoEdit(editor); break;
    case CommandId::Redo: redoEdit(editor); break;
    // No check for the ends is needed here: at factor 4 this asks for 5 and setZoom brings it back
    // to 4.
    case CommandId::ZoomIn: setZoom(editor, editor.platform->zoom() + 1); break;
    case CommandId::ZoomOut: setZoom(editor, editor.platform->zoom() - 1); break;
    case CommandId::ActualSize: setZoom(editor, 1); break;
    case CommandId::Find: openFind(editor); break;
    case CommandId::CheckLevel: openCheckLevel(editor); break;
    case CommandId::PlayTest: playTestCommand(editor); break;
    case CommandId::PlayTestSettings: playTestSettingsCommand(editor); break;
    case CommandId::ReplaceInLevel: replaceInLevelCommand(editor); break;
    case CommandId::ToolPaint: chooseTool(editor, Tool::Paint); break;
    case CommandId::ToolSelect: chooseTool(editor, Tool::Select); break;
    case CommandId::ToolFill: chooseTool(editor, Tool::Fill); break;
    case CommandId::Copy: copySelection(editor); break;
    case CommandId::Paste: startPaste(editor); break;
    case CommandId::PasteReplacing: startPasteReplacing(editor); break;
    case CommandId::PasteLayerTiles: togglePasteLayer(editor, 0); break;
    case CommandId::PasteLayerObjects1: togglePasteLayer(editor, 1); break;
    case CommandId::PasteLayerObjects2: togglePasteLayer(editor, 2); break;
    case CommandId::AskWhenLeaving: toggleAskWhenLeaving(editor); break;
    case CommandId::DeleteObjects: deleteSelectedObjects(editor); break;
    case CommandId::SelectAll: selectAll(editor); break;
    case CommandId::SelectNone: selectNone(editor); break;
    case CommandId::Grid: toggleGrid(editor); break;
    case CommandId::Neighbours: toggleNeighbours(editor); break;
    case CommandId::LevelCanvas: editor.platform->showLevelCanvas(); break;
    case CommandId::EditExits:
      // A mode of the canvas's clicks for this run only, so that a new run never edits exits by surprise.
      editor.tools.editExits = !editor.tools.editExits;
      // menuMarks has no entry for this item, as the mode is not kept in the options, so the mark
      // is set on the spot.
      editor.platform->setMenuCheck(CommandId::EditExits, editor.tools.editExits);
      refreshViews(editor);
      break;
    case CommandId::Objects:
      // Unlike the graphics-source items, the two object layers leave rebuildGraphics alone and
      // just refresh the views.
      toggleOption(editor, OptionFlags::showObjects1, commandId);
      refreshViews(editor);
      break;
    case CommandId::Objects2:
      toggleOption(editor, OptionFlags::showObjects2, commandId);
      refreshViews(editor);
      break;
    case CommandId::UseTileBitmap: toggleGraphicsSource(editor, OptionFlags::tilesFromImage, commandId); break;
    case CommandId::UseObject1Bitmap: toggleGraphicsSource(editor, OptionFlags::objects1FromImage, commandId); break;
    case CommandId::UseObject2Bitmap: toggleGraphicsSource(editor, OptionFlags::objects2FromImage, commandId); break;
    case CommandId::SaveWindowPositions: toggleOption(editor, OptionFlags::noSaveWindowPositions, commandId); break;
    case CommandId::SaveState: toggleOption(editor, OptionFlags::noSaveState, commandId); break;
    default: break;
  }
}




namespace {

struct MenuMark {
  CommandId commandId;
  bool checked;
};

// Every item that carries a mark, and whether the state gives it one.
std::array<MenuMark, 12> menuMarks(EditorState& state) {
  const OptionFlags& options = state.options;
  // The stored flag says hidden, not shown, so 0 gives the mark. The window must have its tool
  // window entry, because the result of the lookup is dereferenced.
  auto shown = [&state](WindowId window) { return hiddenFlag(state, *toolWindowInfo(window)) == 0; };
  // The array's size must match the entries: a larger size would compile and leave zero-filled
  // marks at the end, which refreshMenuChecks would pass to the platform.
  return {{
      {CommandId::MapDataWindow, shown(WindowId::MapData)},
      {CommandId::TileSelectionWindow, shown(WindowId::TileSelection)},
      {CommandId::RoomSelectionWindow, shown(WindowId::RoomSelection)},
      {CommandId::Objects, options.isOne(OptionFlags::showObjects1)},
      {CommandId::Objects2, options.isOne(OptionFlags::showObjects2)},
      {CommandId::ObjectSelectionWindow, shown(WindowId::ObjectSelection)},
      {CommandId::UseTileBitmap, options[OptionFlags::tilesFromImage] == 0},
      {CommandId::UseObject1Bitmap, options[OptionFlags::objects1FromImage] == 0},
      {CommandId::SaveWindowPositions, options[OptionFlags::noSaveWindowPositions] == 0},
      {CommandId::SaveState, options[OptionFlags::noSaveState] == 0},
      {CommandId::UseObject2Bitmap, options[OptionFlags::objects2FromImage] == 0},
      {CommandId::ObjectSelection2Window, shown(WindowId::ObjectSelection2)},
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
  // Unlike at start-up, false marks are passed too, since an item may still carry a mark from the
  // earlier state.
  for (const MenuMark& mark : menuMarks(editor.state)) editor.platform->setMenuCheck(mark.commandId, mark.checked);
}

void toggleToolWindow(Editor& editor, const ToolWindowInfo& tool) {
  uint8_t& hidden = hiddenFlag(editor.state, tool);
  // Worked out before the flag is written, because hidden refers to the state itself. A flag of 0
  // gives show false and becomes 1; a flag of 5 gives show true and becomes 0.
  bool show = hidden != 0;
  editor.platform->showToolWindow(tool.window, show);
  hidden = show ? 0 : 1;
  editor.platform->setMenuCheck(tool.menuCommand, show);
}

void toggleOption(Editor& editor, int optionByte, CommandId commandId) {
  uint8_t& value = editor.state.options[optionByte];
  value = value == 0 ? 1 : 0;
  // Going from 0 to 1 sets the mark for showObjects1 but removes it for noSaveState, whose item is
  // worded the other way round.
  editor.platform->setMenuCheck(commandId, markedWhenOne(optionByte) ? value == 1 : value == 0);
}

uint32_t packWindowPosition(Platform& platform, uint16_t x, uint16_t y) {
  FrameMetrics metrics = platform.frameMetrics();
  // 32-bit two's-complement arithmetic: a client origin nearer the corner than the frame wraps around.
  uint32_t frameX = uint32_t(x) - uint32_t(metrics.dialogFrameWidth);
  uint32_t frameY = uint32_t(y) - uint32_t(metrics.dialogFrameHeight) - uint32_t(metrics.captionHeight);
  // With a frame of 3 by 3 and a caption of 19, (100, 50) gives 97 and 28, packed as 28 * 65536 +
  // 97 = 1835105. The halves are added, so a negative x borrows from the upper one: (0, 50) gives
  // 1835005, which reads as 65533 and 27.
  return frameX + frameY * 65536u;
}


void mainWindowMoved(Editor& editor, uint16_t x, uint16_t y) {
  editor.state.windowPositions[WindowSlot::Main] = packWindowPosition(*editor.platform, x, y);
}

void mainWindowSized(Editor& editor, uint16_t width, uint16_t height) {
  // 640 by 480 is stored as 480 * 65536 + 640 = 31457920. The cast comes before the shift because
  // a uint16_t is promoted to int, where a height of 32768 or more would reach the sign bit.
  editor.state.windowSizes[WindowSlot::Main] = uint32_t(width) | uint32_t(height) << 16;
}

void mainWindowCommand(Editor& editor, CommandId commandId) { dispatchCommand(editor, WindowId::Main, commandId); }

bool mainWindowCloseRequested(Editor& editor) { return mayCloseEditor(editor); }

void leftButtonReleased(Editor& editor) {
  // Releases arrive whether or not a drag was going on; resetting an empty optional changes
  // nothing.
  editor.state.painting = 0;
  // A drag across cells of Map Data or a sheet ends where it is.
  editor.tools.selectFrom.reset();
  editor.tools.sheetFrom.reset();
  editor.tools.strokeCell.reset();
  canvasButtonReleased(editor);
  endStroke(editor);
}

void setZoom(Editor& editor, int factor) {
  Platform& platform = *editor.platform;
  // Clamped before anything uses it, so the platform's factor and the greyed items below agree.
  factor = std::clamp(factor, MinZoom, MaxZoom);
  platform.setZoom(factor);
  auto item = [&platform](CommandId commandId, bool enabled) {
    // The platform takes text and enabled state together, so the item's own text is handed over
    // unchanged.
    platform.setMenuItem(commandId, std::string(menuItemText(commandId)), enabled);
  };
  // At factor 1 Zoom Out and Actual Size are greyed, at 4 only Zoom In, and at 2 or 3 none of
  // them.
  item(CommandId::ZoomIn, factor < MaxZoom);
  item(CommandId::ZoomOut, factor > MinZoom);
  item(CommandId::ActualSize, factor != 1);
}


}  // namespace tolvane
