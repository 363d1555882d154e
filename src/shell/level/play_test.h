#pragma once
// Level > Play-test (F5): the edited level in the user's own emulator. A copy of the image with every unsaved
// change of the level (and the start patch) is written into a private play folder, and the program is started
// on it, detached and never through a shell. The image, its journal, backup, settings and recovery record are
// never touched, so a read-only editor may play-test too.
#include "shell/editor.h"

namespace tolvane {

// How long after its start a program that ends with a failure is reported in the status bar.
inline constexpr int PlayTestEarlyEndMilliseconds = 2000;

// The private play folder: "tolvane-editor/play" in the runtime folder, or in the state folder when there is no
// runtime folder; empty when there is neither.
std::string playFolderIn(const std::string& runtimeFolder, const std::string& stateFolder);

// Options > Play-test Settings...: the dialog, which refuses Arguments that cannot be split; what the user keeps
// is stored by the platform.
void playTestSettingsCommand(Editor& editor);

// Level > Play-test: starts the program on a new copy and says so in the status bar ("Play-test: started NAME
// (process N)"). Without a program the settings dialog opens instead. Every failure is an "Error" box, and then
// nothing is started and no copy is left.
void playTestCommand(Editor& editor);

// Removes the copies whose program has ended (before each play-test, and when the editor ends); those of
// programs still running stay.
void removeEndedPlayCopies(Editor& editor);

}  // namespace tolvane
