/*
 * Deals with the journal of an image change that did not finish and tells the user how that ended.
 * The journal code is asked first, and one it cannot check is put to the user, whose answer leads
 * to a second call that applies it or sets it aside. The result of that call replaces the first,
 * so one chain of outcome tests serves both paths. The helpers above only build text or show a
 * box; what happens to the files is left to the journal functions.
 */
#include "shell/session/unfinished_change.h"

#include <cstring>
#include <string>

#include "rom/image_journal.h"

namespace tolvane {

namespace {

using Outcome = JournalRecovery::Outcome;
using Reason = JournalRecovery::Reason;

// At most this many ranges are named in the question; the rest are counted.
constexpr size_t NamedRanges = 8;

// The mask keeps the twelve permission bits and drops the file type, so the text is four digits
// and fits the buffer with its terminator: 0100664 gives "0664".
std::string octal(unsigned permissions) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", permissions & 07777);
  return text;
}

// Why a journal was not applied, as the end of a sentence.
std::string reasonText(const JournalRecovery& recovery) {
  switch (recovery.setAsideBecause) {
    // Empty because tellSetAside words this case as a whole sentence of its own and never asks for
    // a reason; Declined below is empty because that function returns before it would.
    case Reason::ImageChanged: return "";
    case Reason::NotRegularFile: return "it is not a regular file (a link, a folder, a pipe or a device stands there)";
    // The error number comes from the recovery result, not from errno, which later calls may have
    // changed by the time this text is built.
    case Reason::Unreadable: return "it could not be read (" + std::string(std::strerror(recovery.error)) + ")";
    case Reason::OtherOwner:
      return "it belongs to another user (user id " + std::to_string(recovery.owner) + ") than the image (user id " +
             std::to_string(recovery.imageOwner) + ")";
    case Reason::WritableByOthers:
      return "users other than its owner may write to it (its permissions are " + octal(recovery.permissions) + ")";
    case Reason::SeveralNames: return "it has more than one name (a hard link), so it may be another file";
    case Reason::TooLarge:
      return "it is " + std::to_string(recovery.length) + " bytes long, larger than any journal the editor writes";
    case Reason::NotAJournal:
      return "it is not a journal of a change of the image (its records lie outside the image, or it holds more "
             "than they account for)";
    case Reason::Declined: return "";
  }
  return "";
}

// Needs a result whose outcome is SetAside: the message names keptAs as the journal's new place,
// while `journal` is the path it had before.
void tellSetAside(Editor& editor, const JournalRecovery& recovery, const std::string& journal) {
  const std::string& path = editor.state.romPath;
  if (recovery.setAsideBecause == Reason::Declined) return;  // the question said what No does
  std::string why = recovery.setAsideBecause == Reason::ImageChanged
                        ? "A change to " + path + " did not finish, but the image no longer holds what that change "
                          "left: it was changed or replaced since.\nIts journal was not applied, so that it does "
                          "not overwrite the image"
                        : "A change to " + path + " did not finish, but its journal " + journal + " cannot be "
                          "trusted: " + reasonText(recovery) + ".\nIt was not applied, so that it cannot change the "
                          "image";
  editor.platform->showMessage(WindowId::None,
                               why + ", and was kept as " + recovery.keptAs + ". The image was not changed.",
                               "Message", Icon::Warning);
}

// The question before a journal of the first layout is applied, naming every byte it would write back.
std::string uncheckableQuestion(const JournalRecovery& recovery, const std::string& path, const std::string& journal) {
  std::string ranges;
  for (size_t i = 0; i < recovery.changes.size() && i < NamedRanges; ++i) {
    const JournalRecovery::Range& range = recovery.changes[i];
    // An empty range has no last byte, and the subtraction below would name one before its start.
    // Otherwise both ends are inclusive: offset 256 with size 16 is shown, in hexadecimal, as 256
    // to 271.
    if (range.size == 0) continue;
    ranges += (ranges.empty() ? "" : ", ") + hexText(range.offset) + "-" + hexText(range.offset + range.size - 1);
  }
  // Counts what lies past the first eight entries, so that the question stays short: 11 changes
  // end in "and 3 more ranges".
  if (recovery.changes.size() > NamedRanges)
    ranges += " and " + std::to_string(recovery.changes.size() - NamedRanges) + " more ranges";
  return "A change to " + path + " did not finish, and its journal " + journal + " is of an older form, which "
         "cannot be checked against what the image now holds.\nApplying it would write back " +
         std::to_string(recovery.bytesRestored) + " bytes" + (ranges.empty() ? "" : " at " + ranges) +
         " and make the image " + hexText(recovery.lengthRestored) + " bytes long.\n\nApply it? (No sets it aside, renamed to end in -unmatched, and leaves the image as it is.)";
}

}  // namespace

// Takes the image path from the editor state, so that must be set before the call. Nothing is
// returned; the user learns the outcome from the message boxes alone.
void recoverUnfinishedChange(Editor& editor) {
  FileSystem& files = *editor.files;
  const std::string& path = editor.state.romPath;
  std::string journal = journalPathFor(files, path);
  JournalRecovery recovery = recoverImageJournal(files, path);
  if (recovery.outcome == Outcome::Uncheckable) {
    bool apply = editor.platform->askYesNo(WindowId::None, uncheckableQuestion(recovery, path, journal), "Message") ==
                 Answer::Yes;
    // The third argument carries the user's consent, without which the first call stopped at
    // Uncheckable. Either call can still end in another outcome than the one asked for, so the
    // tests below look at the new result and not at the answer given.
    recovery = apply ? recoverImageJournal(files, path, true) : setJournalAside(files, path);
  }
  // An outcome that matches none of these three branches ends without a message.
  if (recovery.outcome == Outcome::RolledBack) {
    editor.platform->showMessage(
        WindowId::None,
        "The last change to " + path + " did not finish: the editor was stopped while writing it.\nThe image was put "
        "back as it was before that change, from " + journal + ": " + std::to_string(recovery.bytesRestored) +
            " bytes restored, and its length " + hexText(recovery.lengthRestored) + " (it was " +
            hexText(recovery.lengthFound) + ").",
        "Message", Icon::Information);
  } else if (recovery.outcome == Outcome::SetAside) {
    tellSetAside(editor, recovery, journal);
  } else if (recovery.outcome == Outcome::Failed) {
    editor.platform->showMessage(
        WindowId::None,
        "The last change to " + path + " did not finish, but it could not be undone: the image could not be "
        "written, or its journal " + journal + " not set aside.\nNothing will be written to the image until the "
        "journal has been dealt with at a later start.",
        "Error", Icon::Error);
  }
}

}  // namespace tolvane
