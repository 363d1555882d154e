#pragma once
// File > Export Level to Tiled... and File > Import Level from Tiled...: the current level to and from a map of
// the Tiled map editor, chosen in the platform's file dialog. The map files are read and written with Qt (the
// exchange library), which the behaviour does not link, so these two commands are carried out here, through the
// behaviour's own functions, rather than by its dispatch.
#include "shell/editor.h"

namespace tolvane {

// Runs the command when it is one of the two; false for every other command.
bool runTiledCommand(Editor& editor, int commandId);

}  // namespace tolvane
