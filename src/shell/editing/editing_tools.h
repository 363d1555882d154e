#pragma once
// The editing tools of Map Data beside painting: choosing the tool, selecting cells, deleting their objects,
// filling a region, and the view options drawn over the pictures (grid, neighbouring rooms). Cells are those of
// the room view, 16 columns by 11 rows; rows 11 to 15 of a room are never reached. Copy and paste are in
// shell/cell_clipboard.h.
#include <functional>
#include <optional>
#include <string>

#include "shell/editor.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

inline constexpr int RoomColumns = 16;
inline constexpr int RoomRows = 11;
inline constexpr CellRect RoomCells{0, 0, RoomColumns, RoomRows};

// "Paint", "Select", "Fill".
const char* toolName(Tool tool);
// "4 x 3 cells".
std::string cellsText(const CellRect& rect);
// B, R, F and Edit > Tools: the tool a left press in Map Data uses from now on; its item is marked.
void chooseTool(Editor& editor, Tool tool);
// The status bar's tool part: "Select tool | selected 4 x 3 cells from cell 42", a paste under way, or what the
// last tool command said.
std::string toolText(const Editor& editor);
void showToolStatus(Editor& editor);
// Says something about a tool command in the tool part (a refusal, a copy) until the next tool command.
void tellTool(Editor& editor, const std::string& message);
// At start-up: the tool's mark and status, the grid and the neighbours as the platform kept them.
void initTools(Editor& editor);

// The tool windows' marks (frames, the floating block, the grid) changed while the pictures stayed: each window
// shows its own again.
void showOverlays(Editor& editor);

// Whether the room's cells may be changed by a paste, fill or delete: not for a room without data of its own
// or one whose read failed (its cells are not the room's). A refusal says why, beginning with `refused`.
bool mayEditCells(Editor& editor, const std::string& refused);

// Runs a change of the room's cells as one undo step, marks the room changed and redraws; a change that wrote
// nothing new is no step and leaves the room's mark as it was.
void editCells(Editor& editor, EditKind kind, const std::function<void(RoomData&)>& change);

// Select: a left press at a cell starts the rectangle there, moves stretch it, the release ends it.
void startSelecting(Editor& editor, CellPoint cell);
void stretchSelection(Editor& editor, CellPoint cell);
// Ctrl+A: the whole room view.
void selectAll(Editor& editor);
// Escape: cancels a paste under way, or else clears the selection.
void selectNone(Editor& editor);
// Delete: both object codes of the selected cells become FF (no object), as one undo step.
void deleteSelectedObjects(Editor& editor);

// Writes a code into the layer a selection mode paints (tiles, or the set's object byte); false for a mode that
// paints nothing.
bool writeLayerCode(RoomCell& cell, uint8_t mode, uint8_t code);
// The code in that layer (tiles whole), nothing for a mode that paints nothing.
std::optional<uint16_t> readLayerCode(const RoomCell& cell, uint8_t mode);
// The code the brush puts at (column, row) of its block: the sheet's code there from the selected one, nothing
// past the sheet's edge, and nothing for a stamp's object code FF (the object under it stays, as under an empty
// cell of a stamp; a brush of one code FF still clears objects).
std::optional<uint8_t> brushCode(const Editor& editor, int column, int row);

// Fill: the 4-connected region of cells that hold the clicked cell's code in the layer being painted (tiles in
// tile mode, the set's codes in an object mode) takes the selected code, as one undo step.
void fillFrom(Editor& editor, CellPoint cell);

// Options > Ask When Leaving a Changed Room (on unless the platform keeps it off): whether the arrows and Room
// Selection ask about the room left, or keep its edits as unsaved work of the level.
bool askWhenLeaving(Editor& editor);
void toggleAskWhenLeaving(Editor& editor);

// View > Grid and View > Neighbours: flip the option, mark its item, keep it as a preference, redraw.
void toggleGrid(Editor& editor);
void toggleNeighbours(Editor& editor);

}  // namespace tolvane
