#include "rom/file_handle.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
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

// The process's own files, through the system's calls.
class SystemFiles final : public FileSystem {
public:
  int open(const std::string& path, FileMode mode) override {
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
    return descriptor;
  }
  int createUnique(const std::string& folder, std::string& path) override {
    // mkstemp creates with O_EXCL, so neither a file nor a link already at the name is opened.
    path = folder + "/.tolvane-XXXXXX";
    return ::mkostemp(path.data(), O_CLOEXEC);
  }
  bool close(int descriptor) override { return ::close(descriptor) == 0; }
  std::optional<FileIdentity> identity(int descriptor) override {
    struct stat info{};
    if (::fstat(descriptor, &info) != 0) return std::nullopt;
    return identityOf(info);
  }
  std::optional<FileIdentity> identity(const std::string& path) override {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return identityOf(info);
  }
  std::optional<unsigned> permissions(const std::string& path) override {
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return unsigned(info.st_mode & 07777);
  }
  bool setPermissions(int descriptor, unsigned permissions) override {
    return ::fchmod(descriptor, mode_t(permissions)) == 0;
  }
  long readAt(int descriptor, uint64_t offset, std::span<uint8_t> out) override {
    return long(::pread(descriptor, out.data(), out.size(), off_t(offset)));
  }
  long writeAt(int descriptor, uint64_t offset, std::span<const uint8_t> data) override {
    return long(::pwrite(descriptor, data.data(), data.size(), off_t(offset)));
  }
  bool truncate(int descriptor, uint64_t length) override { return ::ftruncate(descriptor, off_t(length)) == 0; }
  bool sync(int descriptor) override { return ::fsync(descriptor) == 0; }
  bool syncFolder(const std::string& folder) override {
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // Observed here, where the folder has a descriptor: the step observer tells it from the steps on names.
    observe(descriptor, 0, {});
    bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
  }
  bool tryLock(int descriptor, FileLock kind) override {
    return ::flock(descriptor, (kind == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
  }
  bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }
  bool rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0;
  }
  std::string followLinks(const std::string& path) override {
    std::error_code failed;
    std::filesystem::path named(path), target = std::filesystem::canonical(named, failed);
    bool linked = !failed && target != std::filesystem::absolute(named, failed).lexically_normal();
    return linked && !failed ? target.string() : path;
  }
};

SystemFiles systemFiles;
FileSystem* currentFiles = &systemFiles;

FileSystem& files() { return *currentFiles; }

}  // namespace

void setFileSystem(FileSystem* replacement) { currentFiles = replacement ? replacement : &systemFiles; }

void setFileStepObserver(FileStepObserver observer) { stepObserver = observer; }

void reportFileSizeLimitAsFailedWrites() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return files().identity(path);
}

std::optional<FileHandle> FileHandle::open(const std::string& path, FileMode mode) {
  if (path.empty()) return std::nullopt;
  int descriptor = files().open(path, mode);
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
  if (descriptor_ < 0) return std::nullopt;
  return files().identity(descriptor_);
}

size_t FileHandle::readAt(uint64_t offset, std::span<uint8_t> out) const {
  size_t done = 0;
  while (descriptor_ >= 0 && done < out.size()) {
    long got = files().readAt(descriptor_, offset + done, out.subspan(done));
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
    long put = files().writeAt(descriptor_, offset + done, data.subspan(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += size_t(put);
  }
  return true;
}

bool FileHandle::truncate(uint64_t length) {
  if (descriptor_ < 0) return false;
  observe(descriptor_, length, {});
  return files().truncate(descriptor_, length);
}

bool FileHandle::sync() {
  if (descriptor_ < 0) return false;
  observe(descriptor_, 0, {});
  return files().sync(descriptor_);
}

bool FileHandle::lock(FileLock kind, int waitMilliseconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    if (files().tryLock(descriptor_, kind)) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool FileHandle::close() {
  if (descriptor_ < 0) return true;
  return files().close(std::exchange(descriptor_, -1));
}

bool syncFolderOf(const std::string& path) { return files().syncFolder(folderOf(path)); }

bool removeFile(const std::string& path) {
  observe(-1, 0, {});
  return files().remove(path);
}

bool renameFile(const std::string& from, const std::string& to) {
  observe(-1, 0, {});
  return files().rename(from, to);
}

std::string followLinks(const std::string& path) { return files().followLinks(path); }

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
  std::string path;
  int descriptor = files().createUnique(folder, path);
  if (descriptor < 0) return std::nullopt;
  return TemporaryFile{FileHandle(descriptor), path};
}

bool replaceFileContent(const std::string& path, std::span<const uint8_t> bytes) {
  std::optional<TemporaryFile> temporary = createTemporaryFile(folderOf(path));
  if (!temporary) return false;
  unsigned permissions = files().permissions(path).value_or(0644);
  bool written = temporary->handle.writeAt(0, bytes) &&
                 files().setPermissions(temporary->handle.descriptor(), permissions) && temporary->handle.sync();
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
