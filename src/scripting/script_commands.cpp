/*
 * Runs Python scripts from the editor's menu against the current level and applies what they
 * changed. A command leads to runScript, which gathers the level into a ScriptInput, marks the
 * script as running and starts the runner. The runner's callbacks do no editor work themselves:
 * they post it to the editor thread, where scriptEnded clears the marks and applies the changed
 * rooms. session.running and editor.levelHeldBy are set and cleared together, and a non-empty
 * session.running is what switches the menu from running to stopping.
 */
#include "script_commands.h"

#include <algorithm>

#include "rom/file_handle.h"
#include "shell/editing/level_edits.h"
#include "shell/editor.h"

namespace tolvane {

namespace {

constexpr const char* ScriptCaption = "Scripts";

void tellStatus(Editor& editor, const std::string& text) { editor.platform->showStatus(StatusPart::Message, text); }

// A path without a slash is returned whole; "/a/b.py" gives "b.py".
std::string fileNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The script's text through the editor's files; nothing when it cannot be read.
std::optional<std::string> scriptText(FileSystem& files, const std::string& path) {
  std::optional<FileHandle> file = FileHandle::open(files, path, FileMode::Read);
  std::optional<FileIdentity> identity = file ? file->identity() : std::nullopt;
  // Checked before the buffer is allocated: only a regular file of at most 16 MiB (1 << 24 bytes)
  // is taken, so a huge file cannot claim memory for its full length.
  if (!identity || !identity->regular || identity->length > (uint64_t(1) << 24)) return std::nullopt;
  std::string text(size_t(identity->length), '\0');
  std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
  // A short read, as when the file shrank after its length was taken, counts as unreadable, so
  // that half a script is never run.
  if (file->readAt(0, bytes) != long(text.size())) return std::nullopt;
  return text;
}

// The selected cells: the canvas's across rooms when it has one, else Map Data's in the current room.
std::optional<std::vector<ScriptCell>> selectedCells(const Editor& editor) {
  std::vector<ScriptCell> cells;
  // A canvas selection that is not empty wins even when Map Data has one too; an empty one falls
  // through to Map Data's.
  if (editor.canvas.selection && !editor.canvas.selection->empty()) {
    const CellRect& rect = *editor.canvas.selection;
    for (int y = rect.row; y < rect.row + rect.height; ++y)
      for (int x = rect.column; x < rect.column + rect.width; ++x) {
        // Canvas columns and rows run across the whole level, so each cell is split into its room
        // and a place in that room's 16 columns: index 37 becomes x 5, y 2.
        LevelCell cell{uint16_t(x), uint16_t(y)};
        cells.push_back({cell.room(), uint8_t(cell.index() % 16), uint8_t(cell.index() / 16)});
      }
    return cells;
  }
  // An empty rectangle counts as no selection, so the script is given nothing rather than an empty
  // list.
  if (!editor.tools.selection || editor.tools.selection->empty()) return std::nullopt;
  const CellRect& rect = *editor.tools.selection;
  for (int y = rect.row; y < rect.row + rect.height; ++y)
    for (int x = rect.column; x < rect.column + rect.width; ++x)
      cells.push_back({editor.state.currentRoom, uint8_t(x), uint8_t(y)});
  return cells;
}

// Gathers what the runner needs before it starts. The current level must be a valid index into the
// directory, as it is used here unchecked.
ScriptInput scriptInput(Editor& editor, const std::string& path, std::string source) {
  ScriptInput input;
  input.name = fileNameOf(path);
  input.path = path;
  input.source = std::move(source);
  input.level = editor.state.currentLevel;
  input.record = editor.directory.levels[input.level];
  input.tables = editor.tables;
  for (int room = 0; room < 256; ++room) {
    input.rooms[room] = levelRoomCells(editor, uint8_t(room));
    // One answer serves both flags: a room that may not be painted is passed on as having neither
    // its tiles nor its objects read.
    input.tilesRead[room] = input.objectsRead[room] = mayPaintRoom(editor, uint8_t(room));
  }
  input.currentRoom = editor.state.currentRoom;
  input.selection = selectedCells(editor);
  input.imagePath = editor.state.romPath;
  input.files = editor.files;
  return input;
}

// The text is stored before the listener is called, so a listener that reads session.output finds
// it there; having no listener is allowed.
void appendOutput(ScriptSession& session, const std::string& text) {
  session.output += text;
  if (session.outputChanged) session.outputChanged();
}

// Brings the script menu in line with the session. It has to be called again after each change of
// session.running or session.listed, since the enabled states and texts are computed only here.
void showScriptItems(Editor& editor, const ScriptSession& session) {
  editor.platform->setMenuItem(CommandId::RunScript, std::string(menuItemText(CommandId::RunScript)),
                               session.running.empty());
  // Goes through every slot, not just the listed files, so that a shorter list blanks the items
  // left over from a longer one.
  for (int slot = 0; slot <= CommandId::ScriptLast - CommandId::ScriptFirst; ++slot) {
    std::string text;
    if (size_t(slot) < session.listed.size()) {
      // A single ampersand marks a menu shortcut, so those in a file name are doubled. The
      // shortcut is put in front afterwards and keeps its single one: "a&b.py" in slot 0 becomes
      // "&1 a&&b.py". Slots from the tenth on get no digit.
      for (char c : session.listed[size_t(slot)]) text += c == '&' ? std::string("&&") : std::string(1, c);
      if (slot < 9) text = "&" + std::to_string(slot + 1) + " " + text;
    }
    editor.platform->setMenuItem(CommandId::ScriptFirst + slot, text, session.running.empty());
  }
  editor.platform->setMenuItem(CommandId::StopScript, std::string(menuItemText(CommandId::StopScript)),
                               !session.running.empty());
}

}  // namespace

// Sorting comes before the cut, so when there are more files than menu slots, the ones kept are
// the first by name.
void listScripts(Editor& editor, ScriptSession& session, std::vector<std::string> fileNames) {
  std::sort(fileNames.begin(), fileNames.end());
  size_t slots = size_t(CommandId::ScriptLast - CommandId::ScriptFirst + 1);
  if (fileNames.size() > slots) fileNames.resize(slots);
  session.listed = std::move(fileNames);
  showScriptItems(editor, session);
}

// Returns whether the command belongs to scripts, not whether anything ran: a cancelled file
// dialog or a held level still gives true.
bool scriptCommand(Editor& editor, ScriptSession& session, CommandId command) {
  // Handled ahead of the levelHeld check, because a running script holds the level itself and
  // could otherwise not be stopped.
  if (command == CommandId::StopScript) {
    if (session.running.empty()) return true;
    // This only asks for the stop. session.running stays set until scriptEnded arrives, so the
    // level remains held meanwhile.
    session.runner.stop();
    tellStatus(editor, "Stopping " + session.running + " at its next line of Python...");
    return true;
  }
  bool scriptItem = command >= CommandId::ScriptFirst && command <= CommandId::ScriptLast;
  if (command != CommandId::RunScript && !scriptItem) return false;
  if (levelHeld(editor)) return true;
  if (command == CommandId::RunScript) {
    std::optional<std::string> path =
        editor.platform->askFilePath(WindowId::Main, FileChoice::Open, "Run Script", session.folder + "/");
    if (path) runScript(editor, session, *path);
    return true;
  }
  if (scriptItem) {
    size_t slot = size_t(command - CommandId::ScriptFirst);
    // A slot past the end of the list is ignored.
    if (slot < session.listed.size()) runScript(editor, session, session.folder + "/" + session.listed[slot]);
    return true;
  }
  return false;
}

// Expects that no script is running, which scriptCommand ensures through levelHeld; it does not
// check this itself. An unreadable file returns before any state is touched.
void runScript(Editor& editor, ScriptSession& session, const std::string& path) {
  std::optional<std::string> source = scriptText(*editor.files, path);
  if (!source) {
    editor.platform->showMessage(WindowId::Main, "The script " + path + " cannot be read.", "Error", Icon::Error);
    return;
  }
  ScriptInput input = scriptInput(editor, path, std::move(*source));
  // Both marks are set before the runner starts, since scriptEnded takes an empty session.running
  // to mean that there is nothing left to finish.
  session.running = input.name;
  editor.levelHeldBy = input.name;
  appendOutput(session, "--- " + input.name + " on " + LevelNames[input.level] + "\n");
  auto post = session.toEditorThread;
  // Each callback keeps its own copy of post but refers to the editor and the session, so both
  // must outlive the run and whatever is still queued. Text is captured by value because the
  // reference may be gone when the queued call runs.
  ScriptCallbacks callbacks{
      [&session, post](const std::string& text) { post([&session, text] { appendOutput(session, text); }); },
      [&editor, post](const std::string& text) { post([&editor, text] { tellStatus(editor, text); }); },
      [&editor, &session, post](ScriptResult result) {
        // The lambda is mutable so that the result can be moved out of it.
        post([&editor, &session, result = std::move(result)]() mutable { scriptEnded(editor, session, std::move(result)); });
      }};
  // The input is moved away here, so the code below takes the name from session.running.
  session.runner.start(std::move(input), std::move(callbacks));
  showScriptItems(editor, session);
  tellStatus(editor, session.running + " is running...");
}

// Runs on the editor thread and waits for the runner before touching the session. The marks are
// cleared for every kind of ending, and only a script that ended normally gets as far as its
// changes.
void scriptEnded(Editor& editor, ScriptSession& session, ScriptResult result) {
  session.runner.wait();
  if (session.running.empty()) return;  // the editor is closing
  // Copied first, as the next line clears it and the messages below still need the name.
  std::string name = session.running;
  session.running.clear();
  editor.levelHeldBy.clear();
  showScriptItems(editor, session);
  if (result.end == ScriptEnd::Stopped) {
    appendOutput(session, "--- " + name + " was stopped; nothing was changed\n");
    return tellStatus(editor, name + " was stopped; nothing was changed");
  }
  if (result.end == ScriptEnd::Failed) {
    appendOutput(session, "--- " + name + " failed; nothing was changed\n");
    return tellStatus(editor, name + " failed; nothing was changed (see Script Output)");
  }
  appendOutput(session, "--- " + name + " ended: " + std::to_string(result.changes.size()) + " rooms changed\n");
  if (result.changes.empty()) return tellStatus(editor, name + " ended; it changed nothing");
  LevelChangeSet changes;
  // All the rooms go into one change set, so that they are applied in a single call.
  for (ScriptChange& change : result.changes) changes.rooms.push_back({change.room, change.cells});
  applyLevelChanges(editor, name, changes);
  tellStatus(editor, name + ": " + std::to_string(result.changes.size()) + " rooms changed");
}

// Returns whether the editor may close. Any answer but Yes leaves the script running and the level
// held.
bool mayCloseWithScript(Editor& editor, ScriptSession& session) {
  if (session.running.empty()) return true;
  Answer answer = editor.platform->askYesNo(
      WindowId::Main, session.running + " is still running.\nStop it and close the editor? Its changes are dropped.",
      ScriptCaption);
  if (answer != Answer::Yes) return false;
  session.runner.stop();
  // Blocks until the runner has finished, so that the script is no longer using the session when
  // the editor closes.
  session.runner.wait();
  // Its end, queued meanwhile, finds nothing running.
  session.running.clear();
  editor.levelHeldBy.clear();
  return true;
}

}  // namespace tolvane
