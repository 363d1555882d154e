#include "windows/tool_windows.h"

#include "shell/main_window.h"
#include "shell/refresh_views.h"

void toolWindowPaintRequested(Editor& editor) { refreshViews(editor); }

void toolWindowMoved(Editor& editor, WindowId window, uint16_t x, uint16_t y) {
  WindowSlot slot;
  switch (window) {
    case WindowId::MapData: slot = MapDataSlot; break;
    case WindowId::TileSelection: slot = TileSelectionSlot; break;
    case WindowId::ObjectSelection: slot = ObjectSelectionSlot; break;
    case WindowId::ObjectSelection2: slot = ObjectSelection2Slot; break;
    case WindowId::RoomSelection: slot = RoomSelectionSlot; break;
    default: return;  // not a tool window
  }
  editor.state.windowPositions[slot] = packWindowPosition(*editor.platform, x, y);
}
