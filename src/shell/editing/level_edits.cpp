/*
 * Answers what each room of the current level holds in memory, and changes it. Reads fall through
 * three sources: Editor::room for the current room, then a room's unsaved cells, then the image's
 * cells, loaded on first use and kept. A change set enters through applyLevelChanges, which opens
 * a level edit, hands its paintable rooms to setRoomCells and records the step; setRoomCells
 * spreads the cells to rooms with equal pointers, and putRoomCells stores one room. The edit must
 * be open before the first write, because putRoomCells keeps a room's earlier cells for undo only
 * while one is under way.
 */
#include "shell/editing/level_edits.h"

#include <algorithm>

#include "shell/editing/editing_tools.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

bool sameCell(const RoomCell& a, const RoomCell& b) { return a.tile == b.tile && a.objects == b.objects; }

// Compares rows 11 to 15 too, unlike changedCells, so a room that differs from the image only in
// those rows still counts as unsaved.
bool sameCells(const RoomData& a, const RoomData& b) {
  return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), sameCell);
}

RoomData emptyCells() {
  RoomData cells;
  for (RoomCell& cell : cells.cells) cell.objects = 0xFFFF;
  return cells;
}

bool tablesRead(const LevelTables& tables) {
  return tables.exitsAndTilePointersLoaded && tables.objectPointersLoaded;
}

// The image's cells of a room, read on first use. A room without data or whose read failed reads as empty.
const RoomData& imageCells(Editor& editor, uint8_t room, ImageSource* image = nullptr) {
  LevelCells& rooms = editor.levelCells;
  std::optional<RoomData>& kept = rooms.image[room];
  // A failed read is kept as empty cells as well, so it is not tried again until forgetImage
  // clears both the cells and the mark.
  if (kept) return *kept;
  kept = emptyCells();
  if (!tablesRead(editor.tables) || roomHasNoData(editor.tables, room)) return *kept;
  RoomRead read = image ? loadRoom(*image, editor.tables, room, *kept)
                        : loadRoom(*editor.files, editor.state.romPath, editor.tables, room, *kept);
  // Only Failed sets the mark that mayPaintRoom tests; the cells become empty after any result but
  // Read.
  rooms.unread[room] = read == RoomRead::Failed;
  if (read != RoomRead::Read) *kept = emptyCells();
  return *kept;
}

// A room's cells without unsaved cells of its own: the image's, where a room sharing its data with the current
// room shows Map Data's edits as well.
const RoomData& cellsWithoutOwnEdits(Editor& editor, uint8_t room) {
  const RoomData& image = imageCells(editor, room);
  uint8_t current = editor.state.currentRoom;
  const LevelTables& tables = editor.tables;
  if (room == current || !editor.state.mapChanged || !tablesRead(tables) || roomHasNoData(tables, room) ||
      roomHasNoData(tables, current))
    return image;
  // Tiles and objects are compared separately: a room with only the tile pointer in common takes
  // the current room's tiles and keeps its own objects.
  bool tiles = tables.roomTilePointers[room] == tables.roomTilePointers[current];
  bool objects = tables.roomObjectPointers[room] == tables.roomObjectPointers[current];
  if (!tiles && !objects) return image;
  // One buffer serves every sharing room, so the next such answer overwrites this one; a caller
  // that needs the cells longer must copy them.
  RoomData& shown = editor.levelCells.sharedView;
  shown = image;
  for (size_t index = 0; index < shown.cells.size(); ++index) {
    if (tiles) shown.cells[index].tile = editor.room.cells[index].tile;
    if (objects) shown.cells[index].objects = editor.room.cells[index].objects;
  }
  return shown;
}

}  // namespace

CellRect changedCells(const RoomData& a, const RoomData& b) {
  // The edges start inside out, so the first difference sets all four and right stays -1 when
  // there is none. Differences at (3, 2) and (5, 7) give column 3, row 2, width 3, height 6.
  int left = 16, top = 11, right = -1, bottom = -1;
  for (int row = 0; row < 11; ++row)
    for (int column = 0; column < 16; ++column)
      if (!sameCell(a.cells[size_t(column + 16 * row)], b.cells[size_t(column + 16 * row)])) {
        left = std::min(left, column), right = std::max(right, column);
        top = std::min(top, row), bottom = std::max(bottom, row);
      }
  if (right < 0) return CellRect{};
  return CellRect{left, top, right - left + 1, bottom - top + 1};
}

void putRoomCells(Editor& editor, uint8_t room, const RoomData& cells) {
  const RoomData& now = levelRoomCells(editor, room);
  CellRect changed = changedCells(now, cells);
  UndoHistory& history = editor.history;
  bool recording = history.stroke || history.levelEditOpen;
  // Only a room's first change in a step is kept; a second entry would hold cells from the middle
  // of the edit.
  auto kept = [room](const RoomCellsChange& change) { return change.room == room; };
  if (recording && room != editor.state.currentRoom && !changed.empty() &&
      std::none_of(history.pendingRooms.begin(), history.pendingRooms.end(), kept))
    history.pendingRooms.push_back(RoomCellsChange{room, now, {}});
  if (room == editor.state.currentRoom) {
    editor.room = cells;
    if (!changed.empty()) markRoomChanged(editor);
  } else if (sameCells(cellsWithoutOwnEdits(editor, room), cells)) {
    // Cells that match what the room would show anyway need no copy, so undoing back to the image
    // also takes the room off the unsaved list.
    editor.levelCells.unsaved[room].reset();
  } else {
    editor.levelCells.unsaved[room] = cells;
  }
  // The rectangle covers the 11 visible rows only; a difference below them is stored but not
  // announced.
  if (!changed.empty() && editor.platform) editor.platform->levelCellsChanged(room, changed);
}

const RoomData& levelRoomCells(Editor& editor, uint8_t room) {
  if (room == editor.state.currentRoom) return editor.room;
  if (const std::optional<RoomData>& unsaved = editor.levelCells.unsaved[room]) return *unsaved;
  return cellsWithoutOwnEdits(editor, room);
}

RoomCell levelCellAt(Editor& editor, LevelCell cell) {
  if (cell.x >= LevelColumns || cell.y >= LevelRows) return RoomCell{0, 0xFFFF};
  // Cell x 35, y 25 lies in room 2 + 16 * 2 = 34, at index 3 + 16 * 3 = 51.
  return levelRoomCells(editor, cell.room()).cells[cell.index()];
}

bool roomHasUnsavedCells(const Editor& editor, uint8_t room) {
  if (room == editor.state.currentRoom) return editor.state.mapChanged != 0;
  return editor.levelCells.unsaved[room].has_value();
}

std::vector<uint8_t> unsavedRooms(const Editor& editor) {
  std::vector<uint8_t> rooms;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int room = 0; room < 256; ++room)
    if (roomHasUnsavedCells(editor, uint8_t(room))) rooms.push_back(uint8_t(room));
  return rooms;
}

size_t unsavedRoomCount(const Editor& editor) { return unsavedRooms(editor).size(); }

bool levelHasUnsavedWork(const Editor& editor) {
  return editor.state.tablesChanged || unsavedRoomCount(editor) > 0;
}

bool mayPaintRoom(Editor& editor, uint8_t room) {
  if (!tablesRead(editor.tables) || roomHasNoData(editor.tables, room)) return false;
  if (room == editor.state.currentRoom) return !editor.roomUnread;
  // Called for its effect on `unread`: before the first read the mark is clear, and a room that
  // cannot be read would pass as paintable.
  imageCells(editor, room);
  return !editor.levelCells.unread[room];
}

void readLevelCells(Editor& editor, ImageSource& image) {
  for (int room = 0; room < 256; ++room) imageCells(editor, uint8_t(room), &image);
}

void setRoomCells(Editor& editor, uint8_t room, const RoomData& cells) {
  const LevelTables& tables = editor.tables;
  if (tablesRead(tables) && !roomHasNoData(tables, room)) {
    // Rooms whose tiles or objects lie where this room's do show the same cells; they take them first, while
    // what they show is still what they showed before.
    for (int other = 0; other < 256; ++other) {
      bool tiles = tables.roomTilePointers[other] == tables.roomTilePointers[room];
      bool objects = tables.roomObjectPointers[other] == tables.roomObjectPointers[room];
      if (other == room || roomHasNoData(tables, uint8_t(other)) || (!tiles && !objects)) continue;
      // A copy, since levelRoomCells may return the shared buffer or the very cells that
      // putRoomCells is about to replace.
      RoomData shared = levelRoomCells(editor, uint8_t(other));
      for (size_t index = 0; index < shared.cells.size(); ++index) {
        if (tiles) shared.cells[index].tile = cells.cells[index].tile;
        if (objects) shared.cells[index].objects = cells.cells[index].objects;
      }
      // Stores this room alone; calling setRoomCells here would bounce between the sharing rooms
      // without end.
      putRoomCells(editor, uint8_t(other), shared);
    }
  }
  putRoomCells(editor, room, cells);
}

bool applyLevelChanges(Editor& editor, const std::string& name, const LevelChangeSet& changes) {
  LevelEditStep step = beginLevelEdit(editor);
  std::vector<uint8_t> passedOver;
  for (const RoomCellsEdit& edit : changes.rooms) {
    if (!mayPaintRoom(editor, edit.room)) {
      passedOver.push_back(edit.room);
      continue;
    }
    setRoomCells(editor, edit.room, edit.cells);
  }
  // The tables go in after the cells, so the cells were spread by the pointers that held before
  // this change.
  if (changes.tables) {
    LevelTables tables = *changes.tables;
    // The loaded flags stay the editor's own: a change set cannot make unread tables count as
    // read.
    tables.exitsAndTilePointersLoaded = editor.tables.exitsAndTilePointersLoaded;
    tables.objectPointersLoaded = editor.tables.objectPointersLoaded;
    editor.tables = tables;
  }
  if (!passedOver.empty()) tellPassedOver(editor, passedOver);
  bool changed = recordLevelEdit(editor, name, std::move(step));
  refreshViews(editor);
  return changed;
}

LevelUnsavedChanges levelUnsavedChanges(Editor& editor) {
  LevelUnsavedChanges changes;
  changes.level = editor.state.currentLevel;
  for (uint8_t room : unsavedRooms(editor)) changes.rooms.push_back({room, levelRoomCells(editor, room)});
  // Moves the current room to the front and leaves the rest ascending: 5, 18, 40 with 18 current
  // becomes 18, 5, 40.
  std::stable_partition(changes.rooms.begin(), changes.rooms.end(),
                        [&](const RoomCellsEdit& edit) { return edit.room == editor.state.currentRoom; });
  if (editor.state.tablesChanged) changes.tables = editor.tables;
  return changes;
}

void keepCurrentRoomUnsaved(Editor& editor) {
  uint8_t room = editor.state.currentRoom;
  if (editor.state.mapChanged && !editor.roomUnread) editor.levelCells.unsaved[room] = editor.room;
}

void takeUnsavedCellsOfCurrentRoom(Editor& editor) {
  std::optional<RoomData>& unsaved = editor.levelCells.unsaved[editor.state.currentRoom];
  if (!unsaved) return;
  editor.room = *unsaved;
  // Editor::room is now the only copy; one left here would come back as stale unsaved cells once
  // another room is current.
  unsaved.reset();
  markRoomChanged(editor);
}

void dropUnsavedRooms(Editor& editor) {
  for (std::optional<RoomData>& unsaved : editor.levelCells.unsaved) unsaved.reset();
  if (editor.platform) editor.platform->unsavedRoomsChanged();
}

void forgetImageCells(Editor& editor) { editor.levelCells.forgetImage(); }

bool toggleExitBetween(Editor& editor, uint8_t room, uint8_t neighbour) {
  // The low four bits of a room number are its column, the high four its row. From 0x22 to 0x23,
  // dx is 1 and dy 0, which gives bit 1 and opposite 2. Diagonal, distant or equal rooms give 0,
  // and so do 0x0F and 0x10, as rows do not wrap.
  int dx = (neighbour & 15) - (room & 15), dy = (neighbour >> 4) - (room >> 4);
  // The exit bits: 8 top, 4 bottom, 2 left, 1 right.
  uint8_t bit = dy == -1 && dx == 0 ? 8 : dy == 1 && dx == 0 ? 4 : dx == -1 && dy == 0 ? 2 : dx == 1 && dy == 0 ? 1 : 0;
  if (bit == 0 || !tablesRead(editor.tables)) return false;
  uint8_t opposite = bit == 8 ? 4 : bit == 4 ? 8 : bit == 2 ? 1 : 2;
  LevelTables tables = editor.tables;
  // Open means both sides; a one-way exit counts as closed, so the first toggle completes it and
  // the next closes it.
  bool open = (tables.exits[room] & bit) && (tables.exits[neighbour] & opposite);
  tables.exits[room] = uint8_t(0xF0 | (open ? tables.exits[room] & ~bit : tables.exits[room] | bit));
  tables.exits[neighbour] =
      uint8_t(0xF0 | (open ? tables.exits[neighbour] & ~opposite : tables.exits[neighbour] | opposite));
  return applyLevelChanges(editor, open ? "Close Exit" : "Open Exit", LevelChangeSet{{}, tables});
}

void tellPassedOver(Editor& editor, const std::vector<uint8_t>& rooms) {
  LevelCells& level = editor.levelCells;
  if (level.passedOverTold || rooms.empty()) return;
  level.passedOverTold = true;
  std::string names;
  for (uint8_t room : rooms) names += (names.empty() ? "0x" : ", 0x") + hexText(room, 2);
  tellInStatusBar(editor, std::string(rooms.size() == 1 ? "Room " : "Rooms ") + names +
                              " not painted: a room without data of its own, or one that could not be read from "
                              "the image, keeps its cells.");
}

std::string unsavedRoomsText(const Editor& editor) {
  size_t count = unsavedRoomCount(editor);
  if (count == 0) return {};
  return std::to_string(count) + (count == 1 ? " room unsaved" : " rooms unsaved");
}

}  // namespace tolvane
