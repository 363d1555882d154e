#pragma once
// The few file-system calls the image layer needs, behind small functions: positioned reads and writes on an
// open file, flushing to the device (file and folder), advisory locks, exclusive creation that follows no
// link, and the identity of a file (device, inode, length, modification time).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tolvane {

// What names one file on its device and how it stood when last looked at.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t length = 0;
  int64_t modifiedNanoseconds = 0;
  bool regular = true;  // a regular file, not a folder, device, pipe or socket
  bool operator==(const FileIdentity&) const = default;
  bool sameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// The identity of the file a path names, links followed; nothing when it cannot be looked at.
std::optional<FileIdentity> fileIdentity(const std::string& path);

enum class FileMode {
  Read,             // an existing file, read only
  ReadNoLink,       // the same, refusing a link at the name
  ReadWrite,        // an existing file, read and write; never created
  CreateExclusive,  // a new file, read and write: refused when the name exists, also as a link
  OpenOrCreate,     // read and write, created when missing; a link at the name is refused
};

enum class FileLock { Shared, Exclusive };

struct TemporaryFile;

class FileHandle {
public:
  static std::optional<FileHandle> open(const std::string& path, FileMode mode);
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  std::optional<FileIdentity> identity() const;
  // Reads up to out.size() bytes at offset; returns how many were delivered.
  size_t readAt(uint64_t offset, std::span<uint8_t> out) const;
  // Writes every byte at offset (the file grows when the write reaches past its end); false when the file
  // refused some of them.
  bool writeAt(uint64_t offset, std::span<const uint8_t> data);
  bool truncate(uint64_t length);
  // Waits until the bytes written have reached the device.
  bool sync();
  // Takes the advisory lock, retrying for up to waitMilliseconds while another holds it; false when it stays
  // held (or the platform has no advisory locks).
  bool lock(FileLock kind, int waitMilliseconds);
  bool close();
  // For the few calls these functions do not cover (the image claim's range locks); -1 when closed. Files held
  // in memory give numbers that name no file of the process.
  int descriptor() const { return descriptor_; }

private:
  friend std::optional<TemporaryFile> createTemporaryFile(const std::string& folder);
  explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

// Waits until the folder holding path records what was created, renamed or removed in it.
bool syncFolderOf(const std::string& path);
// Removes the name (never what a link points to); true when the name is gone.
bool removeFile(const std::string& path);
// Puts from in the place of to in one step (replacing a file there; a link at `to` is replaced, not followed).
bool renameFile(const std::string& from, const std::string& to);
// The folder part of a path ("." for a bare name) and the last part.
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);

// The path of the file that path names, every link in it followed (path itself when it holds none).
std::string followLinks(const std::string& path);

// Creates a new, empty file with a short unused name in folder (exclusively, following no link); the handle
// and the name, or nothing.
struct TemporaryFile {
  FileHandle handle;
  std::string path;
};
std::optional<TemporaryFile> createTemporaryFile(const std::string& folder);

// Puts bytes in the place of the file at path in one step: written whole into a new temporary file beside it,
// flushed, given the permissions of the file it replaces (a new file gets rw-r--r--), renamed over the name (a
// link at the name is replaced, not followed) and the folder flushed. The file holds its old bytes or the new
// ones, never a part; on failure nothing else is left behind and errno says why.
bool replaceFileContent(const std::string& path, std::span<const uint8_t> bytes);

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG, which every writer reports,
// instead of ending the process by its signal (and losing what the user had not saved). Called once at start.
void reportFileSizeLimitAsFailedWrites();

// The calls behind the functions above, one system call each. The process's own file system serves unless
// another is put in its place: the write fuzz target's files held in memory, which no system call reaches and
// whose every change it sees.
class FileSystem {
public:
  virtual ~FileSystem() = default;
  // A descriptor, or -1 with errno set.
  virtual int open(const std::string& path, FileMode mode) = 0;
  // A new file in folder under a short unused name (exclusively, following no link): its descriptor (or -1) and
  // its path in path.
  virtual int createUnique(const std::string& folder, std::string& path) = 0;
  virtual bool close(int descriptor) = 0;
  virtual std::optional<FileIdentity> identity(int descriptor) = 0;
  virtual std::optional<FileIdentity> identity(const std::string& path) = 0;  // links followed
  // The permission bits of the regular file at path (a link at the name not followed); nothing otherwise.
  virtual std::optional<unsigned> permissions(const std::string& path) = 0;
  virtual bool setPermissions(int descriptor, unsigned permissions) = 0;
  // As pread and pwrite: how many bytes were moved, or -1 with errno set (EINTR: to be tried again).
  virtual long readAt(int descriptor, uint64_t offset, std::span<uint8_t> out) = 0;
  virtual long writeAt(int descriptor, uint64_t offset, std::span<const uint8_t> data) = 0;
  virtual bool truncate(int descriptor, uint64_t length) = 0;
  virtual bool sync(int descriptor) = 0;
  virtual bool syncFolder(const std::string& folder) = 0;
  // Takes the advisory lock when no other open file holds one in its way; false (errno EWOULDBLOCK) when one does.
  virtual bool tryLock(int descriptor, FileLock kind) = 0;
  virtual bool remove(const std::string& path) = 0;  // true when the name is gone (or was never there)
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  // The path of the file that path names with every link in it followed; path itself when it holds no link or
  // names no file.
  virtual std::string followLinks(const std::string& path) = 0;
};
// Puts files in the place of the process's own (nullptr: the process's own again).
void setFileSystem(FileSystem* replacement);

// A test seam: when set, called before each write, truncation, flush, rename and removal of these functions,
// with the descriptor (-1 for steps on names), the offset and the bytes about to be written (empty for the
// other steps). The tests use it to end the process at each step in turn, or part-way through a write.
using FileStepObserver = void (*)(int descriptor, uint64_t offset, std::span<const uint8_t> bytes);
void setFileStepObserver(FileStepObserver observer);

}  // namespace tolvane
