#include "rom/file_handle.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tolvane {

namespace {

FileStepObserver stepObserver = nullptr;

void observe(int descriptor, uint64_t offset, std::span<const uint8_t> bytes) {
  if (stepObserver) stepObserver(descriptor, offset, bytes);
}

FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{uint64_t(info.st_dev), uint64_t(info.st_ino), uint64_t(info.st_size),
                      int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, S_ISREG(info.st_mode)};
}

}  // namespace

void setFileStepObserver(FileStepObserver observer) { stepObserver = observer; }

void reportFileSizeLimitAsFailedWrites() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat info{};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOf(info);
}

std::optional<FileHandle> FileHandle::open(const std::string& path, FileMode mode) {
  if (path.empty()) return std::nullopt;
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::Read: flags |= O_RDONLY; break;
    case FileMode::ReadNoLink: flags |= O_RDONLY | O_NOFOLLOW; break;
    case FileMode::ReadWrite: flags |= O_RDWR; break;
    case FileMode::CreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case FileMode::OpenOrCreate: flags |= O_RDWR | O_CREAT | O_NOFOLLOW; break;
  }
  int descriptor;
  do descriptor = ::open(path.c_str(), flags, 0644);
  while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return std::nullopt;
  return FileHandle(descriptor);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() { close(); }

std::optional<FileIdentity> FileHandle::identity() const {
  struct stat info{};
  if (descriptor_ < 0 || ::fstat(descriptor_, &info) != 0) return std::nullopt;
  return identityOf(info);
}

size_t FileHandle::readAt(uint64_t offset, std::span<uint8_t> out) const {
  size_t done = 0;
  while (descriptor_ >= 0 && done < out.size()) {
    ssize_t got = ::pread(descriptor_, out.data() + done, out.size() - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += size_t(got);
  }
  return done;
}

bool FileHandle::writeAt(uint64_t offset, std::span<const uint8_t> data) {
  if (descriptor_ < 0) return false;
  observe(descriptor_, offset, data);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t put = ::pwrite(descriptor_, data.data() + done, data.size() - done, off_t(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

bool FileHandle::truncate(uint64_t length) {
  if (descriptor_ < 0) return false;
  observe(descriptor_, length, {});
  return ::ftruncate(descriptor_, off_t(length)) == 0;
}

bool FileHandle::sync() {
  if (descriptor_ < 0) return false;
  observe(descriptor_, 0, {});
  return ::fsync(descriptor_) == 0;
}

bool FileHandle::lock(FileLock kind, int waitMilliseconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    if (::flock(descriptor_, (kind == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool FileHandle::close() {
  if (descriptor_ < 0) return true;
  return ::close(std::exchange(descriptor_, -1)) == 0;
}

bool syncFolderOf(const std::string& path) {
  int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  observe(folder, 0, {});
  bool synced = ::fsync(folder) == 0;
  ::close(folder);
  return synced;
}

bool removeFile(const std::string& path) {
  observe(-1, 0, {});
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool renameFile(const std::string& from, const std::string& to) {
  observe(-1, 0, {});
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<TemporaryFile> createTemporaryFile(const std::string& folder) {
  // mkstemp creates with O_EXCL, so neither a file nor a link already at the name is opened.
  std::string name = folder + "/.tolvane-XXXXXX";
  int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  return TemporaryFile{FileHandle(descriptor), name};
}

bool replaceFileContent(const std::string& path, std::span<const uint8_t> bytes) {
  std::optional<TemporaryFile> temporary = createTemporaryFile(folderOf(path));
  if (!temporary) return false;
  struct stat old {};
  mode_t mode = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : 0644;
  bool written = temporary->handle.writeAt(0, bytes) && ::fchmod(temporary->handle.descriptor(), mode) == 0 &&
                 temporary->handle.sync();
  written = temporary->handle.close() && written && renameFile(temporary->path, path);
  if (!written) {
    int error = errno;
    removeFile(temporary->path);
    errno = error;
    return false;
  }
  syncFolderOf(path);
  return true;
}

}  // namespace tolvane
