/*
 * Works out starting places for the tool windows from two fixed rows: each window goes to the
 * right of the one before it, and the second row goes below the tallest window of the first. Only
 * the editor state is changed; no window is moved here. The layout overwrites stored places
 * without looking at them, so a caller that wants to keep them has to ask toolWindowsHavePlaces
 * first.
 */
#include "shell/session/tool_window_layout.h"

#include <algorithm>
#include <cstdint>

namespace tolvane {

namespace {

// A little room between neighbours, so that each frame stands apart.
constexpr int Gap = 2;

struct Extent {
  int width;
  int height;
};

Extent outerSize(const ToolWindowInfo& tool, const FrameMetrics& metrics, int zoom) {
  return {tool.clientWidth * zoom + 2 * metrics.dialogFrameWidth,
          tool.clientHeight * zoom + 2 * metrics.dialogFrameHeight + metrics.captionHeight};
}

// The low half holds x and the high half y; both must lie in 0 to 65535, or a larger x would run
// into y.
uint32_t pack(int x, int y) { return uint32_t(x) | uint32_t(y) << 16; }

}  // namespace

bool toolWindowsHavePlaces(const EditorState& state) {
  return std::any_of(ToolWindows.begin(), ToolWindows.end(),
                     [&](const ToolWindowInfo& tool) { return state.windowPositions[tool.slot] != 0; });
}

void layOutToolWindows(Editor& editor) {
  EditorState& state = editor.state;
  Platform& platform = *editor.platform;
  FrameMetrics metrics = platform.frameMetrics();
  int zoom = std::max(1, platform.zoom());
  const WindowId rows[2][3] = {{WindowId::MapData, WindowId::RoomSelection, WindowId::None},
                               {WindowId::TileSelection, WindowId::ObjectSelection, WindowId::ObjectSelection2}};
  int y = 0, width = 0;
  for (const auto& row : rows) {
    int x = 0, height = 0;
    for (WindowId window : row) {
      const ToolWindowInfo* tool = toolWindowInfo(window);
      if (!tool) continue;
      Extent extent = outerSize(*tool, metrics, zoom);
      state.windowPositions[tool->slot] = pack(x, y);
      x += extent.width + Gap;
      height = std::max(height, extent.height);
    }
    // Takes off the gap added after the last window: widths 100 and 60 leave x at 164 and a row
    // 162 wide.
    width = std::max(width, x - Gap);
    y += height + Gap;
  }
  int height = y - Gap;
  uint32_t size = state.windowSizes[WindowSlot::Main];
  int storedWidth = int(size & 0xFFFF), storedHeight = int(size >> 16);
  // Each dimension grows on its own and never shrinks: a stored 800 by 300 with 500 by 600 needed
  // becomes 800 by 600.
  state.windowSizes[WindowSlot::Main] = pack(std::max(width, storedWidth), std::max(height, storedHeight));
}

}  // namespace tolvane
