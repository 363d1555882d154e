#pragma once
// The level's unsaved work: the cells of any number of the current level's rooms and the level's tables, held
// in memory until Save All (or Save Map, for the current room) writes them or the user drops them. Everything
// that changes cells of rooms other than the current one goes through here: the canvas's tools, Replace in
// Level, the Tiled import, a script's change set, the exits edited on the canvas. The current room's cells stay
// Editor::room; the other rooms' unsaved cells are LevelCells::unsaved (level_cells.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/editor.h"
#include "shell/editing/level_cells.h"

namespace tolvane {

// Reading.

// The cells of a room of the current level as they are in memory: the current room's, a changed room's unsaved
// cells, else the image's (read once and kept; a room whose read failed, or that has no data, reads as empty
// cells: 0 tiles, no objects); a room sharing data with the current room shows the current room's cells there.
// The reference holds until the next call or change of the level's cells.
const RoomData& levelRoomCells(Editor& editor, uint8_t room);
// One cell of the level, as above.
RoomCell levelCellAt(Editor& editor, LevelCell cell);
// The cells of the room view (16 x 11) in which two rooms' cells differ; empty when none do.
CellRect changedCells(const RoomData& a, const RoomData& b);
// Whether a room holds cells that are not saved (the current room: Map Data's "(Changed)").
bool roomHasUnsavedCells(const Editor& editor, uint8_t room);
// The rooms that hold unsaved cells, ascending, and how many they are.
std::vector<uint8_t> unsavedRooms(const Editor& editor);
size_t unsavedRoomCount(const Editor& editor);
// Whether the level holds any unsaved work: cells of some room, or the tables.
bool levelHasUnsavedWork(const Editor& editor);
// Whether a room may be painted: it has data of its own and its cells were read from the image.
bool mayPaintRoom(Editor& editor, uint8_t room);
// Reads every room of the level that is not read yet through one open image (the canvas's first picture).
void readLevelCells(Editor& editor, ImageSource& image);

// Changing.

// The cells of one room, whole, as a change set gives them.
struct RoomCellsEdit {
  uint8_t room = 0;
  RoomData cells;
};
// A set of changes to the level: rooms' cells, and the level's tables when they change too.
struct LevelChangeSet {
  std::vector<RoomCellsEdit> rooms;
  std::optional<LevelTables> tables;
};

// Applies a set of changes as ONE undo step named `name` ("Replace in Level", "Import from Tiled", a script's
// name): every room's cells are set (and the rooms that share its data follow), the changed rooms are marked,
// the platform is told which cells changed, and the views are redrawn. Rooms that may not be painted are left
// out and said once in the status bar. False when nothing changed (no step is made).
bool applyLevelChanges(Editor& editor, const std::string& name, const LevelChangeSet& changes);

// Every changed room's cells and the level's tables as they are in memory: what a play-test's copy of the image
// carries, and what Save All writes.
struct LevelUnsavedChanges {
  uint8_t level = 0;
  std::vector<RoomCellsEdit> rooms;  // ascending by room; the current room first among them if changed
  std::optional<LevelTables> tables;  // when the tables are changed
};
LevelUnsavedChanges levelUnsavedChanges(Editor& editor);

// Sets a room's cells in memory without an undo step (undo and redo use it): the current room's are
// Editor::room; another room's become its unsaved cells, or drop them when they are the image's again. Rooms
// sharing the room's tile (object) data take its tiles (objects). The platform is told which cells changed.
// While a stroke or a level edit is under way, a room's first change keeps its cells before it for the step.
void setRoomCells(Editor& editor, uint8_t room, const RoomData& cells);
// One room's cells only (undo and redo put back every room a step touched, sharing rooms included).
void putRoomCells(Editor& editor, uint8_t room, const RoomData& cells);

// Leaving the current room with its edits kept (Ask When Leaving a Changed Room off): its cells become unsaved
// cells of the level. Arriving in a room: its unsaved cells (if any) become Editor::room, marked changed.
void keepCurrentRoomUnsaved(Editor& editor);
void takeUnsavedCellsOfCurrentRoom(Editor& editor);
// Drops every room's unsaved cells (the level is left with No, or read again).
void dropUnsavedRooms(Editor& editor);
// The image changed or the level did: the kept image cells are read again when next asked for.
void forgetImageCells(Editor& editor);

// Exits: opens (both closed or one-way) or closes (open both ways) the exit between a room and its neighbour on
// the grid, on both sides (the room's bit and the neighbour's opposite bit; the upper four bits of both bytes
// become 1, as Room Properties' OK makes them), as one undo step. False (nothing changed) for rooms that are not
// neighbours or tables that were not read.
bool toggleExitBetween(Editor& editor, uint8_t room, uint8_t neighbour);

// A stroke, fill or change set passed over rooms it may not paint: the status bar says why, once an edit.
void tellPassedOver(Editor& editor, const std::vector<uint8_t>& rooms);

// "3 rooms unsaved" for the status bar; empty when no room is.
std::string unsavedRoomsText(const Editor& editor);

}  // namespace tolvane
