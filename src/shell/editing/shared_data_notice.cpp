/*
 * Words the status bar's note that other rooms show the current room's cells. The sharing rooms
 * are worked out from the level tables at each call, while SharedDataNotice remembers which rooms
 * had their notice and whether it is showing; between a stroke's start and end that flag switches
 * sharedDataText to the painting form.
 */
#include "shell/editing/shared_data_notice.h"

#include "analysis/level_check.h"

namespace tolvane {

namespace {

// "0x12, 0x3A": the rooms as the status bar writes rooms; past three of them, how many more (the status bar
// shows its other parts beside it).
std::string roomsText(const std::vector<uint8_t>& rooms) {
  // Five rooms read as three numbers followed by " and 2 more".
  constexpr size_t Listed = 3;
  std::string text;
  for (size_t i = 0; i < rooms.size() && i < Listed; ++i) text += (i == 0 ? "0x" : ", 0x") + hexText(rooms[i], 2);
  if (rooms.size() > Listed) text += " and " + std::to_string(rooms.size() - Listed) + " more";
  return text;
}

std::vector<uint8_t> sharingRooms(const Editor& editor) {
  const LevelTables& tables = editor.tables;
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded) return {};
  return roomsSharingData(tables, editor.state.currentLevel, editor.state.currentRoom);
}

}  // namespace

std::string sharedDataText(const Editor& editor) {
  std::vector<uint8_t> rooms = sharingRooms(editor);
  if (rooms.empty()) return {};
  if (editor.sharedNotice.showing)
    return ": painting here changes room" + std::string(rooms.size() == 1 ? " " : "s ") + roomsText(rooms) +
           " too, as " + (rooms.size() == 1 ? "it shares" : "they share") + " its cells";
  return " shares its cells with room" + std::string(rooms.size() == 1 ? " " : "s ") + roomsText(rooms);
}

void sharedStrokeStarted(Editor& editor) {
  SharedDataNotice& notice = editor.sharedNotice;
  // One flag per room of each level: level 2, room 77 is place 589.
  size_t place = size_t(editor.state.currentLevel) * 256 + editor.state.currentRoom;
  // A room without sharing rooms is not marked as told, so it still gets its notice if it shares
  // data later.
  if (place >= notice.given.size() || notice.given[place] || sharingRooms(editor).empty()) return;
  notice.given[place] = true;
  notice.showing = true;
}

void sharedStrokeEnded(Editor& editor) {
  if (!editor.sharedNotice.showing) return;
  editor.sharedNotice.showing = false;
  showStateStatus(editor);
}

}  // namespace tolvane
