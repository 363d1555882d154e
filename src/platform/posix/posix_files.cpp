/*
 * Carries out file, lock, folder and process queries through direct system calls and
 * std::filesystem, holding no state between calls. Files are handled by plain descriptors: opening
 * hands one out, the reads, writes, locks and syncs take it back, and the caller closes it.
 * Failure comes back as false, a negative number or an empty optional, mostly with errno left by
 * the call that failed. Queries by path differ in whether they follow a link at the name, so they
 * are not interchangeable.
 */
#include "platform/posix/posix_files.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace tolvane {

namespace {

// The modification time is folded into one count of nanoseconds: 2 s and 5 ns give 2000000005, so
// two writes within one second can still be told apart.
FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{uint64_t(info.st_dev),
                      uint64_t(info.st_ino),
                      uint64_t(info.st_size),
                      int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                      S_ISREG(info.st_mode),
                      S_ISDIR(info.st_mode)};
}

FileStatus statusOf(const struct stat& info) {
  // Link can only come from lstat, as in statusAt; stat would already have gone through to the
  // target.
  FileKind kind = S_ISREG(info.st_mode)   ? FileKind::Regular
                  : S_ISDIR(info.st_mode) ? FileKind::Folder
                  : S_ISLNK(info.st_mode) ? FileKind::Link
                                          : FileKind::Other;
  // The mask drops the file type and keeps setuid, setgid and sticky beside the nine access bits:
  // 0100644 becomes 0644.
  return FileStatus{kind, uint32_t(info.st_uid), unsigned(info.st_mode & 07777), uint64_t(info.st_nlink),
                    uint64_t(info.st_size)};
}

// Open-file-description locks belong to the open file, not to the process: two opens of one image in the same
// process (a test's two editors) see each other's claims. Where the system has none, the claim is unavailable.
bool rangeLock(int descriptor, bool query, struct flock& lock) {
#if defined(F_OFD_SETLK) && defined(F_OFD_GETLK)
  return ::fcntl(descriptor, query ? F_OFD_GETLK : F_OFD_SETLK, &lock) == 0;
#else
  (void)descriptor, (void)query, (void)lock;
  // Sets errno as a failed fcntl would, so both callers take their ordinary failure path.
  errno = ENOLCK;
  return false;
#endif
}

struct flock rangeOf(short type, uint64_t start, uint64_t length) {
  // Zeroing matters: the open-file-description commands require l_pid to be 0. A length of 0 means
  // up to the end of the file, however far it grows.
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = off_t(start);
  lock.l_len = off_t(length);
  return lock;
}

}  // namespace

int PosixFiles::open(const std::string& path, FileMode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    // A pipe or a device at the name never holds the opener up; the caller finds it is no regular file.
    case FileMode::Read: flags |= O_RDONLY | O_NONBLOCK; break;
    // O_NOFOLLOW refuses a link only in the last part of the path; links among the folders before
    // it are still followed.
    case FileMode::ReadNoLink: flags |= O_RDONLY | O_NOFOLLOW | O_NONBLOCK; break;
    case FileMode::ReadWrite: flags |= O_RDWR; break;
    // O_EXCL makes the call fail with EEXIST when anything already has the name, so success means
    // this call created the file.
    case FileMode::CreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    // Without O_TRUNC an existing file keeps its contents.
    case FileMode::OpenOrCreate: flags |= O_RDWR | O_CREAT | O_NOFOLLOW; break;
  }
  int descriptor;
  // The mode counts only when a file is created, and the umask still takes bits from it. A signal
  // arriving during a slow open gives EINTR, which is no answer about the file, so the call is
  // repeated.
  do descriptor = ::open(path.c_str(), flags, 0644);
  while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

int PosixFiles::createUnique(const std::string& folder, std::string& path) {
  // mkstemp creates with O_EXCL, so neither a file nor a link already at the name is opened.
  path = folder + "/.tolvane-" + std::to_string(::getpid()) + "-XXXXXX";
  // The six X's are overwritten in place, which is how the caller learns the name through `path`.
  // The file starts with mode 0600.
  return ::mkostemp(path.data(), O_CLOEXEC);
}

bool PosixFiles::close(int descriptor) { return ::close(descriptor) == 0; }

std::optional<FileIdentity> PosixFiles::identity(int descriptor) {
  struct stat info{};
  if (::fstat(descriptor, &info) != 0) return std::nullopt;
  return identityOf(info);
}

std::optional<FileIdentity> PosixFiles::identity(const std::string& path) {
  struct stat info{};
  // Follows links, so this is the identity of the target, where statusAt describes the link
  // itself.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOf(info);
}

std::optional<FileStatus> PosixFiles::statusAt(const std::string& path) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return statusOf(info);
}

std::optional<FileStatus> PosixFiles::status(int descriptor) {
  struct stat info{};
  if (::fstat(descriptor, &info) != 0) return std::nullopt;
  return statusOf(info);
}

uint32_t PosixFiles::userId() { return uint32_t(::geteuid()); }

std::optional<unsigned> PosixFiles::permissions(const std::string& path) {
  struct stat info{};
  // A link, folder or device gives nothing, since lstat does not look through a link.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return unsigned(info.st_mode & 07777);
}

bool PosixFiles::setPermissions(int descriptor, unsigned permissions) {
  return ::fchmod(descriptor, mode_t(permissions)) == 0;
}

long PosixFiles::readAt(int descriptor, uint64_t offset, std::span<uint8_t> out) {
  // Leaves the descriptor's own position alone. The count may be less than asked for, 0 at the end
  // of the file and -1 on failure.
  return long(::pread(descriptor, out.data(), out.size(), off_t(offset)));
}

long PosixFiles::writeAt(int descriptor, uint64_t offset, std::span<const uint8_t> data) {
  // May write only part of the data, so the caller must compare the count with the size.
  return long(::pwrite(descriptor, data.data(), data.size(), off_t(offset)));
}

// A length beyond the present end extends the file with zeros.
bool PosixFiles::truncate(int descriptor, uint64_t length) { return ::ftruncate(descriptor, off_t(length)) == 0; }

bool PosixFiles::sync(int descriptor) { return ::fsync(descriptor) == 0; }

// Syncing a file does not by itself secure its name; a creation, rename or removal becomes durable
// through its folder.
bool PosixFiles::syncFolder(const std::string& folder) {
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return synced;
}

bool PosixFiles::tryLock(int descriptor, FileLock kind) {
  // LOCK_NB makes a conflicting claim fail at once instead of waiting for the holder.
  return ::flock(descriptor, (kind == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

bool PosixFiles::tryLockRange(int descriptor, FileLock kind, uint64_t start, uint64_t length) {
  // An exclusive range needs a descriptor open for writing, a shared one a descriptor open for
  // reading.
  struct flock lock = rangeOf(kind == FileLock::Exclusive ? F_WRLCK : F_RDLCK, start, length);
  return rangeLock(descriptor, false, lock);
}

std::optional<uint64_t> PosixFiles::rangeLockedByOther(int descriptor, uint64_t start, uint64_t length) {
  // Asks as a writer would, because a write lock conflicts with shared and exclusive claims alike;
  // a read query would miss the shared ones.
  struct flock lock = rangeOf(F_WRLCK, start, length);
  if (!rangeLock(descriptor, true, lock) || lock.l_type == F_UNLCK) return std::nullopt;
  // The kernel has replaced the range asked about with the conflicting lock's, so this start may
  // lie before `start`: asking from 100 can answer 90.
  return uint64_t(lock.l_start);
}

int64_t PosixFiles::processId() { return int64_t(::getpid()); }

// A name already gone counts as removed, so repeating the call is harmless. A link is removed
// itself, not its target.
bool PosixFiles::remove(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool PosixFiles::removeFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0 || errno == ENOENT; }

// Names come in the order the file system gives them, unsorted.
std::optional<std::vector<std::string>> PosixFiles::folderNames(const std::string& path) {
  DIR* folder = ::opendir(path.c_str());
  if (!folder) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(folder);
  return names;
}

bool PosixFiles::rename(const std::string& from, const std::string& to) {
  // Replaces an existing file at `to` in one step, but fails across file systems.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string PosixFiles::followLinks(const std::string& path) {
  std::error_code failed;
  std::filesystem::path named(path), target = std::filesystem::canonical(named, failed);
  // Compares the resolved path with the same path made absolute by text alone; a difference means
  // a link was followed. Otherwise the caller's spelling is returned, a relative path staying
  // relative.
  bool linked = !failed && target != std::filesystem::absolute(named, failed).lexically_normal();
  return linked && !failed ? target.string() : path;
}

std::optional<std::string> PosixFiles::canonicalPath(const std::string& path) {
  std::error_code failed;
  std::string target = std::filesystem::canonical(path, failed).string();
  if (!failed) return target;
  errno = failed.value();
  return std::nullopt;
}

bool PosixFiles::makePrivateFolder(const std::string& path) {
  std::error_code failed;
  std::filesystem::path upTo;
  // Each missing folder is made for the user alone; those that exist are left as they are.
  for (const std::filesystem::path& part : std::filesystem::path(path)) {
    // Grows one part at a time: /a/b is tried as /, /a and /a/b.
    upTo /= part;
    if (std::filesystem::exists(std::filesystem::symlink_status(upTo, failed))) continue;
    // EEXIST is accepted because another process may make the folder between the check and this
    // call.
    if (::mkdir(upTo.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return false;
  // Folders that already existed were not checked above, so the last one must prove itself here:
  // 0755 passes, 0775 does not.
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH))) {
    errno = EPERM;
    return false;
  }
  return true;
}

std::optional<std::string> PosixFiles::linkTarget(const std::string& path) {
  std::string target(4096, '\0');
  long length = long(::readlink(path.c_str(), target.data(), target.size()));
  // readlink cuts a long target without saying so; a full buffer may be such a cut and counts as
  // failure, leaving 4095 bytes as the longest answer.
  if (length < 0 || size_t(length) == target.size()) return std::nullopt;
  target.resize(size_t(length));
  return target;
}

std::string PosixFiles::absolutePath(const std::string& path) {
  std::error_code failed;
  std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? path : absolute.lexically_normal().string();
}

bool PosixFiles::makeFolders(const std::string& path) {
  std::error_code failed;
  std::filesystem::create_directories(path, failed);
  struct stat info{};
  // The outcome is judged by what stands at the path, so a folder that was already there, or a
  // link to one, is success.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::vector<std::string>> PosixFiles::folderEntries(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(listing);
  return names;
}

namespace {

// A small file of the kernel's (/proc), whole; empty when it cannot be read.
std::string readProcFile(const std::string& path) {
  std::string text;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char block[4096];
  for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;) text.append(block, size_t(got));
  ::close(fd);
  return text;
}

}  // namespace

std::optional<int64_t> PosixFiles::processStart(int64_t process) {
  // Signal 0 only tests for existence. Zero and negative numbers would address process groups, so
  // they are turned away first.
  if (process <= 0 || (::kill(pid_t(process), 0) != 0 && errno == ESRCH)) return std::nullopt;
  // The 22nd field of /proc/PID/stat is the start in clock ticks after the boot, whose time /proc/stat holds;
  // the name (field 2) may hold spaces, so the fields are counted from its closing parenthesis.
  std::string line = readProcFile("/proc/" + std::to_string(process) + "/stat");
  size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  const char* at = line.c_str() + close + 1;
  // Starts just before field 3 and steps over 19 fields, 3 to 21, leaving `at` before field 22.
  for (int field = 3; field < 22; ++field) {
    while (*at == ' ') ++at;
    while (*at && *at != ' ') ++at;
  }
  char* end = nullptr;
  unsigned long long ticks = std::strtoull(at, &end, 10);
  if (end == at) return std::nullopt;
  // The boot's time to the nanosecond (the btime of /proc/stat is whole seconds, too coarse to order a process's
  // start against a file's time): the clock of the day less the time since the boot.
  timespec day{}, sinceBoot{};
  long perSecond = ::sysconf(_SC_CLK_TCK);
  if (::clock_gettime(CLOCK_REALTIME, &day) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0 || perSecond <= 0)
    return std::nullopt;
  int64_t boot = (int64_t(day.tv_sec) - sinceBoot.tv_sec) * 1000000000LL + (day.tv_nsec - sinceBoot.tv_nsec);
  // At 100 ticks a second one tick is 10000000 ns, so 250 ticks put the start 2.5 s after the
  // boot. The clocks are read afresh on each call, so two answers for one process can differ
  // slightly.
  return boot + int64_t(ticks) * (1000000000LL / perSecond);
}

namespace {

// The XDG folder a variable names, or its default under the home folder; empty when neither is absolute.
std::string userFolder(const char* variable, const char* underHome) {
  const char* set = std::getenv(variable);
  if (set && set[0] == '/') return set;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + underHome;
  return {};
}

}  // namespace

std::string userStateFolder() { return userFolder("XDG_STATE_HOME", "/.local/state"); }

std::string userDataFolder() { return userFolder("XDG_DATA_HOME", "/.local/share"); }

void reportFileSizeLimitAsFailedWrites() {
#ifdef SIGXFSZ
  // An ignored signal stays ignored across exec, which is why PosixProcesses::start sets this one
  // back to its default for the programs it starts.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace tolvane
