#pragma once
// Recovery of unsaved work. While the room or the level's tables hold changes that are not saved, a recovery
// record (recovery_record.h) holds them too: brought up to date from the event loop within a second of each
// change (never inside the paint step), written whole through a new file that is flushed and renamed over the
// old, and removed once nothing unsaved is left. The records lie in the user's own state folder
// ($XDG_STATE_HOME/tolvane-editor/recovery, made for the user alone), not beside the image: a folder that other
// users may write to could otherwise be given a record that the editor would offer as the user's own work. Even
// there a record is read as input from outside. At the next start on the image it is offered back; a record that
// no longer fits the image is kept aside as ...-unmatched, a damaged one as ...-damaged (-2, -3 and on when one
// is kept there already).
#include <optional>
#include <string>

#include "shell/editor.h"
#include "shell/session/recovery_record.h"

namespace tolvane {

// How long after a change the record is brought up to date.
inline constexpr int RecoveryDelayMilliseconds = 500;

// The folder under the user's state folder that holds the records.
std::string recoveryFolderIn(const std::string& stateFolder);
// The editor keeps its records under the user's state folder; without one (no HOME and no absolute
// XDG_STATE_HOME) it keeps none, and says so at the first change.
void keepRecordsUnder(Editor& editor, const std::string& stateFolder);
// The record of an image (its path with every link followed) in `folder`: the image's name, cut to 64 bytes, and
// a hash of its whole path, so that images of one name in two folders keep two records.
std::string recoveryRecordPath(const std::string& folder, const std::string& imagePath);

// After anything that may change what is unsaved (an edit, an undo, a save, a load): asks the platform to bring
// the record up to date soon. Costs a flag test when a step is already asked for.
void unsavedWorkChanged(Editor& editor);
// That step: writes the record when something is unsaved and it changed, removes it when nothing is unsaved.
// Writes nothing in an editor that only looks at an image another editor has, and waits while a stroke is painted.
void keepRecoveryRecord(Editor& editor);
// At a close the user agreed to (every question answered): nothing unsaved is kept any more.
void removeRecoveryRecord(Editor& editor);

// At start-up, once the image is claimed and before anything else is read: offers a record left by a run that
// ended without saving. The record when the user chose to load it; nothing otherwise (No deletes it; one that
// does not fit the image, or is damaged, is set aside and a box says so). Rooms whose bytes in the image changed
// since are set aside with the record as it was, and a box names them; the rooms that still fit are offered.
std::optional<RecoveryRecord> offerRecoveredWork(Editor& editor);
// Once the record's level and room are loaded: puts its changes in memory, marked changed, to be saved as usual.
void restoreRecoveredWork(Editor& editor, const RecoveryRecord& record);

}  // namespace tolvane
