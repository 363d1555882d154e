// Rolls back the journal beside an image as the editor does when it opens the image: the tests of the module's
// save() use it after killing a save part-way. Prints what was done; exits 0 unless the rollback failed.
#include <cstdio>

#include "platform/posix/posix_files.h"
#include "rom/image_journal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: journal_rollback IMAGE\n");
    return 2;
  }
  tolvane::PosixFiles files;
  tolvane::JournalRecovery recovery = tolvane::recoverImageJournal(files, argv[1]);
  using Outcome = tolvane::JournalRecovery::Outcome;
  const char* names[] = {"no-journal", "rolled-back", "discarded", "set-aside", "uncheckable", "failed"};
  std::printf("%s\n", names[int(recovery.outcome)]);
  return recovery.outcome == Outcome::Failed || recovery.outcome == Outcome::SetAside ? 1 : 0;
}
