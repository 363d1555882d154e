#pragma once
// The editor's hold on its image for a run: one editor per image, a journal left by a killed run rolled back at
// start-up, every write checked against the file the editor opened, and reads that failed kept apart from rooms
// without data, so that nothing the editor did not read is written back.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/editor.h"

namespace tolvane {

// At start-up, once the path is known: claims the image (when another editor has it, asks whether to look at
// it read-only or to quit); then, unless read-only, rolls back a journal left by a run that was stopped while
// writing, and offers to cut off the tail of an expansion that did not finish. False when the user chose to
// quit.
bool openImageSession(Editor& editor);

// The one way a command of the editor changes its image (Save Map, Save Level, room space and expansion, the
// cut of an unfinished expansion, an import, and every writer to come). In order it:
//   - refuses, with a box owned by `owner`, an editor that only looks at an image another editor has;
//   - refuses a file at the path that is no longer the one the editor opened and last wrote (moved, deleted,
//     replaced or changed by another program), offering to reopen it;
//   - refuses (JournalPending, for the caller to tell) while the journal of an unfinished change waits;
//   - makes the run's backup before its first write (backUpBeforeFirstWrite);
//   - opens the image for writing, once, and checks that the file opened is still the one the editor knows;
//   - runs `write` on it (which changes the image only through writeImageChanges, image_journal.h);
//   - and records the image's identity as the write left it, whatever the outcome, so the next write is let
//     through.
// Nothing when refused (the user has been told, or chose not to go on); OpenFailed or JournalPending when
// nothing was written, for the caller to tell in its own words; otherwise what `write` returned.
using ImageWriter = std::function<ImageStatus(ImageFile& image)>;
std::optional<ImageStatus> writeThroughGate(Editor& editor, WindowId owner, const ImageWriter& write);

// Before the editor first changes the image in a run, it copies the image to IMAGE.bak and checks the copy. True
// when the image may be written; when the copy cannot be made the user is asked (owned by `owner`) whether to
// write without a backup, and a Yes holds for the rest of the run.
bool backUpBeforeFirstWrite(Editor& editor, WindowId owner);

// Read the current level's tables and the current room, telling the user (an "Error" box) when a read failed.
// A level whose tables failed keeps no rooms of another, and its room is shown empty; a room whose read failed
// is shown empty and marked unread, so it is not saved.
void loadCurrentLevel(Editor& editor);
void loadCurrentRoom(Editor& editor);
// Both, the sheets rebuilt and every view shown (refreshViews), all through one open of the image; the boxes
// come once the views show the level.
void showCurrentLevel(Editor& editor);

// For opening another image while this one is open: claims the image at `path` before the current claim is
// let go. When another editor has it, asks (owned by the main window) whether to look at it read-only; No gives
// nothing, and the editor keeps its image.
std::optional<ImageClaimResult> claimAnotherImage(Editor& editor, const std::string& path);
// Once the claim on the image at romPath is held (or found taken by another editor, so read-only): rolls back a
// journal left by a stopped run and offers to cut off an unfinished expansion, as start-up does, and records
// the image's identity.
void startImageSession(Editor& editor);

// Reads the level directory, the level's tables and the room again from the file now at the image's path,
// dropping unsaved changes, and claims that file.
void reopenImage(Editor& editor);

}  // namespace tolvane
