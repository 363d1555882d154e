/*
 * Checks how level names are read and how a guarded write protects an image file. Each guarded
 * write gets a callback that changes the opened image and returns an empty string on success or
 * the reason it failed. The tests compare the returned status with the bytes left in the image and
 * its .bak copy, each in its own temporary folder.
 */
#include <gtest/gtest.h>

#include "rom/guarded_write.h"
#include "rom/image_journal.h"
#include "rom/level_names.h"
#include "support/synthetic_image.h"
#include "support/test_files.h"

namespace tolvane {

TEST(LevelNames, NamesAndNumbersInAnyCaseAndBase) {
  const struct {
    const char* text;
    // Levels run from 0 to 10, and "levelN" gives N + 1, so "level8" is 9. "level9" would give 10,
    // which belongs to "final", and is refused. "000000003" is refused although its value is in
    // range.
    std::optional<int> level;
  } cases[] = {{"world", 0}, {"CAVES", 1}, {"Level1", 2}, {"level8", 9}, {"final", 10}, {"0", 0}, {"10", 10},
               {"0xA", 10},  {"0X0a", 10}, {"11", {}},    {"0x", {}},    {"level9", {}}, {"", {}}, {"-1", {}},
               {" 3", {}},   {"000000003", {}}};
  for (const auto& c : cases) EXPECT_EQ(levelFromName(c.text), c.level) << c.text;
}

TEST(GuardedWrite, BacksUpThenWritesOnceThroughTheJournal) {
  TempDir dir;
  std::vector<uint8_t> bytes(0x20000, 0x11);
  std::string image = dir.write("game.bin", bytes);
  GuardedWrite result = writeImageGuarded(testFiles(), image, [](ImageFile& opened) {
    ImageChanges changes;
    changes.writes.push_back({0x1000, {0x22, 0x33}});
    return writeImageChanges(opened, changes) == ImageStatus::Done ? std::string() : std::string("refused");
  });
  EXPECT_TRUE(result.written()) << result.reason;
  // Compared before bytes takes the change below: the backup must hold the image as it was before
  // the write.
  EXPECT_EQ(readFile(dir.file("game.bin.bak")), bytes);
  bytes[0x1000] = 0x22, bytes[0x1001] = 0x33;
  EXPECT_EQ(readFile(image), bytes);
}

TEST(GuardedWrite, RefusesAWaitingJournalAndReportsAFailedChange) {
  TempDir dir;
  std::vector<uint8_t> bytes(0x20000, 0x11);
  std::string image = dir.write("game.bin", bytes);
  GuardedWrite failed = writeImageGuarded(testFiles(), image, [](ImageFile&) { return std::string("no room"); });
  EXPECT_EQ(failed.status, GuardedWriteStatus::WriteFailed);
  EXPECT_EQ(failed.reason, "no room");

  // A one-byte backup serves as a marker: a new backup would replace it with 0x20000 bytes.
  dir.write("game.bin.bak", {1});
  dir.write(std::filesystem::path(journalPathFor(testFiles(), image)).filename().string(), {1, 2, 3});
  bool called = false;
  GuardedWrite refused = writeImageGuarded(testFiles(), image, [&](ImageFile&) {
    called = true;
    return std::string();
  });
  EXPECT_EQ(refused.status, GuardedWriteStatus::JournalPending);
  EXPECT_NE(refused.reason.find("did not finish"), std::string::npos) << refused.reason;
  EXPECT_FALSE(called);
  EXPECT_EQ(readFile(dir.file("game.bin.bak")), std::vector<uint8_t>{1}) << "no backup of a half-written image";
  EXPECT_EQ(readFile(image), bytes);
}

TEST(GuardedWrite, AHeldClaimWritesOnlyWhileItIsOnTheFileAtThePath) {
  TempDir dir;
  std::vector<uint8_t> bytes(0x20000, 0x11);
  std::string image = dir.write("game.bin", bytes);
  ImageClaimResult claim = ImageClaim::take(testFiles(), image);
  ASSERT_TRUE(claim.claim);
  auto write = [](ImageFile& opened) {
    ImageChanges changes;
    changes.writes.push_back({0x1000, {0x22}});
    return writeImageChanges(opened, changes) == ImageStatus::Done ? std::string() : std::string("refused");
  };
  // The claim is held, so a write that does not pass it is turned away, even within the same
  // process.
  EXPECT_EQ(writeImageGuarded(testFiles(), image, write).status, GuardedWriteStatus::ClaimedByEditor);
  GuardedWrite held = writeImageGuarded(testFiles(), image, *claim.claim, write);
  EXPECT_TRUE(held.written()) << held.reason;
  EXPECT_EQ(readFile(image)[0x1000], 0x22);

  dir.write("other.bin", bytes);
  // The rename puts another file at the path while the claim stays on the old one. The new file
  // has 0x11 at 0x1000, so a stray write of 0x22 would show.
  ASSERT_EQ(std::rename(dir.file("other.bin").c_str(), image.c_str()), 0);
  GuardedWrite replaced = writeImageGuarded(testFiles(), image, *claim.claim, write);
  EXPECT_EQ(replaced.status, GuardedWriteStatus::FileReplaced);
  EXPECT_EQ(readFile(image), bytes) << "the file put in its place is not written";
}

}  // namespace tolvane
