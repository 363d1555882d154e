/*
 * Fills two lists of rooms, those that hold a searched code and those the level check reports on,
 * and moves the editor to the room of a chosen row. Both lists are kept in editor.lists, and the
 * window hands back only a row's index into them. The search reads the image file, while the check
 * goes over the tables in memory, unsaved changes included. The room map takes its marks from the
 * search's list for as long as that window counts as open, so changes to either are followed by a
 * repaint.
 */
#include "shell/level/room_lists.h"

#include "analysis/code_search.h"
#include "analysis/level_check.h"
#include "shell/level/level_navigation.h"
#include "shell/session/image_session.h"
#include "shell/level/level_saving.h"
#include "shell/level/room_saving.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

// What the search found, in one line: "Tile 2F: 12 cells in 3 rooms of World Map", "No room of any level holds
// object 1 code 05", with the rooms it could not read.
std::string findSummary(const std::vector<std::unique_ptr<ScannedLevel>>& levels, const std::vector<RoomMatch>& found,
                        CodeLayer layer, uint8_t code, bool allLevels) {
  int unreadLevels = 0, unreadRooms = 0;
  for (const auto& level : levels) {
    unreadLevels += level->tablesRead ? 0 : 1;
    unreadRooms += level->unreadRooms(layer);
  }
  // Told apart from "No room holds", which would claim a search that never took place. It also
  // catches an empty list of levels (0 == 0), so front() below has an element.
  if (unreadLevels == int(levels.size()))
    return "The room tables could not be read from the image; nothing was searched";
  std::string level = levelName(levels.front()->level);
  std::string text;
  if (found.empty())
    text = "No room of " + (allLevels ? "any level" : level) + " holds " + codeText(layer, code);
  else
    text = capitalised(codeText(layer, code)) + ": " + countText(cellCount(found), "cell") + " in " +
           countText(found.size(), "room") + (allLevels ? " across all levels" : " of " + level);
  // Added to both texts, so that "No room" is also qualified by what was passed over.
  if (unreadRooms) text += " (" + countText(unreadRooms, "room") + " with data outside the image passed over)";
  if (unreadLevels)
    text += " (" + countText(unreadLevels, "level") + " whose tables lie outside the image passed over)";
  return text;
}

// Call it once lists.found is final, also when that is empty: the repaint is what takes the marks
// of the previous search off the map.
void showFindList(Editor& editor, const std::string& summary) {
  const RoomListState& lists = editor.lists;
  editor.platform->showRoomList(RoomListWindow::Find, summary, lists.found, lists.findFields);
  ViewChanges marks;
  marks.roomMap = true;
  editor.platform->repaintViews(marks);
}

}  // namespace

// Starts the search with what is selected now: tile 2F selected gives the tile layer and the code
// "2F". Selection modes past Object2 name no layer of cells and fall back to tiles.
void openFind(Editor& editor) {
  const EditorState& state = editor.state;
  FindFields fields;
  fields.layer = state.selectionMode <= SelectionMode::Object2 ? state.selectionMode : SelectionMode::Tile;
  fields.code = hexText(fields.layer == SelectionMode::Tile ? state.selectedTile : state.selectedObject, 2);
  findInLevels(editor, fields);
}

void findInLevels(Editor& editor, const FindFields& fields) {
  RoomListState& lists = editor.lists;
  lists.findOpen = true;
  lists.findFields = fields;
  // Cleared before the code is parsed, so a mistyped code leaves an empty list and no marks rather
  // than the results of the search before it.
  lists.found.clear();
  std::optional<uint8_t> code = parseCodeText(fields.code);
  if (!code || fields.layer > SelectionMode::Object2)
    return showFindList(editor, "Type a code of one or two hexadecimal digits (00 to FF), as the sheets show it");
  // The cast keeps the number, so the first values of SelectionMode, up to Object2, must stay in
  // step with CodeLayer.
  CodeLayer layer = CodeLayer(fields.layer);
  std::optional<uint8_t> level;
  if (!fields.allLevels) level = editor.state.currentLevel;
  auto levels = readingImage(*editor.files, editor.state.romPath,
                             [&](ImageSource& image) { return scanLevels(image, level); });
  std::vector<RoomMatch> found = findCode(levels, layer, *code);
  for (const RoomMatch& match : found)
    lists.found.push_back({levelName(match.level) + ", room " + roomText(match.room) + ": " +
                               countText(match.cells.size(), "cell"),
                           match.level, match.room});
  showFindList(editor, findSummary(levels, found, layer, *code, fields.allLevels));
}

void openCheckLevel(Editor& editor) {
  uint8_t level = editor.state.currentLevel;
  const LevelTables& tables = editor.tables;
  RoomListState& lists = editor.lists;
  lists.checked.clear();
  std::vector<Finding> findings = checkLevel(tables, level);
  for (const Finding& finding : findings)
    lists.checked.push_back({capitalised(findingText(finding)), level, finding.room});
  // Unread tables are asked about before the findings are counted; otherwise an empty list could
  // be reported as rooms that fit together.
  std::string summary;
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded)
    summary = "The room tables of " + levelName(level) + " could not be read from the image; nothing was checked";
  else if (findings.empty())
    summary = "The rooms of " + levelName(level) + " fit together: nothing to report";
  else
    summary = countText(findings.size(), "finding") + " in " + levelName(level) +
              (editor.state.tablesChanged ? " (with the changes to its tables not saved yet)" : "");
  editor.platform->showRoomList(RoomListWindow::CheckLevel, summary, lists.checked, lists.findFields);
}

void chooseListedRoom(Editor& editor, RoomListWindow window, size_t index) {
  const std::vector<RoomListEntry>& entries =
      window == RoomListWindow::Find ? editor.lists.found : editor.lists.checked;
  // Also covers a row number of -1 turned into size_t: nothing happens.
  if (index >= entries.size()) return;
  RoomListEntry entry = entries[index];
  goToRoom(editor, entry.level, entry.room);
}

// The found rows are kept; clearing findOpen alone makes markedRooms answer with no marks. The
// check's list marks nothing, so closing it needs no repaint.
void roomListClosed(Editor& editor, RoomListWindow window) {
  if (window != RoomListWindow::Find) return;
  editor.lists.findOpen = false;
  ViewChanges marks;
  marks.roomMap = true;
  editor.platform->repaintViews(marks);
}

// Indexed by room number. After a search of all levels, rows of other levels are skipped: room 05
// of another level must not mark room 05 of this one.
std::array<bool, 256> markedRooms(const Editor& editor) {
  std::array<bool, 256> marked{};
  if (!editor.lists.findOpen) return marked;
  for (const RoomListEntry& entry : editor.lists.found)
    if (entry.level == editor.state.currentLevel) marked[entry.room] = true;
  return marked;
}

void goToRoom(Editor& editor, uint8_t level, uint8_t room) {
  EditorState& state = editor.state;
  if (level != state.currentLevel) {
    // As the Level menu does: both questions, then the level's start room.
    selectLevel(editor, level);
    // A different level here means that the change did not go through, so the room stays too. If
    // the start room is the wanted one, it is already shown; otherwise the wanted room is loaded
    // over it without asking again.
    if (state.currentLevel != level || state.currentRoom == room) return;
  } else if (!mayLeaveRoom(editor)) {
    return;
  }
  // Set before loadCurrentRoom, which goes by it. The history is cleared after the change, so Undo
  // does not reach back into the room that was left; choosing the room already shown reloads it
  // and clears the history as well.
  state.currentRoom = room;
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  loadCurrentRoom(editor);
  clearHistory(editor);
  refreshViews(editor);
}

}  // namespace tolvane
