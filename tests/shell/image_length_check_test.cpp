// The warning at start-up about an image whose length is not one the editor expects.
#include "shell/start_up.h"
#include "shell_fixture.h"

namespace tolvane {

namespace {

// Expected lengths are one to four times 0x100000 bytes plus a 0x200 byte header. The table then
// looks for the part of the text that fits each other length: 0x80000 is 16 banks of 0x8000 with
// nothing over, so a header is missing, while 0x100300 leaves 0x100 bytes over after one.
TEST(ImageLengthWarning, OnlyTheBaseImageAndItsExpansionsAreExpected) {
  for (uint64_t length : {0x100200u, 0x200200u, 0x300200u, 0x400200u})
    EXPECT_FALSE(imageLengthWarning("game.bin", length)) << length;
  const struct {
    uint64_t length;
    const char* says;
  } warned[] = {
      {0x100000, "whole number of 32 KiB banks: it has no 512-byte header"},
      {0x80000, "tolvane-cli add-header game.bin game-with-header.bin"},
      {0x100300, "It may be damaged or not an image of the game"},
      {0x500200, "once expanded"},
      {0, "The image is 0 (0x0) bytes long"},
  };
  for (const auto& w : warned) {
    std::optional<std::string> text = imageLengthWarning("game.bin", w.length);
    ASSERT_TRUE(text) << w.length;
    EXPECT_NE(text->find(w.says), std::string::npos) << *text;
  }
  // A quote inside a quoted shell word is written by closing the word, adding an escaped quote and
  // opening it again.
  std::optional<std::string> quoted = imageLengthWarning("/my games/it's.sfc", 0x100000);
  ASSERT_TRUE(quoted);
  EXPECT_NE(quoted->find("add-header '/my games/it'\\''s.sfc' '/my games/it'\\''s-with-header.sfc'"), std::string::npos)
      << *quoted;
}

TEST_F(ShellTest, StartUpWarnsOnceAboutAHeaderlessImageAndGoesOn) {
  // Without its first 0x200 bytes the image is 0x100000 long, the length the expected warning
  // below is built from.
  std::vector<uint8_t> headerless(image.bytes.begin() + 0x200, image.bytes.end());
  romPath = dir.write("game.bin", headerless);
  editor.platform = &platform;
  EXPECT_EQ(runEditor(editor, romPath), 0);
  ASSERT_FALSE(platform.boxes.empty());
  EXPECT_EQ(platform.boxes[0].caption, "Warning");
  EXPECT_EQ(platform.boxes[0].icon, Icon::Warning);
  EXPECT_EQ(platform.boxes[0].owner, WindowId::None);
  EXPECT_EQ(platform.boxes[0].text, *imageLengthWarning(romPath, 0x100000));
  EXPECT_EQ(readFile(romPath), headerless);
}

}  // namespace

}  // namespace tolvane
