#pragma once
// The behaviour of the five tool windows: painting in Map Data, choosing in the selection windows, the events
// all of them handle alike, and what the pointer is over (the status bar's text and the selection frames). A
// left-button release in any window goes to leftButtonReleased (shell/commands.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/editor.h"

namespace tolvane {

// The built-in texts that describe the object codes of both object sets.
enum class ObjectSet { Set1 = 1, Set2 = 2 };

inline constexpr std::string_view UnknownObjectText = "Nothing is known about this object.";

// The text of a code of a set: its own text, or the shared default for codes without one. Never empty.
std::string_view objectDescription(ObjectSet set, uint8_t code);

// "%02X: %s": the code as two upper-case hexadecimal digits, a colon, a blank and its description.
std::string objectCodeText(ObjectSet set, uint8_t code);

// A tool window's client origin moved to (x, y) in the main window's client area: records its position slot.
void toolWindowMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y);

// The Map Data window: painting the current room with the mouse, and describing a cell's objects. Positions
// are client pixels (256 x 176); the window system forwards only events inside the client area.

// Left button pressed: painting starts and the cell under the pointer is painted.
void mapDataLeftButtonDown(Editor& editor, uint16_t x, uint16_t y);
// Pointer moved: paints the cell under it while painting is on (a button need not be held).
void mapDataMouseMoved(Editor& editor, uint16_t x, uint16_t y);
// Right button pressed: a "Message" box with the two object codes of the cell and their descriptions.
void mapDataRightButtonDown(Editor& editor, uint16_t x, uint16_t y);
// Middle button pressed: picks what the cell holds for the current mode (its tile, or its object of the mode's
// set) as the selection; the mode stays, and a mode that paints nothing picks nothing.
void mapDataMiddleButtonDown(Editor& editor, uint16_t x, uint16_t y);

// One paint step: writes the selection into the cell by selectionMode, ends painting on the left or top pixel
// edge, marks the room changed (title once), redraws.
void paintStep(Editor& editor, uint16_t x, uint16_t y);
// "%02X: %s\n%02X: %s" for the cell at (x, y): set 1 code and text, then set 2 code and text.
std::string cellDescription(const Editor& editor, uint16_t x, uint16_t y);

// The Tile Selection, Object Selection, Object Selection 2 and Room Selection windows: clicks choose what the
// Map Data window paints and which room it shows. Positions are client pixels (256 x 256 for the sheets,
// 128 x 128 for the room map); the window system forwards only events inside the client area.
// Tile Selection, left click: selects the tile under the pointer (mode Tile) and redraws.
void tileSelectionLeftClick(Editor& editor, uint16_t x, uint16_t y);
// Object Selection (Set1) or Object Selection 2 (Set2), left click: selects the code under the pointer (mode
// Object1 or Object2) and redraws.
void objectSelectionLeftClick(Editor& editor, ObjectSet set, uint16_t x, uint16_t y);
// Object Selection (Set1) or Object Selection 2 (Set2), right click: a "Message" box owned by that window with
// "%02X: %s" for the code under the pointer; the selection stays.
void objectSelectionRightClick(Editor& editor, ObjectSet set, uint16_t x, uint16_t y);
// Tile Selection, Object Selection, Object Selection 2, pointer moved: after a left press there, a drag across
// several codes selects that block as the brush (its top-left code the selected one).
void sheetPointerMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y);
// Room Selection, left click: asks to save unsaved edits, makes the room under the pointer current, reloads it.
void roomSelectionLeftClick(Editor& editor, uint16_t x, uint16_t y);
// Room Selection, right click: the Room Properties dialog for the current room (wherever the click was).
void roomSelectionRightClick(Editor& editor);




// What the window system shows over and beside the tool windows' pictures: the status text of what lies under
// the pointer, and the frame around the selected tile or object. The composed pictures stay as they are.

// For a pointer at (x, y) in picture pixels of a window: in Map Data the cell's column, row and index, its tile
// and both object codes with their descriptions; over a sheet the code under it; over Room Selection the room.
// Empty outside the picture.
std::string pointerText(const Editor& editor, WindowId window, uint16_t x, uint16_t y);
// The pointer moved over (x, y) of a window, or left the windows (nothing): the status bar says what is there.
void showPointerStatus(Editor& editor, WindowId window, uint16_t x, uint16_t y);
void clearPointerStatus(Editor& editor);
// Every pointer move over a tool window's picture: a move that stays in the cell (the room square in Room
// Selection) it was in changes nothing; a move to another cell is the window's move and the status text.
void toolPointerMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y);
// The pointer left a tool window: no cell is under it, and a floating block is not drawn.
void toolPointerLeft(Editor& editor, WindowId window);

// The sheet cells (16 x 16 pixels, 0..255) framed in a window: the selected tile in Tile Selection, and the
// selected object in the sheet of the current mode, with the brush's block from there. `active` tells the frame
// of what a paint step writes from the tile frame kept while an object mode paints.
struct SelectionFrame {
  uint8_t cell;
  bool active;
  uint8_t width = 1;
  uint8_t height = 1;
  bool operator==(const SelectionFrame&) const = default;
};
std::optional<SelectionFrame> selectionFrame(const Editor& editor, WindowId window);

}  // namespace tolvane
