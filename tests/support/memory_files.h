#pragma once
// Files held in memory, handed to the editor in the place of the process's own, for the write fuzz target: no system
// call is made, and every change of a file's bytes is recorded where the target can look at it. Folders are not
// kept (a folder exists while it holds a name), and there are no links. Descriptors start far above
// any the process can have, so that a system call given one fails instead of reaching another file.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "rom/file_system.h"

namespace tolvane {

class MemoryFiles final : public FileSystem {
public:
  struct File {
    std::vector<uint8_t> bytes;
    uint64_t inode = 0;
    int64_t modified = 0;  // a count of changes, which serves as the modification time
    unsigned permissions = 0644;
    // The ranges (from, to) written since the list was last cleared; a truncation counts as a write of
    // everything from the new length on.
    std::vector<std::pair<uint64_t, uint64_t>> changes;
  };

  // Puts a file with these bytes at path (in place of one there). The file lives while a name, a descriptor or
  // the caller has it.
  std::shared_ptr<File> put(const std::string& path, std::span<const uint8_t> bytes);
  // The file path names now, or nullptr.
  File* find(const std::string& path);

  int open(const std::string& path, FileMode mode) override;
  int createUnique(const std::string& folder, std::string& path) override;
  bool close(int descriptor) override;
  std::optional<FileIdentity> identity(int descriptor) override;
  std::optional<FileIdentity> identity(const std::string& path) override;
  std::optional<unsigned> permissions(const std::string& path) override;
  bool setPermissions(int descriptor, unsigned permissions) override;
  long readAt(int descriptor, uint64_t offset, std::span<uint8_t> out) override;
  long writeAt(int descriptor, uint64_t offset, std::span<const uint8_t> data) override;
  bool truncate(int descriptor, uint64_t length) override;
  bool sync(int descriptor) override;
  bool syncFolder(const std::string& folder) override;
  bool tryLock(int descriptor, FileLock kind) override;
  bool remove(const std::string& path) override;
  bool removeFolder(const std::string&) override { return true; }  // folders are not kept
  // The last parts of the names that lie under the folder.
  std::optional<std::vector<std::string>> folderNames(const std::string& path) override;
  bool rename(const std::string& from, const std::string& to) override;
  std::string followLinks(const std::string& path) override { return path; }
  std::optional<std::string> canonicalPath(const std::string& path) override;
  // Every file is a regular file of one name, the program's own.
  std::optional<FileStatus> statusAt(const std::string& path) override;
  std::optional<FileStatus> status(int descriptor) override;
  uint32_t userId() override { return OwnUser; }
  static constexpr uint32_t OwnUser = 1000;
  bool makePrivateFolder(const std::string&) override { return true; }  // every folder exists
  // One program holds these files: range locks are not kept, so an image claim is unavailable, as on a system
  // without such locks.
  bool tryLockRange(int, FileLock, uint64_t, uint64_t) override;
  std::optional<uint64_t> rangeLockedByOther(int, uint64_t, uint64_t) override { return std::nullopt; }
  int64_t processId() override { return 1; }
  std::optional<std::string> linkTarget(const std::string&) override { return std::nullopt; }  // no links
  std::string absolutePath(const std::string& path) override { return path; }
  bool makeFolders(const std::string&) override { return true; }
  // The names held under folder + "/", one level down.
  std::optional<std::vector<std::string>> folderEntries(const std::string& folder) override;
  // Only this program runs, since the start of the epoch.
  std::optional<int64_t> processStart(int64_t process) override {
    return process == 1 ? std::optional<int64_t>(0) : std::nullopt;
  }

private:
  struct Opened {
    std::shared_ptr<File> file;
    bool writable = false;
    std::optional<FileLock> lock;
  };
  std::shared_ptr<File> make(std::span<const uint8_t> bytes);
  // The open file of a descriptor, or nullptr with errno EBADF.
  Opened* opened(int descriptor);
  FileIdentity identityOf(const File& file) const;
  // Whether a name lies in the folder path: the folders that exist.
  bool holdsNamesUnder(const std::string& path) const;

  std::map<std::string, std::shared_ptr<File>> names_;
  std::map<int, Opened> opened_;
  int nextDescriptor_ = 1 << 28;
  uint64_t nextInode_ = 1;
  int64_t clock_ = 0;
  uint32_t nextName_ = 0;
};

}  // namespace tolvane
