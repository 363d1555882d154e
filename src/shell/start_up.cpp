#include "shell/start_up.h"

#include <algorithm>

#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "rom/room_management.h"
#include "shell/commands.h"
#include "shell/editing/editing_tools.h"
#include "shell/editor.h"
#include "shell/image_opening.h"
#include "shell/level/play_test.h"
#include "shell/session/image_session.h"
#include "shell/session/recovery.h"
#include "shell/session/settings_file.h"
#include "shell/session/tool_window_layout.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

constexpr const char* FileNotValid = "File not valid!";

}  // namespace

std::optional<std::string> imagePathRefusal(FileSystem& files, const std::string& path) {
  if (auto problem = romPathProblem(path)) return problem;
  if (auto identity = fileIdentity(files, path); identity && !identity->regular)
    return "'" + path + "' is not a regular file (a folder, a device or a pipe); only an image file can be edited.";
  if (!romPathIsValid(files, path)) return std::string(FileNotValid);
  return std::nullopt;
}

namespace {

// Takes the argument as the image path when it can be stored whole and opens for reading and writing;
// otherwise says why (no owner: no window exists yet) and asks in "Open File".
bool obtainRomPath(Editor& editor, const std::string& argument) {
  if (argument.empty()) return askRomPath(editor);
  if (auto refusal = imagePathRefusal(*editor.files, argument)) {
    editor.platform->showMessage(WindowId::None, *refusal, "Error", Icon::None);
    return askRomPath(editor);
  }
  editor.state.romPath = argument;
  return true;
}

}  // namespace

bool askRomPath(Editor& editor) {
  editor.state.romPath.clear();
  editor.platform->runDialog(DialogId::OpenFile, WindowId::None);
  return !editor.state.romPath.empty();
}

bool openFileCommand(Editor& editor, const std::string& typedText) {
  // The whole text is checked: a path cut short could name another existing file, which would then be changed.
  if (auto refusal = imagePathRefusal(*editor.files, typedText)) {
    editor.platform->showMessage(WindowId::OpenFileDialog, *refusal, "Error", Icon::None);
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
  // The user chose to quit rather than look at an image that another editor has.
  if (!openImageSession(editor)) return 0;
  std::optional<RecoveryRecord> recovered = offerRecoveredWork(editor);
  warnAboutImageLength(editor);
  readSettings(editor);
  if (recovered) {
    state.currentLevel = recovered->level;
    state.currentRoom = recovered->room;
  }
  // Tool windows without places of their own would all stack in one corner.
  if (!toolWindowsHavePlaces(state)) layOutToolWindows(editor);
  state.rebuildGraphics = 1;
  platform.createMainWindow(state.windowPositions[WindowSlot::Main], state.windowSizes[WindowSlot::Main]);
  initMenuChecks(editor);
  initTools(editor);
  rememberCurrentImage(editor);
  setZoom(editor, platform.zoom());  // the factor the platform kept from the last run, and its items' state
  editor.directory = loadLevelDirectory(*editor.files, state.romPath);
  loadCurrentLevel(editor);
  loadCurrentRoom(editor);
  clearHistory(editor);
  for (const ToolWindowInfo& tool : ToolWindows) {
    platform.createToolWindow(tool.window, state.windowPositions[tool.slot]);
    platform.showToolWindow(tool.window, true);
    // Only a flag of exactly 1 hides: any other value leaves the window shown.
    if (hiddenFlag(state, tool) == 1) platform.showToolWindow(tool.window, false);
  }
  // Once Map Data exists, so that its title says "(Changed)".
  if (recovered) restoreRecoveredWork(editor, *recovered);
  // The views are composed once the windows exist; from then on every change recomposes what it changed.
  refreshViews(editor);
  int exitCode = platform.runMessageLoop();
  // The close was agreed to: what was unsaved has been saved or dropped.
  removeRecoveryRecord(editor);
  writeSettings(editor);
  removeEndedPlayCopies(editor);
  editor.claim.reset();  // the image is free for the next editor
  return exitCode;
}

CommandLine parseCommandLine(const std::vector<std::string>& words) {
  if (words.size() == 1 && words[0] == "--help") return {CommandLineRequest::Help, {}, {}};
  if (words.size() == 1 && words[0] == "--version") return {CommandLineRequest::Version, {}, {}};
  CommandLine line;
  auto path = words.begin();
  if (auto end = std::find(words.begin(), words.end(), "--"); end != words.end()) {
    line.windowSystemOptions.assign(words.begin(), end);
    path = end + 1;
  }
  for (auto word = path; word != words.end(); ++word) {
    if (word != path) line.imagePath += ' ';
    line.imagePath += *word;
  }
  return line;
}

std::string editorUsage() {
  return "usage: tolvane-editor [IMAGE]\n"
         "       tolvane-editor QT-OPTIONS... -- [IMAGE]\n"
         "       tolvane-editor --help | --version\n"
         "\n"
         "Opens IMAGE, a cartridge image of the game \"Tolvane\" (a 512-byte header ahead of the ROM), to edit its\n"
         "rooms in place; with no IMAGE a small \"Open File\" dialog asks for it. Every word after the program name\n"
         "is part of the path, joined with single blanks: tolvane-editor my game.bin opens \"my game.bin\". Options\n"
         "of Qt (-style fusion, -platform offscreen, ...) go before a word \"--\", which ends them. A file named\n"
         "--help or --version opens as ./--help or ./--version. The settings file tolme.dat lies beside IMAGE.\n"
         "\n"
         "  --help     print this and exit\n"
         "  --version  print the version and exit\n";
}

std::string_view argumentText(std::string_view commandLine) {
  size_t at = commandLine.find(' ');
  if (at == std::string_view::npos) return {};
  at = commandLine.find_first_not_of(' ', at);
  if (at == std::string_view::npos) return {};
  return commandLine.substr(at);
}

bool romPathIsValid(FileSystem& files, const std::string& path) {
  return FileHandle::open(files, path, FileMode::ReadWrite).has_value();
}

std::optional<std::string> romPathProblem(std::string_view path) {
  if (path.size() > RomPathMaxLength)
    return "The image path is " + std::to_string(path.size()) + " characters long; at most " +
           std::to_string(RomPathMaxLength) + " are accepted.";
  if (path.find('\0') != std::string_view::npos) return std::string("The image path contains a NUL character.");
  return std::nullopt;
}



namespace {

std::string hex(uint64_t value) { return "0x" + hexText(value); }

// A path as a shell takes it: quoted when it holds anything but the plainest characters.
std::string shellWord(const std::string& path) {
  bool plain = !path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                       "0123456789/._-+,:@%") == std::string::npos;
  if (plain) return path;
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// IMAGE.bin becomes IMAGE-with-header.bin beside it.
std::string headeredName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
    return path + "-with-header";
  return path.substr(0, dot) + "-with-header" + path.substr(dot);
}

}  // namespace

std::optional<std::string> imageLengthWarning(const std::string& imagePath, uint64_t length) {
  for (uint8_t blocks = 0; blocks <= MaxExpansionBlocks; ++blocks)
    if (length == expectedImageLength(blocks)) return std::nullopt;
  std::string text = "The image is " + std::to_string(length) + " (" + hex(length) + ") bytes long; an image of "
                     "the game is " + hex(expectedImageLength(0)) + " bytes long (a 512-byte header and 8 megabits), "
                     "or " + hex(expectedImageLength(1)) + ", " + hex(expectedImageLength(2)) + " or " +
                     hex(expectedImageLength(3)) + " once expanded.\n";
  if (looksHeaderless(length))
    return text + "Its length is a whole number of 32 KiB banks: it has no 512-byte header, so every offset the "
                  "editor reads and writes would miss by 512 bytes. Make a copy with the header and open that:\n"
                  "tolvane-cli add-header " + shellWord(imagePath) + " " + shellWord(headeredName(imagePath));
  return text + "It may be damaged or not an image of the game: what the editor shows and writes may be wrong.";
}

void warnAboutImageLength(Editor& editor) {
  std::optional<uint64_t> length = imageLength(*editor.files, editor.state.romPath);
  if (!length) return;
  if (auto warning = imageLengthWarning(editor.state.romPath, *length))
    editor.platform->showMessage(WindowId::None, *warning, "Warning", Icon::Warning);
}

}  // namespace tolvane
