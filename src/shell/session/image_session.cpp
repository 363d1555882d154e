#include "shell/session/image_session.h"


#include "exchange/map_base.h"
#include "rom/image_journal.h"
#include "rom/room_management.h"
#include "shell/editor.h"
#include "shell/level/image_compare.h"
#include "shell/session/unfinished_change.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

std::string otherEditorText(int64_t process) {
  return process > 0 ? "another Tolvane Editor (process " + std::to_string(process) + ")" : "another Tolvane Editor";
}

std::string claimedText(const std::string& path, int64_t process) {
  return path + " is open in " + otherEditorText(process) + ".\nOnly one editor at a time may change an image.";
}

// Claims the image; when another editor has it, the user chooses between looking only and quitting.
bool claimImage(Editor& editor, bool askWhenClaimed) {
  ImageClaimResult result = ImageClaim::take(*editor.files, editor.state.romPath);
  editor.claim = std::move(result.claim);
  editor.readOnly = result.status == ImageClaim::Status::ClaimedByOther;
  editor.otherEditor = result.otherProcess;
  if (!editor.readOnly) return true;
  std::string text = claimedText(editor.state.romPath, result.otherProcess);
  if (!askWhenClaimed) {
    editor.platform->showMessage(WindowId::Main, text + "\nThis editor now only shows it: nothing will be written.",
                                 "Message", Icon::Information);
    return true;
  }
  return editor.platform->askYesNo(WindowId::None, text +
                                                       "\n\nOpen it read-only, to look at it without changing it?\n"
                                                       "(No quits.)",
                                   "Message") == Answer::Yes;
}

// A file at the image's path that is not the one the editor opened and last wrote is not written; the user may
// read it again instead.
std::nullopt_t refuseReplacedImage(Editor& editor, WindowId owner) {
  std::string question =
      editor.state.romPath + " is no longer the file this editor opened: another program replaced or changed it."
      "\nNothing was written, so that it is not overwritten with this editor's older tables and rooms.\n\nReopen "
      "it? Its tables and the current room are read again, and changes not yet saved are dropped.";
  if (editor.platform->askYesNo(owner, question, "Message") == Answer::Yes) reopenImage(editor);
  return std::nullopt;
}

void offerToCutTail(Editor& editor) {
  std::optional<UncountedTail> tail = findUncountedTail(*editor.files, editor.state.romPath);
  if (!tail) return;
  std::string question =
      "The image is " + hexText(tail->imageLength) + " bytes long, but its expansion header counts " +
      std::to_string(tail->expansionCount) + " added blocks, which make " + hexText(tail->countedLength) +
      " bytes.\nThe last " + hexText(tail->imageLength - tail->countedLength) +
      " bytes (all FF) were left by an expansion that did not finish; until they are cut off no room can be "
      "created.\n\nCut the image back to " + hexText(tail->countedLength) + " bytes?";
  if (editor.platform->askYesNo(WindowId::None, question, "Message") != Answer::Yes) return;
  std::optional<ImageStatus> status =
      writeThroughGate(editor, WindowId::None, [&](ImageFile& image) { return cutUncountedTail(image, *tail); });
  if (status && *status != ImageStatus::Done)
    editor.platform->showMessage(WindowId::None, "The image could not be cut back; it keeps its length " +
                                                     hexText(tail->imageLength) + ".", "Error", Icon::Error);
}

void blankRoom(RoomData& room) {
  for (RoomCell& cell : room.cells) cell = RoomCell{0, 0xFFFF};
}

bool tablesLoaded(const LevelTables& tables) { return tables.exitsAndTilePointersLoaded && tables.objectPointersLoaded; }

void tellTablesUnread(Editor& editor) {
  editor.platform->showMessage(WindowId::Main,
                               "The room tables of " + levelName(editor.state.currentLevel) +
                                   " could not be read whole from the image (its entry in the level directory is "
                                   "damaged, or another program holds the image).\nIts rooms are not shown, and "
                                   "no room of it can be saved or created.",
                               "Error", Icon::Error);
}

// Reads the current room, from `image` when the caller has it open, else through an open of its own. False when
// the read failed: the room is then shown empty and marked unread.
bool readCurrentRoom(Editor& editor, ImageSource* image) {
  const EditorState& state = editor.state;
  editor.roomUnread = false;
  if (!tablesLoaded(editor.tables)) {
    blankRoom(editor.room);
    return true;
  }
  RoomRead read = image ? loadRoom(*image, editor.tables, state.currentRoom, editor.room)
                        : loadRoom(*editor.files, state.romPath, editor.tables, state.currentRoom, editor.room);
  // A room left with its edits kept shows them again, marked changed.
  if (std::optional<RoomData>& unsaved = editor.levelCells.unsaved[state.currentRoom]; unsaved && read == RoomRead::Read) {
    editor.room = *unsaved;
    unsaved.reset();
    editor.state.mapChanged = 1;
    if (editor.platform) editor.platform->setWindowTitle(WindowId::MapData, MapDataChangedTitle);
  }
  if (read != RoomRead::Failed) return true;
  editor.roomUnread = true;
  blankRoom(editor.room);
  return false;
}

void tellRoomUnread(Editor& editor) {
  std::string room = "0x" + hexText(editor.state.currentRoom, 2);
  editor.platform->showMessage(WindowId::Main,
                               "Room " + room + " could not be read from the image (another program "
                               "may be holding it).\nIt is shown empty and cannot be saved until it has been read: "
                               "move to it again to read it.",
                               "Error", Icon::Error);
}

}  // namespace

bool openImageSession(Editor& editor) {
  if (!claimImage(editor, true)) return false;
  startImageSession(editor);
  return true;
}

void startImageSession(Editor& editor) {
  if (!editor.readOnly) {
    recoverUnfinishedChange(editor);
    offerToCutTail(editor);
  }
  editor.openedImage = fileIdentity(*editor.files, editor.state.romPath);
}

std::optional<ImageClaimResult> claimAnotherImage(Editor& editor, const std::string& path) {
  ImageClaimResult result = ImageClaim::take(*editor.files, path);
  if (result.status != ImageClaim::Status::ClaimedByOther) return result;
  std::string question = claimedText(path, result.otherProcess) +
                         "\n\nOpen it read-only, to look at it without changing it?\n(No keeps " +
                         editor.state.romPath + " open.)";
  if (editor.platform->askYesNo(WindowId::Main, question, "Message") != Answer::Yes) return std::nullopt;
  return result;
}

namespace {

// The map's base becomes what the last Tiled import brought only where that reached the image: a write puts the
// import's unsaved rooms there (Save All), or some of them (Save Map), or none (after Undo, or once its rooms were
// dropped). renewMapBase looks at each cell as the image holds it after the write, so that the map's change is
// still seen where the image does not hold it.
void renewImportedMapBase(Editor& editor) {
  if (!editor.importedMap) return;
  std::string failure = renewMapBase(*editor.files, *editor.importedMap);
  if (!failure.empty())
    tellInStatusBar(editor, "The base of " + editor.importedMap->mapPath + " was not renewed (" + failure +
                                "): its next import may find conflicts in cells edited since.");
}

}  // namespace

std::optional<ImageStatus> writeThroughGate(Editor& editor, WindowId owner, const ImageWriter& write) {
  Platform& platform = *editor.platform;
  if (editor.readOnly) {
    platform.showMessage(owner, "The image is open read-only: " + otherEditorText(editor.otherEditor) +
                                    " has it.\nNothing was written.", "Message", Icon::Information);
    return std::nullopt;
  }
  FileSystem& files = *editor.files;
  const std::string& path = editor.state.romPath;
  std::optional<FileIdentity> now = fileIdentity(files, path);
  if (editor.openedImage && !now) {
    // Said plainly: the backup and the write would only fail to open it, and blame another program or the disk.
    platform.showMessage(owner, path + " no longer exists: it was moved or deleted after this editor opened it.\n"
                                "Nothing was written; the changes stay in the editor.", "Error", Icon::Error);
    return std::nullopt;
  }
  if (!editor.openedImage) editor.openedImage = now;
  if (now && *now != *editor.openedImage) return refuseReplacedImage(editor, owner);
  if (journalPending(files, path)) return ImageStatus::JournalPending;
  if (!backUpBeforeFirstWrite(editor, owner)) return std::nullopt;
  std::optional<ImageFile> image = ImageFile::open(files, path);
  if (!image) {
    editor.openedImage = fileIdentity(files, path);
    return ImageStatus::OpenFailed;
  }
  // The file opened is the one checked: one put at the name in between is not written.
  std::optional<FileIdentity> opened = image->identity();
  if (!opened || (editor.openedImage && *opened != *editor.openedImage)) {
    image->close();
    return refuseReplacedImage(editor, owner);
  }
  ImageStatus status = write(*image);
  editor.levelCells.forgetImage();  // what the level's rooms hold in the image may have changed
  editor.openedImage = image->identity();
  if (!image->close() && status == ImageStatus::Done) status = ImageStatus::WriteFailed;
  if (status == ImageStatus::Done) renewImportedMapBase(editor);
  // A save redraws nothing, but what it wrote can change the marks of a comparison (of rooms sharing its data).
  if (followComparison(editor)) platform.repaintViews(ViewChanges{});
  return status;
}

void loadCurrentLevel(Editor& editor) {
  EditorState& state = editor.state;
  editor.levelCells.clear();
  if (!loadLevelTables(*editor.files, state.romPath, editor.directory.levels[state.currentLevel], editor.tables))
    tellTablesUnread(editor);
}

void loadCurrentRoom(Editor& editor) {
  if (!readCurrentRoom(editor, nullptr)) tellRoomUnread(editor);
}

void showCurrentLevel(Editor& editor) {
  EditorState& state = editor.state;
  editor.levelCells.clear();
  bool tablesRead = false, roomRead = false;
  // The boxes wait until the image is closed again: it stays open only while it is read and the views composed.
  readingForRebuild(*editor.files, state.romPath, [&](ImageSource& file, ImageSource& rebuildReads) {
    tablesRead = loadLevelTables(file, editor.directory.levels[state.currentLevel], editor.tables);
    roomRead = readCurrentRoom(editor, &file);
    state.rebuildGraphics = 1;
    refreshViews(editor, &rebuildReads);
  });
  if (!tablesRead)
    tellTablesUnread(editor);
  else if (!roomRead)
    tellRoomUnread(editor);
}

void reopenImage(Editor& editor) {
  EditorState& state = editor.state;
  if (!editor.claim || !editor.claim->covers(state.romPath)) {
    editor.claim.reset();
    claimImage(editor, false);
  }
  editor.imageBackedUp = false;  // the file now at the path has not been copied yet
  editor.directory = loadLevelDirectory(*editor.files, state.romPath);
  loadCurrentLevel(editor);
  loadCurrentRoom(editor);
  state.mapChanged = 0;
  state.tablesChanged = false;
  clearHistory(editor);
  editor.platform->setWindowTitle(WindowId::MapData, MapDataTitle);
  editor.openedImage = fileIdentity(*editor.files, state.romPath);
  state.rebuildGraphics = 1;
  refreshViews(editor);
}

}  // namespace tolvane
