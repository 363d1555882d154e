#pragma once
// What the window system draws over the tool windows' pictures, never into them: the selection frames of the
// sheets, the selected cells and the floating block of Map Data, and the grid.
#include <cstdint>
#include <optional>

#include "shell/editor.h"
#include "windows/tool_windows.h"

namespace tolvane {

struct ViewOverlay {
  std::optional<SelectionFrame> frame;  // a sheet's selected code or brush block
  std::optional<CellRect> selection;    // Map Data's selected cells
  std::optional<CellRect> floating;     // Map Data: where the block being pasted is drawn, clipped to the room
  uint32_t floatingSerial = 0;
  bool grid = false;                    // cell lines over Map Data and the sheets
  std::optional<uint32_t> neighbours;   // Map Data: the strips of the rooms around, by the read they show
  bool operator==(const ViewOverlay&) const = default;
};

ViewOverlay viewOverlay(const Editor& editor, WindowId window);

// Where the picture of a cell comes from as Map Data shows it: the sheet window and the code there (its top
// layer shown, as the room view is composed).
struct CellPicture {
  WindowId sheet;
  uint8_t code;
};
CellPicture cellPicture(const Editor& editor, const RoomCell& cell);

}  // namespace tolvane
