#include "rom/image_journal.h"

#include <algorithm>
#include <array>


namespace tolvane {

namespace {

// The journal's layout, little-endian: the magic, the image's old length and the length the write gives it, the
// number of records, each record (offset, size, whether the new bytes follow, the old bytes, the new bytes), and
// last a checksum of everything before it, by which a journal cut short is told from a whole one. A record without
// new bytes holds the tail that a write cuts off. Journals of the first layout (magic ending "01": the old length,
// then records of offset, size and old bytes) are still rolled back, without the check of what the image holds.
constexpr std::array<uint8_t, 6> JournalMagicStem = {'T', 'V', 'J', 'R', 'N', 'L'};
constexpr std::array<uint8_t, 2> FirstLayout = {'0', '1'}, CurrentLayout = {'0', '2'};
constexpr size_t MagicSize = 8;
constexpr size_t ChecksumSize = 8;
// The current layout's fixed parts: after the magic the two lengths and the count; before a record's bytes its
// offset, size and new-bytes flag.
constexpr size_t HeadSize = MagicSize + 8 + 8 + 4;
constexpr size_t RecordHeadSize = 8 + 4 + 1;
// The image is written in pieces of this size, so that a long append is not one huge call.
constexpr size_t WritePiece = 0x10000;

uint64_t checksum(std::span<const uint8_t> bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

void put(std::vector<uint8_t>& out, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint64_t take(std::span<const uint8_t> bytes, size_t at, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

struct JournalRecord {
  uint64_t offset = 0;
  std::vector<uint8_t> old;
  std::optional<std::vector<uint8_t>> written;  // nothing for the cut tail, and in journals of the first layout
};

struct Journal {
  uint64_t oldLength = 0;
  std::optional<uint64_t> newLength;  // nothing in journals of the first layout
  std::vector<JournalRecord> records;
};

std::vector<uint8_t> encode(const Journal& journal) {
  size_t size = HeadSize + ChecksumSize;
  for (const JournalRecord& record : journal.records)
    size += RecordHeadSize + record.old.size() + (record.written ? record.written->size() : 0);
  std::vector<uint8_t> out;
  out.reserve(size);
  out.insert(out.end(), JournalMagicStem.begin(), JournalMagicStem.end());
  out.insert(out.end(), CurrentLayout.begin(), CurrentLayout.end());
  put(out, journal.oldLength, 8);
  put(out, journal.newLength.value_or(journal.oldLength), 8);
  put(out, journal.records.size(), 4);
  for (const JournalRecord& record : journal.records) {
    put(out, record.offset, 8);
    put(out, record.old.size(), 4);
    put(out, record.written ? 1 : 0, 1);
    out.insert(out.end(), record.old.begin(), record.old.end());
    if (record.written) out.insert(out.end(), record.written->begin(), record.written->end());
  }
  put(out, checksum(out), 8);
  return out;
}

// Nothing when the bytes are not a whole journal of an image write (cut short, or not a journal at all).
std::optional<Journal> decode(std::span<const uint8_t> bytes) {
  if (bytes.size() < MagicSize + ChecksumSize) return std::nullopt;
  if (!std::equal(JournalMagicStem.begin(), JournalMagicStem.end(), bytes.begin())) return std::nullopt;
  bool first = std::equal(FirstLayout.begin(), FirstLayout.end(), bytes.begin() + JournalMagicStem.size());
  if (!first && !std::equal(CurrentLayout.begin(), CurrentLayout.end(), bytes.begin() + JournalMagicStem.size()))
    return std::nullopt;
  size_t body = bytes.size() - ChecksumSize;
  if (take(bytes, body, 8) != checksum(bytes.first(body))) return std::nullopt;
  size_t at = MagicSize;
  // Reads count bytes as a number, or fails when the body has fewer left.
  auto field = [&](int count) -> std::optional<uint64_t> {
    if (body - at < size_t(count)) return std::nullopt;
    at += size_t(count);
    return take(bytes, at - size_t(count), count);
  };
  auto block = [&](uint64_t size) -> std::optional<std::vector<uint8_t>> {
    if (body - at < size) return std::nullopt;
    at += size_t(size);
    return std::vector<uint8_t>(bytes.begin() + ptrdiff_t(at - size), bytes.begin() + ptrdiff_t(at));
  };
  Journal journal;
  auto oldLength = field(8);
  auto newLength = first ? oldLength : field(8);
  auto count = field(4);
  if (!oldLength || !newLength || !count) return std::nullopt;
  journal.oldLength = *oldLength;
  if (!first) journal.newLength = *newLength;
  for (uint64_t r = 0; r < *count; ++r) {
    auto offset = field(8), size = field(4);
    auto hasNew = first ? std::optional<uint64_t>(0) : field(1);
    if (!offset || !size || !hasNew || *hasNew > 1) return std::nullopt;
    if (*offset < ImageHeaderSize || *offset + *size > journal.oldLength) return std::nullopt;
    JournalRecord record{*offset, {}, std::nullopt};
    auto old = block(*size);
    if (!old) return std::nullopt;
    record.old = std::move(*old);
    if (*hasNew) {
      record.written = block(*size);
      if (!record.written) return std::nullopt;
    }
    journal.records.push_back(std::move(record));
  }
  if (at != body) return std::nullopt;
  return journal;
}

// Whether one of the journal's writes puts `byte` at `offset` (writes may lie over each other with equal bytes).
bool writtenBy(const Journal& journal, uint64_t offset, uint8_t byte) {
  return std::any_of(journal.records.begin(), journal.records.end(), [&](const JournalRecord& record) {
    return record.written && offset >= record.offset && offset - record.offset < record.written->size() &&
           (*record.written)[offset - record.offset] == byte;
  });
}

// Whether the image holds what the journal's write can have left when it was stopped: a length between the
// old one, the one it was cut to and the new one, and in every written record, byte by byte, the old byte or
// the new one. Anything else was changed after the write stopped (by another program, or another file was put
// at the image's name), and rolling the journal back would overwrite it. A journal of the first layout cannot
// tell.
bool imageHoldsWhatTheWriteLeft(ImageFile& image, const Journal& journal) {
  if (!journal.newLength) return true;
  uint64_t shortest = std::min(journal.oldLength, *journal.newLength);
  for (const JournalRecord& record : journal.records)
    if (!record.written) shortest = std::min(shortest, record.offset);
  uint64_t length = image.length();
  if (length < shortest || length > std::max(journal.oldLength, *journal.newLength)) return false;
  for (const JournalRecord& record : journal.records) {
    if (!record.written) continue;
    std::vector<uint8_t> now(record.old.size());
    if (image.read(record.offset, now) != now.size()) return false;
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] != record.old[i] && !writtenBy(journal, record.offset + i, now[i])) return false;
  }
  return true;
}

// Writes a record's old bytes back. A write the file refuses still counts when the bytes there are the old
// ones already (the failed write never reached them).
bool restore(ImageFile& image, const JournalRecord& record) {
  if (image.write(record.offset, record.old)) return true;
  std::vector<uint8_t> now(record.old.size());
  return image.read(record.offset, now) == now.size() && now == record.old;
}

// Puts the old bytes and the old length back into the open image and flushes it.
bool rollBack(ImageFile& image, const Journal& journal) {
  // The old length first: a cut image grows back, so the old tail can be written inside it again.
  bool ok = image.length() == journal.oldLength || image.truncate(journal.oldLength);
  for (const JournalRecord& record : journal.records) ok = restore(image, record) && ok;
  return image.sync() && ok;
}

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
    end = *changes.cutTo;
  }
  return std::all_of(changes.writes.begin(), changes.writes.end(), [end](const ImageChange& write) {
    return write.offset >= ImageHeaderSize && write.offset <= end && write.bytes.size() <= end - write.offset;
  });
}

// Removes the journal once the image holds the new state; a journal that cannot be removed is emptied, so
// that it is not taken for an unfinished write.
void retire(const std::string& journalPath, FileHandle& journal) {
  FileSystem& files = journal.files();
  if (!removeFile(files, journalPath)) {
    journal.truncate(0);
    journal.sync();
  }
  syncFolderOf(files, journalPath);
}

}  // namespace

std::string journalPathFor(FileSystem& files, const std::string& imagePath) {
  // Where the path holds a link, the file the link names decides: the same journal is found from every path.
  return besideImage(files.followLinks(imagePath), ".journal");
}

bool journalPending(FileSystem& files, const std::string& imagePath) {
  return fileIdentity(files, journalPathFor(files, imagePath)).has_value();
}

ImageStatus writeImageChanges(ImageFile& image, const ImageChanges& changes, size_t* failedWrite) {
  if (!validChanges(image, changes)) return ImageStatus::OutsideImage;
  Journal journal;
  journal.oldLength = image.length();
  journal.newLength = changes.cutTo.value_or(journal.oldLength) + changes.appended.size();
  for (const ImageChange& write : changes.writes) {
    JournalRecord old{write.offset, std::vector<uint8_t>(write.bytes.size()), write.bytes};
    if (image.read(write.offset, old.old) != old.old.size()) return ImageStatus::WriteFailed;
    journal.records.push_back(std::move(old));
  }
  if (changes.cutTo && *changes.cutTo < journal.oldLength) {
    JournalRecord tail{*changes.cutTo, std::vector<uint8_t>(journal.oldLength - *changes.cutTo), std::nullopt};
    if (image.read(tail.offset, tail.old) != tail.old.size()) return ImageStatus::WriteFailed;
    journal.records.push_back(std::move(tail));
  }

  FileSystem& files = image.files();
  std::string journalPath = journalPathFor(files, image.path());
  std::optional<FileHandle> file = FileHandle::open(files, journalPath, FileMode::CreateExclusive);
  if (!file) return journalPending(files, image.path()) ? ImageStatus::JournalPending : ImageStatus::JournalFailed;
  if (!file->writeAt(0, encode(journal)) || !file->sync() || !syncFolderOf(files, journalPath)) {
    file->close();
    removeFile(files, journalPath);
    return ImageStatus::JournalFailed;
  }

  bool ok = !changes.cutTo || image.truncate(*changes.cutTo);
  for (size_t i = 0; ok && i < changes.writes.size(); ++i) {
    ok = writeInPieces(image, changes.writes[i].offset, changes.writes[i].bytes, false);
    if (!ok && failedWrite) *failedWrite = i;
  }
  ok = ok && writeInPieces(image, 0, changes.appended, true) && image.sync();
  // When the old state cannot be put back either, the journal stays for the rollback at the next start.
  if (!ok && !rollBack(image, journal)) return ImageStatus::WriteFailed;
  retire(journalPath, *file);
  return ok ? ImageStatus::Done : ImageStatus::WriteFailed;
}

ImageStatus writeImageChanges(FileSystem& files, const std::string& imagePath, const ImageChanges& changes) {
  std::optional<ImageFile> image = ImageFile::open(files, imagePath);
  if (!image) return ImageStatus::OpenFailed;
  ImageStatus status = writeImageChanges(*image, changes);
  if (!image->close() && status == ImageStatus::Done) return ImageStatus::WriteFailed;
  return status;
}

bool writeImage(FileSystem& files, const std::string& path, uint64_t offset, std::span<const uint8_t> data) {
  ImageChanges changes;
  changes.writes.push_back({offset, std::vector<uint8_t>(data.begin(), data.end())});
  return writeImageChanges(files, path, changes) == ImageStatus::Done;
}

JournalRecovery recoverImageJournal(FileSystem& files, const std::string& imagePath) {
  JournalRecovery recovery;
  std::string journalPath = journalPathFor(files, imagePath);
  std::optional<FileHandle> file = FileHandle::open(files, journalPath, FileMode::ReadNoLink);
  if (!file) {
    // A link at the journal's name is none the editor made (it makes a new file there, following no link), and it
    // would keep every later write out.
    if (files.isLink(journalPath) && removeFile(files, journalPath))
      recovery.outcome = JournalRecovery::Outcome::Discarded;
    return recovery;
  }
  std::optional<FileIdentity> identity = file->identity();
  std::vector<uint8_t> bytes(identity ? identity->length : 0);
  bytes.resize(file->readAt(0, bytes));
  std::optional<Journal> journal = decode(bytes);
  if (!journal) {
    recovery.outcome = JournalRecovery::Outcome::Discarded;
    retire(journalPath, *file);
    return recovery;
  }
  recovery.outcome = JournalRecovery::Outcome::Failed;
  std::optional<ImageFile> image = ImageFile::open(files, imagePath);
  if (!image) return recovery;
  recovery.lengthFound = image->length();
  if (!imageHoldsWhatTheWriteLeft(*image, *journal)) {
    // Kept for a look under another name, so that it neither overwrites the image nor holds up every later write.
    file->close();
    recovery.keptAs = besideImage(journalPath, "-unmatched");
    if (!renameFile(files, journalPath, recovery.keptAs) || !syncFolderOf(files, journalPath)) return recovery;
    recovery.outcome = JournalRecovery::Outcome::Unmatched;
    return recovery;
  }
  if (!rollBack(*image, *journal) || !image->close()) return recovery;
  for (const JournalRecord& record : journal->records) recovery.bytesRestored += record.old.size();
  recovery.lengthRestored = journal->oldLength;
  recovery.outcome = JournalRecovery::Outcome::RolledBack;
  retire(journalPath, *file);
  return recovery;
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
    return result;
  }
  int64_t process = files.processId();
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
