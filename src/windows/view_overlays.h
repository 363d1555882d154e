#pragma once
// What the window system shows over and beside the tool windows' pictures: the status text of what lies under
// the pointer, and the frame around the selected tile or object. The composed pictures stay as they are.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/editor.h"

namespace tolvane {

// For a pointer at (x, y) in picture pixels of a window: in Map Data the cell's column, row and index, its tile
// and both object codes with their descriptions; over a sheet the code under it; over Room Selection the room.
// Empty outside the picture.
std::string pointerText(const Editor& editor, WindowId window, uint16_t x, uint16_t y);
// The pointer moved over (x, y) of a window, or left the windows (nothing): the status bar says what is there.
void showPointerStatus(Editor& editor, WindowId window, uint16_t x, uint16_t y);
void clearPointerStatus(Editor& editor);

// The sheet cell (16 x 16 pixels, 0..255) framed in a window: the selected tile in Tile Selection, and the
// selected object in the sheet of the current mode. `active` tells the frame of what a paint step writes from
// the tile frame kept while an object mode paints.
struct SelectionFrame {
  uint8_t cell;
  bool active;
  bool operator==(const SelectionFrame&) const = default;
};
std::optional<SelectionFrame> selectionFrame(const EditorState& state, WindowId window);

}  // namespace tolvane
