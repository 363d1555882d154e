#pragma once
// The few file operations the image layer needs, over a FileSystem (file_system.h) that the caller hands in:
// positioned reads and writes on an open file, flushing to the device (file and folder), advisory locks,
// exclusive creation that follows no link, and the identity of a file (device, inode, length, modification
// time). Every step that changes a file is shown to the file system's step observer first.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "rom/file_system.h"

namespace tolvane {

// The identity of the file a path names, links followed; nothing when it cannot be looked at.
std::optional<FileIdentity> fileIdentity(FileSystem& files, const std::string& path);

struct TemporaryFile;

class FileHandle {
public:
  static std::optional<FileHandle> open(FileSystem& files, const std::string& path, FileMode mode);
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  std::optional<FileIdentity> identity() const;
  // Reads up to out.size() bytes at offset; returns how many were delivered.
  size_t readAt(uint64_t offset, std::span<uint8_t> out) const;
  // The same, but nothing (errno set) when the file refused the read, not just ended.
  std::optional<size_t> tryReadAt(uint64_t offset, std::span<uint8_t> out) const;
  // Writes every byte at offset (the file grows when the write reaches past its end); false when the file
  // refused some of them.
  bool writeAt(uint64_t offset, std::span<const uint8_t> data);
  bool truncate(uint64_t length);
  // Waits until the bytes written have reached the device.
  bool sync();
  // Takes the advisory lock, retrying for up to waitMilliseconds while another holds it; false when it stays
  // held (or the platform has no advisory locks).
  bool lock(FileLock kind, int waitMilliseconds);
  // A lock of a range of bytes owned by this open file, without waiting (the image claim's).
  bool lockRange(FileLock kind, uint64_t start, uint64_t length);
  // The start of the first lock another open file holds in the range, or nothing.
  std::optional<uint64_t> rangeLockedByOther(uint64_t start, uint64_t length) const;
  bool close();
  FileSystem& files() const { return *files_; }
  int descriptor() const { return descriptor_; }

private:
  friend // Before it, the temporaries of the project's own naming that earlier writers left in the folder are removed
// (removeStaleTemporaries).
std::optional<TemporaryFile> createTemporaryFile(FileSystem& files, const std::string& folder);

// Removes the temporaries ".tolvane-PID-XXXXXX" in folder whose writer is gone: the user's own regular files,
// older than this process, whose process has ended (or whose id now names a process that started after the file
// was last written). A writer killed part-way leaves one; nothing else removes it.
void removeStaleTemporaries(FileSystem& files, const std::string& folder);
  FileHandle(FileSystem& files, int descriptor) : files_(&files), descriptor_(descriptor) {}
  FileSystem* files_;
  int descriptor_ = -1;
};

// Waits until the folder holding path records what was created, renamed or removed in it.
bool syncFolderOf(FileSystem& files, const std::string& path);
// Removes the name (never what a link points to); true when the name is gone.
bool removeFile(FileSystem& files, const std::string& path);
// Puts from in the place of to in one step (replacing a file there; a link at `to` is replaced, not followed).
bool renameFile(FileSystem& files, const std::string& from, const std::string& to);
// The folder part of a path ("." for a bare name) and the last part.
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);
// A name at which nothing stands yet, for keeping a file aside without renaming over one kept earlier:
// nameWith(suffix), else nameWith(suffix + "-2"), "-3" ... up to "-99"; empty when all of them are taken.
std::string unusedName(FileSystem& files, const std::function<std::string(const std::string&)>& nameWith,
                       const std::string& suffix);

// Creates a new, empty file with a short unused name in folder (exclusively, following no link); the handle
// and the name, or nothing.
struct TemporaryFile {
  FileHandle handle;
  std::string path;
};
// Before it, the temporaries of the project's own naming that earlier writers left in the folder are removed
// (removeStaleTemporaries).
std::optional<TemporaryFile> createTemporaryFile(FileSystem& files, const std::string& folder);

// Removes the temporaries ".tolvane-PID-XXXXXX" in folder whose writer is gone: the user's own regular files,
// older than this process, whose process has ended (or whose id now names a process that started after the file
// was last written). A writer killed part-way leaves one; nothing else removes it.
void removeStaleTemporaries(FileSystem& files, const std::string& folder);

// Puts bytes in the place of the file at path in one step: written whole into a new temporary file beside it,
// flushed, given the permissions of the file it replaces (a new file gets `newFilePermissions`), renamed over the
// name (a link at the name is replaced, not followed) and the folder flushed. The file holds its old bytes or the
// new ones, never a part; on failure nothing else is left behind and errno says why.
bool replaceFileContent(FileSystem& files, const std::string& path, std::span<const uint8_t> bytes,
                        unsigned newFilePermissions = 0644);

}  // namespace tolvane
