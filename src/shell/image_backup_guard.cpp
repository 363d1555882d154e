/*
 * Sets imageBackedUp only once backupImage reports no problem, so a failed attempt refuses this
 * write and the next call tries the backup again.
 */
#include "shell/image_backup_guard.h"

#include "rom/image_backup.h"

bool backUpBeforeFirstWrite(Editor& editor, WindowId owner) {
  if (editor.imageBackedUp) return true;
  if (auto problem = backupImage(editor.state.romPath)) {
    editor.platform->showMessage(owner, "The image was not changed: no backup could be made before writing.\n" +
                                            *problem + ".", "Error", Icon::Error);
    return false;
  }
  editor.imageBackedUp = true;
  return true;
}
