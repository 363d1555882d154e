#include "windows/compare_list.h"

#include "shell/commands.h"
#include "windows/tool_windows.h"

namespace tolvane {

void compareListChosen(Editor& editor, size_t index) {
  if (!editor.compare.on || index >= editor.compare.listed.size()) return;
  ChangedRoom chosen = editor.compare.listed[index];
  // A double click chooses the entry twice (click, then activation): the room shown already stays as it is.
  if (chosen.level == editor.state.currentLevel && chosen.room == editor.state.currentRoom) return;
  if (chosen.level != editor.state.currentLevel) {
    selectLevel(editor, chosen.level);
    if (chosen.level != editor.state.currentLevel) return;
  }
  // Room Selection shows room r as the 8 x 8 square at column r & 15, row r >> 4.
  roomSelectionLeftClick(editor, uint16_t((chosen.room & 15) * 8), uint16_t((chosen.room >> 4) * 8));
}

}  // namespace tolvane
