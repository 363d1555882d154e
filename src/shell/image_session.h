#pragma once
// The editor's hold on its image for a run: one editor per image, a journal left by a killed run rolled back at
// start-up, every write checked against the file the editor opened, and reads that failed kept apart from rooms
// without data, so that nothing the editor did not read is written back.
#include <cstdint>
#include <string>

#include "shell/editor.h"

namespace tolvane {

// At start-up, once the path is known: claims the image (when another editor has it, asks whether to look at
// it read-only or to quit); then, unless read-only, rolls back a journal left by a run that was stopped while
// writing, and offers to cut off the tail of an expansion that did not finish. False when the user chose to
// quit.
bool openImageSession(Editor& editor);

// Before every write to the image. Refused with a box when the editor is read-only, or when the file at the
// path is no longer the one it opened and last wrote (then the user may reopen it); otherwise the run's backup
// is made first (backUpBeforeFirstWrite, room_saving.h). True when the write may go ahead.
bool mayWriteImage(Editor& editor, WindowId owner);
// After every write that mayWriteImage let through, whatever its outcome: the image as the editor leaves it.
void imageWritten(Editor& editor);

// Read the current level's tables and the current room, telling the user (an "Error" box) when a read failed.
// A level whose tables failed keeps no rooms of another, and its room is shown empty; a room whose read failed
// is shown empty and marked unread, so it is not saved.
void loadCurrentLevel(Editor& editor);
void loadCurrentRoom(Editor& editor);
// Both, the sheets rebuilt and every view shown (refreshViews), all through one open of the image; the boxes
// come once the views show the level.
void showCurrentLevel(Editor& editor);

// Reads the level directory, the level's tables and the room again from the file now at the image's path,
// dropping unsaved changes, and claims that file.
void reopenImage(Editor& editor);

}  // namespace tolvane
