#pragma once
// The process's own files through the POSIX calls: the only code of the project that makes system calls on
// files. The editor's main and the command-line tool each make one and hand it down; the tests make their own.
#include "rom/file_system.h"

namespace tolvane {

class PosixFiles final : public FileSystem {
public:
  int open(const std::string& path, FileMode mode) override;
  int createUnique(const std::string& folder, std::string& path) override;
  bool close(int descriptor) override;
  std::optional<FileIdentity> identity(int descriptor) override;
  std::optional<FileIdentity> identity(const std::string& path) override;
  std::optional<FileStatus> statusAt(const std::string& path) override;
  std::optional<FileStatus> status(int descriptor) override;
  uint32_t userId() override;
  std::optional<unsigned> permissions(const std::string& path) override;
  bool setPermissions(int descriptor, unsigned permissions) override;
  long readAt(int descriptor, uint64_t offset, std::span<uint8_t> out) override;
  long writeAt(int descriptor, uint64_t offset, std::span<const uint8_t> data) override;
  bool truncate(int descriptor, uint64_t length) override;
  bool sync(int descriptor) override;
  bool syncFolder(const std::string& folder) override;
  bool tryLock(int descriptor, FileLock kind) override;
  bool tryLockRange(int descriptor, FileLock kind, uint64_t start, uint64_t length) override;
  std::optional<uint64_t> rangeLockedByOther(int descriptor, uint64_t start, uint64_t length) override;
  int64_t processId() override;
  bool remove(const std::string& path) override;
  bool removeFolder(const std::string& path) override;
  std::optional<std::vector<std::string>> folderNames(const std::string& path) override;
  bool rename(const std::string& from, const std::string& to) override;
  std::string followLinks(const std::string& path) override;
  std::optional<std::string> canonicalPath(const std::string& path) override;
  bool makePrivateFolder(const std::string& path) override;
  std::optional<std::string> linkTarget(const std::string& path) override;
  std::string absolutePath(const std::string& path) override;
  bool makeFolders(const std::string& path) override;
  std::optional<std::vector<std::string>> folderEntries(const std::string& folder) override;
  std::optional<int64_t> processStart(int64_t process) override;
};

// The folder for the user's state that outlives a run ($XDG_STATE_HOME, or ~/.local/state); empty when neither
// it nor $HOME is set to an absolute path.
std::string userStateFolder();
// The folder for the user's own data ($XDG_DATA_HOME, or ~/.local/share), empty as above.
std::string userDataFolder();

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG, which every writer reports,
// instead of ending the process by its signal (and losing what the user had not saved). Called once at start.
void reportFileSizeLimitAsFailedWrites();

}  // namespace tolvane
