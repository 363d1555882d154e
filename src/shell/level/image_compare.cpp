#include "shell/level/image_compare.h"

#include <algorithm>
#include <cstring>

#include "resources/ui_resources.h"
#include "rom/image_file.h"
#include "shell/editor.h"
#include "shell/level/room_lists.h"

namespace tolvane {

namespace {

constexpr const char* CompareCaption = "Error";

// Reads the file's bytes into `bytes` when it is a regular file that can be read whole and has the editor's
// image's length; otherwise a box says why and false.
bool readComparedImage(Editor& editor, const std::string& path, std::vector<uint8_t>& bytes) {
  auto refuse = [&](const std::string& why) {
    editor.platform->showMessage(WindowId::Main, "Cannot compare with " + path + ":\n" + why, CompareCaption,
                                 Icon::Error);
    return false;
  };
  std::optional<FileIdentity> identity = fileIdentity(*editor.files, path);
  if (!identity) return refuse("it cannot be read.");
  if (!identity->regular) return refuse("it is not a regular file.");
  std::optional<uint64_t> own = imageLength(*editor.files, editor.state.romPath),
                          length = imageLength(*editor.files, path);
  if (!own || !length) return refuse("it cannot be read.");
  if (*length != *own)
    return refuse("it is " + std::to_string(*length) + " bytes long and this image " + std::to_string(*own) +
                  " bytes. Only images of one length are compared here; tolvane-cli diff compares any two.");
  bytes.resize(*length);
  if (readImage(*editor.files, path, 0, bytes) != bytes.size()) return refuse("it cannot be read.");
  return true;
}

// The current room, when its cells as the editor holds them are the room's (read whole, with data of its own).
int heldRoom(const Editor& editor) {
  uint8_t room = editor.state.currentRoom;
  return editor.roomUnread || roomHasNoData(editor.tables, room) ? -1 : room;
}

LevelTables tablesOf(std::span<const uint8_t> image, const LevelRecord& record) {
  MemoryImage source(image);
  LevelTables tables;
  loadLevelTables(source, record, tables);
  return tables;
}

// A level compared from the two files, as the images hold it.
LevelChanges compareFileLevel(const CompareView& compare, const LevelDirectory& ownDirectory, uint8_t level) {
  LevelTables other = tablesOf(compare.other, compare.otherDirectory.levels[level]);
  LevelTables own = tablesOf(compare.own, ownDirectory.levels[level]);
  return compareLevel(level, {&other, compare.other}, {&own, compare.own});
}

// Every level but the current one compared from the two files; the current one is compared as the editor holds
// it (followComparison).
void compareFiles(CompareView& compare, const LevelDirectory& ownDirectory, uint8_t current) {
  compare.levels.assign(LevelCount, LevelChanges{});
  for (int level = 0; level < LevelCount; ++level)
    compare.levels[level] = level == current ? LevelChanges{uint8_t(level), {}, {}, {}}
                                             : compareFileLevel(compare, ownDirectory, uint8_t(level));
  compare.comparedLevel = -1;
}

bool sameTables(const LevelTables& a, const LevelTables& b) {
  return a.exits == b.exits && a.roomTilePointers == b.roomTilePointers && a.roomObjectPointers == b.roomObjectPointers;
}

// Puts the current room's cells, compared as the editor holds them, in place of those of the level's changes.
void compareHeldRoom(const Editor& editor, LevelChanges& level) {
  const CompareView& compare = editor.compare;
  uint8_t room = editor.state.currentRoom;
  auto at = std::lower_bound(level.rooms.begin(), level.rooms.end(), room,
                             [](const RoomChanges& changes, uint8_t r) { return changes.room < r; });
  if (at != level.rooms.end() && at->room == room) at = level.rooms.erase(at);
  if (heldRoom(editor) < 0 || !compare.otherRoom) return;
  RoomChanges changes = compareRooms(room, *compare.otherRoom, editor.room);
  if (!changes.empty()) level.rooms.insert(at, std::move(changes));
}

void compareCurrentLevel(Editor& editor) {
  CompareView& compare = editor.compare;
  uint8_t level = editor.state.currentLevel;
  if (compare.comparedLevel != level) {
    // The level left keeps what its files hold: edits it was left with unsaved are gone.
    if (compare.comparedLevel >= 0)
      compare.levels[compare.comparedLevel] =
          compareFileLevel(compare, editor.directory, uint8_t(compare.comparedLevel));
    compare.otherTables = tablesOf(compare.other, compare.otherDirectory.levels[level]);
    compare.comparedLevel = -2;  // compared whole below
  }
  compare.otherRoom = roomOf(compare.other, compare.otherTables, editor.state.currentRoom);
  LevelChanges& changes = compare.levels[level];
  // A paint step changes only the room; a move to another room is compared whole, as the room left may have
  // been left with edits that were not saved.
  if (compare.comparedLevel == level && compare.comparedRoom == editor.state.currentRoom &&
      sameTables(compare.comparedTables, editor.tables)) {
    compareHeldRoom(editor, changes);
    return;
  }
  changes = compareLevel(level, {&compare.otherTables, compare.other},
                         {&editor.tables, compare.own, heldRoom(editor), &editor.room});
  compare.comparedTables = editor.tables;
  compare.comparedLevel = level;
  compare.comparedRoom = editor.state.currentRoom;
}

// The list of the changed rooms, shown again when what it names changed.
void showList(Editor& editor) {
  CompareView& compare = editor.compare;
  std::vector<ChangedRoom> rooms = changedRooms(compare.levels);
  bool same = rooms.size() == compare.listed.size() &&
              std::equal(rooms.begin(), rooms.end(), compare.listed.begin(), [](const auto& a, const auto& b) {
                return a.level == b.level && a.room == b.room && a.line == b.line;
              });
  if (same && compare.listShown) return;
  compare.listed = std::move(rooms);
  compare.listShown = true;
  ComparisonList list{"Compared with " + compare.otherName, {}, ""};
  for (const ChangedRoom& room : compare.listed) list.rooms.push_back(room.line);
  size_t count = list.rooms.size();
  list.note = count == 0 ? "No room differs from " + compare.otherName + "."
                         : std::to_string(count) + (count == 1 ? " room differs." : " rooms differ.");
  editor.platform->showComparisonList(list);
}

void turnCompareOn(Editor& editor, const std::string& path, const std::string& name, CommandId commandId) {
  // A view that is off keeps the memory of the last comparison's bytes: two images read afresh into new memory
  // cost a page fault a page, more than the comparison itself.
  std::vector<uint8_t> other, own;
  if (!editor.compare.on) {
    other = std::move(editor.compare.other);
    own = std::move(editor.compare.own);
  }
  bool read = readComparedImage(editor, path, other);
  own.resize(other.size());
  if (read && readImage(*editor.files, editor.state.romPath, 0, own) != own.size()) {
    editor.platform->showMessage(WindowId::Main, "Cannot compare: this image cannot be read.", CompareCaption,
                                 Icon::Error);
    read = false;
  }
  if (!read) {
    if (editor.compare.on) turnCompareOff(editor);
    return;
  }
  CompareView& compare = editor.compare;
  if (compare.on) editor.platform->setMenuCheck(compare.commandId, false);
  compare = CompareView{};
  compare.on = true;
  compare.commandId = commandId;
  compare.otherPath = path;
  compare.otherName = name;
  compare.other = std::move(other);
  compare.own = std::move(own);
  compare.ownIdentity = editor.openedImage;
  MemoryImage otherSource(compare.other);
  compare.otherDirectory = loadLevelDirectory(otherSource);
  compareFiles(compare, editor.directory, editor.state.currentLevel);
  editor.platform->setMenuCheck(commandId, true);
  refreshViews(editor);
}

}  // namespace

void compareWithBackup(Editor& editor) {
  if (editor.compare.on && editor.compare.commandId == CommandId::CompareWithBackup) return turnCompareOff(editor);
  std::string backup = backupPathFor(editor.state.romPath);
  if (!fileIdentity(*editor.files, backup)) {
    editor.platform->showMessage(WindowId::Main,
                                 "There is no backup of this image to compare with yet (" + backup +
                                     "): the editor makes one before it first writes the image in a run.",
                                 "Message", Icon::Information);
    if (editor.compare.on) turnCompareOff(editor);
    return;
  }
  turnCompareOn(editor, backup, "the backup", CommandId::CompareWithBackup);
}

void compareWithImage(Editor& editor) {
  if (editor.compare.on && editor.compare.commandId == CommandId::CompareWithImage) return turnCompareOff(editor);
  std::optional<std::string> path =
      editor.platform->askFilePath(WindowId::Main, FileChoice::Open, "Compare with Image", editor.state.romPath);
  if (path) turnCompareOn(editor, *path, fileNameOf(*path), CommandId::CompareWithImage);
}

void turnCompareOff(Editor& editor) {
  if (!editor.compare.on) return;
  editor.platform->setMenuCheck(editor.compare.commandId, false);
  CompareView off;
  off.marksVersion = editor.compare.marksVersion + 1;
  // The bytes go, their memory stays for the next comparison.
  off.other = std::move(editor.compare.other);
  off.own = std::move(editor.compare.own);
  off.other.clear();
  off.own.clear();
  editor.compare = std::move(off);
  editor.platform->showComparisonList(std::nullopt);
  refreshViews(editor);
}

bool followComparison(Editor& editor) {
  CompareView& compare = editor.compare;
  if (!compare.on) return false;
  if (editor.openedImage != compare.ownIdentity) {
    // The editor wrote its image (an expansion makes it longer): every level is compared from the files again.
    compare.own.resize(imageLength(*editor.files, editor.state.romPath).value_or(compare.own.size()));
    if (readImage(*editor.files, editor.state.romPath, 0, compare.own) == compare.own.size())
      compareFiles(compare, editor.directory, editor.state.currentLevel);
    compare.ownIdentity = editor.openedImage;
  }
  compareCurrentLevel(editor);
  const LevelChanges& level = compare.levels[editor.state.currentLevel];
  const RoomChanges* room = level.room(editor.state.currentRoom);
  std::bitset<256> cells = room ? room->cells() : std::bitset<256>(), rooms = level.changedRooms();
  bool changed = cells != compare.markedCells || rooms != compare.markedRooms;
  if (changed) {
    compare.markedCells = cells;
    compare.markedRooms = rooms;
    ++compare.marksVersion;
  }
  showList(editor);
  return changed;
}

std::string comparedCellText(const Editor& editor, uint8_t cell) {
  const CompareView& compare = editor.compare;
  if (!compare.on || !compare.markedCells[cell] || !compare.otherRoom) return "";
  const RoomCell &now = editor.room.cells[cell], &then = compare.otherRoom->cells[cell];
  std::string text;
  auto add = [&](const char* what, unsigned value) {
    text += (text.empty() ? "" : ", ") + std::string(what) + " " + hexText(value, 2);
  };
  if (uint8_t(now.tile) != uint8_t(then.tile)) add("tile", uint8_t(then.tile));
  if (uint8_t(now.objects) != uint8_t(then.objects)) add("object 1", uint8_t(then.objects));
  if (now.objects >> 8 != then.objects >> 8) add("object 2", then.objects >> 8);
  return " | in " + compare.otherName + ": " + text;
}

void compareListChosen(Editor& editor, size_t index) {
  if (!editor.compare.on || index >= editor.compare.listed.size()) return;
  ChangedRoom chosen = editor.compare.listed[index];
  if (chosen.level == editor.state.currentLevel && chosen.room == editor.state.currentRoom) return;
  goToRoom(editor, chosen.level, chosen.room);
}

}  // namespace tolvane
