// The order of a journaled write's steps, seen through the file system's step observer: the journal reaches the
// device (with its folder entry) before the image is touched, and goes only once the image has. A kill cannot
// show a missing flush (the page cache outlives the process), so the order is checked step by step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/posix_files.h"
#include "rom/image_journal.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

// Each step named by what it does to which file; runs of writes to the image count as one.
std::vector<std::string> stepsOf(const std::vector<uint8_t>& before, const ImageChanges& changes) {
  TempDir dir;
  std::string path = dir.write("image.bin", before);
  PosixFiles files;
  uint64_t imageInode = files.identity(path)->inode;
  std::string journal = journalPathFor(files, path);
  std::vector<std::string> seen;
  files.setStepObserver([&](const FileStep& step) {
    auto on = [&](const char* what) {
      bool image = step.descriptor >= 0 ? files.identity(step.descriptor)->inode == imageInode : step.path == path;
      bool ofJournal = step.descriptor >= 0 ? !image : step.path == journal;
      return std::string(image ? "image " : ofJournal ? "journal " : "other ") + what;
    };
    std::string name;
    switch (step.kind) {
      case FileStepKind::Write: name = on("written"); break;
      case FileStepKind::Truncate: name = on("cut"); break;
      case FileStepKind::Flush: name = on("flushed"); break;
      case FileStepKind::FolderFlush: name = "folder flushed"; break;
      case FileStepKind::Remove: name = on("removed"); break;
      case FileStepKind::Rename: name = on("renamed"); break;
    }
    if (seen.empty() || seen.back() != name || name != "image written") seen.push_back(name);
  });
  std::optional<ImageFile> image = ImageFile::open(files, path);
  EXPECT_TRUE(image);
  EXPECT_EQ(writeImageChanges(*image, changes), ImageStatus::Done);
  return seen;
}

}  // namespace

TEST(JournalOrder, EveryWriteTakesItsStepsInTheDocumentedOrder) {
  std::vector<uint8_t> image = SyntheticImage::standard().bytes;
  std::vector<uint8_t> block(0x30000, 0xFF);
  ImageChanges written, appended, cut;
  written.writes = {{0x1000, {1, 2, 3}}, {0x8000, std::vector<uint8_t>(0x300, 7)}};
  appended.writes = {{0x1000, {9}}};
  appended.appended = block;
  cut.cutTo = image.size() - 0x200;
  const std::vector<std::string> before = {"journal written", "journal flushed", "folder flushed"};
  const std::vector<std::string> after = {"image flushed", "journal removed", "folder flushed"};
  struct Case {
    const char* name;
    const ImageChanges& changes;
    std::vector<std::string> image;
  };
  for (const Case& c : {Case{"writes", written, {"image written"}}, Case{"an append", appended, {"image written"}},
                        Case{"a cut", cut, {"image cut"}}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected = before;
    expected.insert(expected.end(), c.image.begin(), c.image.end());
    expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(stepsOf(image, c.changes), expected);
  }
}

}  // namespace tolvane
