#pragma once
// The Map Data window: painting the current room with the mouse, and describing a cell's objects. Positions
// are client pixels (256 x 176); the window system forwards only events inside the client area.
#include <cstdint>
#include <string>

#include "shell/editor.h"

inline constexpr const char* MapDataTitle = "Map Data";
inline constexpr const char* MapDataChangedTitle = "Map Data (Changed)";

// Left button pressed: painting starts and the cell under the pointer is painted.
void mapDataLeftButtonDown(Editor& editor, uint16_t x, uint16_t y);
// Pointer moved: paints the cell under it while painting is on (a button need not be held).
void mapDataMouseMoved(Editor& editor, uint16_t x, uint16_t y);
// Right button pressed: a "Message" box with the two object codes of the cell and their descriptions.
void mapDataRightButtonDown(Editor& editor, uint16_t x, uint16_t y);

// One paint step: writes the selection into the cell by selectionMode, ends painting on the left or top pixel
// edge, marks the room changed (title once), redraws.
void paintStep(Editor& editor, uint16_t x, uint16_t y);
// "%02X: %s\n%02X: %s" for the cell at (x, y): set 1 code and text, then set 2 code and text.
std::string cellDescription(const Editor& editor, uint16_t x, uint16_t y);
