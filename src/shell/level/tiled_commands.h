#pragma once
// File > Export Level to Tiled... and File > Import Level from Tiled...: the current level as a map of the Tiled
// map editor with its sheets beside it, and such a map read back into the level's rooms.
#include "shell/editor.h"

namespace tolvane {

// Asks where to write the map (IMAGE-levelN.tmx beside the image is proposed) and writes it with the sheets the
// editor shows; a box tells what was written, or why nothing was.
void exportLevelToTiledCommand(Editor& editor);

// Asks for a map, then (as when the editor leaves the level) offers to save unsaved edits, checks the map
// against the level and makes the rooms it changes unsaved work of the level, one undo step, which Save All
// writes through the write gate; a box tells what was imported, or why nothing was.
void importLevelFromTiledCommand(Editor& editor);

}  // namespace tolvane
