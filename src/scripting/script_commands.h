#pragma once
// The Scripts menu's behaviour: the scripts of the user's scripts folder listed by file name, a script run on a
// copy of the current level in a thread of its own, Stop Script, and what a script hands back applied as one
// undo step named after it, its rooms marked as unsaved work. While a script runs, edits and level changes wait
// (the behaviour holds the level for it) and say so; looking (scrolling, zoom, the windows) goes on.
#include <functional>
#include <string>
#include <vector>

#include "resources/ui_resources.h"
#include "script_runner.h"

namespace tolvane {

struct Editor;

struct ScriptSession {
  std::string folder;                 // $XDG_DATA_HOME/tolvane-editor/scripts
  std::vector<std::string> listed;    // the folder's scripts in the menu, by file name
  std::string running;                // the file name of the script running; empty when none runs
  std::string output;                 // what Script Output shows: every run's output and tracebacks
  // Hands a call to the editor's own thread (the script's thread tells its output, status and end through it).
  std::function<void(std::function<void()>)> toEditorThread;
  std::function<void()> outputChanged;  // Script Output shows `output` (and comes to the front)
  ScriptRunner runner;
};

// Fills the menu's script items with the .py files of the folder, by file name (what the folder holds is given:
// the caller lists it).
void listScripts(Editor& editor, ScriptSession& session, std::vector<std::string> fileNames);

// Handles the Scripts menu's commands (true), leaving the others to the behaviour's dispatch (false).
bool scriptCommand(Editor& editor, ScriptSession& session, CommandId command);

// Runs the script at path on a copy of the current level; one at a time.
void runScript(Editor& editor, ScriptSession& session, const std::string& path);

// What the script's end does in the editor's thread: its changes as one undo step, or why nothing was changed.
void scriptEnded(Editor& editor, ScriptSession& session, ScriptResult result);

// Whether the editor may close: a running script is stopped (and waited for) once the user agrees.
bool mayCloseWithScript(Editor& editor, ScriptSession& session);

}  // namespace tolvane
