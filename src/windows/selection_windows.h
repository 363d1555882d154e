#pragma once
// The Tile Selection, Object Selection, Object Selection 2 and Room Selection windows: clicks choose what the
// Map Data window paints and which room it shows. Positions are client pixels (256 x 256 for the sheets,
// 128 x 128 for the room map); the window system forwards only events inside the client area.
#include <cstdint>

#include "shell/editor.h"
#include "windows/object_descriptions.h"

// Tile Selection, left click: selects the tile under the pointer (mode Tile) and redraws.
void tileSelectionLeftClick(Editor& editor, uint16_t x, uint16_t y);
// Object Selection (Set1) or Object Selection 2 (Set2), left click: selects the code under the pointer (mode
// Object1 or Object2) and redraws.
void objectSelectionLeftClick(Editor& editor, ObjectSet set, uint16_t x, uint16_t y);
// Object Selection (Set1) or Object Selection 2 (Set2), right click: a "Message" box owned by that window with
// "%02X: %s" for the code under the pointer; the selection stays.
void objectSelectionRightClick(Editor& editor, ObjectSet set, uint16_t x, uint16_t y);
// Room Selection, left click: asks to save unsaved edits, makes the room under the pointer current, reloads it.
void roomSelectionLeftClick(Editor& editor, uint16_t x, uint16_t y);
// Room Selection, right click: the Room Properties dialog for the current room (wherever the click was).
void roomSelectionRightClick(Editor& editor);
