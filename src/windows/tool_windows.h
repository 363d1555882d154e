#pragma once
// Events that all five tool windows handle alike. A left-button release in any window goes to
// leftButtonReleased (shell/main_window.h).
#include <cstdint>

#include "shell/editor.h"

// A paint request of any tool window: redraws all five views.
void toolWindowPaintRequested(Editor& editor);
// A tool window's client origin moved to (x, y) in the main window's client area: records its position slot.
void toolWindowMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y);
