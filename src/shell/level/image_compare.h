#pragma once
// The compare view: the editor's image beside another one (its backup, or any image of its length), the cells of
// the current room and the rooms of the level that differ marked over Map Data and Room Selection, and a list of
// the changed rooms of every level. The marks follow the editor's own unsaved changes: the current room's cells
// and the level's tables are compared as the editor holds them.
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/difference_text.h"
#include "analysis/image_diff.h"
#include "graphics/difference_marks.h"  // the marks' colours, which the windows draw them in
#include "rom/file_handle.h"
#include "rom/room_data.h"

#include "resources/ui_resources.h"

namespace tolvane {

struct Editor;

struct CompareView {
  bool on = false;
  CommandId commandId = CommandId::None;             // the File menu item that turned it on (its item carries the check mark)
  std::string otherPath;
  std::string otherName;         // the other image as the status bar and the list name it
  std::vector<uint8_t> other;    // the other image's bytes as they were read when the view was turned on
  LevelDirectory otherDirectory;
  // The editor's image as it was last read for the comparison, and the identity it had then: a write of the
  // editor's gives the file another identity, and the image is read again.
  std::vector<uint8_t> own;
  std::optional<FileIdentity> ownIdentity;
  std::vector<LevelChanges> levels;  // every level's changes, the current one as the editor holds it
  // What the current level was last compared from, so that a paint step compares only its room.
  int comparedLevel = -1;
  int comparedRoom = -1;
  LevelTables otherTables, comparedTables;
  std::optional<RoomData> otherRoom;  // the other image's current room, when it has data there
  // The marks: the current room's cells and the level's rooms that differ. The version changes with them.
  std::bitset<256> markedCells;
  std::bitset<256> markedRooms;
  uint32_t marksVersion = 0;
  std::vector<ChangedRoom> listed;  // what the list shows, in order
  bool listShown = false;
};

// File > Compare with Backup and File > Compare with Image...: turns the view on with the image's backup or an
// image the user chooses; the same item again turns it off. An image that cannot be read or has another length
// is refused in a box and nothing is marked.
void compareWithBackup(Editor& editor);
void compareWithImage(Editor& editor);
void turnCompareOff(Editor& editor);

// Brings the comparison up to date with the editor's level, tables and room (refreshViews calls it with every
// redraw): the image read again after the editor wrote it, the current level compared as it is held, and the
// list shown again when it changed. True when the marks changed.
bool followComparison(Editor& editor);

// Entry `index` of the list: goes to its level and room as the other room lists do, asking about unsaved work
// first (a refusal stays); the room shown already is left as it is (a double click chooses an entry twice).
void compareListChosen(Editor& editor, size_t index);

// For a marked cell of the current room: " | in NAME: tile 3A, object 1 05" with the other image's values of
// what differs; empty otherwise.
std::string comparedCellText(const Editor& editor, uint8_t cell);

}  // namespace tolvane
