#pragma once
// The play-test's copies are thrown away once their program ends, and a crash of the editor leaves one that is
// not used again: waiting for their bytes to reach the device would buy nothing and cost most of the time from
// F5 to the program's start. The copy is written through this file system, which hands every call to the real
// one except the flushes, which it answers at once.
#include "rom/file_system.h"

namespace tolvane {

class UnflushedFiles final : public FileSystem {
public:
  explicit UnflushedFiles(FileSystem& files) : files_(files) {}

  bool sync(int) override { return true; }
  bool syncFolder(const std::string&) override { return true; }

  int open(const std::string& path, FileMode mode) override { return files_.open(path, mode); }
  int createUnique(const std::string& folder, std::string& path) override { return files_.createUnique(folder, path); }
  bool close(int descriptor) override { return files_.close(descriptor); }
  std::optional<FileIdentity> identity(int descriptor) override { return files_.identity(descriptor); }
  std::optional<FileIdentity> identity(const std::string& path) override { return files_.identity(path); }
  std::optional<FileStatus> statusAt(const std::string& path) override { return files_.statusAt(path); }
  std::optional<FileStatus> status(int descriptor) override { return files_.status(descriptor); }
  uint32_t userId() override { return files_.userId(); }
  std::optional<unsigned> permissions(const std::string& path) override { return files_.permissions(path); }
  bool setPermissions(int descriptor, unsigned permissions) override {
    return files_.setPermissions(descriptor, permissions);
  }
  long readAt(int descriptor, uint64_t offset, std::span<uint8_t> out) override {
    return files_.readAt(descriptor, offset, out);
  }
  long writeAt(int descriptor, uint64_t offset, std::span<const uint8_t> data) override {
    return files_.writeAt(descriptor, offset, data);
  }
  bool truncate(int descriptor, uint64_t length) override { return files_.truncate(descriptor, length); }
  bool tryLock(int descriptor, FileLock kind) override { return files_.tryLock(descriptor, kind); }
  bool tryLockRange(int descriptor, FileLock kind, uint64_t start, uint64_t length) override {
    return files_.tryLockRange(descriptor, kind, start, length);
  }
  std::optional<uint64_t> rangeLockedByOther(int descriptor, uint64_t start, uint64_t length) override {
    return files_.rangeLockedByOther(descriptor, start, length);
  }
  int64_t processId() override { return files_.processId(); }
  bool remove(const std::string& path) override { return files_.remove(path); }
  bool removeFolder(const std::string& path) override { return files_.removeFolder(path); }
  std::optional<std::vector<std::string>> folderNames(const std::string& path) override {
    return files_.folderNames(path);
  }
  bool rename(const std::string& from, const std::string& to) override { return files_.rename(from, to); }
  std::string followLinks(const std::string& path) override { return files_.followLinks(path); }
  bool makePrivateFolder(const std::string& path) override { return files_.makePrivateFolder(path); }
  std::optional<std::string> canonicalPath(const std::string& path) override { return files_.canonicalPath(path); }
  std::optional<std::string> linkTarget(const std::string& path) override { return files_.linkTarget(path); }
  std::string absolutePath(const std::string& path) override { return files_.absolutePath(path); }
  bool makeFolders(const std::string& path) override { return files_.makeFolders(path); }
  std::optional<std::vector<std::string>> folderEntries(const std::string& folder) override {
    return files_.folderEntries(folder);
  }
  std::optional<int64_t> processStart(int64_t process) override { return files_.processStart(process); }

private:
  FileSystem& files_;
};

}  // namespace tolvane
