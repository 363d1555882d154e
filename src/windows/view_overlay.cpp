/*
 * Derives, from the editor's state alone, what is drawn over a window's picture and which sheet
 * supplies a cell's picture; neither function changes the editor.
 */
#include "windows/view_overlay.h"

#include "shell/editing/cell_clipboard.h"

namespace tolvane {

ViewOverlay viewOverlay(const Editor& editor, WindowId window) {
  const ToolState& tools = editor.tools;
  ViewOverlay overlay;
  overlay.frame = selectionFrame(editor, window);
  overlay.grid = tools.grid && window != WindowId::RoomSelection;
  if (window != WindowId::MapData) return overlay;
  overlay.selection = tools.selection;
  if (tools.neighbours) overlay.neighbours = tools.neighboursSerial;
  // Without a pointer the floating fields keep their defaults, so a changed serial alone leaves
  // the overlay equal.
  if (tools.floating && tools.mapPointer) {
    overlay.floating = blockPlace(*tools.floating, *tools.mapPointer);
    overlay.floatingSerial = tools.floatingSerial;
  }
  return overlay;
}

CellPicture cellPicture(const Editor& editor, const RoomCell& cell) {
  const OptionFlags& options = editor.state.options;
  // 0xFF lets the layer below show: with both layers on, objects 0x2FFF gives code 0x2F of Object
  // Selection 2.
  uint8_t set1 = uint8_t(cell.objects & 0xFF), set2 = uint8_t(cell.objects >> 8);
  if (options.isOne(OptionFlags::showObjects2) && set2 != 0xFF) return {WindowId::ObjectSelection2, set2};
  if (options.isOne(OptionFlags::showObjects1) && set1 != 0xFF) return {WindowId::ObjectSelection, set1};
  return {WindowId::TileSelection, uint8_t(cell.tile)};
}

}  // namespace tolvane
