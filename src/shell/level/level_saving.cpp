/*
 * Collects the level's unsaved rooms and changed tables, writes them to the image in one call, and
 * decides what becomes of those edits when the editor leaves a room or the level. Edits of the
 * room on screen are flagged by state.mapChanged, cells kept for rooms sit in levelCells.unsaved,
 * and edited tables are flagged by state.tablesChanged. The level's question answered with Yes
 * goes through saveAll, which clears these marks only once the write has reported Done. Leaving a
 * room without a question first keeps its cells, then clears mapChanged, and only then may another
 * room be loaded.
 */
#include "shell/level/level_saving.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "rom/image_file.h"
#include "shell/editing/editing_tools.h"
#include "shell/editing/level_edits.h"
#include "shell/editing/undo_history.h"
#include "shell/level/room_saving.h"
#include "shell/session/image_session.h"

namespace tolvane {

namespace {

// Looks only at the kept cells, so edits flagged by mapChanged alone do not count here.
bool otherRoomsUnsaved(const Editor& editor) {
  return std::any_of(editor.levelCells.unsaved.begin(), editor.levelCells.unsaved.end(),
                     [](const std::optional<RoomData>& cells) { return cells.has_value(); });
}

std::string roomsList(const std::vector<uint8_t>& rooms) {
  std::string text;
  for (uint8_t room : rooms) text += (text.empty() ? "0x" : ", 0x") + hexText(room, 2);
  return text;
}

// "Saved 3 rooms and the level's tables.", "Saved 1 room.", "Saved the level's tables."
std::string savedText(size_t rooms, bool tables) {
  std::string text = "Saved ";
  if (rooms > 0) text += std::to_string(rooms) + (rooms == 1 ? " room" : " rooms");
  if (rooms > 0 && tables) text += " and ";
  if (tables) text += "the level's tables";
  return text + ".";
}

// Everything Save All wrote counts as saved: the rooms' marks go, the tables' flag clears.
void markAllSaved(Editor& editor, bool tables) {
  // markRoomClean depends on nothing below, but the test needs mapChanged as it was during the
  // save.
  if (editor.state.mapChanged) markRoomClean(editor);
  for (std::optional<RoomData>& cells : editor.levelCells.unsaved) cells.reset();
  if (tables) {
    editor.state.tablesChanged = false;
    markTablesSaved(editor);
  }
  if (editor.platform) editor.platform->unsavedRoomsChanged();
}

}  // namespace

bool saveAll(Editor& editor, WindowId owner) {
  LevelUnsavedChanges work = levelUnsavedChanges(editor);
  bool tables = work.tables.has_value();
  if (work.rooms.empty() && !tables) {
    tellInStatusBar(editor, "Nothing to save: no room of " + levelName(editor.state.currentLevel) +
                                " and not its tables hold unsaved changes.");
    return false;
  }
  // The cells on screen are not the room's own, so writing them would replace its real data. The
  // whole save is refused, other rooms included, which keeps it all or nothing.
  if (editor.roomUnread && editor.state.mapChanged) {
    editor.platform->showMessage(owner, "Nothing saved.\nRoom 0x" + hexText(editor.state.currentRoom, 2) +
                                            " could not be read from the image, so the cells shown are not its own; "
                                            "move to the room again to read it.", "Error", Icon::Error);
    return false;
  }
  // Each RoomSave points into work.rooms, so that list must stay alive and unchanged until the
  // write has returned.
  std::vector<RoomSave> saves;
  for (const RoomCellsEdit& room : work.rooms) saves.push_back(RoomSave{room.room, &room.cells});
  size_t refused = 0;
  const LevelRecord& record = editor.directory.levels[editor.state.currentLevel];
  std::optional<ImageStatus> status = writeThroughGate(editor, owner, [&](ImageFile& image) {
    return saveRoomsAndTables(image, record, editor.tables, saves, tables, &refused);
  });
  // No status means there is no result to put into words, so this returns without a box of its own
  // and leaves every mark set.
  if (!status) return false;
  if (*status != ImageStatus::Done) {
    // Only a refusal of a room's own data names the room; a journal or the file is no room's fault.
    bool roomsFault = *status == ImageStatus::OverTables || *status == ImageStatus::OutsideImage ||
                      *status == ImageStatus::NoDataSpace || *status == ImageStatus::Overlapping;
    // The index starts at 0 and would name the first room after any other failure, hence the test
    // of roomsFault before it is used.
    std::string what = roomsFault && refused < saves.size() ? " (room 0x" + hexText(saves[refused].room, 2) + ")" : "";
    editor.platform->showMessage(owner, "Nothing saved; every room stays unsaved.\n" +
                                            std::string(imageStatusText(*status)) + what + ".", "Error",
                                 Icon::Error);
    return false;
  }
  markAllSaved(editor, tables);
  tellInStatusBar(editor, savedText(saves.size(), tables));
  showStateStatus(editor);
  return true;
}

std::string unsavedLevelQuestion(const Editor& editor) {
  if (!otherRoomsUnsaved(editor)) return {};
  std::vector<uint8_t> rooms = unsavedRooms(editor);
  std::string text = std::to_string(rooms.size()) + (rooms.size() == 1 ? " room of " : " rooms of ") +
                     levelName(editor.state.currentLevel) + (rooms.size() == 1 ? " has" : " have") +
                     " been changed but not saved (" + roomsList(rooms) + ")";
  if (editor.state.tablesChanged) text += ", and the level's tables";
  return text + ".\nWould you like to save them now?";
}

LevelAnswer askAboutLevelWork(Editor& editor, WindowId owner) {
  std::string question = unsavedLevelQuestion(editor);
  if (question.empty()) return LevelAnswer::NotAsked;
  switch (editor.platform->askYesNoCancel(owner, question, "Message")) {
    // A failed save must not let the caller go on to another level, so false becomes Stay and the
    // edits remain.
    case Answer::Yes: return saveAll(editor, owner) ? LevelAnswer::Saved : LevelAnswer::Stay;
    case Answer::No:
      dropUnsavedRooms(editor);
      // Tested before mapChanged is zeroed on the next line; the other way round the room would
      // keep its mark.
      if (editor.state.mapChanged) markRoomClean(editor);
      editor.state.mapChanged = 0;
      editor.state.tablesChanged = false;
      return LevelAnswer::Dropped;
    case Answer::Cancel: break;
  }
  return LevelAnswer::Stay;
}

// Only a mapChanged of exactly 1, with asking turned off, leaves without a question. Any other
// value is passed to promptSaveIfChanged, whose answer is returned as it is.
bool mayLeaveRoom(Editor& editor, WindowId owner) {
  if (editor.state.mapChanged != 1 || askWhenLeaving(editor)) return promptSaveIfChanged(editor, owner);
  // Kept as unsaved work of the level: arriving in the room again shows these cells.
  keepCurrentRoomUnsaved(editor);
  // The edits now count as the level's work; left set, the flag would mark the next room as
  // changed.
  editor.state.mapChanged = 0;
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  return true;
}

void enterRoomKeepingEdits(Editor& editor, uint8_t room) {
  // A stroke still under way is ended while currentRoom names the room it belongs to, and before
  // that room's cells are kept.
  endStroke(editor);
  keepCurrentRoomUnsaved(editor);
  editor.state.mapChanged = 0;
  editor.state.currentRoom = room;
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  loadCurrentRoom(editor);
  clearHistory(editor);
  refreshViews(editor);
}

}  // namespace tolvane
