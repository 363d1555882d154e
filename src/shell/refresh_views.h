#pragma once
#include "shell/editor.h"

// The one painter: rebuilds the sheets when rebuildGraphics is set, composes the room view and the room map,
// asks the platform to show all five views, and clears rebuildGraphics.
void refreshViews(Editor& editor);
