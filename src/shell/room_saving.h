#pragma once
// Saving the current room and the level's tables, the questions before the editor leaves edited work, the
// exporting the image's changes as a patch.
#include <string>

#include "shell/editor.h"

namespace tolvane {

// Asks "Map has been changed but not saved!..." when the room was edited and saves it on Yes. Returns false
// only when the user chose to save and the save failed: the edits, mapChanged and the title are then kept, and
// the caller stays in the room. The question and any "Error" box are owned by `owner`.
bool promptSaveIfChanged(Editor& editor, WindowId owner = WindowId::MapData);
// For what reads the image as it is and leaves the room in place (Export Patch): asks the same question when the
// room was edited and saves it on Yes; on No the edits stay in memory, still marked changed. False only when
// the save chosen with Yes failed.
bool offerToSaveRoom(Editor& editor);
// Asks "Level has been changed but not saved!..." when the level's tables were changed and saves them on Yes.
// Returns false only when the user chose to save and the save failed; on No the changes are dropped by the
// caller's next load of the tables.
bool promptSaveLevelIfChanged(Editor& editor);
// Before the editor closes: the room's question, then the level's, each with Yes, No and Cancel. True when the
// editor may close; false on Cancel or when a save chosen with Yes failed (its "Error" box has been shown).
bool mayCloseEditor(Editor& editor);
// Save Map (401): writes the current room; "Map saved." on success, an "Error" box when it could not be saved.
void saveMap(Editor& editor);
// Save Level (402): the unsaved-room question, then the level's room tables; an "Error" box if they fail.
void saveLevel(Editor& editor);



// File > Export Patch...: the changes made to the image, as a BPS patch against the unmodified image, so that
// an edit can be shared without sharing the image.

// Where the patch is proposed: the image's path followed by ".bps".
std::string patchPathFor(const std::string& imagePath);

// Offers to save an edited room first (the patch holds the image as saved), asks for the unmodified image and
// where to write the patch, then writes it whole or not at all, and only into a regular file or a new one.
// Cancelling either file dialog does nothing; a failure is told in an "Error" box with its reason, success in a
// "Message" box naming the patch.
void exportPatch(Editor& editor);

}  // namespace tolvane
