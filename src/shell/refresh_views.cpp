/*
 * Redraws from the editor's current state: sheets when flagged, then the room view and map into
 * editor.views, then the platform's repaint, so that call comes after all drawing.
 */
#include "shell/refresh_views.h"

void refreshViews(Editor& editor) {
  EditorState& state = editor.state;
  uint8_t level = state.currentLevel;
  if (state.rebuildGraphics) {
    const OptionFlags& options = state.options;
    SheetSources sources{options.isOne(OptionFlags::tilesFromImage), options.isOne(OptionFlags::objects1FromImage),
                         options.isOne(OptionFlags::objects2FromImage)};
    rebuildSheets(editor.views, state.romPath, editor.directory.levels[level], level, sources);
  }
  drawRoomView(editor.views, editor.room, state.options.isOne(OptionFlags::showObjects1),
               state.options.isOne(OptionFlags::showObjects2));
  drawRoomMap(editor.views, editor.tables, level, state.currentRoom);
  if (editor.platform) editor.platform->repaintViews();
  // Also cleared without a platform, since the sheets were rebuilt all the same.
  state.rebuildGraphics = 0;
}
