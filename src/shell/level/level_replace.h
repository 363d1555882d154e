#pragma once
// Edit > Replace in Level...: one code by another in one layer of every room of the current level, over the
// level as it is in memory (unsaved cells included): one undo step, the changed rooms marked, written by Save
// All like painting. A box says what changed. (The command line's replace writes at once.)
#include "shell/editor.h"

namespace tolvane {

void replaceInLevelCommand(Editor& editor);

}  // namespace tolvane
