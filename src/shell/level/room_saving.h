#pragma once
// Saving the current room and the level's tables, the questions before the editor leaves edited work, the
// exporting the image's changes as a patch.
#include <optional>
#include <string>
#include <vector>

#include "shell/editor.h"

namespace tolvane {

// A sentence for the user, without a full stop, naming what made a write of the image fail.
const char* imageStatusText(ImageStatus status);

// The questions before the editor leaves unsaved work, each with Yes, No and Cancel (also Escape and the box's
// close button): Yes saves, No drops, Cancel stays. Each returns whether the caller may go on: false on Cancel,
// and when a save chosen with Yes failed (its "Error" box has been shown); the work, mapChanged and the title are
// then kept.

// "Map has been changed but not saved!..." when the room was edited, the question and any "Error" box owned by
// `owner`. On Yes or No the edits count as done with (the caller reads the room again).
bool promptSaveIfChanged(Editor& editor, WindowId owner = WindowId::MapData);
// For what reads the image as it is and leaves the room in place (Export Patch): the same question; on No the
// edits stay in memory, still marked changed.
bool offerToSaveRoom(Editor& editor);
// Before the level is left (another level, a Tiled import): the room's question, then "Level has been changed but
// not saved!..." when the level's tables were changed (on No the caller's next load of the tables drops them).
// The room's edits are set aside only once both are answered, so a Cancel at the second keeps them too.
bool promptSaveRoomAndLevel(Editor& editor);
// Before the editor closes: the room's question, then the level's (both owned by the main window); the edits stay
// in memory either way, as the editor ends.
bool mayCloseEditor(Editor& editor);
// Save Map (401): writes the current room; "Map saved." on success, an "Error" box when it could not be saved.
void saveMap(Editor& editor);
// Save Level (402): the unsaved-room question (Cancel saves nothing), then the level's room tables; an "Error"
// box if they fail.
void saveLevel(Editor& editor);



// File > Export Patch...: the changes made to the image, as a BPS patch against the unmodified image, so that
// an edit can be shared without sharing the image.

// An image's bytes, read whole through one open as every reader reads it (not while another program writes it);
// nothing when it cannot be read or is larger than a patch takes.
std::optional<std::vector<uint8_t>> imageBytes(FileSystem& files, const std::string& path);

// Where the patch is proposed: the image's path followed by ".bps".
std::string patchPathFor(const std::string& imagePath);

// Offers to save an edited room first (the patch holds the image as saved), asks for the unmodified image and
// where to write the patch, then writes it whole or not at all, and only into a regular file or a new one.
// Cancelling either file dialog does nothing; a failure is told in an "Error" box with its reason, success in a
// "Message" box naming the patch.
void exportPatch(Editor& editor);

}  // namespace tolvane
