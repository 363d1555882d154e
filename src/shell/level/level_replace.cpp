#include "shell/level/level_replace.h"

#include <optional>
#include <string>

#include "analysis/code_search.h"
#include "shell/editing/editing_tools.h"
#include "shell/editing/level_edits.h"

namespace tolvane {

namespace {

void tell(Editor& editor, std::string text, bool failed) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  if (text.empty() || text.back() != '.') text += '.';
  editor.platform->showMessage(WindowId::Main, text, failed ? "Error" : "Message", failed ? Icon::Error : Icon::None);
}

// The replace as the user asked for it: the layer and both codes, or nothing (after a box) when a code is not one.
struct Asked {
  CodeLayer layer;
  uint8_t oldCode;
  uint8_t newCode;
};

std::optional<Asked> askCodes(Editor& editor) {
  const EditorState& state = editor.state;
  ReplaceFields suggested;
  suggested.layer = state.selectionMode <= SelectionMode::Object2 ? state.selectionMode : SelectionMode::Tile;
  suggested.oldCode = hexText(suggested.layer == SelectionMode::Tile ? state.selectedTile : state.selectedObject, 2);
  std::optional<ReplaceFields> given = editor.platform->askReplaceCodes(WindowId::Main, suggested);
  if (!given) return std::nullopt;
  std::optional<uint8_t> oldCode = parseCodeText(given->oldCode), newCode = parseCodeText(given->newCode);
  if (!oldCode || !newCode || given->layer > SelectionMode::Object2) {
    tell(editor, "OLD and NEW must each be a code of one or two hexadecimal digits (00 to FF), as the sheets show it",
         true);
    return std::nullopt;
  }
  if (*oldCode == *newCode) {
    tell(editor, "OLD and NEW are the same code; nothing would change", false);
    return std::nullopt;
  }
  return Asked{CodeLayer(given->layer), *oldCode, *newCode};
}

}  // namespace

void replaceInLevelCommand(Editor& editor) {
  std::optional<Asked> asked = askCodes(editor);
  if (!asked) return;
  // Over the level as it is in memory, unsaved cells included; every room of its data (all 256 cells, as the
  // command line's replace) is worked out before any is changed, so that rooms sharing data count alike.
  LevelChangeSet changes;
  size_t cells = 0;
  for (int room = 0; room < 256; ++room) {
    if (!mayPaintRoom(editor, uint8_t(room))) continue;
    RoomData data = levelRoomCells(editor, uint8_t(room));
    size_t replaced = 0;
    uint8_t mode = uint8_t(asked->layer);  // the layers in the order of the selection modes
    for (RoomCell& cell : data.cells)
      if (readLayerCode(cell, mode) == asked->oldCode) writeLayerCode(cell, mode, asked->newCode), ++replaced;
    if (replaced == 0) continue;
    cells += replaced;
    changes.rooms.push_back({uint8_t(room), data});
  }
  std::string level = levelName(editor.state.currentLevel);
  if (changes.rooms.empty())
    return tell(editor, "No room of " + level + " holds " + codeText(asked->layer, asked->oldCode) +
                            "; nothing was changed", false);
  applyLevelChanges(editor, "Replace in Level", changes);
  tell(editor, "Replaced " + codeText(asked->layer, asked->oldCode) + " with " + hexText(asked->newCode, 2) + ": " +
                   countText(cells, "cell") + " in " + countText(changes.rooms.size(), "room") +
                   " changed; Save All (Ctrl+S) writes them, Undo takes them back",
       false);
}

}  // namespace tolvane
