#pragma once
// The editor on a synthetic image on disk against real hazards (damaged tables, other programs, other editors,
// killed runs, links), with what those tests share: painting a cell, the question a second editor is asked.
#include <algorithm>
#include <cstdint>
#include <string>

#include "shell/commands.h"
#include "shell/shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

class ImageSafetyTest : public ShellTest {
protected:
  void paintCell() {
    editor.state.selectedTile = 0x3C;
    mapDataLeftButtonDown(editor, 40, 40);  // cell 0x22
    leftButtonReleased(editor);
  }
  // The text of the question a second editor is asked.
  std::string claimedQuestion(int64_t process) const {
    return romPath + " is open in another Tolvane Editor (process " + std::to_string(process) +
           ").\nOnly one editor at a time may change an image.\n\nOpen it read-only, to look at it without "
           "changing it?\n(No quits.)";
  }
  bool allBlank(const RoomData& room) const {
    return std::all_of(room.cells.begin(), room.cells.end(),
                       [](const RoomCell& cell) { return cell.tile == 0 && cell.objects == 0xFFFF; });
  }
};

}  // namespace tolvane
