/*
 * Carries out file operations through a caller-supplied FileSystem, with a move-only handle owning
 * each open descriptor. A handle holds a descriptor of 0 or more, or -1 once closed or moved from,
 * and most calls on it test for that first. Reads and writes loop until the whole span is moved or
 * the file stops them. Replacing a file ties the parts together: a temporary file is created,
 * written, flushed, closed and renamed over the target, and then its folder is flushed.
 */
#include "rom/file_handle.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace tolvane {


std::optional<FileIdentity> fileIdentity(FileSystem& files, const std::string& path) {
  if (path.empty()) return std::nullopt;
  return files.identity(path);
}

std::optional<FileHandle> FileHandle::open(FileSystem& files, const std::string& path, FileMode mode) {
  if (path.empty()) return std::nullopt;
  int descriptor = files.open(path, mode);
  if (descriptor < 0) return std::nullopt;
  return FileHandle(files, descriptor);
}

// The source is left with -1, so its destructor closes nothing and the descriptor keeps one owner.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : files_(other.files_), descriptor_(std::exchange(other.descriptor_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // The old descriptor must be closed through the file system it came from, so this runs before
    // files_ is replaced.
    close();
    files_ = other.files_;
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() { close(); }

std::optional<FileIdentity> FileHandle::identity() const {
  if (descriptor_ < 0) return std::nullopt;
  return files_->identity(descriptor_);
}

size_t FileHandle::readAt(uint64_t offset, std::span<uint8_t> out) const {
  return tryReadAt(offset, out).value_or(0);
}

// A closed handle gives 0, as an end of file does. An error after some bytes have arrived also
// ends the loop, and the count so far is returned; only a failure before the first byte gives
// nothing.
std::optional<size_t> FileHandle::tryReadAt(uint64_t offset, std::span<uint8_t> out) const {
  size_t done = 0;
  while (descriptor_ >= 0 && done < out.size()) {
    long got = files_->readAt(descriptor_, offset + done, out.subspan(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && done == 0) return std::nullopt;
    if (got <= 0) break;
    done += size_t(got);
  }
  return done;
}

bool FileHandle::writeAt(uint64_t offset, std::span<const uint8_t> data) {
  if (descriptor_ < 0) return false;
  // Shown once with the whole span, even when the loop below needs several calls to write it.
  files_->observeStep({FileStepKind::Write, descriptor_, {}, offset, data});
  size_t done = 0;
  while (done < data.size()) {
    long put = files_->writeAt(descriptor_, offset + done, data.subspan(done));
    if (put < 0 && errno == EINTR) continue;
    // Zero progress counts as a refusal, since retrying it could loop forever. Bytes already
    // written stay in the file.
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

bool FileHandle::truncate(uint64_t length) {
  if (descriptor_ < 0) return false;
  files_->observeStep({FileStepKind::Truncate, descriptor_, {}, length, {}});
  return files_->truncate(descriptor_, length);
}

bool FileHandle::sync() {
  if (descriptor_ < 0) return false;
  files_->observeStep({FileStepKind::Flush, descriptor_, {}, 0, {}});
  return files_->sync(descriptor_);
}

bool FileHandle::lock(FileLock kind, int waitMilliseconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    if (files_->tryLock(descriptor_, kind)) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    // Tested after the attempt, so a wait of 0 still tries once. With 50 ms the tries fall at
    // about 0, 20, 40 and 60 ms.
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool FileHandle::lockRange(FileLock kind, uint64_t start, uint64_t length) {
  return descriptor_ >= 0 && files_->tryLockRange(descriptor_, kind, start, length);
}

std::optional<uint64_t> FileHandle::rangeLockedByOther(uint64_t start, uint64_t length) const {
  if (descriptor_ < 0) return std::nullopt;
  return files_->rangeLockedByOther(descriptor_, start, length);
}

bool FileHandle::close() {
  if (descriptor_ < 0) return true;
  // The descriptor is forgotten even if closing fails, so the destructor never closes a number
  // that may since have been reused.
  return files_->close(std::exchange(descriptor_, -1));
}

bool syncFolderOf(FileSystem& files, const std::string& path) {
  std::string folder = folderOf(path);
  files.observeStep({FileStepKind::FolderFlush, -1, folder, 0, {}});
  return files.syncFolder(folder);
}

bool removeFile(FileSystem& files, const std::string& path) {
  files.observeStep({FileStepKind::Remove, -1, path, 0, {}});
  return files.remove(path);
}

bool renameFile(FileSystem& files, const std::string& from, const std::string& to) {
  files.observeStep({FileStepKind::Rename, -1, from, 0, {}});
  return files.rename(from, to);
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", where cutting at the slash would give an empty string; "a/b" gives "a".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string unusedName(FileSystem& files, const std::function<std::string(const std::string&)>& nameWith,
                       const std::string& suffix) {
  for (int n = 1; n < 100; ++n) {
    std::string name = nameWith(n == 1 ? suffix : suffix + "-" + std::to_string(n));
    if (!files.statusAt(name)) return name;
  }
  return {};
}

std::optional<TemporaryFile> createTemporaryFile(FileSystem& files, const std::string& folder) {
  removeStaleTemporaries(files, folder);
  std::string path;
  int descriptor = files.createUnique(folder, path);
  if (descriptor < 0) return std::nullopt;
  return TemporaryFile{FileHandle(files, descriptor), path};
}

bool replaceFileContent(FileSystem& files, const std::string& path, std::span<const uint8_t> bytes,
                        unsigned newFilePermissions) {
  // Made in the target's own folder, because a rename cannot cross file systems.
  std::optional<TemporaryFile> temporary = createTemporaryFile(files, folderOf(path));
  if (!temporary) return false;
  unsigned permissions = files.permissions(path).value_or(newFilePermissions);
  bool written = temporary->handle.writeAt(0, bytes) &&
                 files.setPermissions(temporary->handle.descriptor(), permissions) && temporary->handle.sync();
  // Close comes first so that it runs even after a failed write, and a failed close prevents the
  // rename.
  written = temporary->handle.close() && written && renameFile(files, temporary->path, path);
  if (!written) {
    // Removing the temporary may change errno, so the first failure's value is kept for the
    // caller.
    int error = errno;
    removeFile(files, temporary->path);
    errno = error;
    return false;
  }
  syncFolderOf(files, path);
  return true;
}

}  // namespace tolvane
