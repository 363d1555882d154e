#include "rom/image_journal.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>


namespace tolvane {

namespace {

// The journal's layout, little-endian: the magic, the image's old length, the number of records, each record
// (offset, size, the old bytes), and last a checksum of everything before it, by which a journal cut short is
// told from a whole one.
constexpr std::array<uint8_t, 8> JournalMagic = {'T', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr size_t JournalHeadSize = 8 + 8 + 4;
constexpr size_t RecordHeadSize = 8 + 4;
constexpr size_t ChecksumSize = 8;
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

struct Journal {
  uint64_t oldLength = 0;
  std::vector<ImageChange> records;  // the old bytes
};

std::vector<uint8_t> encode(const Journal& journal) {
  std::vector<uint8_t> out(JournalMagic.begin(), JournalMagic.end());
  put(out, journal.oldLength, 8);
  put(out, journal.records.size(), 4);
  for (const ImageChange& record : journal.records) {
    put(out, record.offset, 8);
    put(out, record.bytes.size(), 4);
    out.insert(out.end(), record.bytes.begin(), record.bytes.end());
  }
  put(out, checksum(out), 8);
  return out;
}

// Nothing when the bytes are not a whole journal of an image write (cut short, or not a journal at all).
std::optional<Journal> decode(std::span<const uint8_t> bytes) {
  if (bytes.size() < JournalHeadSize + ChecksumSize) return std::nullopt;
  if (!std::equal(JournalMagic.begin(), JournalMagic.end(), bytes.begin())) return std::nullopt;
  size_t body = bytes.size() - ChecksumSize;
  if (take(bytes, body, 8) != checksum(bytes.first(body))) return std::nullopt;
  Journal journal;
  journal.oldLength = take(bytes, 8, 8);
  uint64_t count = take(bytes, 16, 4);
  size_t at = JournalHeadSize;
  for (uint64_t r = 0; r < count; ++r) {
    if (body - at < RecordHeadSize) return std::nullopt;
    uint64_t offset = take(bytes, at, 8);
    uint64_t size = take(bytes, at + 8, 4);
    at += RecordHeadSize;
    if (body - at < size || offset < ImageHeaderSize || offset + size > journal.oldLength) return std::nullopt;
    journal.records.push_back({offset, std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + size)});
    at += size;
  }
  if (at != body) return std::nullopt;
  return journal;
}

// Writes a record's old bytes back. A write the file refuses still counts when the bytes there are the old
// ones already (the failed write never reached them).
bool restore(ImageFile& image, const ImageChange& record) {
  if (image.write(record.offset, record.bytes)) return true;
  std::vector<uint8_t> now(record.bytes.size());
  return image.read(record.offset, now) == now.size() && now == record.bytes;
}

// Puts the old bytes and the old length back into the open image and flushes it.
bool rollBack(ImageFile& image, const Journal& journal) {
  // The old length first: a cut image grows back, so the old tail can be written inside it again.
  bool ok = image.length() == journal.oldLength || image.truncate(journal.oldLength);
  for (const ImageChange& record : journal.records) ok = restore(image, record) && ok;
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
  if (!removeFile(journalPath)) {
    journal.truncate(0);
    journal.sync();
  }
  syncFolderOf(journalPath);
}

}  // namespace

std::string journalPathFor(const std::string& imagePath) { return besideImage(imagePath, ".journal"); }

ImageStatus writeImageChanges(ImageFile& image, const ImageChanges& changes, size_t* failedWrite) {
  if (!validChanges(image, changes)) return ImageStatus::OutsideImage;
  Journal journal;
  journal.oldLength = image.length();
  for (const ImageChange& write : changes.writes) {
    ImageChange old{write.offset, std::vector<uint8_t>(write.bytes.size())};
    if (image.read(write.offset, old.bytes) != old.bytes.size()) return ImageStatus::WriteFailed;
    journal.records.push_back(std::move(old));
  }
  if (changes.cutTo && *changes.cutTo < journal.oldLength) {
    ImageChange tail{*changes.cutTo, std::vector<uint8_t>(journal.oldLength - *changes.cutTo)};
    if (image.read(tail.offset, tail.bytes) != tail.bytes.size()) return ImageStatus::WriteFailed;
    journal.records.push_back(std::move(tail));
  }

  std::string journalPath = journalPathFor(image.path());
  std::optional<FileHandle> file = FileHandle::open(journalPath, FileMode::CreateExclusive);
  if (!file) return fileIdentity(journalPath) ? ImageStatus::JournalPending : ImageStatus::JournalFailed;
  if (!file->writeAt(0, encode(journal)) || !file->sync() || !syncFolderOf(journalPath)) {
    file->close();
    removeFile(journalPath);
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

ImageStatus writeImageChanges(const std::string& imagePath, const ImageChanges& changes) {
  std::optional<ImageFile> image = ImageFile::open(imagePath);
  if (!image) return ImageStatus::OpenFailed;
  ImageStatus status = writeImageChanges(*image, changes);
  if (!image->close() && status == ImageStatus::Done) return ImageStatus::WriteFailed;
  return status;
}

bool writeImage(const std::string& path, uint64_t offset, std::span<const uint8_t> data) {
  ImageChanges changes;
  changes.writes.push_back({offset, std::vector<uint8_t>(data.begin(), data.end())});
  return writeImageChanges(path, changes) == ImageStatus::Done;
}

JournalRecovery recoverImageJournal(const std::string& imagePath) {
  JournalRecovery recovery;
  std::string journalPath = journalPathFor(imagePath);
  std::optional<FileHandle> file = FileHandle::open(journalPath, FileMode::ReadNoLink);
  if (!file) {
    // A link at the journal's name is none the editor made (it makes a new file there, following no link), and it
    // would keep every later write out.
    std::error_code ignored;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(journalPath, ignored)) && removeFile(journalPath))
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
  std::optional<ImageFile> image = ImageFile::open(imagePath);
  if (!image) return recovery;
  recovery.lengthFound = image->length();
  if (!rollBack(*image, *journal) || !image->close()) return recovery;
  for (const ImageChange& record : journal->records) recovery.bytesRestored += record.bytes.size();
  recovery.lengthRestored = journal->oldLength;
  recovery.outcome = JournalRecovery::Outcome::RolledBack;
  retire(journalPath, *file);
  return recovery;
}



namespace {

// The byte claimed, and where the bytes that name the claiming process start (process ids stay below 2^22).
constexpr off_t ClaimByte = 0;
constexpr off_t ProcessBytes = off_t(1) << 40;
constexpr off_t ProcessRange = off_t(1) << 22;

bool lockRange(int descriptor, short type, off_t start, off_t length) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

// The start of the first lock another holds in the range, or nothing.
std::optional<off_t> heldBy(int descriptor, off_t start, off_t length) {
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  if (::fcntl(descriptor, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return std::nullopt;
  return lock.l_start;
}

}  // namespace

ImageClaimResult ImageClaim::take(const std::string& imagePath) {
  ImageClaimResult result;
  std::optional<FileHandle> file = FileHandle::open(imagePath, FileMode::ReadWrite);
  if (!file) return result;
  int descriptor = file->descriptor();
  if (!lockRange(descriptor, F_WRLCK, ClaimByte, 1)) {
    if (heldBy(descriptor, ClaimByte, 1)) {
      result.status = Status::ClaimedByOther;
      if (std::optional<off_t> at = heldBy(descriptor, ProcessBytes, ProcessRange)) result.otherProcess = *at - ProcessBytes;
    }
    return result;
  }
  pid_t process = ::getpid();
  if (process < ProcessRange) lockRange(descriptor, F_RDLCK, ProcessBytes + process, 1);
  result.status = Status::Claimed;
  result.claim = ImageClaim(std::move(*file));
  return result;
}

bool ImageClaim::covers(const std::string& imagePath) const {
  std::optional<FileIdentity> held = file_.identity(), named = fileIdentity(imagePath);
  return held && named && held->sameFile(*named);
}

}  // namespace tolvane
