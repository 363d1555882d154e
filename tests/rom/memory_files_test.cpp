#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rom/file_handle.h"
#include "rom/image_journal.h"
#include "support/memory_files.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

std::string text(const FileHandle& file, size_t count) {
  std::vector<uint8_t> bytes(count);
  bytes.resize(file.readAt(0, bytes));
  std::string shown;
  for (uint8_t byte : bytes) shown += byte ? char(byte) : '.';
  return shown;
}

std::span<const uint8_t> bytesOf(const char* text) {
  return {reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text)};
}

// The file functions' steps that the editor's writes take, each outcome written down, in folder of whichever
// file system is in place.
std::vector<std::string> steps(const std::string& folder) {
  std::vector<std::string> seen;
  auto note = [&](const std::string& what, auto outcome) { seen.push_back(what + ": " + std::to_string(outcome)); };
  std::string path = folder + "/a.bin", other = folder + "/b.bin";
  note("read a missing file", FileHandle::open(path, FileMode::Read).has_value());
  note("read-write a missing file", FileHandle::open(path, FileMode::ReadWrite).has_value());
  std::optional<FileHandle> a = FileHandle::open(path, FileMode::CreateExclusive);
  note("create it", a.has_value());
  note("create it again", FileHandle::open(path, FileMode::CreateExclusive).has_value());
  note("write", a->writeAt(0, bytesOf("abc")));
  note("write past the end", a->writeAt(5, bytesOf("xy")));
  seen.push_back("holds " + text(*a, 16));
  note("length", a->identity()->length);
  note("cut", a->truncate(4) && a->sync());
  seen.push_back("holds " + text(*a, 16));
  std::optional<FileHandle> reader = FileHandle::open(path, FileMode::Read);
  note("a reader writes", reader->writeAt(0, bytesOf("z")));
  note("a reader cuts", reader->truncate(0));
  note("same file", reader->identity()->sameFile(*fileIdentity(path)));
  note("open or create keeps it", FileHandle::open(path, FileMode::OpenOrCreate)->identity()->length);

  // Locks of two open files of one file, as flock takes them.
  note("shared", reader->lock(FileLock::Shared, 0));
  note("exclusive beside a shared one", a->lock(FileLock::Exclusive, 0));
  note("shared beside a shared one", a->lock(FileLock::Shared, 0));
  reader->close();
  note("exclusive once the other is closed", a->lock(FileLock::Exclusive, 0));
  note("shared beside an exclusive one", FileHandle::open(path, FileMode::Read)->lock(FileLock::Shared, 0));
  note("a closed file locks", reader->lock(FileLock::Shared, 0));

  // Names: renamed over another file, removed while still open, replaced whole, made unique.
  FileIdentity before = *a->identity();
  note("rename a missing file", renameFile(other + ".none", other));
  note("put b", FileHandle::open(other, FileMode::CreateExclusive)->writeAt(0, bytesOf("bbb")));
  note("rename over b", renameFile(path, other));
  note("a is gone", !fileIdentity(path).has_value());
  note("b is a", fileIdentity(other)->sameFile(before));
  note("remove b", removeFile(other));
  note("remove it again", removeFile(other));
  seen.push_back("the open file still holds " + text(*a, 16));
  note("replace a missing file", replaceFileContent(path, bytesOf("new")));
  FileIdentity replaced = *fileIdentity(path);
  note("replace it", replaceFileContent(path, bytesOf("newer")));
  note("a new file", !fileIdentity(path)->sameFile(replaced));
  seen.push_back("holds " + text(*FileHandle::open(path, FileMode::Read), 16));
  std::optional<TemporaryFile> first = createTemporaryFile(folder), second = createTemporaryFile(folder);
  note("temporary files", first && second && first->path != second->path && folderOf(first->path) == folder);
  note("journal beside it", journalPathFor(path) == path + ".journal");
  return seen;
}

}  // namespace

TEST(MemoryFiles, TakeEveryStepOfTheFileFunctionsAsTheSystemsFilesDo) {
  TempDir dir;
  std::vector<std::string> system = steps(dir.path().string());
  MemoryFiles memory;
  setFileSystem(&memory);
  std::vector<std::string> held = steps("/held");
  setFileSystem(nullptr);
  EXPECT_EQ(held, system);
  EXPECT_EQ(memory.find("/held/a.bin")->bytes, std::vector<uint8_t>({'n', 'e', 'w', 'e', 'r'}));
  // Nothing of it reached the process's own files.
  EXPECT_FALSE(fileIdentity("/held/a.bin").has_value());
}

}  // namespace tolvane
