/*
 * Checks that an image can be claimed once at a time, with the claim tied to the file itself and
 * not to the path that names it. The first claim is held in its result object while the other
 * attempts, a write and a read run. Resetting it frees the image for a new claim.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "support/test_files.h"
#include "rom/image_journal.h"
#include "support/synthetic_image.h"

namespace tolvane {

TEST(ImageClaim, OneClaimPerFileWhicheverPathReachesItAndReadsAndWritesGoOn) {
  TempDir dir;
  std::string path = dir.write("image.bin", std::vector<uint8_t>(0x1000, 0x11));
  std::filesystem::create_symlink(path, dir.file("linked.bin"));
  std::filesystem::create_hard_link(path, dir.file("same.bin"));
  ImageClaimResult first = ImageClaim::take(testFiles(), path);
  ASSERT_EQ(first.status, ImageClaim::Status::Claimed);
  // The symbolic link and the hard link lead to the same file under other path strings, and even
  // the process that holds the claim is refused a second one.
  for (const char* name : {"image.bin", "linked.bin", "same.bin"}) {
    ImageClaimResult second = ImageClaim::take(testFiles(), dir.file(name));
    EXPECT_EQ(second.status, ImageClaim::Status::ClaimedByOther) << name;
    EXPECT_EQ(second.otherProcess, getpid()) << name;
    EXPECT_FALSE(second.claim) << name;
  }
  // The claim leaves the whole-file locks of each read and write alone.
  const uint8_t data[2] = {7, 8};
  EXPECT_TRUE(writeImage(testFiles(), path, 0x200, data));
  uint8_t out[2] = {};
  EXPECT_EQ(readImage(testFiles(), dir.file("same.bin"), 0x200, out), 2u);
  EXPECT_EQ(out[1], 8);

  first.claim.reset();
  EXPECT_EQ(ImageClaim::take(testFiles(), dir.file("same.bin")).status, ImageClaim::Status::Claimed);
}

}  // namespace tolvane
