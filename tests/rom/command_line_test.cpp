/*
 * Checks how the editor turns its command line into an image path and which paths it accepts. The
 * tests are independent: one takes the argument text from a raw line, one parses a list of words,
 * and the other two try paths on disk and the length limit. Quotes and trailing blanks stay part
 * of a path instead of being stripped.
 */
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "shell/start_up.h"
#include "shell/editor.h"
#include "support/synthetic_image.h"

namespace tolvane {

// The argument starts at the first non-blank after the first run of blanks; a tab does not count
// as a blank and quotes have no effect. In the quoted row the first blank is the one in Program
// Files, so the result begins at Files.
TEST(CommandLine, ArgumentTextFollowsTheBlankRule) {
  struct Case { const char* line; const char* argument; };
  const Case cases[] = {
      {"editor.exe game.bin", "game.bin"},
      {"editor.exe   game.bin  ", "game.bin  "},
      {"editor.exe", ""},
      {"editor.exe    ", ""},
      {"editor.exe\tgame.bin", ""},
      {"\"C:\\Program Files\\editor.exe\" game.bin", "Files\\editor.exe\" game.bin"},
      {"editor.exe \"my game.bin\"", "\"my game.bin\""},
  };
  for (const Case& c : cases) EXPECT_EQ(argumentText(c.line), c.argument) << c.line;
}

// The first "--" ends the window system's options and is dropped; a later one is an ordinary word,
// so "--", "a", "--", "b" gives the path "a -- b".
TEST(CommandLine, WordsAreJoinedWithSingleBlanksAndOnlyALoneOptionAsksForHelpOrVersion) {
  using Words = std::vector<std::string>;
  const struct {
    Words words;
    CommandLineRequest request;
    std::string imagePath;
    Words windowSystemOptions = {};
  } cases[] = {
      {{}, CommandLineRequest::Edit, ""},
      {{"game.bin"}, CommandLineRequest::Edit, "game.bin"},
      {{"my", "game.bin"}, CommandLineRequest::Edit, "my game.bin"},
      {{"a", "b", "c d"}, CommandLineRequest::Edit, "a b c d"},
      {{"--help"}, CommandLineRequest::Help, ""},
      {{"--version"}, CommandLineRequest::Version, ""},
      {{"./--help"}, CommandLineRequest::Edit, "./--help"},
      {{"--help", "me.bin"}, CommandLineRequest::Edit, "--help me.bin"},
      // Words that look like Qt's options are part of the path; Qt's own go before "--".
      {{"my", "-reverse", "game.bin"}, CommandLineRequest::Edit, "my -reverse game.bin"},
      {{"-style", "fusion", "--", "my", "game.bin"}, CommandLineRequest::Edit, "my game.bin", {"-style", "fusion"}},
      {{"--", "-reverse.bin"}, CommandLineRequest::Edit, "-reverse.bin"},
      {{"-reverse", "--"}, CommandLineRequest::Edit, "", {"-reverse"}},
      {{"--", "a", "--", "b"}, CommandLineRequest::Edit, "a -- b"},
  };
  for (const auto& c : cases) {
    CommandLine line = parseCommandLine(c.words);
    EXPECT_EQ(line.request, c.request) << ::testing::PrintToString(c.words);
    EXPECT_EQ(line.imagePath, c.imagePath) << ::testing::PrintToString(c.words);
    EXPECT_EQ(line.windowSystemOptions, c.windowSystemOptions) << ::testing::PrintToString(c.words);
  }
  EXPECT_NE(editorUsage().find("usage: tolvane-editor [IMAGE]"), std::string::npos);
}

TEST(CommandLine, ValidMeansOpensForReadingAndWriting) {
  TempDir dir;
  std::string path = dir.write("game.bin", {1, 2, 3});
  EXPECT_TRUE(romPathIsValid(testFiles(), path));
  EXPECT_FALSE(romPathIsValid(testFiles(), path + "  "));
  EXPECT_FALSE(romPathIsValid(testFiles(), "\"" + path + "\""));
  EXPECT_FALSE(romPathIsValid(testFiles(), dir.file("missing.bin")));
  EXPECT_FALSE(romPathIsValid(testFiles(), dir.path().string()));
  EXPECT_FALSE(romPathIsValid(testFiles(), ""));
  // Trying the path for write access must leave the content as it was.
  EXPECT_EQ(readFile(path), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(CommandLine, PathsLongerThanTheFieldAreRefusedNotCut) {
  // A result that tests false means no problem: the longest length still passes, and one more
  // character does not.
  EXPECT_FALSE(romPathProblem(std::string(RomPathMaxLength, 'a')));
  auto problem = romPathProblem(std::string(RomPathMaxLength + 1, 'a'));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("256 characters"), std::string::npos) << *problem;
}

}  // namespace tolvane
