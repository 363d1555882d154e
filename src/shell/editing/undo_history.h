#pragma once
// Undo and redo of the changes the user makes in memory to the current room and its line of the level's
// tables: paint strokes (one press-to-release drag is one step), the exits stored with OK, and the room
// pointers changed by Delete this Room and the Create room operations. What already reached the image (a save,
// an appended block, the expansion header) stays there. The history belongs to the room and level that are
// current and starts afresh whenever a room is loaded.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rom/room_data.h"
#include "rom/room_management.h"

namespace tolvane {

struct Editor;

// What a step changed, for its menu text and for telling whether the room is back at its saved state.
enum class EditKind {
  Paint,
  Exits,
  DeleteRoom,
  ShareBufferedRoom,
  RoomFromBuffer,
  EmptyRoom,
  Paste,
  Fill,
  DeleteObjects,
  Level,  // a named change of the level's rooms and tables (Replace in Level, an import, a script, exits)
};

// Everything a step can change: the room's cells, the current room's exits and pointers, and the list of
// freed room space (a deleted room's space may have joined it, a created room's may have left it).
struct EditSnapshot {
  RoomData room;
  uint8_t exits = 0;
  uint32_t tilePointer = 0;
  uint32_t objectPointer = 0;
  FreedRooms freedRooms;
};

// Another room's cells that a step changed (the current room's are in the step's snapshots).
struct RoomCellsChange {
  uint8_t room = 0;
  RoomData before;
  RoomData after;
};

// The level's tables before and after a step that changed more than the current room's line of them.
struct TablesChange {
  LevelTables before;
  LevelTables after;
};

struct UndoStep {
  EditKind kind;
  EditSnapshot before;
  EditSnapshot after;
  std::vector<RoomCellsChange> rooms;  // other rooms of the level, ascending by first touch
  std::optional<TablesChange> tables;
  std::string name;  // a Level step's menu text
};

struct UndoHistory {
  std::vector<UndoStep> steps;
  size_t position = 0;                   // steps[0..position) are done, the rest can be redone
  std::optional<size_t> roomSavedAt = 0; // where the room's cells match the image; nothing when no step does
  std::optional<size_t> tablesSavedAt = 0;  // where the level's tables match the image
  std::optional<EditSnapshot> stroke;    // the state before the paint stroke under way
  // The other rooms' cells as they were before the stroke or level edit under way first changed them.
  std::vector<RoomCellsChange> pendingRooms;
  bool levelEditOpen = false;  // between beginLevelEdit and recordLevelEdit
};

// A change of the level under way (level_edits.h): the state before it.
struct LevelEditStep {
  EditSnapshot before;
  LevelTables tables;
};

// The oldest steps are dropped beyond this many.
inline constexpr size_t UndoLimit = 200;

// Before an operation: ends the stroke under way, and returns the state the operation is about to change.
EditSnapshot beginEdit(Editor& editor);
// After the operation: records it as one step from `before` to the state now, if it changed anything.
void recordEdit(Editor& editor, EditKind kind, const EditSnapshot& before);

// A change of several rooms: begun (ends the stroke under way), then recorded as one step named `name` with every
// other room whose cells changed in between; false when nothing changed (no step).
LevelEditStep beginLevelEdit(Editor& editor);
bool recordLevelEdit(Editor& editor, const std::string& name, LevelEditStep step);
// The rooms a step touched besides the current one (what the canvas scrolls to after an undo).
std::vector<uint8_t> stepRooms(const UndoStep& step);

// A paint step is about to write a cell: the first one of a stroke keeps the state before it.
void strokePainting(Editor& editor);
// The stroke under way (if any) becomes one step.
void endStroke(Editor& editor);

// Ctrl+Z and Ctrl+Shift+Z: put back the state before (after) the last (next) step, mark the room and the tables
// changed or clean by whether they are back where they were saved, redraw. Nothing to undo (redo) does nothing.
void undoEdit(Editor& editor);
void redoEdit(Editor& editor);

// The room was loaded (another room or level): the history starts afresh.
void clearHistory(Editor& editor);
// The room's cells differ from the image: mapChanged and the "(Changed)" title (set once).
void markRoomChanged(Editor& editor);
// The room counts as unedited now (saved, or its edits declined): this is the clean state.
void markRoomSaved(Editor& editor);
// The room's cells are the image's now (saved, or read again): the clean state, mapChanged and the plain title.
void markRoomClean(Editor& editor);
// The level's tables were saved: this is their clean state.
void markTablesSaved(Editor& editor);

// "Undo <what>" and "Redo <what>", or "Undo" and "Redo" when there is nothing; with their key hints.
std::string undoMenuText(const UndoHistory& history);
std::string redoMenuText(const UndoHistory& history);
// Puts both texts and their greyed state on the Edit menu.
void updateEditMenu(Editor& editor);

}  // namespace tolvane
