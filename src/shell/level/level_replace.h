#pragma once
// Edit > Replace in Level...: one code by another in one layer of every room of the current level, written as the
// Tiled import writes: the questions about an unsaved room and unsaved tables first, then the write gate (the
// backup, one journaled write). Data that rooms share is written once. It says what changed, then reads the level
// and the room again.
#include "shell/editor.h"

namespace tolvane {

void replaceInLevelCommand(Editor& editor);

}  // namespace tolvane
