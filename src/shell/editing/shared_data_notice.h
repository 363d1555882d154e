#pragma once
// Shared data, said before it surprises: rooms whose tile or object pointers are the current room's show the
// same cells, and painting one changes them all. The status bar says so while the room is shown, and the first
// paint stroke in such a room says, once, that the sharing rooms change with it.
#include <string>

#include "shell/editor.h"

namespace tolvane {

// What the status bar adds after "World Map, room 77": " shares its cells with rooms 12, 3A", during the first
// stroke in the room ": painting here changes rooms 12, 3A too, as they share its cells", or nothing when no
// other room of the level shares the room's data.
std::string sharedDataText(const Editor& editor);

// A paint stroke starts or ends (undo_history.cpp calls these as it keeps the stroke).
void sharedStrokeStarted(Editor& editor);
void sharedStrokeEnded(Editor& editor);

}  // namespace tolvane
