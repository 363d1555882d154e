#pragma once
// Moving between levels and rooms: the Level menu's choice, the arrows' neighbour, and reading the level again.
#include <cstdint>

#include "resources/ui_resources.h"
#include "shell/editor.h"

namespace tolvane {

// Level L (0..10) has the Level menu's command 4003 + L.
inline constexpr CommandId levelCommandId(uint8_t level) { return CommandId::LevelWorldMap + level; }

// The four neighbours of a room on the 16 x 16 grid: the arrow keys, and the strips of View > Neighbours.
enum class Direction { Left, Up, Right, Down };

// Switches to a level (0..10; also the current one) at its start room, rebuilding the sheets.
void selectLevel(Editor& editor, uint8_t level);

// Makes the level's item the only checked one of the Level menu.
void checkLevelMenuItem(Editor& editor, uint8_t level);

// Reads the level's tables and the current room again from the image and redraws, after the image's rooms were
// changed other than by the editor's own saves.
void reloadLevel(Editor& editor);

// Asks to save unsaved edits, moves one room on the 16 x 16 grid unless at its edge, reloads the room, redraws.
void navigateRoom(Editor& editor, Direction direction);

}  // namespace tolvane
