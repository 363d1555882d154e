// The run's backup of the image, made before the editor's first write to it (through the write gate).
#include <string>

#include "rom/image_file.h"
#include "shell/editor.h"
#include "shell/session/image_session.h"

namespace tolvane {

bool backUpBeforeFirstWrite(Editor& editor, WindowId owner) {
  if (editor.imageBackedUp) return true;
  BackupStatus status = backupImage(*editor.files, editor.state.romPath);
  if (status != BackupStatus::Done) {
    std::string backup = backupPathFor(editor.state.romPath);
    std::string reason;
    switch (status) {
      case BackupStatus::ImageUnreadable: reason = "the image could not be read; another program may hold it"; break;
      case BackupStatus::TemporaryNotCreated:
        // Every write makes its rollback journal in the same folder: asking whether to write without a backup
        // would only lead to a refusal.
        editor.platform->showMessage(owner, "Nothing was written: no new file can be made in the image's folder (it "
                                            "may be read-only, or the disk full), and every change of the image "
                                            "needs one for its rollback journal, as the backup does.", "Error",
                                     Icon::Error);
        return false;
      case BackupStatus::CopyFailed: reason = "the image could not be copied to " + backup; break;
      case BackupStatus::CopyDiffers: reason = "the copy read back differs from the image"; break;
      case BackupStatus::NotPutInPlace:
      case BackupStatus::Done: reason = backup + " could not be put in place"; break;
    }
    // A backup that cannot be put in place (a folder at its name) would otherwise refuse every save for good.
    Answer answer = editor.platform->askYesNo(
        owner, "No backup of the image could be made (" + reason + "). Write to the image without a backup?",
        "Message");
    if (answer != Answer::Yes) return false;
  }
  // Made, or declined by the user for this run: the question is not asked again.
  editor.imageBackedUp = true;
  return true;
}

}  // namespace tolvane
