#pragma once
// The compare view's list of changed rooms: choosing an entry goes to its room.
#include <cstddef>

#include "shell/editor.h"

namespace tolvane {

// Entry `index` of the list: its level chosen as from the Level menu (when it is not the current one), then its
// room as from Room Selection; each asks about unsaved work first, and a refusal stops there. The room shown
// already is not loaded again.
void compareListChosen(Editor& editor, size_t index);

}  // namespace tolvane
