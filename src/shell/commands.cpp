#include "shell/commands.h"

#include "menu_resource.h"
#include "shell/refresh_views.h"
#include "shell/room_saving.h"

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
  EditorState& state = editor.state;
  if (commandId >= levelCommandIds.front() && commandId <= levelCommandIds.back()) {
    selectLevel(editor, uint8_t(commandId - levelCommandIds.front()));
    return;
  }
  switch (commandId) {
    case CommandSaveMap: saveMap(editor); break;
    case CommandSaveLevel: saveLevel(editor); break;
    case CommandExit: editor.platform->postClose(); break;
    case CommandObjects:
      toggleOption(editor, OptionFlags::showObjects1, commandId);
      refreshViews(editor);
      break;
    case CommandObjects2:
      toggleOption(editor, OptionFlags::showObjects2, commandId);
      refreshViews(editor);
      break;
    case CommandMapDataWindow: toggleToolWindow(editor, WindowId::MapData, state.windowHidden[0], commandId); break;
    case CommandTileSelectionWindow:
      toggleToolWindow(editor, WindowId::TileSelection, state.windowHidden[1], commandId);
      break;
    case CommandRoomSelectionWindow:
      toggleToolWindow(editor, WindowId::RoomSelection, state.windowHidden[2], commandId);
      break;
    case CommandObjectSelectionWindow:
      toggleToolWindow(editor, WindowId::ObjectSelection, state.windowHidden[4], commandId);
      break;
    case CommandObjectSelection2Window:
      toggleToolWindow(editor, WindowId::ObjectSelection2, state.options[OptionFlags::objectSelection2Hidden],
                       commandId);
      break;
    case CommandUseTileBitmap: toggleGraphicsSource(editor, OptionFlags::tilesFromImage, commandId); break;
    case CommandUseObject1Bitmap: toggleGraphicsSource(editor, OptionFlags::objects1FromImage, commandId); break;
    case CommandUseObject2Bitmap: toggleGraphicsSource(editor, OptionFlags::objects2FromImage, commandId); break;
    case CommandSaveWindowPositions: toggleOption(editor, OptionFlags::noSaveWindowPositions, commandId); break;
    case CommandSaveState: toggleOption(editor, OptionFlags::noSaveState, commandId); break;
    default: break;
  }
}

void selectLevel(Editor& editor, uint8_t level) {
  // A room that the user chose to save but that could not be saved keeps the editor where it is.
  if (!promptSaveIfChanged(editor)) return;
  EditorState& state = editor.state;
  state.currentLevel = level;
  loadLevelTables(state.romPath, editor.directory.levels[level], editor.tables);
  state.currentRoom = levelStartRooms[level];
  checkLevelMenuItem(editor, level);
  loadRoom(state.romPath, editor.tables, state.currentRoom, editor.room);
  state.rebuildGraphics = 1;
  refreshViews(editor);
}

void checkLevelMenuItem(Editor& editor, uint8_t level) {
  for (int commandId : levelCommandIds) editor.platform->setMenuCheck(commandId, false);
  editor.platform->setMenuCheck(levelCommandIds[level], true);
}

void initMenuChecks(Editor& editor) {
  const EditorState& state = editor.state;
  const OptionFlags& options = state.options;
  Platform& platform = *editor.platform;
  platform.setMenuCheck(levelCommandIds[state.currentLevel], true);
  const struct {
    int commandId;
    bool checked;
  } marks[] = {
      {CommandMapDataWindow, state.windowHidden[0] == 0},
      {CommandTileSelectionWindow, state.windowHidden[1] == 0},
      {CommandRoomSelectionWindow, state.windowHidden[2] == 0},
      {CommandObjects, options.isOne(OptionFlags::showObjects1)},
      {CommandObjects2, options.isOne(OptionFlags::showObjects2)},
      {CommandObjectSelectionWindow, state.windowHidden[4] == 0},
      {CommandUseTileBitmap, options[OptionFlags::tilesFromImage] == 0},
      {CommandUseObject1Bitmap, options[OptionFlags::objects1FromImage] == 0},
      {CommandSaveWindowPositions, options[OptionFlags::noSaveWindowPositions] == 0},
      {CommandSaveState, options[OptionFlags::noSaveState] == 0},
      {CommandUseObject2Bitmap, options[OptionFlags::objects2FromImage] == 0},
      {CommandObjectSelection2Window, options[OptionFlags::objectSelection2Hidden] == 0},
  };
  // The items start without a mark, so only marks are added.
  for (const auto& mark : marks)
    if (mark.checked) platform.setMenuCheck(mark.commandId, true);
}

void toggleToolWindow(Editor& editor, WindowId window, uint8_t& hiddenFlag, int commandId) {
  bool show = hiddenFlag != 0;
  editor.platform->showToolWindow(window, show);
  hiddenFlag = show ? 0 : 1;
  editor.platform->setMenuCheck(commandId, show);
}

void toggleOption(Editor& editor, int optionByte, int commandId) {
  uint8_t& value = editor.state.options[optionByte];
  value = value == 0 ? 1 : 0;
  editor.platform->setMenuCheck(commandId, markedWhenOne(optionByte) ? value == 1 : value == 0);
}
