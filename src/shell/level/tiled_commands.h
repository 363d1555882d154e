#pragma once
// File > Export Level to Tiled... and File > Import Level from Tiled...: the current level as a map of the Tiled
// map editor with its sheets beside it, and such a map read back into the level's rooms.
#include "shell/editor.h"

namespace tolvane {

// Asks where to write the map (IMAGE-levelN.tmx beside the image is proposed) and writes it with the sheets the
// editor shows; a box tells what was written, or why nothing was.
void exportLevelToTiledCommand(Editor& editor);

// Asks for a map, then (as when the editor leaves the level) offers to save unsaved edits, checks the map
// against the level and writes the rooms it changes in one journaled write through the write gate, so that a
// read-only editor or a replaced image is refused with its box and the next Save Map goes ahead. The level is
// read again afterwards, and a box tells what was written, or why nothing was.
void importLevelFromTiledCommand(Editor& editor);

}  // namespace tolvane
