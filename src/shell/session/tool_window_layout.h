#pragma once
// Where the tool windows stand when the settings give them no places of their own (the first run beside an
// image): laid out side by side inside the main window, which is made large enough to hold them.
#include "shell/editor.h"

namespace tolvane {

// False when every tool window's stored place is zero (no settings file, or one that never held places, as a
// new one does): they would all stack in one corner.
bool toolWindowsHavePlaces(const EditorState& state);

// Lays the five tool windows out without overlap at the platform's frame metrics and zoom (Map Data and Room
// Selection in the first row, the three sheets in the second), and makes the main window's stored client size
// hold them all.
void layOutToolWindows(Editor& editor);

}  // namespace tolvane
