/*
 * Changes an image so that a failed or interrupted write can be undone. writeImageChanges reads
 * the bytes that will be overwritten or cut off, stores them in a journal beside the image and
 * flushes it, and only then changes the image. If a step fails, it rolls back from the journal
 * still in memory. The journal file is retired once the image holds either the whole change or its
 * old state. ImageClaim, at the end, is independent of this and marks an image as in use through
 * byte-range locks.
 */
#include "rom/image_journal.h"

#include <algorithm>
#include <array>

#include "rom/journal_layout.h"


namespace tolvane {

namespace {

// The image is written in pieces of this size, so that a long append is not one huge call.
constexpr size_t WritePiece = 0x10000;

// With append set, offset is not used, because each piece goes to the current end. 150000 bytes
// are sent as 65536, 65536 and 18928; a failure leaves the earlier pieces in the file, for the
// caller to undo.
bool writeInPieces(ImageFile& image, uint64_t offset, std::span<const uint8_t> bytes, bool append) {
  for (size_t done = 0; done < bytes.size(); done += WritePiece) {
    auto piece = bytes.subspan(done, std::min(WritePiece, bytes.size() - done));
    if (!(append ? image.append(piece) : image.write(offset + done, piece))) return false;
  }
  return true;
}

bool validChanges(const ImageFile& image, const ImageChanges& changes) {
  uint64_t end = image.length();
  if (changes.cutTo) {
    if (*changes.cutTo < ImageHeaderSize || *changes.cutTo > end) return false;
    // Writes must fit in what the cut leaves. With a length of 1000 and a cut to 800, a write at
    // 790 may hold 10 bytes, and one at 900 is refused.
    end = *changes.cutTo;
  }
  return std::all_of(changes.writes.begin(), changes.writes.end(), [end](const ImageChange& write) {
    return write.offset >= ImageHeaderSize && write.offset <= end && write.bytes.size() <= end - write.offset;
  });
}

}  // namespace

void retireJournal(const std::string& journalPath, FileHandle& journal) {
  FileSystem& files = journal.files();
  if (!removeFile(files, journalPath)) {
    // A journal that cannot be removed is emptied, so that it no longer holds old bytes to put
    // back over the finished image.
    journal.truncate(0);
    journal.sync();
  }
  syncFolderOf(files, journalPath);
}

std::string journalPathFor(FileSystem& files, const std::string& imagePath) {
  // Where the path holds a link, the file the link names decides: the same journal is found from every path.
  return besideImage(files.followLinks(imagePath), ".journal");
}

bool journalPending(FileSystem& files, const std::string& imagePath) {
  // Whatever stands at the name (also a link to nothing) keeps the next journal from being made there.
  return files.statusAt(journalPathFor(files, imagePath)).has_value();
}

ImageStatus writeImageChanges(ImageFile& image, const ImageChanges& changes, size_t* failedWrite) {
  if (!validChanges(image, changes)) return ImageStatus::OutsideImage;
  Journal journal;
  journal.oldLength = image.length();
  // A length of 1000, cut to 800 with 50 bytes appended, gives 850.
  journal.newLength = changes.cutTo.value_or(journal.oldLength) + changes.appended.size();
  for (const ImageChange& write : changes.writes) {
    JournalRecord old{write.offset, std::vector<uint8_t>(write.bytes.size()), write.bytes};
    if (image.read(write.offset, old.old) != old.old.size()) return ImageStatus::WriteFailed;
    journal.records.push_back(std::move(old));
  }
  if (changes.cutTo && *changes.cutTo < journal.oldLength) {
    // The bytes past the cut are saved as well, with no new bytes to go with them. Up to here
    // nothing has been written, so a failed read can simply return.
    JournalRecord tail{*changes.cutTo, std::vector<uint8_t>(journal.oldLength - *changes.cutTo), std::nullopt};
    if (image.read(tail.offset, tail.old) != tail.old.size()) return ImageStatus::WriteFailed;
    journal.records.push_back(std::move(tail));
  }

  FileSystem& files = image.files();
  std::string journalPath = journalPathFor(files, image.path());
  std::optional<FileHandle> file = FileHandle::open(files, journalPath, FileMode::CreateExclusive);
  if (!file) return journalPending(files, image.path()) ? ImageStatus::JournalPending : ImageStatus::JournalFailed;
  // The journal's bytes and its name in the folder must both be flushed before the image changes;
  // otherwise a crash could leave a half-changed image with no journal to restore it.
  if (!file->writeAt(0, encodeJournal(journal)) || !file->sync() || !syncFolderOf(files, journalPath)) {
    file->close();
    removeFile(files, journalPath);
    return ImageStatus::JournalFailed;
  }

  // The cut comes first because append writes at the image's current end, which the cut moves.
  bool ok = !changes.cutTo || image.truncate(*changes.cutTo);
  for (size_t i = 0; ok && i < changes.writes.size(); ++i) {
    ok = writeInPieces(image, changes.writes[i].offset, changes.writes[i].bytes, false);
    // Set only when one of the listed writes fails; a failed cut, append or flush leaves it as the
    // caller had it.
    if (!ok && failedWrite) *failedWrite = i;
  }
  ok = ok && writeInPieces(image, 0, changes.appended, true) && image.sync();
  // When the old state cannot be put back either, the journal stays for the rollback at the next start.
  if (!ok && !rollBackJournal(image, journal)) return ImageStatus::WriteFailed;
  // Reached only when the change has been flushed or the rollback has succeeded, so the old bytes
  // are no longer needed.
  retireJournal(journalPath, *file);
  return ok ? ImageStatus::Done : ImageStatus::WriteFailed;
}

ImageStatus writeImageChanges(FileSystem& files, const std::string& imagePath, const ImageChanges& changes) {
  std::optional<ImageFile> image = ImageFile::open(files, imagePath);
  if (!image) return ImageStatus::OpenFailed;
  ImageStatus status = writeImageChanges(*image, changes);
  // A failed close replaces only Done, so an earlier and more exact failure still reaches the
  // caller.
  if (!image->close() && status == ImageStatus::Done) return ImageStatus::WriteFailed;
  return status;
}

bool writeImage(FileSystem& files, const std::string& path, uint64_t offset, std::span<const uint8_t> data) {
  ImageChanges changes;
  changes.writes.push_back({offset, std::vector<uint8_t>(data.begin(), data.end())});
  return writeImageChanges(files, path, changes) == ImageStatus::Done;
}

namespace {

// The byte claimed, and where the bytes that name the claiming process start (process ids stay below 2^22).
constexpr uint64_t ClaimByte = 0;
constexpr uint64_t ProcessBytes = uint64_t(1) << 40;
constexpr uint64_t ProcessRange = uint64_t(1) << 22;

}  // namespace


ImageClaimResult ImageClaim::take(FileSystem& files, const std::string& imagePath) {
  ImageClaimResult result;
  std::optional<FileHandle> file = FileHandle::open(files, imagePath, FileMode::ReadWrite);
  if (!file) return result;
  if (!file->lockRange(FileLock::Exclusive, ClaimByte, 1)) {
    if (file->rangeLockedByOther(ClaimByte, 1)) {
      result.status = Status::ClaimedByOther;
      if (std::optional<uint64_t> at = file->rangeLockedByOther(ProcessBytes, ProcessRange))
        result.otherProcess = int64_t(*at - ProcessBytes);
    }
    // When no holder is found, the status stays Unavailable: the lock failed for another reason,
    // or its holder has let go since.
    return result;
  }
  int64_t process = files.processId();
  // The result is not checked: without this lock the claim still holds, and another editor merely
  // sees 0 as the process id.
  if (process > 0 && uint64_t(process) < ProcessRange) file->lockRange(FileLock::Shared, ProcessBytes + uint64_t(process), 1);
  result.status = Status::Claimed;
  result.claim = ImageClaim(std::move(*file));
  return result;
}

bool ImageClaim::covers(const std::string& imagePath) const {
  std::optional<FileIdentity> held = file_.identity(), named = fileIdentity(file_.files(), imagePath);
  return held && named && held->sameFile(*named);
}

}  // namespace tolvane
