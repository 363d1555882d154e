#include "image_writing.h"

#include "cli_options.h"
#include "rom/image_journal.h"

namespace tolvane {

namespace {

int failed(const QString& reason) {
  cliError(reason);
  return FailureStatus;
}

}  // namespace

int writeImageGuarded(const std::string& image, const std::function<std::string(ImageFile& opened)>& write) {
  // An editor that has the image open would write its own tables over the change: held for the write.
  std::optional<ImageClaim> claim;
  if (!claimFromEditors(QString::fromStdString(image), QStringLiteral("the image was not changed"), claim))
    return FailureStatus;
  // A change that did not finish is rolled back by the editor at its start; a backup now would put the
  // half-written image over the good copy, and the change's own journal could not be written.
  if (journalPending(cliFiles(), image))
    return failed(QStringLiteral("the image was not changed: %1 holds a change of it that did not finish; open the "
                                 "image in the editor first, which puts it back as it was (or sets the journal aside "
                                 "when it cannot be trusted)")
                      .arg(QString::fromStdString(journalPathFor(cliFiles(), image))));
  BackupStatus backup = backupImage(cliFiles(), image);
  if (backup != BackupStatus::Done)
    return failed(QStringLiteral("the image was not changed: no backup could be made before writing (%1)")
                      .arg(backup == BackupStatus::CopyFailed
                               ? QStringLiteral("it could not be copied to %1")
                                     .arg(QString::fromStdString(backupPathFor(image)))
                               : QStringLiteral("the copy could not be put in place of %1")
                                     .arg(QString::fromStdString(backupPathFor(image)))));
  std::optional<ImageFile> opened = ImageFile::open(cliFiles(), image);
  if (!opened) return failed(QStringLiteral("cannot open image '%1' for writing").arg(QString::fromStdString(image)));
  std::string failure = write(*opened);
  if (!opened->close() && failure.empty()) failure = "the image could not be closed after writing";
  return failure.empty() ? 0 : failed(QString::fromStdString(failure));
}

}  // namespace tolvane
