// The one rule of every file a verb writes: never an image an editor holds, an input or a settings file, through
// a link only when the user made it, and a clear refusal for a folder, a missing folder or a link to nothing.
#include <filesystem>
#include <sys/stat.h>

#include "cli_fixture.h"
#include "rom/image_journal.h"
#include "support/child_process.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

class OutputRule : public ::testing::Test {
protected:
  TempDir dir;
  std::string demo = dir.file("demo.bin");
  std::string other = dir.file("other.bin");
  std::string patch = dir.file("edits.ips");
  std::vector<uint8_t> demoBytes;
  OutputRule() {
    EXPECT_EQ(runCli({"make-demo", q(demo)}).status, 0);
    demoBytes = readFile(demo);
    std::vector<uint8_t> changed = demoBytes;
    changed[0x52D42] ^= 0xFF;
    dir.write("other.bin", changed);
    EXPECT_EQ(runCli({"patch", "create", q(demo), q(other), q(patch)}).status, 0);
  }

  // Every verb that writes a file other than the image it changes, with OUT (named so that its suffix passes).
  std::vector<QStringList> writers(const std::string& png, const std::string& ips, const std::string& bin,
                                   const std::string& tmx) const {
    return {{"sheet", q(other), "0", "tiles", q(png)},
            {"room-image", q(other), "0", "0x77", q(png)},
            {"level-image", q(other), "0", q(png)},
            {"map-image", q(other), "0", q(png)},
            {"diff-image", q(other), q(other), "0", q(png)},
            {"patch", "create", q(other), q(demo + ".copy"), q(ips)},
            {"patch", "apply", q(other), q(patch), q(bin)},
            {"add-header", q(other), q(bin)},
            {"make-demo", q(bin), "--force"},
            {"export-tmx", q(other), "0", q(tmx)}};
  }
};

}  // namespace

TEST_F(OutputRule, NoVerbWritesThroughALinkIntoAnImageThatAnEditorHolds) {
  dir.write("demo.bin.copy", demoBytes);
  // `ln -s demo.bin img.png` (and the like for each verb's suffix, and a sheet of the map) with an editor on demo.bin.
  for (const char* name : {"img.png", "img.ips", "img.bin", "map-tiles.png"})
    std::filesystem::create_symlink("demo.bin", dir.file(name));
  struct stat before {};
  ASSERT_EQ(stat(demo.c_str(), &before), 0);
  ImageClaimResult editor = ImageClaim::take(testFiles(), demo);
  ASSERT_EQ(editor.status, ImageClaim::Status::Claimed);
  for (const QStringList& arguments :
       writers(dir.file("img.png"), dir.file("img.ips"), dir.file("img.bin"), dir.file("map.tmx"))) {
    CliResult run = runCli(arguments);
    EXPECT_TRUE(refused(run, 1, "was not written: an editor (process")) << arguments.join(' ').toStdString();
    struct stat now {};
    ASSERT_EQ(stat(demo.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, before.st_ino) << arguments.join(' ').toStdString();
    EXPECT_EQ(readFile(demo), demoBytes) << arguments.join(' ').toStdString();
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("map.tmx"))) << "no output of a refused export is written";
}

TEST_F(OutputRule, EachWriterRefusesWhatMayNotBeReplaced) {
  dir.write("demo.bin.copy", demoBytes);
  std::filesystem::create_directory(dir.file("folder"));
  for (const char* name : {"folder.png", "folder.ips", "folder.bin", "folder-tiles.png"})
    std::filesystem::create_directory(dir.file(name));
  for (const char* name : {"nothing.png", "nothing.ips", "nothing.bin", "nothing-tiles.png"})
    std::filesystem::create_symlink(dir.file("gone/nothing"), dir.file(name));
  for (const char* name : {"input.png", "input.ips", "input.bin", "input-tiles.png"})
    std::filesystem::create_hard_link(other, dir.file(name));
  struct Case {
    std::string stem;
    std::string naming;
    bool ofMakeDemo;  // make-demo makes its folder and has no input
  };
  const Case cases[] = {
      {"folder", "is a folder, not a regular file", true},
      {"missing/out", "' does not exist; nothing was written", false},
      {"nothing", "is a link to a file that does not exist", true},
      {"input", "is the same file as the input '" + other + "'", false},
  };
  for (const Case& c : cases)
    for (const QStringList& arguments : writers(dir.file(c.stem + ".png"), dir.file(c.stem + ".ips"),
                                                dir.file(c.stem + ".bin"), dir.file(c.stem + ".tmx")))
      if (c.ofMakeDemo || arguments[0] != "make-demo")
        EXPECT_TRUE(refused(runCli(arguments), 1, c.naming)) << arguments.join(' ').toStdString();
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  EXPECT_EQ(readFile(demo), demoBytes);
}

TEST_F(OutputRule, ALinkIsFollowedOnlyWhenTheUserMadeIt) {
  // A shared sticky folder, where another user plants `out.png -> notes.txt` of the user's own.
  std::string shared = dir.file("shared");
  std::filesystem::create_directory(shared);
  std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  const std::vector<uint8_t> notes(400, 'n');
  std::string victim = dir.write("notes.txt", notes);
  std::optional<std::string> planted = runAsOtherUser([&] {
    std::string said;
    for (const char* name : {"out.png", "out.ips", "out.bin", "out-tiles.png"}) {
      std::error_code error;
      std::filesystem::create_symlink(victim, shared + "/" + name, error);
      if (error) said += error.message();
    }
    return said;
  });
  ASSERT_EQ(planted, "") << "the child could not plant the links as user " << OtherUser;
  dir.write("demo.bin.copy", demoBytes);
  const std::string foreign = "' is a link made by another user (user id 65534), which is not followed";
  for (const QStringList& arguments :
       writers(shared + "/out.png", shared + "/out.ips", shared + "/out.bin", shared + "/out.tmx"))
    EXPECT_TRUE(refused(runCli(arguments), 1, foreign)) << arguments.join(' ').toStdString();
  EXPECT_EQ(readFile(victim), notes);

  // Nor through a link of the user's own that leads to one of them.
  std::string mine = dir.file("mine.png");
  std::filesystem::create_symlink(shared + "/out.png", mine);
  EXPECT_TRUE(refused(runCli({"sheet", q(other), "0", "tiles", q(mine)}), 1,
                      "'" + mine + "' leads to '" + shared + "/out.png', a link made by another user (user id 65534)"));
  EXPECT_EQ(readFile(victim), notes);

  // The user's own link is followed: the file it names takes the picture, and the link stays.
  std::string own = dir.file("own.png");
  std::filesystem::create_symlink(victim, own);
  CliResult run = runCli({"sheet", q(other), "0", "tiles", q(own)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(own));
  EXPECT_EQ(pngDepthAndColourType(victim).first, 8);
}

}  // namespace tolvane
