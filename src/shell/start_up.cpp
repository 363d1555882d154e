#include "shell/start_up.h"

#include "shell/command_line.h"
#include "shell/commands.h"
#include "shell/settings_file.h"

namespace {

constexpr const char* FileNotValid = "File not valid!";

// The five tool windows in the order they are made, with their position slots.
struct ToolWindow {
  WindowId window;
  WindowSlot slot;
};
constexpr ToolWindow toolWindows[] = {
    {WindowId::MapData, MapDataSlot},
    {WindowId::TileSelection, TileSelectionSlot},
    {WindowId::RoomSelection, RoomSelectionSlot},
    {WindowId::ObjectSelection, ObjectSelectionSlot},
    {WindowId::ObjectSelection2, ObjectSelection2Slot},
};

// The flag that records a tool window hidden; Object Selection 2 keeps its own in the option bytes.
uint8_t hiddenFlag(const EditorState& state, WindowId window) {
  switch (window) {
    case WindowId::MapData: return state.windowHidden[0];
    case WindowId::TileSelection: return state.windowHidden[1];
    case WindowId::RoomSelection: return state.windowHidden[2];
    case WindowId::ObjectSelection: return state.windowHidden[4];
    default: return state.options[OptionFlags::objectSelection2Hidden];
  }
}

// Takes the argument as the image path when it can be stored whole and opens for reading and writing;
// otherwise says why (no owner: no window exists yet) and asks in "Open File".
bool obtainRomPath(Editor& editor, const std::string& argument) {
  if (argument.empty()) return askRomPath(editor);
  if (auto problem = romPathProblem(argument)) {
    editor.platform->showMessage(WindowId::None, *problem, "Error", Icon::None);
    return askRomPath(editor);
  }
  editor.state.romPath = argument;
  if (romPathIsValid(editor.state.romPath)) return true;
  editor.platform->showMessage(WindowId::None, FileNotValid, "Error", Icon::None);
  return askRomPath(editor);
}

}  // namespace

bool askRomPath(Editor& editor) {
  editor.state.romPath.clear();
  editor.platform->runDialog(DialogId::OpenFile, WindowId::None);
  return !editor.state.romPath.empty();
}

bool openFileCommand(Editor& editor, const std::string& typedText) {
  // The whole text is checked: a path cut short could name another existing file, which would then be changed.
  if (auto problem = romPathProblem(typedText)) {
    editor.platform->showMessage(WindowId::OpenFileDialog, *problem, "Error", Icon::None);
    return false;
  }
  if (!romPathIsValid(typedText)) {
    editor.platform->showMessage(WindowId::OpenFileDialog, FileNotValid, "Error", Icon::None);
    return false;
  }
  editor.state.romPath = typedText;
  return true;
}

int runEditor(Editor& editor, const std::string& argument) {
  Platform& platform = *editor.platform;
  EditorState& state = editor.state;
  // The dialog ends only with a valid path; a platform that ended it otherwise leaves nothing to edit.
  if (!obtainRomPath(editor, argument)) return 1;
  readSettings(editor);
  state.rebuildGraphics = 1;
  platform.createMainWindow(state.windowPositions[MainSlot]);
  initMenuChecks(editor);
  editor.directory = loadLevelDirectory(state.romPath);
  loadLevelTables(state.romPath, editor.directory.levels[state.currentLevel], editor.tables);
  loadRoom(state.romPath, editor.tables, state.currentRoom, editor.room);
  for (const ToolWindow& tool : toolWindows) {
    platform.createToolWindow(tool.window, state.windowPositions[tool.slot]);
    platform.showToolWindow(tool.window, true);
    // Only a flag of exactly 1 hides: any other value leaves the window shown.
    if (hiddenFlag(state, tool.window) == 1) platform.showToolWindow(tool.window, false);
  }
  int exitCode = platform.runMessageLoop();
  writeSettings(editor);
  return exitCode;
}
