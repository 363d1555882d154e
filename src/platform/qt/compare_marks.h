#pragma once
// The compare view's marks, drawn over a tool window's picture (never into it): in Map Data every cell of the
// current room that differs from the other image, in Room Selection every room of the level with a difference.
#include <QPainter>

#include "shell/platform.h"
#include "shell/editor.h"

namespace tolvane {

// What a view's marks were drawn from: it shows them again when this changes (0 for a window without marks).
uint32_t marksVersion(const Editor& editor, WindowId window);

// Draws the marks of the window at the view's zoom; nothing for a window without marks or a view turned off.
void paintCompareMarks(QPainter& painter, const Editor& editor, WindowId window, int zoom);

// Frames a place (screen pixels) as the level pictures of tolvane-cli diff-image frame a changed cell.
void frameDifference(QPainter& painter, const QRect& place);

}  // namespace tolvane
