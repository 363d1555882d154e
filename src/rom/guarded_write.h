#pragma once
// The one way a program beside the editor (the command line, a script) changes an image: refused while an editor
// has it open (the claim is then held for the length of the write, so that no editor opens it meanwhile) or while
// a journal of a change that did not finish lies beside it; then the backup; then the caller's own change, in one
// journaled write on the image opened once for it. Nothing is printed: the caller tells its user the reason.
#include <functional>
#include <string>

#include "rom/file_system.h"
#include "rom/image_file.h"
#include "rom/image_journal.h"

namespace tolvane {

enum class GuardedWriteStatus {
  Written,
  ClaimedByEditor,  // an editor has the image open
  JournalPending,   // a journal of an unfinished change lies beside the image
  NoBackup,         // the backup could not be made
  NotOpened,        // the image could not be opened for writing
  FileReplaced,     // the claim held is on a file that no longer stands at the image's path
  WriteFailed,      // the change itself failed, or the image could not be closed after it
};

struct GuardedWrite {
  GuardedWriteStatus status = GuardedWriteStatus::Written;
  // Why nothing (or not all) was written, in one line that begins with what happened to the image; empty when
  // written.
  std::string reason;
  bool written() const { return status == GuardedWriteStatus::Written; }
};

// Runs write() on the image, opened for writing, once the checks and the backup above have passed. write()
// returns the reason its change failed (the image then keeps its old bytes), or an empty text.
GuardedWrite writeImageGuarded(FileSystem& files, const std::string& image,
                               const std::function<std::string(ImageFile& opened)>& write);

// The same for a caller that holds the image's claim already (a script's image opened for writing), taken when
// it opened the image: the claim must still be on the file the path names.
GuardedWrite writeImageGuarded(FileSystem& files, const std::string& image, const ImageClaim& held,
                               const std::function<std::string(ImageFile& opened)>& write);

}  // namespace tolvane
