/*
 * Opens the cartridge image under a lock, moves bytes within its bounds, and makes the checked
 * backup copy. ImageFile::open stores the length it finds, and read and write test offsets against
 * that stored value, so append and truncate have to keep it current. The one-shot functions each
 * open a read-only ImageFile for a single call. backupImage works on bare file handles instead:
 * copyInto fills a temporary file, sameContents compares it with the image, and a rename puts it
 * in place.
 */
#include "rom/image_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>


namespace tolvane {

std::optional<ImageFile> ImageFile::open(FileSystem& files, const std::string& path, ImageAccess access) {
  bool writable = access == ImageAccess::ReadWrite;
  std::optional<FileHandle> file = FileHandle::open(files, path, writable ? FileMode::ReadWrite : FileMode::Read);
  if (!file) return std::nullopt;
  if (!file->lock(writable ? FileLock::Exclusive : FileLock::Shared, ImageLockWaitMilliseconds)) return std::nullopt;
  // Measured only once the lock is held, so a writer that was still changing the length has
  // finished.
  std::optional<FileIdentity> identity = file->identity();
  if (!identity) return std::nullopt;
  return ImageFile(std::move(*file), path, identity->length, writable);
}

size_t ImageFile::read(uint64_t offset, std::span<uint8_t> out) {
  if (offset >= length_ || out.empty()) return 0;
  uint64_t available = length_ - offset;
  size_t wanted = out.size() < available ? out.size() : static_cast<size_t>(available);
  return file_.readAt(offset, out.first(wanted));
}

bool ImageFile::write(uint64_t offset, std::span<const uint8_t> data) {
  // Subtracting after offset is known to be within length_ cannot wrap, as offset + size could.
  // With length_ 0x1000 and offset 0xFF0, 16 bytes pass and 17 are refused.
  if (!writable_ || offset < ImageHeaderSize || offset > length_ || data.size() > length_ - offset) return false;
  if (data.empty()) return true;
  return file_.writeAt(offset, data);
}

bool ImageFile::append(std::span<const uint8_t> data) {
  if (!writable_) return false;
  bool ok = file_.writeAt(length_, data);
  // A write refused part-way may still have made the file longer.
  if (std::optional<FileIdentity> identity = file_.identity()) length_ = identity->length;
  return ok;
}

bool ImageFile::truncate(uint64_t length) {
  if (!writable_ || !file_.truncate(length)) return false;
  length_ = length;
  return true;
}

bool ImageFile::close() { return file_.close(); }

size_t readImage(FileSystem& files, const std::string& path, uint64_t offset, std::span<uint8_t> out) {
  auto image = ImageFile::open(files, path, ImageAccess::ReadOnly);
  return image ? image->read(offset, out) : 0;
}

std::optional<std::vector<uint8_t>> readWholeImage(FileSystem& files, const std::string& path, uint64_t limit) {
  std::optional<ImageFile> image = ImageFile::open(files, path, ImageAccess::ReadOnly);
  // The limit is tested before the buffer is allocated, so an oversized image costs no memory.
  if (!image || image->length() > limit) return std::nullopt;
  std::vector<uint8_t> bytes(size_t(image->length()));
  if (image->read(0, bytes) != bytes.size()) return std::nullopt;
  return bytes;
}

std::optional<uint64_t> imageLength(FileSystem& files, const std::string& path) {
  auto image = ImageFile::open(files, path, ImageAccess::ReadOnly);
  if (!image) return std::nullopt;
  return image->length();
}

std::string besideImage(const std::string& imagePath, const std::string& suffix) {
  constexpr size_t MaxNameBytes = 255;
  std::string folder = folderOf(imagePath);
  std::string name = fileNameOf(imagePath);
  std::string prefix = imagePath.substr(0, imagePath.size() - name.size());
  // With ".bak", a name of 251 bytes still fits whole; one of 252 is shortened.
  if (name.size() + suffix.size() <= MaxNameBytes) return imagePath + suffix;
  // FNV-1a of the whole name, as 8 hexadecimal digits after a "~".
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char tag[16];
  std::snprintf(tag, sizeof tag, "~%08x", hash);
  // The 9 is the "~" and its 8 digits. With ".bak", 242 bytes of the name are kept, and 242 + 9 +
  // 4 is 255 again.
  return prefix + name.substr(0, MaxNameBytes - suffix.size() - 9) + tag + suffix;
}

namespace {

// Reads the copy back against the image: the same length and the same bytes.
bool sameContents(const FileHandle& image, const FileHandle& copy) {
  std::optional<FileIdentity> a = image.identity(), b = copy.identity();
  if (!a || !b || a->length != b->length) return false;
  std::vector<uint8_t> left(1 << 16), right(1 << 16);
  for (uint64_t at = 0; at < a->length; at += left.size()) {
    size_t gotA = image.readAt(at, left), gotB = copy.readAt(at, right);
    // Without the test for 0, two reads that both deliver nothing would count as equal.
    if (gotA != gotB || gotA == 0 || !std::equal(left.begin(), left.begin() + gotA, right.begin())) return false;
  }
  return true;
}

BackupStatus copyInto(const FileHandle& image, FileHandle& copy) {
  std::vector<uint8_t> piece(1 << 16);
  for (uint64_t at = 0;; at += piece.size()) {
    size_t got = image.readAt(at, piece);
    // Getting nothing ends the copy even before the image's end; sameContents then finds the
    // lengths different, giving CopyDiffers.
    if (got == 0) break;
    if (!copy.writeAt(at, std::span<const uint8_t>(piece).first(got))) return BackupStatus::CopyFailed;
  }
  if (!copy.sync()) return BackupStatus::CopyFailed;
  return sameContents(image, copy) ? BackupStatus::Done : BackupStatus::CopyDiffers;
}

}  // namespace

std::string backupPathFor(const std::string& imagePath) { return besideImage(imagePath, ".bak"); }

BackupStatus backupImage(FileSystem& files, const std::string& imagePath) {
  // The image is read under a shared lock, so no writer changes it while it is copied.
  std::optional<FileHandle> image = FileHandle::open(files, imagePath, FileMode::Read);
  if (!image || !image->lock(FileLock::Shared, ImageLockWaitMilliseconds)) return BackupStatus::ImageUnreadable;
  // Made in the image's own folder, so the later rename stays within one file system.
  std::optional<TemporaryFile> temporary = createTemporaryFile(files, folderOf(imagePath));
  if (!temporary) return BackupStatus::TemporaryNotCreated;
  BackupStatus status = copyInto(*image, temporary->handle);
  // The close comes first: if it fails, the rename is skipped and the older backup stays.
  if (status == BackupStatus::Done && (!temporary->handle.close() || !renameFile(files, temporary->path, backupPathFor(imagePath))))
    status = BackupStatus::NotPutInPlace;
  if (status != BackupStatus::Done) {
    removeFile(files, temporary->path);
    return status;
  }
  // The rename changes the folder's entry, which flushing the copy itself does not cover.
  syncFolderOf(files, imagePath);
  return BackupStatus::Done;
}



size_t MemoryImage::read(uint64_t offset, std::span<uint8_t> out) {
  if (offset >= bytes_.size()) return 0;
  // The minimum is taken in 64 bits and never exceeds out.size(), so it fits size_t.
  size_t delivered = std::min<uint64_t>(out.size(), bytes_.size() - offset);
  std::copy_n(bytes_.begin() + offset, delivered, out.begin());
  return delivered;
}

}  // namespace tolvane
