#pragma once
// Edit > Find... and Level > Check Level...: where a tile or object code is used, in the current level or in all
// of them, and whether the current level's rooms fit together, each listed in a small non-modal window whose
// entries go to their rooms. While the Find window is open, Room Selection marks the rooms of the current level
// that hold the code (drawn over the map, never into it).
#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/editor.h"

namespace tolvane {

// Edit > Find...: opens the Find window on the selected code and layer (the tile, or the object of the mode's
// set) in the current level, and searches at once.
void openFind(Editor& editor);
// The Find window's Find: searches the image, as saved, for the code typed (hexadecimal, "2F" or "0x2F") in
// the layer, and lists every room with data that holds it with how many cells.
void findInLevels(Editor& editor, const FindFields& fields);
// Level > Check Level...: lists the findings of the current level's tables as the editor holds them.
void openCheckLevel(Editor& editor);
// An entry of a list was chosen: goes to its level and room, asking about unsaved changes first.
void chooseListedRoom(Editor& editor, RoomListWindow window, size_t index);
// The window was closed: the Find window's marks go from Room Selection.
void roomListClosed(Editor& editor, RoomListWindow window);

// The rooms of the current level that Room Selection marks: those the open Find window lists.
std::array<bool, 256> markedRooms(const Editor& editor);

// Goes to a room of a level as a click in Room Selection does (a level first as the Level menu does), asking
// about an unsaved room and unsaved tables first; stays where it is when the user keeps them.
void goToRoom(Editor& editor, uint8_t level, uint8_t room);

}  // namespace tolvane
