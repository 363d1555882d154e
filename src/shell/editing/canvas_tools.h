#pragma once
// The editing tools on the level canvas, in level cells (level_cells.h): the same tools as Map Data (Paint with
// tiles, objects and stamps, Select, Copy, Delete, Paste, Fill, middle-click picking), going on across room
// borders into the neighbouring rooms' cells. Rooms without data of their own, or whose cells could not be read,
// are passed over (the status bar says so once an edit). The release of the left button is leftButtonReleased
// (shell/commands.h), as for every window.
#include <vector>

#include "shell/editor.h"
#include "shell/editing/level_cells.h"

namespace tolvane {

// Left press: places a floating block (any tool), starts a Select rectangle, fills, or starts a paint stroke.
void canvasLeftButtonDown(Editor& editor, LevelCell cell);
// Pointer moved: stretches the selection, moves the floating block, or paints every cell on the line from the
// stroke's last cell (a button need not be held, as in Map Data).
void canvasMouseMoved(Editor& editor, LevelCell cell);
// Middle press: picks the cell's tile or object of the current mode as the selection.
void canvasMiddleButtonDown(Editor& editor, LevelCell cell);
// The pointer left the canvas: no floating block is drawn there.
void canvasPointerLeft(Editor& editor);
// The left button went up (leftButtonReleased calls it): a stroke or Select drag on the canvas ends.
void canvasButtonReleased(Editor& editor);

// With the canvas focused: Ctrl+A selects the whole level, Ctrl+C copies the selection (at most 16 x 16 cells,
// as a block on the clipboard), Delete clears the objects of the selected cells, in every room they span.
void canvasSelectAll(Editor& editor);
void canvasCopy(Editor& editor);
void canvasDeleteObjects(Editor& editor);

// Every cell on the line between two cells (both included), in order: what a stroke paints between two pointer
// positions.
std::vector<CellPoint> cellsOnLine(CellPoint from, CellPoint to);

}  // namespace tolvane
