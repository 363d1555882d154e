#pragma once
// View > Neighbours: around Map Data, the row or column of each neighbouring room that touches the current one,
// read from the image, and a click there to go to that room.
#include <optional>

#include "shell/level/level_navigation.h"
#include "shell/editor.h"

namespace tolvane {

// The room beside `room` on the 16 x 16 grid, or nothing at the grid's edge.
std::optional<uint8_t> neighbourRoom(uint8_t room, Direction direction);
// The strip's cells, from the top-left: the room above's bottom row, the room below's top row (16 cells), the
// room left's right-most column and the room right's left-most column (11 cells); nothing when the neighbour is
// off the grid or has no data of its own.
const std::optional<std::array<RoomCell, 16>>& neighbourStrip(const Editor& editor, Direction direction);
// While the strips are shown: reads them again when the level, the room or the neighbours' places changed.
void updateNeighbourStrips(Editor& editor);
// A left click on a strip: goes to that room, asking about unsaved changes as the arrow keys do; nothing off
// the grid.
void neighbourClicked(Editor& editor, Direction direction);

}  // namespace tolvane
