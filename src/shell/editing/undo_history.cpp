#include "shell/editing/undo_history.h"

#include <algorithm>
#include <utility>

#include "resources/ui_resources.h"
#include "shell/editor.h"
#include "shell/editing/level_edits.h"
#include "shell/session/recovery.h"
#include "shell/editing/shared_data_notice.h"

namespace tolvane {

namespace {

EditSnapshot snapshotOf(const Editor& editor) {
  uint8_t room = editor.state.currentRoom;
  return EditSnapshot{editor.room, editor.tables.exits[room], editor.tables.roomTilePointers[room],
                      editor.tables.roomObjectPointers[room], editor.state.freedRooms};
}

bool sameState(const EditSnapshot& a, const EditSnapshot& b) {
  auto sameCell = [](const RoomCell& x, const RoomCell& y) { return x.tile == y.tile && x.objects == y.objects; };
  return std::equal(a.room.cells.begin(), a.room.cells.end(), b.room.cells.begin(), sameCell) &&
         a.exits == b.exits && a.tilePointer == b.tilePointer && a.objectPointer == b.objectPointer &&
         a.freedRooms.count == b.freedRooms.count && a.freedRooms.entries == b.freedRooms.entries;
}

void apply(Editor& editor, const EditSnapshot& snapshot) {
  uint8_t room = editor.state.currentRoom;
  editor.room = snapshot.room;
  editor.tables.exits[room] = snapshot.exits;
  editor.tables.roomTilePointers[room] = snapshot.tilePointer;
  editor.tables.roomObjectPointers[room] = snapshot.objectPointer;
  editor.state.freedRooms = snapshot.freedRooms;
}

bool sameCells(const RoomData& a, const RoomData& b) {
  auto sameCell = [](const RoomCell& x, const RoomCell& y) { return x.tile == y.tile && x.objects == y.objects; };
  return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), sameCell);
}

// The cell edits (paint, paste, fill, deleting objects), a room given the buffered room's cells and a room shown
// as the data it now shares change the room's cells; every step but a cell edit changes the level's tables. A
// step that reached other rooms changes the current one only where its cells differ.
bool changesRoom(const UndoStep& step) {
  EditKind kind = step.kind;
  if (!step.rooms.empty() || kind == EditKind::Level) return !sameCells(step.before.room, step.after.room);
  return kind != EditKind::Exits && kind != EditKind::DeleteRoom && kind != EditKind::EmptyRoom;
}
bool changesTables(EditKind kind) {
  return kind != EditKind::Paint && kind != EditKind::Paste && kind != EditKind::Fill &&
         kind != EditKind::DeleteObjects && kind != EditKind::Level;
}
bool changesTables(const UndoStep& step) { return step.tables || changesTables(step.kind); }

// Whether the state at the history's position is the saved one: a saved state that can be reached, and no step
// that changes that part between the two.
bool atSavedState(const UndoHistory& history, std::optional<size_t> savedAt, bool (*changes)(const UndoStep&)) {
  if (!savedAt) return false;
  size_t from = std::min(history.position, *savedAt), to = std::max(history.position, *savedAt);
  return std::none_of(history.steps.begin() + ptrdiff_t(from), history.steps.begin() + ptrdiff_t(to),
                      [changes](const UndoStep& step) { return changes(step); });
}

// After an undo or redo the room and the tables count as changed exactly when they are not back at their saved
// state.
void showSavedState(Editor& editor) {
  const UndoHistory& history = editor.history;
  bool roomClean = atSavedState(history, history.roomSavedAt, changesRoom);
  editor.state.mapChanged = roomClean ? 0 : 1;
  editor.platform->setWindowTitle(WindowId::MapData, roomClean ? MapDataTitle : MapDataChangedTitle);
  editor.state.tablesChanged =
      !atSavedState(history, history.tablesSavedAt, static_cast<bool (*)(const UndoStep&)>(changesTables));
}

const char* kindName(EditKind kind) {
  switch (kind) {
    case EditKind::Paint: return "Paint";
    case EditKind::Exits: return "Room Exits";
    case EditKind::DeleteRoom: return "Delete this Room";
    case EditKind::ShareBufferedRoom: return "Use locations from buffer";
    // The space stays given out in the image (and any appended block stays): only the pointers go back.
    case EditKind::RoomFromBuffer: return "Use data from buffer (pointers only; the image keeps the space)";
    case EditKind::EmptyRoom: return "Use nothing (pointers only; the image keeps the space)";
    case EditKind::Paste: return "Paste";
    case EditKind::Fill: return "Fill";
    case EditKind::DeleteObjects: return "Delete Objects";
    case EditKind::Level: return "Level Change";
  }
  return "";
}

std::string stepName(const UndoStep& step) { return step.name.empty() ? kindName(step.kind) : step.name; }

// Puts back one side of a step: the current room's state, every other room it touched, and the tables.
void applyStep(Editor& editor, const UndoStep& step, bool before) {
  apply(editor, before ? step.before : step.after);
  if (editor.platform && !sameCells(step.before.room, step.after.room))
    editor.platform->levelCellsChanged(editor.state.currentRoom, CellRect{0, 0, 16, 11});
  for (const RoomCellsChange& change : step.rooms)
    putRoomCells(editor, change.room, before ? change.before : change.after);
  if (step.tables) {
    LevelTables& tables = editor.tables;
    bool first = tables.exitsAndTilePointersLoaded, second = tables.objectPointersLoaded;
    tables = before ? step.tables->before : step.tables->after;
    tables.exitsAndTilePointersLoaded = first, tables.objectPointersLoaded = second;
  }
  if (editor.platform && (!step.rooms.empty() || step.tables)) editor.platform->showLevelRooms(stepRooms(step));
}

// The other rooms' cells a stroke or level edit changed, taken for its step.
std::vector<RoomCellsChange> takePendingRooms(Editor& editor) {
  std::vector<RoomCellsChange> rooms = std::exchange(editor.history.pendingRooms, {});
  for (RoomCellsChange& change : rooms) change.after = levelRoomCells(editor, change.room);
  std::erase_if(rooms, [](const RoomCellsChange& change) { return sameCells(change.before, change.after); });
  return rooms;
}

void push(Editor& editor, UndoStep step) {
  UndoHistory& history = editor.history;
  // A new step ends what could be redone; a saved state among the dropped steps can no longer be reached.
  history.steps.resize(history.position);
  for (std::optional<size_t>* savedAt : {&history.roomSavedAt, &history.tablesSavedAt})
    if (*savedAt && **savedAt > history.position) savedAt->reset();
  history.steps.push_back(std::move(step));
  if (history.steps.size() > UndoLimit) {
    history.steps.erase(history.steps.begin());
    for (std::optional<size_t>* savedAt : {&history.roomSavedAt, &history.tablesSavedAt}) {
      if (*savedAt == size_t(0))
        savedAt->reset();
      else if (*savedAt)
        --**savedAt;
    }
  }
  history.position = history.steps.size();
  updateEditMenu(editor);
}

}  // namespace

EditSnapshot beginEdit(Editor& editor) {
  endStroke(editor);
  return snapshotOf(editor);
}

LevelEditStep beginLevelEdit(Editor& editor) {
  endStroke(editor);
  editor.history.pendingRooms.clear();
  editor.history.levelEditOpen = true;
  return LevelEditStep{snapshotOf(editor), editor.tables};
}

bool recordLevelEdit(Editor& editor, const std::string& name, LevelEditStep step) {
  UndoHistory& history = editor.history;
  history.levelEditOpen = false;
  UndoStep done{EditKind::Level, std::move(step.before), snapshotOf(editor), takePendingRooms(editor), {}, name};
  const LevelTables& now = editor.tables;
  if (step.tables.exits != now.exits || step.tables.roomTilePointers != now.roomTilePointers ||
      step.tables.roomObjectPointers != now.roomObjectPointers)
    done.tables = TablesChange{std::move(step.tables), now};
  if (done.rooms.empty() && !done.tables && sameState(done.before, done.after)) return false;
  if (done.tables) editor.state.tablesChanged = true;
  if (!sameCells(done.before.room, done.after.room)) markRoomChanged(editor);
  push(editor, std::move(done));
  return true;
}

std::vector<uint8_t> stepRooms(const UndoStep& step) {
  std::vector<uint8_t> rooms;
  for (const RoomCellsChange& change : step.rooms) rooms.push_back(change.room);
  if (step.tables)
    for (int room = 0; room < 256; ++room)
      if (step.tables->before.exits[size_t(room)] != step.tables->after.exits[size_t(room)]) rooms.push_back(uint8_t(room));
  std::sort(rooms.begin(), rooms.end());
  rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
  return rooms;
}

void recordEdit(Editor& editor, EditKind kind, const EditSnapshot& before) {
  // An operation that changed nothing (OK on unchanged exits, deleting an empty room) is no step.
  EditSnapshot after = snapshotOf(editor);
  if (sameState(before, after)) return;
  // The tables are asked about before they are left.
  if (changesTables(kind)) editor.state.tablesChanged = true;
  push(editor, UndoStep{kind, before, std::move(after), {}, {}, {}});
}

void strokePainting(Editor& editor) {
  if (editor.history.stroke) return;
  editor.history.stroke = snapshotOf(editor);
  sharedStrokeStarted(editor);
  updateEditMenu(editor);
}

void endStroke(Editor& editor) {
  UndoHistory& history = editor.history;
  sharedStrokeEnded(editor);
  if (!history.stroke) return;
  EditSnapshot before = std::move(*history.stroke);
  history.stroke.reset();
  push(editor, UndoStep{EditKind::Paint, std::move(before), snapshotOf(editor), takePendingRooms(editor), {}, {}});
}

void undoEdit(Editor& editor) {
  endStroke(editor);
  UndoHistory& history = editor.history;
  if (history.position == 0) return;
  --history.position;
  applyStep(editor, history.steps[history.position], true);
  showSavedState(editor);
  updateEditMenu(editor);
  refreshViews(editor);
  tellInStatusBar(editor, std::string("Undone: ") + stepName(history.steps[history.position]) + ".");
}

void redoEdit(Editor& editor) {
  endStroke(editor);
  UndoHistory& history = editor.history;
  if (history.position == history.steps.size()) return;
  applyStep(editor, history.steps[history.position], false);
  ++history.position;
  showSavedState(editor);
  updateEditMenu(editor);
  refreshViews(editor);
  tellInStatusBar(editor, std::string("Redone: ") + stepName(history.steps[history.position - 1]) + ".");
}

void clearHistory(Editor& editor) {
  editor.history = UndoHistory{};
  // The tables outlive a room: changed in a room left before, they do not reach their saved state here.
  if (editor.state.tablesChanged) editor.history.tablesSavedAt.reset();
  updateEditMenu(editor);
}

void markRoomChanged(Editor& editor) {
  if (editor.state.mapChanged == 0) editor.platform->setWindowTitle(WindowId::MapData, MapDataChangedTitle);
  editor.state.mapChanged = 1;
}

void markRoomSaved(Editor& editor) {
  endStroke(editor);
  editor.history.roomSavedAt = editor.history.position;
  unsavedWorkChanged(editor);
}

void markRoomClean(Editor& editor) {
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  editor.state.mapChanged = 0;
  markRoomSaved(editor);
}

void markTablesSaved(Editor& editor) {
  endStroke(editor);
  editor.history.tablesSavedAt = editor.history.position;
  unsavedWorkChanged(editor);
}

std::string undoMenuText(const UndoHistory& history) {
  if (history.position == 0 && !history.stroke) return "&Undo\tCtrl+Z";
  std::string name = history.stroke ? kindName(EditKind::Paint) : stepName(history.steps[history.position - 1]);
  return "&Undo " + name + "\tCtrl+Z";
}

std::string redoMenuText(const UndoHistory& history) {
  if (history.position == history.steps.size() || history.stroke) return "&Redo\tCtrl+Shift+Z";
  return "&Redo " + stepName(history.steps[history.position]) + "\tCtrl+Shift+Z";
}

void updateEditMenu(Editor& editor) {
  if (!editor.platform) return;
  // Every step, undo, redo and load passes here: what is unsaved may have changed.
  unsavedWorkChanged(editor);
  editor.platform->unsavedRoomsChanged();
  const UndoHistory& history = editor.history;
  bool canRedo = !history.stroke && history.position < history.steps.size();
  editor.platform->setMenuItem(CommandId::Undo, undoMenuText(history), history.position > 0 || history.stroke);
  editor.platform->setMenuItem(CommandId::Redo, redoMenuText(history), canRedo);
}

}  // namespace tolvane
