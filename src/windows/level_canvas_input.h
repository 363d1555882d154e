#pragma once
// What the level canvas does with the mouse. Positions are level pixels (0..4095 across, 0..2815 down), as the
// window system works them out from the zoom; a position off the picture does nothing.
#include <cstdint>

#include "shell/editor.h"

namespace tolvane {

// Left button pressed: the tool in use at that cell.
void canvasLeftButtonDown(Editor& editor, int x, int y);
// Pointer moved: goes on with a stroke or a selection under way.
void canvasPointerMoved(Editor& editor, int x, int y);
// Double click: the room under the pointer becomes the current room.
void canvasDoubleClicked(Editor& editor, int x, int y);

}  // namespace tolvane
