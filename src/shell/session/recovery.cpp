#include "shell/session/recovery.h"

#include <algorithm>

#include <chrono>
#include <ctime>
#include <utility>

#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "shell/session/image_session.h"
#include "shell/session/recovery_fit.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

uint64_t pathHash(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a: a name, not a check
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
  return hash;
}

const std::string& recordPath(Editor& editor) {
  RecoveryKeeping& keeping = editor.recovery;
  if (keeping.path.empty()) {
    std::string image = editor.files->canonicalPath(editor.state.romPath).value_or(editor.state.romPath);
    keeping.path = recoveryRecordPath(keeping.folder, image);
  }
  return keeping.path;
}

bool keepsRecords(const Editor& editor) { return !editor.readOnly && !editor.recovery.folder.empty(); }

// Whether anything is unsaved: the current room's cells, the tables, or other rooms' cells.
bool unsavedNow(const Editor& editor) {
  const auto& others = editor.levelCells.unsaved;
  return (editor.state.mapChanged == 1 && !editor.roomUnread) || editor.state.tablesChanged ||
         std::any_of(others.begin(), others.end(), [](const std::optional<RoomData>& cells) { return cells.has_value(); });
}

// What is unsaved now, as a record (its time not yet set); nothing when the image cannot be read.
std::optional<RecoveryRecord> recordOf(Editor& editor) {
  const EditorState& state = editor.state;
  RecoveryRecord record;
  record.imagePath = editor.files->canonicalPath(state.romPath).value_or(state.romPath);
  if (editor.openedImage) {
    record.imageDevice = editor.openedImage->device;
    record.imageInode = editor.openedImage->inode;
    record.imageLength = editor.openedImage->length;
  }
  record.level = state.currentLevel;
  record.room = state.currentRoom;
  record.roomChanged = state.mapChanged == 1 && !editor.roomUnread;
  record.tablesChanged = state.tablesChanged;
  record.cells = editor.room;
  record.tables = editor.tables;
  record.freedRooms = state.freedRooms;
  for (int room = 0; room < 256; ++room)
    if (const std::optional<RoomData>& cells = editor.levelCells.unsaved[size_t(room)]; cells && room != state.currentRoom)
      record.otherRooms.push_back(RecoveredRoom{uint8_t(room), *cells});
  auto parts = partsUnder(*editor.files, state.romPath, editor.directory.levels[state.currentLevel], editor.tables,
                          record);
  if (!parts) return std::nullopt;
  record.imageBytes = joined(*parts);
  return record;
}

// Said once a run: why no record is kept.
void tellRecordNotKept(Editor& editor, const std::string& why) {
  if (std::exchange(editor.recovery.failureTold, true)) return;
  editor.platform->showMessage(WindowId::Main,
                               "Unsaved work cannot be kept for recovery after a crash: " + why +
                                   ".\nSave often; your changes stay in the editor until you save or drop them.",
                               "Warning", Icon::Warning);
}

std::string folderRefused(const std::string& folder) {
  return folder + " cannot be written, or other users may write to it or to the folder it is in";
}

// A folder in which no other user can put, replace or move a record: a folder (not a link) of the user's own
// that only the user may write to, in a folder that only its owner may write to.
bool folderIsPrivate(FileSystem& files, const std::string& folder) {
  std::optional<FileStatus> own = files.statusAt(folder), parent = files.statusAt(folderOf(folder));
  return own && own->kind == FileKind::Folder && own->owner == files.userId() &&
         !(own->permissions & WritableByGroupOrOthers) && parent &&
         !(parent->permissions & WritableByGroupOrOthers);
}

// A record on disk, read as input from outside: no more than a record can hold is read.
std::optional<RecoveryRecord> readRecord(FileSystem& files, const std::string& path, std::string& problem) {
  std::optional<FileHandle> file = FileHandle::open(files, path, FileMode::ReadNoLink);
  if (!file) {
    problem = "it cannot be read";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(MaxRecoveryRecordSize + 1);
  bytes.resize(file->readAt(0, bytes));
  return decodeRecoveryRecord(bytes, problem);
}

// Moves the record out of the way (so that it is not offered again) and says why.
void setAside(Editor& editor, const std::string& suffix, const std::string& why) {
  const std::string& path = recordPath(editor);
  // Never over a record set aside before: that is unsaved work too.
  std::string kept = unusedName(*editor.files, [&path](const std::string& end) { return path + end; }, suffix);
  bool moved = !kept.empty() && renameFile(*editor.files, path, kept);
  if (moved) syncFolderOf(*editor.files, path);
  editor.platform->showMessage(WindowId::None,
                               why + (moved ? "\nIt was kept as " + kept + "."
                                            : "\nIt could not be moved aside and is left at " + path + "."),
                               "Message", Icon::Warning);
}

std::string timeText(int64_t seconds) {
  std::time_t time = std::time_t(seconds);
  std::tm local{};
  char text[32] = "an unknown time";
  if (localtime_r(&time, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string changesText(const RecoveryRecord& record) {
  std::string level = levelName(record.level);
  std::string room = "the painted cells of " + roomName(record.room) + " of " + level;
  std::string tables = "the exits and room locations of " + level;
  std::string text = record.roomChanged && record.tablesChanged ? room + ", and " + tables
                     : record.roomChanged                       ? room
                     : record.tablesChanged                     ? tables
                                                                : "";
  if (record.otherRooms.empty()) return text;
  size_t count = record.otherRooms.size();
  std::string others = "the unsaved cells of " + std::to_string(count) + (count == 1 ? " other room" : " other rooms") +
                       " of " + level;
  return text.empty() ? others : text + ", and " + others;
}

// The rooms named in a list: "room 0x38", "rooms 0x38 and 0x39", "rooms 0x12, 0x13 and 0x22".
std::string roomsText(const std::vector<uint8_t>& rooms) {
  if (rooms.size() == 1) return roomName(rooms[0]);
  std::string text = "rooms";
  for (size_t i = 0; i < rooms.size(); ++i)
    text += std::string(i == 0 ? " " : i + 1 == rooms.size() ? " and " : ", ") + "0x" + hexText(rooms[i], 2);
  return text;
}

// Some rooms of the record no longer fit the image: the record as it was is set aside, the box names those rooms,
// and what still fits becomes the record, offered next.
void setAsideRooms(Editor& editor, const RecoveryRecord& record, const Fit& fit) {
  setAside(editor, "-unmatched", "Changes to " + editor.state.romPath + " that were not saved were kept for "
           "recovery (at " + timeText(record.writtenAt) + "), but the image's bytes under the cells of " +
           roomsText(fit.aside) + " of " + levelName(record.level) + " were changed since.\nThe unsaved cells of " +
           (fit.aside.size() == 1 ? "that room are" : "those rooms are") + " not offered, so that they do not "
           "overwrite what the image holds now; the other changes are offered next.");
  if (!replaceFileContent(*editor.files, recordPath(editor), encodeRecoveryRecord(fit.fitting), 0600))
    tellRecordNotKept(editor, folderRefused(editor.recovery.folder));
}

}  // namespace

std::string recoveryFolderIn(const std::string& stateFolder) {
  return stateFolder.empty() ? std::string() : stateFolder + "/tolvane-editor/recovery";
}

void keepRecordsUnder(Editor& editor, const std::string& stateFolder) {
  editor.recovery.folder = recoveryFolderIn(stateFolder);
  editor.recovery.offBecause =
      stateFolder.empty() ? "neither HOME nor an absolute XDG_STATE_HOME is set, so there is no folder to keep it in"
                          : "";
}

std::string recoveryRecordPath(const std::string& folder, const std::string& imagePath) {
  std::string name = fileNameOf(imagePath).substr(0, 64);
  return folder + "/" + name + "-" + hexText(pathHash(imagePath), 16) + ".recovery";
}

void unsavedWorkChanged(Editor& editor) {
  RecoveryKeeping& keeping = editor.recovery;
  if (!keeping.offBecause.empty() && !editor.readOnly && editor.platform && !editor.state.painting &&
      (unsavedNow(editor)))
    tellRecordNotKept(editor, keeping.offBecause);
  if (editor.recovery.stepAsked || !keepsRecords(editor) || !editor.platform) return;
  editor.recovery.stepAsked = true;
  editor.platform->callLater(RecoveryDelayMilliseconds, [&editor] { keepRecoveryRecord(editor); });
}

void keepRecoveryRecord(Editor& editor) {
  RecoveryKeeping& keeping = editor.recovery;
  keeping.stepAsked = false;
  if (!keepsRecords(editor)) return;
  // Not in the middle of a drag: the step waits for the button's release.
  if (editor.state.painting) return unsavedWorkChanged(editor);
  FileSystem& files = *editor.files;
  if (!unsavedNow(editor)) return removeRecoveryRecord(editor);
  std::optional<RecoveryRecord> record = recordOf(editor);
  if (!record) return unsavedWorkChanged(editor);  // the image is held by another program: once more later
  std::vector<uint8_t> content = encodeRecoveryRecord(*record);
  if (content == keeping.kept) return;
  record->writtenAt = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  if (!files.makePrivateFolder(keeping.folder) || !folderIsPrivate(files, keeping.folder) ||
      !replaceFileContent(files, recordPath(editor), encodeRecoveryRecord(*record), 0600))
    return tellRecordNotKept(editor, folderRefused(keeping.folder));
  keeping.kept = std::move(content);
}

void removeRecoveryRecord(Editor& editor) {
  RecoveryKeeping& keeping = editor.recovery;
  if (!keepsRecords(editor) || keeping.kept.empty()) return;
  if (removeFile(*editor.files, recordPath(editor))) {
    syncFolderOf(*editor.files, recordPath(editor));
    keeping.kept.clear();
  }
}

std::optional<RecoveryRecord> offerRecoveredWork(Editor& editor) {
  if (!keepsRecords(editor)) return std::nullopt;
  FileSystem& files = *editor.files;
  const std::string& path = recordPath(editor);
  std::optional<FileStatus> found = files.statusAt(path);
  if (!found) return std::nullopt;
  // Another user could have put the record there: it is not read, and not moved either.
  if (!folderIsPrivate(files, editor.recovery.folder)) {
    editor.platform->showMessage(WindowId::None, "The record of unsaved work " + path + " is not read: " +
                                 folderRefused(editor.recovery.folder) + ", so it may not be your work.",
                                 "Message", Icon::Warning);
    return std::nullopt;
  }
  std::string problem = "it is not a regular file";
  std::optional<RecoveryRecord> record;
  if (found->kind == FileKind::Regular && found->owner != files.userId())
    problem = "it belongs to another user";
  else if (found->kind == FileKind::Regular)
    record = readRecord(files, path, problem);
  if (!record) {
    setAside(editor, "-damaged", "The record of unsaved work " + path + " cannot be used: " + problem + ".");
    return std::nullopt;
  }
  Fit fit = fitOf(editor, *record);
  if (fit.why == AlreadySaved) {
    files.remove(path);
    return std::nullopt;
  }
  if (!fit.why.empty()) {
    setAside(editor, "-unmatched", "Changes to " + editor.state.romPath + " that were not saved were kept for "
             "recovery (" + changesText(*record) + ", at " + timeText(record->writtenAt) + "), but " + fit.why +
             ".\nThey are not offered, so that they do not overwrite what the image holds now.");
    return std::nullopt;
  }
  if (!fit.aside.empty()) setAsideRooms(editor, *record, fit);
  record = std::move(fit.fitting);
  std::string question = "Changes to " + editor.state.romPath + " that were not saved were kept for recovery at " +
                         timeText(record->writtenAt) + ", when the editor last ran: " + changesText(*record) +
                         ".\n\nLoad them into the editor? They are shown marked \"(Changed)\", to be saved as "
                         "usual with Save Map and Save Level.\n(No deletes them.)";
  if (editor.platform->askYesNo(WindowId::None, question, "Message") == Answer::Yes) {
    editor.recovery.kept = encodeRecoveryRecord(*record);  // a record is on disk until the changes are settled
    return record;
  }
  files.remove(path);
  syncFolderOf(files, path);
  return std::nullopt;
}

void restoreRecoveredWork(Editor& editor, const RecoveryRecord& record) {
  EditorState& state = editor.state;
  if (state.currentLevel != record.level || state.currentRoom != record.room) return;
  UndoHistory& history = editor.history;
  if (record.tablesChanged && editor.tables.exitsAndTilePointersLoaded && editor.tables.objectPointersLoaded) {
    editor.tables.exits = record.tables.exits;
    editor.tables.roomTilePointers = record.tables.roomTilePointers;
    editor.tables.roomObjectPointers = record.tables.roomObjectPointers;
    state.freedRooms = record.freedRooms;
    state.tablesChanged = true;
    history.tablesSavedAt.reset();
  }
  if (record.roomChanged) {
    editor.room = record.cells;
    editor.roomUnread = false;
    markRoomChanged(editor);
    history.roomSavedAt.reset();
  } else if (record.tablesChanged) {
    loadCurrentRoom(editor);  // the room as the record's locations have it
  }
  for (const RecoveredRoom& other : record.otherRooms) editor.levelCells.unsaved[other.room] = other.cells;
  // What is loaded is the record's: it stays as it is until the changes are saved or dropped.
  auto kept = recordOf(editor);
  if (kept) editor.recovery.kept = encodeRecoveryRecord(*kept);
}

}  // namespace tolvane
