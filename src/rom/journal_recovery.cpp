// The recovery half of image_journal.h: a journal found beside the image at start-up is applied only as far as it
// can be checked. The checks on the file come first and need none of its bytes: another user who may write the
// image's folder but not the image can put any bytes there, checksum included.
#include <algorithm>
#include <cerrno>

#include "rom/image_journal.h"
#include "rom/journal_layout.h"

namespace tolvane {

namespace {

using Outcome = JournalRecovery::Outcome;
using Reason = JournalRecovery::Reason;

// Bytes are compared in pieces of this size, so that a long tail costs no more memory than a short one.
constexpr size_t ComparePiece = 0x10000;

// Whether the image holds only 0xFF in [from, to): what an expansion appends, and all it appends.
bool onlyExpansionBytes(ImageFile& image, uint64_t from, uint64_t to) {
  std::vector<uint8_t> piece(ComparePiece);
  for (uint64_t at = from; at < to; at += piece.size()) {
    std::span<uint8_t> part(piece.data(), size_t(std::min<uint64_t>(piece.size(), to - at)));
    if (image.read(at, part) != part.size()) return false;
    if (std::any_of(part.begin(), part.end(), [](uint8_t byte) { return byte != 0xFF; })) return false;
  }
  return true;
}

// Whether one of the journal's writes puts `byte` at `offset` (writes may lie over each other with equal bytes).
bool writtenBy(const Journal& journal, uint64_t offset, uint8_t byte) {
  return std::any_of(journal.records.begin(), journal.records.end(), [&](const JournalRecord& record) {
    return record.written && offset >= record.offset && offset - record.offset < record.written->size() &&
           (*record.written)[offset - record.offset] == byte;
  });
}

// Whether the image holds what the journal's write can have left when it was stopped: a length between the
// old one, the one it was cut to and the new one; in every written record, byte by byte, the old byte or the new
// one; and where the rollback cuts the image back or puts a cut tail back, only what an expansion wrote (an
// expansion appends 0xFF, and only such a tail is ever cut). Anything else was changed after the write stopped
// (by another program, or another file was put at the image's name), and rolling back would overwrite it.
bool imageHoldsWhatTheWriteLeft(ImageFile& image, const Journal& journal) {
  uint64_t shortest = std::min(journal.oldLength, *journal.newLength);
  for (const JournalRecord& record : journal.records)
    if (!record.written) shortest = std::min(shortest, record.offset);
  uint64_t length = image.length();
  if (length < shortest || length > std::max(journal.oldLength, *journal.newLength)) return false;
  if (length > journal.oldLength && !onlyExpansionBytes(image, journal.oldLength, length)) return false;
  for (const JournalRecord& record : journal.records) {
    if (!record.written) {
      bool tailOfAnExpansion = std::all_of(record.old.begin(), record.old.end(), [](uint8_t b) { return b == 0xFF; });
      uint64_t end = std::min(length, record.offset + record.old.size());
      if (!tailOfAnExpansion || (end > record.offset && !onlyExpansionBytes(image, record.offset, end))) return false;
      continue;
    }
    std::vector<uint8_t> now(record.old.size());
    if (image.read(record.offset, now) != now.size()) return false;
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] != record.old[i] && !writtenBy(journal, record.offset + i, now[i])) return false;
  }
  return true;
}

// Why the open journal is not to be trusted, or nothing: its file must be the editor's own.
std::optional<Reason> distrust(FileSystem& files, const std::string& imagePath, const FileHandle& journal,
                               JournalRecovery& recovery) {
  std::optional<FileStatus> status = files.status(journal.descriptor());
  if (!status || status->kind != FileKind::Regular) return Reason::NotRegularFile;
  std::optional<FileStatus> image = files.statusAt(files.followLinks(imagePath));
  recovery.owner = status->owner;
  recovery.imageOwner = image ? image->owner : files.userId();
  recovery.permissions = status->permissions;
  recovery.length = status->length;
  // The image's owner could have written the image directly, and the user running the editor made it itself.
  if (status->owner != recovery.imageOwner && status->owner != files.userId()) return Reason::OtherOwner;
  if (status->permissions & WritableByGroupOrOthers) return Reason::WritableByOthers;
  if (status->links != 1) return Reason::SeveralNames;
  if (status->length > JournalSizeLimit) return Reason::TooLarge;
  return std::nullopt;
}

// A free name beside the journal for keeping it: ...-unmatched, or ...-unmatched-2 and on when one is kept already.
std::string keepingName(FileSystem& files, const std::string& journalPath) {
  return unusedName(files, [&](const std::string& suffix) { return besideImage(journalPath, suffix); }, "-unmatched");
}

JournalRecovery setAside(FileSystem& files, const std::string& journalPath, JournalRecovery recovery, Reason why) {
  recovery.keptAs = keepingName(files, journalPath);
  recovery.setAsideBecause = why;
  bool kept = !recovery.keptAs.empty() && renameFile(files, journalPath, recovery.keptAs) &&
              syncFolderOf(files, journalPath);
  recovery.outcome = kept ? Outcome::SetAside : Outcome::Failed;
  return recovery;
}

// What a journal of the first layout would write back, for the question the user is asked.
void describe(const Journal& journal, JournalRecovery& recovery) {
  recovery.outcome = Outcome::Uncheckable;
  recovery.lengthRestored = journal.oldLength;
  for (const JournalRecord& record : journal.records) {
    recovery.changes.push_back({record.offset, record.old.size()});
    recovery.bytesRestored += record.old.size();
  }
}

}  // namespace

JournalRecovery recoverImageJournal(FileSystem& files, const std::string& imagePath, bool applyUncheckable) {
  JournalRecovery recovery;
  std::string journalPath = journalPathFor(files, imagePath);
  // Told by what stands at the name before anything opens it: a pipe would hold start-up for good.
  std::optional<FileStatus> standing = files.statusAt(journalPath);
  if (!standing) return recovery;
  if (standing->kind != FileKind::Regular) return setAside(files, journalPath, recovery, Reason::NotRegularFile);
  std::optional<FileHandle> file = FileHandle::open(files, journalPath, FileMode::ReadNoLink);
  if (!file) {
    if (errno == ENOENT) return recovery;
    recovery.error = errno;
    return setAside(files, journalPath, recovery, Reason::Unreadable);
  }
  if (std::optional<Reason> why = distrust(files, imagePath, *file, recovery)) {
    file->close();
    return setAside(files, journalPath, recovery, *why);
  }
  std::vector<uint8_t> bytes(recovery.length);
  bytes.resize(file->readAt(0, bytes));
  DecodedJournal decoded = decodeJournal(bytes);
  if (decoded.kind == DecodedJournal::Kind::CutShort) {
    recovery.outcome = Outcome::Discarded;
    retireJournal(journalPath, *file);
    return recovery;
  }
  const Journal& journal = decoded.journal;
  bool checkable = journal.newLength.has_value();
  if (decoded.kind == DecodedJournal::Kind::Foreign || (!checkable && !applyUncheckable)) {
    file->close();
    if (decoded.kind == DecodedJournal::Kind::Foreign)
      return setAside(files, journalPath, recovery, Reason::NotAJournal);
    describe(journal, recovery);
    return recovery;
  }
  recovery.outcome = Outcome::Failed;
  std::optional<ImageFile> image = ImageFile::open(files, imagePath);
  if (!image) return recovery;
  recovery.lengthFound = image->length();
  if (checkable && !imageHoldsWhatTheWriteLeft(*image, journal)) {
    image->close();
    file->close();
    return setAside(files, journalPath, recovery, Reason::ImageChanged);
  }
  if (!rollBackJournal(*image, journal) || !image->close()) return recovery;
  for (const JournalRecord& record : journal.records) recovery.bytesRestored += record.old.size();
  recovery.lengthRestored = journal.oldLength;
  recovery.outcome = Outcome::RolledBack;
  retireJournal(journalPath, *file);
  return recovery;
}

JournalRecovery setJournalAside(FileSystem& files, const std::string& imagePath) {
  return setAside(files, journalPathFor(files, imagePath), JournalRecovery{}, Reason::Declined);
}

}  // namespace tolvane
