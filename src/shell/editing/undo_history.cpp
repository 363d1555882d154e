#include "shell/editing/undo_history.h"

#include <algorithm>

#include "resources/ui_resources.h"
#include "shell/editor.h"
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

// The cell edits (paint, paste, fill, deleting objects), a room given the buffered room's cells and a room shown
// as the data it now shares change the room's cells; every step but a cell edit changes the level's tables.
bool changesRoom(EditKind kind) {
  return kind != EditKind::Exits && kind != EditKind::DeleteRoom && kind != EditKind::EmptyRoom;
}
bool changesTables(EditKind kind) {
  return kind != EditKind::Paint && kind != EditKind::Paste && kind != EditKind::Fill &&
         kind != EditKind::DeleteObjects;
}

// Whether the state at the history's position is the saved one: a saved state that can be reached, and no step
// that changes that part between the two.
bool atSavedState(const UndoHistory& history, std::optional<size_t> savedAt, bool (*changes)(EditKind)) {
  if (!savedAt) return false;
  size_t from = std::min(history.position, *savedAt), to = std::max(history.position, *savedAt);
  return std::none_of(history.steps.begin() + ptrdiff_t(from), history.steps.begin() + ptrdiff_t(to),
                      [changes](const UndoStep& step) { return changes(step.kind); });
}

// After an undo or redo the room and the tables count as changed exactly when they are not back at their saved
// state.
void showSavedState(Editor& editor) {
  const UndoHistory& history = editor.history;
  bool roomClean = atSavedState(history, history.roomSavedAt, changesRoom);
  editor.state.mapChanged = roomClean ? 0 : 1;
  editor.platform->setWindowTitle(WindowId::MapData, roomClean ? MapDataTitle : MapDataChangedTitle);
  editor.state.tablesChanged = !atSavedState(history, history.tablesSavedAt, changesTables);
}

const char* stepName(EditKind kind) {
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
  }
  return "";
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

void recordEdit(Editor& editor, EditKind kind, const EditSnapshot& before) {
  // An operation that changed nothing (OK on unchanged exits, deleting an empty room) is no step.
  EditSnapshot after = snapshotOf(editor);
  if (sameState(before, after)) return;
  // The tables are asked about before they are left.
  if (changesTables(kind)) editor.state.tablesChanged = true;
  push(editor, UndoStep{kind, before, std::move(after)});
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
  push(editor, UndoStep{EditKind::Paint, std::move(before), snapshotOf(editor)});
}

void undoEdit(Editor& editor) {
  endStroke(editor);
  UndoHistory& history = editor.history;
  if (history.position == 0) return;
  --history.position;
  apply(editor, history.steps[history.position].before);
  showSavedState(editor);
  updateEditMenu(editor);
  refreshViews(editor);
  tellInStatusBar(editor, std::string("Undone: ") + stepName(history.steps[history.position].kind) + ".");
}

void redoEdit(Editor& editor) {
  endStroke(editor);
  UndoHistory& history = editor.history;
  if (history.position == history.steps.size()) return;
  apply(editor, history.steps[history.position].after);
  ++history.position;
  showSavedState(editor);
  updateEditMenu(editor);
  refreshViews(editor);
  tellInStatusBar(editor, std::string("Redone: ") + stepName(history.steps[history.position - 1].kind) + ".");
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
  EditKind kind = history.stroke ? EditKind::Paint : history.steps[history.position - 1].kind;
  return std::string("&Undo ") + stepName(kind) + "\tCtrl+Z";
}

std::string redoMenuText(const UndoHistory& history) {
  if (history.position == history.steps.size() || history.stroke) return "&Redo\tCtrl+Shift+Z";
  return std::string("&Redo ") + stepName(history.steps[history.position].kind) + "\tCtrl+Shift+Z";
}

void updateEditMenu(Editor& editor) {
  if (!editor.platform) return;
  // Every step, undo, redo and load passes here: what is unsaved may have changed.
  unsavedWorkChanged(editor);
  const UndoHistory& history = editor.history;
  bool canRedo = !history.stroke && history.position < history.steps.size();
  editor.platform->setMenuItem(CommandId::Undo, undoMenuText(history), history.position > 0 || history.stroke);
  editor.platform->setMenuItem(CommandId::Redo, redoMenuText(history), canRedo);
}

}  // namespace tolvane
