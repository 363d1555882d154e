#pragma once
// What the image layer asks of the operating system's files, and nothing more: the seam behind which the system
// calls live. The editor, the command-line tool, each test and each fuzz target make one and hand it to every
// operation that reaches a file; nothing in the core holds one of its own. The POSIX implementation lies in
// src/platform/posix; the write fuzz target holds its files in memory.
//
// Two sides: callers open, read and write a file through `FileHandle` (rom/file_handle.h), which keeps the file's
// length and its bounds and closes it; `FileSystem` is what a back end implements, and callers reach it directly
// only for the calls that name a file rather than hold one open (status, rename, remove, the folder flush).
//
// A Windows implementation fills the same calls: open and createUnique with CreateFileW (CREATE_NEW for the
// exclusive forms, FILE_FLAG_OPEN_REPARSE_POINT where no link may be followed), readAt and writeAt with
// OVERLAPPED offsets, sync with FlushFileBuffers, tryLock and tryLockRange with LockFileEx
// (LOCKFILE_FAIL_IMMEDIATELY), rename with MoveFileExW (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, which
// also stands for the folder flush), identity with GetFileInformationByHandle (volume serial number and file
// index).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// What names one file on its device and how it stood when last looked at.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t length = 0;
  int64_t modifiedNanoseconds = 0;
  bool regular = true;  // a regular file, not a folder, device, pipe or socket
  bool folder = false;
  bool operator==(const FileIdentity&) const = default;
  bool sameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// What stands at a name, and who may change it: for the checks that tell a file the editor made from one that
// another user put beside the image (a journal, a link at the settings file's name).
enum class FileKind { Regular, Folder, Link, Other };  // Other: a pipe, socket or device
struct FileStatus {
  FileKind kind = FileKind::Regular;
  uint32_t owner = 0;        // the owning user's id
  unsigned permissions = 0;  // the mode's permission bits (07777)
  uint64_t links = 1;        // how many names the file has
  uint64_t length = 0;
};
// The permission bits that let others than the owner change a file, or put, replace and remove names in a folder.
inline constexpr unsigned WritableByGroupOrOthers = 0022;

enum class FileMode {
  Read,             // an existing file, read only
  ReadNoLink,       // the same, refusing a link at the name
  ReadWrite,        // an existing file, read and write; never created
  CreateExclusive,  // a new file, read and write: refused when the name exists, also as a link
  OpenOrCreate,     // read and write, created when missing; a link at the name is refused
};

enum class FileLock { Shared, Exclusive };

// One step that changes what a file holds or where it lies, seen before it is taken (FileSystem's step
// observer). Steps on an open file carry its descriptor; steps on names (and the folder flush) carry the path.
enum class FileStepKind { Write, Truncate, Flush, FolderFlush, Remove, Rename };
struct FileStep {
  FileStepKind kind = FileStepKind::Write;
  int descriptor = -1;                // -1 for steps on names
  std::string_view path;              // empty for steps on an open file
  uint64_t offset = 0;                // a write's offset, a truncation's length
  std::span<const uint8_t> bytes;     // the bytes about to be written; empty for the other steps
};
using FileStepObserver = std::function<void(const FileStep& step)>;

class FileSystem {
public:
  virtual ~FileSystem() = default;
  // A descriptor, or -1 with errno set.
  virtual int open(const std::string& path, FileMode mode) = 0;
  // A new file in folder under a short unused name of the project's own, ".tolvane-PID-XXXXXX" after the process
  // that writes it (exclusively, following no link): its descriptor (or -1) and its path in path.
  virtual int createUnique(const std::string& folder, std::string& path) = 0;
  virtual bool close(int descriptor) = 0;
  virtual std::optional<FileIdentity> identity(int descriptor) = 0;
  virtual std::optional<FileIdentity> identity(const std::string& path) = 0;  // links followed
  // What stands at the name itself (a link is told as a link, not followed); nothing (errno set) when nothing does.
  virtual std::optional<FileStatus> statusAt(const std::string& path) = 0;
  // The same of an open file.
  virtual std::optional<FileStatus> status(int descriptor) = 0;
  // The user the program acts as (its effective user id).
  virtual uint32_t userId() = 0;
  // The permission bits of the regular file at path (a link at the name not followed); nothing otherwise.
  virtual std::optional<unsigned> permissions(const std::string& path) = 0;
  virtual bool setPermissions(int descriptor, unsigned permissions) = 0;
  // As pread and pwrite: how many bytes were moved, or -1 with errno set (EINTR: to be tried again).
  virtual long readAt(int descriptor, uint64_t offset, std::span<uint8_t> out) = 0;
  virtual long writeAt(int descriptor, uint64_t offset, std::span<const uint8_t> data) = 0;
  virtual bool truncate(int descriptor, uint64_t length) = 0;
  virtual bool sync(int descriptor) = 0;
  virtual bool syncFolder(const std::string& folder) = 0;
  // Takes the advisory whole-file lock when no other open file holds one in its way; false (errno EWOULDBLOCK)
  // when one does.
  virtual bool tryLock(int descriptor, FileLock kind) = 0;
  // A lock of bytes [start, start + length) that belongs to the open file (not to the process), without waiting;
  // false when another holds one in its way or the platform has no such locks.
  virtual bool tryLockRange(int descriptor, FileLock kind, uint64_t start, uint64_t length) = 0;
  // The start of the first lock that another open file holds in the range, or nothing.
  virtual std::optional<uint64_t> rangeLockedByOther(int descriptor, uint64_t start, uint64_t length) = 0;
  // The running program's process id.
  virtual int64_t processId() = 0;
  virtual bool remove(const std::string& path) = 0;  // true when the name is gone (or was never there)
  // Removes the empty folder at path; true when it is gone (or was never there).
  virtual bool removeFolder(const std::string& path) = 0;
  // The names in the folder at path (without "." and ".."), or nothing (errno set) when it cannot be read.
  virtual std::optional<std::vector<std::string>> folderNames(const std::string& path) = 0;
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  // The path of the file that path names with every link in it followed; path itself when it holds no link or
  // names no file.
  virtual std::string followLinks(const std::string& path) = 0;
  // Makes the folder at path with its missing parents (new ones readable by the user alone). True when a folder
  // (not a link to one) is there that belongs to the user running the program and that no one else may write to:
  // one where no other user can put or replace a file.
  virtual bool makePrivateFolder(const std::string& path) = 0;
  // The absolute path without links, "." or ".." of the file path names; nothing (errno set) when it names none.
  virtual std::optional<std::string> canonicalPath(const std::string& path) = 0;
  // What the link at path holds (the path it names, as written: relative to the link's folder unless it begins
  // with "/"); nothing (errno set) when no link is there.
  virtual std::optional<std::string> linkTarget(const std::string& path) = 0;
  // The path made absolute from the working folder, without "." or ".." parts; links are not followed and the
  // file need not exist.
  virtual std::string absolutePath(const std::string& path) = 0;
  // Makes the folder at path with its missing parents (as the user's other new folders are made); true when a
  // folder (links followed) is there.
  virtual bool makeFolders(const std::string& path) = 0;
  // The names in a folder (not "." and ".."); nothing (errno set) when it cannot be read.
  virtual std::optional<std::vector<std::string>> folderEntries(const std::string& folder) = 0;
  // When the process with this id started, in nanoseconds since the epoch; nothing when no process has the id.
  virtual std::optional<int64_t> processStart(int64_t process) = 0;

  // A test seam: when set, called before each write, truncation, flush, folder flush, rename and removal that the
  // image layer's functions (file_handle.h) take through this file system. The tests use it to see the order of
  // the steps, and to end the process at each one in turn or part-way through a write.
  void setStepObserver(FileStepObserver observer) { observer_ = std::move(observer); }
  void observeStep(const FileStep& step) const {
    if (observer_) observer_(step);
  }

private:
  FileStepObserver observer_;
};

}  // namespace tolvane
