#pragma once
// What the level canvas does with the mouse. Positions are level pixels (0..4095 across, 0..2815 down), as the
// window system works them out from the zoom; a position off the picture does nothing. The tools themselves
// are the canvas's tools in level cells (shell/editing/canvas_tools.h).
#include <cstdint>
#include <optional>

#include "shell/editing/level_cells.h"
#include "shell/editor.h"

namespace tolvane {

// The level cell under a level pixel (a cell is 16 x 16 pixels on the canvas as in Map Data).
std::optional<LevelCell> canvasCellAt(int x, int y);

// Left button pressed: with View > Edit Exits on, near a border between two rooms, opens or closes that exit;
// else the tool in use at that cell.
void canvasPressed(Editor& editor, int x, int y);
// Pointer moved: goes on with a stroke, a selection or a paste under way, when it reaches another cell.
void canvasMoved(Editor& editor, int x, int y);
// Middle button clicked (pressed and released without a drag, which scrolls): picks the cell's code.
void canvasMiddleClicked(Editor& editor, int x, int y);
// Double click: the room under the pointer becomes the current room without a question; the room left keeps
// its edits as unsaved work of the level.
void canvasDoubleClicked(Editor& editor, int x, int y);

// The two rooms whose shared border lies within half a cell of a level pixel, when Edit Exits would toggle it.
struct RoomBorder {
  uint8_t room;
  uint8_t neighbour;
  bool operator==(const RoomBorder&) const = default;
};
std::optional<RoomBorder> borderAt(int x, int y);

}  // namespace tolvane
