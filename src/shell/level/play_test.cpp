/*
 * Starts the user's program on a fresh copy of the image that carries the level's unsaved work,
 * and clears such copies away once their programs have ended. playTestCommand checks the settings,
 * program, working folder and start patch before a copy is written, so a refusal up to there has
 * nothing to clean up. A started run is recorded in editor.playTests.runs, which both the delayed
 * check for an early end and the removal of copies read. A note with the process id lets a later
 * editor judge copies it did not make.
 */
#include "shell/level/play_test.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "rom/file_handle.h"
#include "shell/level/play_test_copy.h"
#include "shell/level/play_test_settings.h"

namespace tolvane {

namespace {

void refuse(Editor& editor, const std::string& why) {
  editor.platform->showMessage(WindowId::Main, "The play-test was not started.\n" + why, "Error", Icon::Error);
}

// The program's file, or nothing once the user has been told why there is none.
std::optional<std::string> programFile(Editor& editor, const std::string& program) {
  std::optional<std::string> found = editor.processes->findProgram(program);
  if (!found) {
    refuse(editor, "The program " + program + " is neither a file nor a program found on PATH.");
  } else if (!editor.processes->runnable(*found)) {
    refuse(editor, "The program " + *found + " is missing or is not a file that may be run.");
    // Both failures reach the caller as nothing, with the box already shown.
    found.reset();
  }
  return found;
}

// The start patch's bytes (none set: an empty patch that is not applied), or nothing once the user was told.
std::optional<std::vector<uint8_t>> startPatch(Editor& editor, const std::string& patchPath) {
  if (patchPath.empty()) return std::vector<uint8_t>{};
  std::string error;
  // A length that cannot be read counts as 0, so a patch that writes any byte is refused.
  std::optional<uint64_t> length = imageLength(*editor.files, editor.state.romPath);
  std::optional<std::vector<uint8_t>> patch =
      readStartPatch(*editor.files, patchPath, editor.state.romPath, length.value_or(0), error);
  if (!patch) refuse(editor, "The start patch cannot be applied: " + error + ".");
  return patch;
}

std::vector<std::string> commandWords(const Editor& editor, const std::vector<std::string>& words,
                                      const std::string& copy) {
  PlayTestPlace place{copy,
                      editor.state.romPath,
                      editor.state.currentLevel,
                      editor.state.currentRoom,
                      uint8_t(editor.tools.lastClick.column),
                      uint8_t(editor.tools.lastClick.row)};
  std::vector<std::string> expanded;
  // The arguments were split before this, so an expanded path that contains spaces still stays one
  // argument.
  for (const std::string& word : words) expanded.push_back(expandWord(word, place));
  return expanded;
}

// Told once the program has run for a short while: a program that has already ended with a failure (an
// emulator that did not take the image, a wrong option) is reported with its status.
void reportEarlyEnd(Editor& editor, int64_t process) {
  // The run is looked up by its process id because removeEndedPlayCopies may have erased it since
  // the start; then nothing is reported.
  for (const PlayTestRun& run : editor.playTests.runs) {
    if (run.process != process) continue;
    std::optional<ProgramEnd> end = editor.processes->ended(process);
    // Still running, or ended with status 0 and no signal: neither is worth a message.
    if (!end || (end->exitStatus == 0 && end->signal == 0)) return;
    tellInStatusBar(editor, "Play-test: " + run.name + " ended at once " +
                                (end->signal ? "by signal " + std::to_string(end->signal) + " (" +
                                                   strsignal(end->signal) + ")"
                                             : "with status " + std::to_string(end->exitStatus)));
    return;
  }
}

}  // namespace

std::string playFolderIn(const std::string& runtimeFolder, const std::string& stateFolder) {
  const std::string& base = runtimeFolder.empty() ? stateFolder : runtimeFolder;
  // An empty base stays empty; with the suffix added it would name a folder at the root of the
  // file system.
  return base.empty() ? std::string() : base + "/tolvane-editor/play";
}

void playTestSettingsCommand(Editor& editor) {
  Platform& platform = *editor.platform;
  std::optional<PlayTestSettings> kept =
      platform.askPlayTestSettings(WindowId::Main, platform.playTestSettings(), playTestSettingsRefusal);
  if (kept) platform.setPlayTestSettings(*kept);
}

void playTestCommand(Editor& editor) {
  PlayTestSettings settings = editor.platform->playTestSettings();
  // Tested before the check for processes, so the settings can be opened even in an editor that
  // cannot start programs.
  if (settings.program.empty()) return playTestSettingsCommand(editor);
  if (!editor.processes) return refuse(editor, "This editor was made without a way to start programs.");
  ArgumentWords words = splitArguments(effectiveArguments(settings));
  if (!words.error.empty()) return refuse(editor, playTestSettingsRefusal(settings));
  std::optional<std::string> program = programFile(editor, settings.program);
  if (!program) return;
  const std::string& image = editor.state.romPath;
  // Without a folder in the settings the program works in the image's own folder.
  std::string folder = settings.folder.empty() ? folderOf(image) : settings.folder;
  std::optional<FileIdentity> place = fileIdentity(*editor.files, folder);
  if (!place || !place->folder) return refuse(editor, "The working folder " + folder + " is missing.");
  std::optional<std::vector<uint8_t>> patch = startPatch(editor, settings.patch);
  if (!patch) return;
  if (editor.playTests.folder.empty())
    return refuse(editor, "There is no private folder for the copy: neither XDG_RUNTIME_DIR nor HOME is set.");
  removeEndedPlayCopies(editor);
  std::string error;
  // The patch variable holds an empty vector when none is set, so the setting, not the variable,
  // decides whether a null pointer is passed.
  std::optional<PlayCopy> copy = writePlayCopy(*editor.files, editor.playTests.folder, image,
                                               playCopyWork(editor), settings.patch.empty() ? nullptr : &*patch,
                                               editor.playTests.made, error);
  if (!copy) return refuse(editor, error);
  ProgramStart started =
      editor.processes->start(*program, settings.program, commandWords(editor, words.words, copy->path), folder);
  if (started.error != 0) {
    // No run has been recorded yet, so nothing in the list would lead to this copy later.
    removePlayCopy(*editor.files, *copy);
    return refuse(editor, "The program " + *program + " could not be started: " + std::strerror(started.error) + ".");
  }
  std::string name = fileNameOf(settings.program);
  // The note can only be written now, since the process id is not known before the start.
  writeRunNote(*editor.files, *copy, started.processId);
  editor.playTests.runs.push_back(PlayTestRun{copy->folder, copy->path, started.processId, name});
  tellInStatusBar(editor, "Play-test: started " + name + " (process " + std::to_string(started.processId) + ")");
  int64_t process = started.processId;
  // The process id is captured by value because the local is gone when the call comes. The editor
  // is captured by reference and must still exist then.
  editor.platform->callLater(PlayTestEarlyEndMilliseconds, [&editor, process] { reportEarlyEnd(editor, process); });
}

void removeEndedPlayCopies(Editor& editor) {
  if (!editor.processes || editor.playTests.folder.empty()) return;
  Processes& processes = *editor.processes;
  FileSystem& files = *editor.files;
  std::vector<PlayTestRun>& runs = editor.playTests.runs;
  // A run leaves the list only when its program has ended and its copy could be removed. If the
  // removal fails the run stays, and the next call tries again.
  std::erase_if(runs, [&](const PlayTestRun& run) {
    return processes.ended(run.process) && removePlayCopy(files, PlayCopy{run.folder, run.copy});
  });
  // Copies left by earlier runs (a program that outlived its editor, an editor that was killed): removed once
  // their editor has ended and the program their note names is not running. Another editor's runs are its own.
  for (const FoundRun& found : runsInPlayFolder(files, editor.playTests.folder)) {
    bool ours = std::any_of(runs.begin(), runs.end(), [&](const PlayTestRun& run) { return run.folder == found.copy.folder; });
    // A folder that bears this editor's process id but is not in its list was left by an earlier
    // editor with the same id, so the id does not count as a living owner.
    bool editorRuns = found.editor != files.processId() && processes.running(found.editor);
    // Without a readable note no program is known, and only the first two tests can keep the
    // folder.
    if (ours || editorRuns || (found.program && processes.running(*found.program))) continue;
    removePlayCopy(files, found.copy);
  }
}

}  // namespace tolvane
