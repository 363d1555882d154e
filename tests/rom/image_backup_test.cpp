#include <gtest/gtest.h>

#include "rom/image_file.h"
#include "support/file_size_limit.h"
#include "support/synthetic_image.h"

namespace tolvane {

TEST(ImageBackup, CopiesTheImageBesideItAndReplacesAnOlderCopy) {
  TempDir dir;
  std::vector<uint8_t> image(0x30000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7);
  std::string path = dir.write("game image.bin", image);
  dir.write("game image.bin.bak", {1, 2, 3});
  EXPECT_EQ(backupImage(path), BackupStatus::Done);
  EXPECT_EQ(readFile(dir.file("game image.bin.bak")), image);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"game image.bin", "game image.bin.bak"}));
}

TEST(ImageBackup, ACopyThatCannotBeMadeLeavesTheOlderBackup) {
  TempDir dir;
  std::string path = dir.write("game.bin", std::vector<uint8_t>(0x20000, 0x5A));
  dir.write("game.bin.bak", {9, 9});
  {
    FileSizeLimit limit(0x10000);
    EXPECT_EQ(backupImage(path), BackupStatus::CopyFailed);
  }
  EXPECT_EQ(readFile(dir.file("game.bin.bak")), (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(dir.names(), (std::set<std::string>{"game.bin", "game.bin.bak"})) << "no temporary copy is left";
  EXPECT_EQ(backupImage(dir.file("missing.bin")), BackupStatus::ImageUnreadable);
}

}  // namespace tolvane
