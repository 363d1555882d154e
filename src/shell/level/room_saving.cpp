#include "shell/level/room_saving.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "patch/patch_format.h"
#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "rom/output_file.h"
#include "shell/level/level_saving.h"
#include "shell/session/image_session.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

const char* imageStatusText(ImageStatus status) {
  switch (status) {
    case ImageStatus::Done: return "";
    case ImageStatus::OpenFailed: return "The image could not be opened for reading and writing";
    case ImageStatus::NoDataSpace: return "The room has no data space in the image";
    case ImageStatus::OutsideImage: return "The room's data location lies outside the image";
    case ImageStatus::TablesNotLoaded: return "The level's room tables could not be read whole from the image";
    case ImageStatus::Overlapping:
      return "The image's pointers make parts of this change lie over each other (the room's tiles and objects, or "
             "the level's two room tables), so one would overwrite the other; nothing was written";
    case ImageStatus::OverTables:
      return "The room's data location lies over the image's own tables (the level directory, a level's room "
             "tables or the expansion header), which saving the room would overwrite; nothing was written";
    case ImageStatus::TablesOverDirectory:
      return "The level's directory slots lay its room tables over the level directory or the expansion header, "
             "which saving the level would overwrite; nothing was written";
    case ImageStatus::WriteFailed: return "The image could not be written (read-only file or disk full?)";
    case ImageStatus::JournalFailed:
      return "No rollback journal could be written beside the image (read-only folder or disk full?), so nothing "
             "was written";
    case ImageStatus::JournalPending:
      return "The journal of an unfinished earlier change still lies beside the image; the editor rolls it back, "
             "or sets it aside when it cannot be trusted, when it next starts";
  }
  return "Unknown error";
}

namespace {


// Writes the current room. On success the room counts as unedited again; on failure the user is told why in
// an "Error" box and mapChanged and the title stay, so the edits are not taken for saved.
bool saveCurrentRoom(Editor& editor, WindowId owner) {
  EditorState& state = editor.state;
  if (editor.roomUnread) {
    editor.platform->showMessage(owner, "Map not saved.\nThe room could not be read from the image, so the cells "
                                        "shown are not its own; move to the room again to read it.", "Error",
                                 Icon::Error);
    return false;
  }
  std::optional<ImageStatus> status = writeThroughGate(editor, owner, [&](ImageFile& image) {
    return saveRoom(image, editor.tables, state.currentRoom, editor.room);
  });
  if (!status) return false;
  if (*status != ImageStatus::Done) {
    editor.platform->showMessage(owner, std::string("Map not saved.\n") + imageStatusText(*status) + ".", "Error",
                                 Icon::Error);
    return false;
  }
  markRoomClean(editor);
  return true;
}

// Writes the level's tables; the flag clears on success, an "Error" box says why on failure.
bool saveCurrentLevel(Editor& editor, WindowId owner) {
  EditorState& state = editor.state;
  std::optional<ImageStatus> status = writeThroughGate(editor, owner, [&](ImageFile& image) {
    return saveLevelTables(image, editor.directory.levels[state.currentLevel], editor.tables);
  });
  if (!status) return false;
  if (*status != ImageStatus::Done) {
    editor.platform->showMessage(owner, std::string("Level not saved.\n") + imageStatusText(*status) + ".",
                                 "Error", Icon::Error);
    return false;
  }
  state.tablesChanged = false;
  markTablesSaved(editor);
  return true;
}

constexpr const char* UnsavedRoomQuestion = "Map has been changed but not saved!\nWould you like to save now?";
constexpr const char* UnsavedLevelQuestion = "Level has been changed but not saved!\nWould you like to save now?";

// How a question about unsaved work ended: answered (saved, or No), Cancel (also Escape and the close button),
// or Yes with a save that failed (its "Error" box has been shown).
enum class Outcome { Answered, Cancelled, SaveFailed };

Outcome askAboutRoom(Editor& editor, WindowId owner) {
  if (editor.state.mapChanged != 1) return Outcome::Answered;
  Answer answer = editor.platform->askYesNoCancel(owner, UnsavedRoomQuestion, "Message");
  if (answer == Answer::Cancel) return Outcome::Cancelled;
  return answer != Answer::Yes || saveCurrentRoom(editor, owner) ? Outcome::Answered : Outcome::SaveFailed;
}

Outcome askAboutLevel(Editor& editor, WindowId owner) {
  if (!editor.state.tablesChanged) return Outcome::Answered;
  Answer answer = editor.platform->askYesNoCancel(owner, UnsavedLevelQuestion, "Message");
  if (answer == Answer::Cancel) return Outcome::Cancelled;
  return answer != Answer::Yes || saveCurrentLevel(editor, owner) ? Outcome::Answered : Outcome::SaveFailed;
}

// The room's edits were saved or declined: they count as done with, and undoing past here marks the room changed
// again.
void setRoomEditsAside(Editor& editor) {
  if (editor.state.mapChanged == 1) markRoomClean(editor);
  editor.state.mapChanged = 0;
}

}  // namespace

bool offerToSaveRoom(Editor& editor) { return askAboutRoom(editor, WindowId::MapData) == Outcome::Answered; }

bool promptSaveIfChanged(Editor& editor, WindowId owner) {
  if (levelHeld(editor)) return false;
  if (askAboutRoom(editor, owner) != Outcome::Answered) return false;
  setRoomEditsAside(editor);
  return true;
}

bool promptSaveRoomAndLevel(Editor& editor) {
  if (levelHeld(editor)) return false;
  // Other rooms with unsaved cells: one question about all of the level's work.
  if (LevelAnswer level = askAboutLevelWork(editor, WindowId::Main); level != LevelAnswer::NotAsked)
    return level != LevelAnswer::Stay;
  // Nothing is set aside until both questions are answered: a Cancel at the second keeps the room's edits too.
  if (askAboutRoom(editor, WindowId::MapData) != Outcome::Answered ||
      askAboutLevel(editor, WindowId::Main) != Outcome::Answered)
    return false;
  setRoomEditsAside(editor);
  return true;
}

bool mayCloseEditor(Editor& editor) {
  if (LevelAnswer level = askAboutLevelWork(editor, WindowId::Main); level != LevelAnswer::NotAsked)
    return level != LevelAnswer::Stay;
  return askAboutRoom(editor, WindowId::Main) == Outcome::Answered &&
         askAboutLevel(editor, WindowId::Main) == Outcome::Answered;
}

void saveMap(Editor& editor) {
  if (saveCurrentRoom(editor, WindowId::Main))
    editor.platform->showMessage(WindowId::Main, "Map saved.", "Message", Icon::None);
}

void saveLevel(Editor& editor) {
  // Cancel at the room's question saves nothing. A room that could not be saved has been reported (and stays
  // changed); the level's tables are saved all the same.
  Outcome room = askAboutRoom(editor, WindowId::MapData);
  if (room == Outcome::Cancelled) return;
  if (room == Outcome::Answered) setRoomEditsAside(editor);
  if (saveCurrentLevel(editor, WindowId::Main))
    tellInStatusBar(editor, "Level saved: the exits and room locations of " + levelName(editor.state.currentLevel) +
                                " are in the image.");
}

std::optional<std::vector<uint8_t>> imageBytes(FileSystem& files, const std::string& path) {
  return readWholeImage(files, path, MaxPatchImageSize);
}

std::string patchPathFor(const std::string& imagePath) { return imagePath + ".bps"; }

void exportPatch(Editor& editor) {
  // The patch is made from the image as it is on disk, so an unsaved room is offered to be saved first.
  if (!offerToSaveRoom(editor)) return;
  Platform& platform = *editor.platform;
  FileSystem& files = *editor.files;
  const std::string& image = editor.state.romPath;
  std::optional<std::string> original =
      platform.askFilePath(WindowId::Main, FileChoice::Open, "Open Unmodified Image", image);
  if (!original) return;
  std::optional<std::string> out =
      platform.askFilePath(WindowId::Main, FileChoice::Save, "Export Patch", patchPathFor(image));
  if (!out) return;
  auto fail = [&](const std::string& why) {
    platform.showMessage(WindowId::Main, "The patch was not written.\n" + why, "Error", Icon::Error);
  };
  // The rule of every file the programs write: never an input, a settings file or an image an editor holds; a
  // link only when it is the user's own.
  const std::string inputs[] = {image, *original};
  // Its lines are the command line's; in a box each is a sentence of its own.
  auto refused = [&](std::string line) {
    line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
    fail(line + ".");
  };
  if (OutputPlace place = checkOutput(files, *out, inputs); !place.refusal.empty()) return refused(place.refusal);
  std::optional<std::vector<uint8_t>> source = imageBytes(files, *original);
  if (!source) return fail("The unmodified image " + *original + " could not be read.");
  std::optional<std::vector<uint8_t>> target = imageBytes(files, image);
  if (!target) return fail("The image " + image + " could not be read.");
  PatchResult patch = createBpsPatch(*source, *target);
  if (!patch.bytes) return fail("No patch can be made: " + patch.error + ".");
  if (std::string refusal = writeOutput(files, *out, *patch.bytes, inputs); !refusal.empty()) return refused(refusal);
  platform.showMessage(WindowId::Main, "Patch written to " + *out + ".", "Message", Icon::None);
}

}  // namespace tolvane
