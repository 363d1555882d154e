// The temporaries that a writer killed part-way leaves behind (a copy of the image, a picture half made): each
// is named after the process that wrote it, so that the next write in the folder can tell one whose writer is
// gone from one that a running writer is still filling.
#include <charconv>

#include "rom/file_handle.h"

namespace tolvane {

namespace {

constexpr std::string_view TemporaryPrefix = ".tolvane-";

// The writer's process id in a name ".tolvane-PID-XXXXXX", or nothing for any other name.
std::optional<int64_t> writerOf(std::string_view name) {
  if (name.substr(0, TemporaryPrefix.size()) != TemporaryPrefix) return std::nullopt;
  name.remove_prefix(TemporaryPrefix.size());
  size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || name.size() - dash - 1 != 6) return std::nullopt;
  int64_t process = 0;
  auto [end, failed] = std::from_chars(name.data(), name.data() + dash, process);
  if (failed != std::errc() || end != name.data() + dash) return std::nullopt;
  return process;
}

}  // namespace

void removeStaleTemporaries(FileSystem& files, const std::string& folder) {
  std::optional<int64_t> ownStart = files.processStart(files.processId());
  std::optional<std::vector<std::string>> names = files.folderEntries(folder);
  if (!ownStart || !names) return;
  for (const std::string& name : *names) {
    std::optional<int64_t> writer = writerOf(name);
    if (!writer || *writer == files.processId()) continue;
    std::string path = folder + "/" + name;
    // Only a file of the user's own, made before this process started: one made since may be another writer's,
    // whose process this one cannot see (another process namespace sharing the folder).
    std::optional<FileStatus> standing = files.statusAt(path);
    std::optional<FileIdentity> identity = files.identity(path);
    if (!standing || standing->kind != FileKind::Regular || standing->owner != files.userId() || !identity ||
        identity->modifiedNanoseconds >= *ownStart)
      continue;
    // The writer is gone, or its id now belongs to a process that started after the file was last written.
    std::optional<int64_t> writerStart = files.processStart(*writer);
    // Not a step of the write that follows (no step observer sees it): what it removes belongs to no write.
    if (!writerStart || *writerStart > identity->modifiedNanoseconds) files.remove(path);
  }
}

}  // namespace tolvane
