#pragma once
// The texts of the main window's status bar that follow the editor's state: where the user is (level by name,
// room in hexadecimal, and whether the room has data of its own) and what a paint step writes.
#include <cstdint>
#include <string>

#include "shell/editor.h"

namespace tolvane {

// "World Map", "Caves", "Level 1" to "Level 8", "Final".
std::string levelName(uint8_t level);

// Whether a room of the current level points at no data: loading it reads nothing, so the cells shown stay
// those of the room shown before it.
bool roomHasNoData(const LevelTables& tables, uint8_t room);

// "World Map, room 77", with a note when the level's tables or the room could not be read, or the room has no
// data of its own, and when the editor only looks at an image another editor has.
std::string placeText(const Editor& editor);
// "Painting tile 5A", "Painting object 1 code 12", "Painting object 2 code FF".
std::string selectionText(const EditorState& state);

// Shows both texts; refreshViews calls it with every redraw.
void showStateStatus(Editor& editor);

}  // namespace tolvane
