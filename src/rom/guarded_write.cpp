#include "guarded_write.h"

#include <optional>

#include "rom/image_journal.h"

namespace tolvane {

namespace {

std::string backupFailure(BackupStatus backup, const std::string& image) {
  std::string why = backup == BackupStatus::CopyFailed ? "it could not be copied to " + backupPathFor(image)
                                                       : "the copy could not be put in place of " + backupPathFor(image);
  return "the image was not changed: no backup could be made before writing (" + why + ")";
}

// The checks, the backup and the write, once the image's claim is held.
GuardedWrite writeClaimed(FileSystem& files, const std::string& image,
                          const std::function<std::string(ImageFile& opened)>& write) {
  // A change that did not finish is rolled back by the editor at its start; a backup now would put the
  // half-written image over the good copy, and the change's own journal could not be written.
  if (journalPending(files, image))
    return {GuardedWriteStatus::JournalPending,
            "the image was not changed: " + journalPathFor(files, image) +
                " holds a change of it that did not finish; open the image in the editor first, which puts it back "
                "as it was (or sets the journal aside when it cannot be trusted)"};
  BackupStatus backup = backupImage(files, image);
  if (backup != BackupStatus::Done) return {GuardedWriteStatus::NoBackup, backupFailure(backup, image)};
  std::optional<ImageFile> opened = ImageFile::open(files, image);
  if (!opened) return {GuardedWriteStatus::NotOpened, "cannot open image '" + image + "' for writing"};
  std::string failure = write(*opened);
  if (!opened->close() && failure.empty()) failure = "the image could not be closed after writing";
  if (!failure.empty()) return {GuardedWriteStatus::WriteFailed, failure};
  return {};
}

}  // namespace

GuardedWrite writeImageGuarded(FileSystem& files, const std::string& image,
                               const std::function<std::string(ImageFile& opened)>& write) {
  // An editor that has the image open would write its own tables over the change: held for the write.
  ImageClaimResult claim = ImageClaim::take(files, image);
  if (claim.status == ImageClaim::Status::ClaimedByOther)
    return {GuardedWriteStatus::ClaimedByEditor, "the image was not changed: an editor (process " +
                                                     std::to_string(claim.otherProcess) + ") has it open; close it first"};
  return writeClaimed(files, image, write);
}

GuardedWrite writeImageGuarded(FileSystem& files, const std::string& image, const ImageClaim& held,
                               const std::function<std::string(ImageFile& opened)>& write) {
  if (!held.covers(image))
    return {GuardedWriteStatus::FileReplaced,
            "the image was not changed: '" + image + "' is no longer the file that was opened; open it again"};
  return writeClaimed(files, image, write);
}

}  // namespace tolvane
