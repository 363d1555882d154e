#include "support/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace tolvane {

namespace {

// The device number every file held in memory reports.
constexpr uint64_t MemoryDevice = 0x6D656D;

}  // namespace

std::shared_ptr<MemoryFiles::File> MemoryFiles::make(std::span<const uint8_t> bytes) {
  auto file = std::make_shared<File>();
  file->bytes.assign(bytes.begin(), bytes.end());
  file->inode = nextInode_++;
  file->modified = ++clock_;
  return file;
}

// Descriptors opened on an earlier file at this path keep that file and its bytes; just the name
// moves to the new one, which has a new inode.
std::shared_ptr<MemoryFiles::File> MemoryFiles::put(const std::string& path, std::span<const uint8_t> bytes) {
  return names_[path] = make(bytes);
}

MemoryFiles::File* MemoryFiles::find(const std::string& path) {
  auto named = names_.find(path);
  return named == names_.end() ? nullptr : named->second.get();
}

// The pointer leads into opened_ and stays valid until that descriptor is closed, because a map
// does not move its entries.
MemoryFiles::Opened* MemoryFiles::opened(int descriptor) {
  auto open = opened_.find(descriptor);
  if (open != opened_.end()) return &open->second;
  errno = EBADF;
  return nullptr;
}

FileIdentity MemoryFiles::identityOf(const File& file) const {
  return FileIdentity{MemoryDevice, file.inode, file.bytes.size(), file.modified, true};
}

int MemoryFiles::open(const std::string& path, FileMode mode) {
  auto named = names_.find(path);
  bool creates = mode == FileMode::CreateExclusive || mode == FileMode::OpenOrCreate;
  if (named != names_.end() && mode == FileMode::CreateExclusive) {
    errno = EEXIST;
    return -1;
  }
  if (named == names_.end()) {
    if (!creates) {
      errno = ENOENT;
      return -1;
    }
    // The new file starts empty, and its name stays even if the descriptor is closed without a
    // write.
    named = names_.emplace(path, make({})).first;
  }
  bool writable = mode != FileMode::Read && mode != FileMode::ReadNoLink;
  // Descriptor numbers count up and are not reused, so a closed one cannot come to mean another
  // file.
  opened_[nextDescriptor_] = Opened{named->second, writable, std::nullopt};
  return nextDescriptor_++;
}

int MemoryFiles::createUnique(const std::string& folder, std::string& path) {
  do {
    char name[16];
    std::snprintf(name, sizeof name, "%06u", unsigned(nextName_++ % 1000000));
    path = folder + "/.tolvane-1-" + name;
  } while (names_.count(path) != 0);
  return open(path, FileMode::CreateExclusive);
}

std::optional<std::vector<std::string>> MemoryFiles::folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::string prefix = folder + "/";
  for (const auto& [path, file] : names_)
    if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
      names.push_back(path.substr(prefix.size()));
  return names;
}

bool MemoryFiles::close(int descriptor) {
  if (!opened(descriptor)) return false;
  // Drops the descriptor's lock along with its share of the file, so closing also unlocks.
  opened_.erase(descriptor);
  return true;
}

std::optional<FileIdentity> MemoryFiles::identity(int descriptor) {
  Opened* open = opened(descriptor);
  if (!open) return std::nullopt;
  return identityOf(*open->file);
}

bool MemoryFiles::holdsNamesUnder(const std::string& path) const {
  auto after = names_.upper_bound(path + "/");
  return after != names_.end() && after->first.rfind(path + "/", 0) == 0;
}

std::optional<FileIdentity> MemoryFiles::identity(const std::string& path) {
  if (holdsNamesUnder(path)) return FileIdentity{0, 0, 0, 0, false, true};
  File* file = find(path);
  if (!file) {
    errno = ENOENT;
    return std::nullopt;
  }
  return identityOf(*file);
}

std::optional<FileStatus> MemoryFiles::statusAt(const std::string& path) {
  if (holdsNamesUnder(path)) return FileStatus{FileKind::Folder, OwnUser, 0700, 1, 0};
  File* file = find(path);
  if (!file) {
    errno = ENOENT;
    return std::nullopt;
  }
  return FileStatus{FileKind::Regular, OwnUser, file->permissions, 1, file->bytes.size()};
}

std::optional<FileStatus> MemoryFiles::status(int descriptor) {
  Opened* open = opened(descriptor);
  if (!open) return std::nullopt;
  return FileStatus{FileKind::Regular, OwnUser, open->file->permissions, 1, open->file->bytes.size()};
}

std::optional<unsigned> MemoryFiles::permissions(const std::string& path) {
  File* file = find(path);
  if (!file) return std::nullopt;
  return file->permissions;
}

bool MemoryFiles::setPermissions(int descriptor, unsigned permissions) {
  Opened* open = opened(descriptor);
  if (!open) return false;
  open->file->permissions = permissions;
  return true;
}

long MemoryFiles::readAt(int descriptor, uint64_t offset, std::span<uint8_t> out) {
  Opened* open = opened(descriptor);
  if (!open) return -1;
  const std::vector<uint8_t>& bytes = open->file->bytes;
  if (offset >= bytes.size()) return 0;
  // A read over the end comes back short: 8 bytes asked at offset 6 of a 10-byte file give 4, and
  // at offset 10 or later the result is 0.
  size_t count = std::min<uint64_t>(out.size(), bytes.size() - offset);
  std::copy_n(bytes.begin() + ptrdiff_t(offset), count, out.begin());
  return long(count);
}

long MemoryFiles::writeAt(int descriptor, uint64_t offset, std::span<const uint8_t> data) {
  Opened* open = opened(descriptor);
  if (!open) return -1;
  if (!open->writable) {
    errno = EBADF;
    return -1;
  }
  File& file = *open->file;
  // An empty write leaves the length, the modification time and the change list as they were, even
  // with an offset past the end.
  if (data.empty()) return 0;
  std::vector<uint8_t>& bytes = file.bytes;
  if (offset > bytes.size()) bytes.resize(offset);  // a gap reads as zeros
  // Splits the data into a part that overwrites and a part that extends. Writing 5 bytes at offset
  // 8 of a 10-byte file replaces 2, appends 3 and records the range (8, 13).
  size_t inside = std::min<uint64_t>(data.size(), bytes.size() - offset);
  std::copy_n(data.begin(), inside, bytes.begin() + ptrdiff_t(offset));
  bytes.insert(bytes.end(), data.begin() + ptrdiff_t(inside), data.end());
  file.changes.emplace_back(offset, offset + data.size());
  file.modified = ++clock_;
  return long(data.size());
}

bool MemoryFiles::truncate(int descriptor, uint64_t length) {
  Opened* open = opened(descriptor);
  if (!open) return false;
  if (!open->writable) {
    errno = EINVAL;
    return false;
  }
  // A length beyond the present end grows the file with zeros, as ftruncate does.
  open->file->bytes.resize(length);
  open->file->changes.emplace_back(length, UINT64_MAX);
  open->file->modified = ++clock_;
  return true;
}

bool MemoryFiles::sync(int descriptor) { return opened(descriptor) != nullptr; }

bool MemoryFiles::syncFolder(const std::string&) { return true; }

bool MemoryFiles::tryLock(int descriptor, FileLock kind) {
  Opened* open = opened(descriptor);
  if (!open) return false;
  // As flock: the locks of other open files of the same file stand in the way of an exclusive lock, and an
  // exclusive one stands in the way of any.
  for (auto& [other, entry] : opened_)
    if (other != descriptor && entry.file == open->file && entry.lock &&
        (kind == FileLock::Exclusive || *entry.lock == FileLock::Exclusive)) {
      errno = EWOULDBLOCK;
      return false;
    }
  open->lock = kind;
  return true;
}

std::optional<std::vector<std::string>> MemoryFiles::folderNames(const std::string& path) {
  std::vector<std::string> names;
  std::string prefix = path + "/";
  for (const auto& [name, file] : names_)
    if (name.starts_with(prefix) && name.find('/', prefix.size()) == std::string::npos)
      names.push_back(name.substr(prefix.size()));
  return names;
}

// Succeeds for a missing name too. Open descriptors go on reading and writing the file.
bool MemoryFiles::remove(const std::string& path) {
  names_.erase(path);
  return true;
}

bool MemoryFiles::rename(const std::string& from, const std::string& to) {
  auto named = names_.find(from);
  if (named == names_.end()) {
    errno = ENOENT;
    return false;
  }
  if (from == to) return true;
  // Takes a share of the file before the erase, which makes the iterator invalid and could
  // otherwise free the file. A file already named by the target loses that name.
  std::shared_ptr<File> file = named->second;
  names_.erase(named);
  names_[to] = std::move(file);
  return true;
}

std::optional<std::string> MemoryFiles::canonicalPath(const std::string& path) {
  if (find(path)) return path;
  errno = ENOENT;
  return std::nullopt;
}

bool MemoryFiles::tryLockRange(int, FileLock, uint64_t, uint64_t) {
  errno = ENOLCK;
  return false;
}

}  // namespace tolvane
