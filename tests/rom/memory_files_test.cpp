/*
 * Runs one script of file operations twice, on the system's files and on files held in memory, and
 * compares the two transcripts. Steps add their labels and outcomes to the transcript, so the
 * system's behaviour is the reference and the script holds no expected values. The steps build on
 * each other: later ones use the files, handles and locks that earlier ones left, so moving one
 * can change what the rest report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "rom/file_handle.h"
#include "rom/image_journal.h"
#include "support/memory_files.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

// readAt returns the count it read and the vector is cut to that, so asking for 16 bytes of a
// shorter file shows just what it has. Zero bytes appear as dots: abc at 0 and xy at 5 read back
// as abc..xy.
std::string text(const FileHandle& file, size_t count) {
  std::vector<uint8_t> bytes(count);
  bytes.resize(file.readAt(0, bytes));
  std::string shown;
  for (uint8_t byte : bytes) shown += byte ? char(byte) : '.';
  return shown;
}

// A view without the terminating zero; it points into the given text, which has to outlive it.
std::span<const uint8_t> bytesOf(const char* text) {
  return {reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text)};
}

// The file functions' steps that the editor's writes take, each outcome written down, in folder of whichever
// file system is given.
std::vector<std::string> steps(FileSystem& files, const std::string& folder) {
  std::vector<std::string> seen;
  auto note = [&](const std::string& what, auto outcome) { seen.push_back(what + ": " + std::to_string(outcome)); };
  std::string path = folder + "/a.bin", other = folder + "/b.bin";
  note("read a missing file", FileHandle::open(files, path, FileMode::Read).has_value());
  note("read-write a missing file", FileHandle::open(files, path, FileMode::ReadWrite).has_value());
  std::optional<FileHandle> a = FileHandle::open(files, path, FileMode::CreateExclusive);
  note("create it", a.has_value());
  note("create it again", FileHandle::open(files, path, FileMode::CreateExclusive).has_value());
  note("write", a->writeAt(0, bytesOf("abc")));
  note("write past the end", a->writeAt(5, bytesOf("xy")));
  seen.push_back("holds " + text(*a, 16));
  note("length", a->identity()->length);
  // Four bytes keep abc and the first zero of the gap; the sync runs only if the cut succeeded.
  note("cut", a->truncate(4) && a->sync());
  seen.push_back("holds " + text(*a, 16));
  std::optional<FileHandle> reader = FileHandle::open(files, path, FileMode::Read);
  note("a reader writes", reader->writeAt(0, bytesOf("z")));
  note("a reader cuts", reader->truncate(0));
  note("same file", reader->identity()->sameFile(*fileIdentity(files, path)));
  note("open or create keeps it", FileHandle::open(files, path, FileMode::OpenOrCreate)->identity()->length);

  // Locks of two open files of one file, as flock takes them.
  note("shared", reader->lock(FileLock::Shared, 0));
  note("exclusive beside a shared one", a->lock(FileLock::Exclusive, 0));
  note("shared beside a shared one", a->lock(FileLock::Shared, 0));
  reader->close();
  note("exclusive once the other is closed", a->lock(FileLock::Exclusive, 0));
  // The handle is a temporary that closes at the end of the statement, so it holds no lock for
  // later steps.
  note("shared beside an exclusive one", FileHandle::open(files, path, FileMode::Read)->lock(FileLock::Shared, 0));
  note("a closed file locks", reader->lock(FileLock::Shared, 0));

  // Names: renamed over another file, removed while still open, replaced whole, made unique.
  FileIdentity before = *a->identity();
  note("rename a missing file", renameFile(files, other + ".none", other));
  note("put b", FileHandle::open(files, other, FileMode::CreateExclusive)->writeAt(0, bytesOf("bbb")));
  note("rename over b", renameFile(files, path, other));
  note("a is gone", !fileIdentity(files, path).has_value());
  // Identity goes with the file and not the name: b now names the file that was a before the
  // rename.
  note("b is a", fileIdentity(files, other)->sameFile(before));
  note("remove b", removeFile(files, other));
  note("remove it again", removeFile(files, other));
  // The file's last name is gone here, and the handle opened earlier still has to read its
  // content.
  seen.push_back("the open file still holds " + text(*a, 16));
  note("replace a missing file", replaceFileContent(files, path, bytesOf("new")));
  FileIdentity replaced = *fileIdentity(files, path);
  note("replace it", replaceFileContent(files, path, bytesOf("newer")));
  // Records whether replacing put a different file under the name or rewrote the old one in place.
  note("a new file", !fileIdentity(files, path)->sameFile(replaced));
  seen.push_back("holds " + text(*FileHandle::open(files, path, FileMode::Read), 16));
  std::optional<TemporaryFile> first = createTemporaryFile(files, folder), second = createTemporaryFile(files, folder);
  note("temporary files", first && second && first->path != second->path && folderOf(first->path) == folder);
  note("journal beside it", journalPathFor(files, path) == path + ".journal");
  return seen;
}

}  // namespace

TEST(MemoryFiles, TakeEveryStepOfTheFileFunctionsAsTheSystemsFilesDo) {
  TempDir dir;
  std::vector<std::string> system = steps(testFiles(), dir.path().string());
  MemoryFiles memory;
  std::vector<std::string> held = steps(memory, "/held");
  EXPECT_EQ(held, system);
  EXPECT_EQ(memory.find("/held/a.bin")->bytes, std::vector<uint8_t>({'n', 'e', 'w', 'e', 'r'}));
  // Nothing of it reached the process's own files.
  EXPECT_FALSE(fileIdentity(testFiles(), "/held/a.bin").has_value());
}

}  // namespace tolvane
