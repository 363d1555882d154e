/*
 * Checks that backing up an image either puts a whole copy beside it, under its name with .bak
 * added, or leaves what was there alone. Failed copies are forced with a file size limit smaller
 * than the image. Each test then lists the folder, which would show a temporary copy left behind.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_files.h"
#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/synthetic_image.h"

namespace tolvane {

TEST(ImageBackup, CopiesTheImageBesideItAndReplacesAnOlderCopy) {
  TempDir dir;
  std::vector<uint8_t> image(0x30000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7);
  std::string path = dir.write("game image.bin", image);
  dir.write("game image.bin.bak", {1, 2, 3});
  EXPECT_EQ(backupImage(testFiles(), path), BackupStatus::Done);
  EXPECT_EQ(readFile(dir.file("game image.bin.bak")), image);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"game image.bin", "game image.bin.bak"}));
}

TEST(ImageBackup, ACopyThatCannotBeMadeLeavesTheOlderBackup) {
  TempDir dir;
  std::string path = dir.write("game.bin", std::vector<uint8_t>(0x20000, 0x5A));
  dir.write("game.bin.bak", {9, 9});
  {
    // Half the image's 0x20000 bytes, so the copy cannot be completed; the block ends the limit
    // before the checks that follow.
    FileSizeLimit limit(0x10000);
    EXPECT_EQ(backupImage(testFiles(), path), BackupStatus::CopyFailed);
  }
  EXPECT_EQ(readFile(dir.file("game.bin.bak")), (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(dir.names(), (std::set<std::string>{"game.bin", "game.bin.bak"})) << "no temporary copy is left";
  EXPECT_EQ(backupImage(testFiles(), dir.file("missing.bin")), BackupStatus::ImageUnreadable);
}

TEST(ImageBackup, AFileSizeLimitFailsTheCopyInsteadOfEndingTheProgram) {
  // As the programs start: the limit's signal at its default, which would end the process at the first write
  // past the limit, until the file layer is set up.
  TempDir dir;
  std::string path = dir.write("game.bin", std::vector<uint8_t>(0x20000, 0x5A));
  // Run in a child because the signal setting and the limit belong to the whole process, and a
  // lowered hard limit cannot be raised again without privilege.
  int status = runInChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    reportFileSizeLimitAsFailedWrites();
    rlimit limited{0x10000, 0x10000};
    setrlimit(RLIMIT_FSIZE, &limited);
    // _exit skips the test program's own cleanup, which the child would otherwise repeat, and
    // hands the outcome to the parent.
    _exit(backupImage(testFiles(), path) == BackupStatus::CopyFailed ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.names(), std::set<std::string>{"game.bin"}) << "no temporary copy is left";
}

}  // namespace tolvane
