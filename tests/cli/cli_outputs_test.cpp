/*
 * Runs tolvane-cli on a freshly made demo image and checks which files its writing verbs create,
 * replace or leave alone. Each fixture test has a temporary folder of its own with the image and
 * its settings file, whose bytes are kept in memory to compare after the runs. Most refusals go
 * through refused(), which wants the exit status, one stderr line with the expected words and an
 * empty stdout. Write failures are real ones, from a file size limit on the child or from
 * /dev/full. The last test needs no folder and looks at version and help text.
 */
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <sys/stat.h>

#include "cli_fixture.h"
#include "rom/image_journal.h"
#include "rom/layout.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

class CliOutputs : public ::testing::Test {
protected:
  // Has to stay the first member: members are initialised in order of declaration, and the two
  // paths below are built from it.
  TempDir dir;
  std::string demo = dir.file("demo.bin");
  // make-demo writes this file beside the image without being given its path.
  std::string settings = dir.file("tolme.dat");
  std::vector<uint8_t> demoBytes;
  std::vector<uint8_t> settingsBytes;
  // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor does not
  // allow that. After a failed make-demo the test body therefore still runs.
  CliOutputs() {
    EXPECT_EQ(runCli({"make-demo", q(demo)}).status, 0);
    demoBytes = readFile(demo);
    settingsBytes = readFile(settings);
  }
  // The files of the folder, to see that a failed write left nothing behind.
  QStringList files() const { return QDir(q(dir.path().string())).entryList(QDir::Files | QDir::System); }
};

// Every way of writing each picture verb's output into its own input.
std::vector<QStringList> pictureVerbs(const QString& image, const QString& out) {
  // OUT comes last in each list, and image and out are separate parameters so that a test can give
  // one file under two names.
  return {{"sheet", image, "0", "tiles", out},
          {"room-image", image, "0", "0x77", out},
          {"level-image", image, "2", out},
          {"map-image", image, "0", out}};
}

}  // namespace

// The name is judged before the file: demo itself ends in .bin and gets status 2, while hard.png,
// the same file under a fitting name, gets past that check and fails with status 1.
TEST_F(CliOutputs, AnOutputIsNeverTheImageNorItsSettingsFile) {
  // Named as pictures, so that what refuses them is the clash and not the name.
  std::filesystem::create_symlink(demo, dir.file("link.png"));
  // A hard link has a path of its own and no link to follow, so comparing resolved paths would not
  // find this clash; only the identity of the file does.
  std::filesystem::create_hard_link(demo, dir.file("hard.png"));
  std::filesystem::create_directory(dir.file("folder.png"));
  // Opening a pipe for writing blocks while nobody reads it. A verb that tried would hang until
  // runCli ends it and counts it as crashed, which refused() reports.
  mkfifo(dir.file("pipe.png").c_str(), 0600);
  struct Case {
    std::string out;
    int status;
    const char* naming;
  };
  const Case cases[] = {
      {demo, 2, "must end in .png"},
      {settings, 2, "must end in .png"},
      {dir.file("link.png"), 1, "is the same file as the input"},
      {dir.file("hard.png"), 1, "is the same file as the input"},
      {dir.file("folder.png"), 1, "not a regular file"},
      {dir.file("pipe.png"), 1, "not a regular file"},
  };
  for (const Case& c : cases)
    for (const QStringList& arguments : pictureVerbs(q(demo), q(c.out)))
      EXPECT_TRUE(refused(runCli(arguments), c.status, c.naming)) << arguments.join(' ').toStdString();
  // An image named as a picture, and OUT its own path through a folder that does not exist (which the system
  // does not pass either).
  std::string imageAsPicture = dir.file("image.png");
  // The input needs a .png name here, or OUT would be turned down for its ending. Tidied as text,
  // ./sub/../image.png becomes image.png, the input itself, but sub is never created and the
  // message has to name that step.
  std::filesystem::create_hard_link(demo, imageAsPicture);
  for (const QStringList& arguments : pictureVerbs(q(imageAsPicture), q(dir.file("./sub/../image.png"))))
    EXPECT_TRUE(refused(runCli(arguments), 1, "sub/..' of '")) << arguments.join(' ').toStdString();
  // Through a link neither settings file is written: the one beside the link nor the one beside the file it names.
  std::filesystem::create_directory(dir.file("elsewhere"));
  std::string linked = dir.file("elsewhere/image.bin");
  std::filesystem::create_symlink(demo, linked);
  for (const std::string& out : {settings, dir.file("elsewhere/tolme.dat")})
    EXPECT_TRUE(refused(runCli({"sheet", q(linked), "0", "tiles", q(out)}), 2, "must end in .png")) << out;
  // Compared once after all the runs, so a change made by any of them shows, though not which one
  // made it.
  EXPECT_EQ(readFile(demo), demoBytes);
  EXPECT_EQ(readFile(settings), settingsBytes);
  EXPECT_FALSE(QFileInfo::exists(q(dir.file("elsewhere/tolme.dat"))));
}

TEST_F(CliOutputs, AFailedWriteLeavesNoHalfFileAndTheOldOneAsItWas) {
  // A real write failure: no file of the program may grow past 100 bytes; every PNG here is larger.
  std::string out = dir.write("old.png", {1, 2, 3});
  // Taken once old.png exists, so the list must stay the same after each run: no file added and
  // none gone.
  QStringList before = files();
  for (const QStringList& arguments : pictureVerbs(q(demo), q(out))) {
    // The empty QString keeps stdout collected, and 100 is the size limit in bytes. Writing past
    // it raises SIGXFSZ, which ends a process by default; refused() rejects a crashed run, so the
    // program has to survive the signal and report the error itself.
    CliResult run = runCli(arguments, {QString(), 100});
    EXPECT_TRUE(refused(run, 1, "cannot write")) << arguments.join(' ').toStdString();
    EXPECT_EQ(readFile(out), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(files(), before) << "a temporary file was left behind";
  }
  // Here the target is new, so nothing at all may stand under its name afterwards. Whether the
  // folder made for it stays is not checked.
  EXPECT_TRUE(refused(runCli({"make-demo", q(dir.file("new/demo.bin"))}, {QString(), 100}), 1, "cannot write"));
  EXPECT_FALSE(QFileInfo::exists(q(dir.file("new/demo.bin"))));
  EXPECT_TRUE(refused(runCli({"add-header", q(demo), q(dir.file("headed.bin"))}, {QString(), 100}), 1,
                      "cannot write"));
  EXPECT_FALSE(QFileInfo::exists(q(dir.file("headed.bin"))));
}

TEST_F(CliOutputs, StandardOutputThatCannotBeWrittenIsAFailure) {
  for (const QStringList& arguments : {QStringList{"info", q(demo)}, QStringList{"room", q(demo), "0", "0x77"},
                                       QStringList{"--help"}, QStringList{"--version"}, QStringList{"room", "--help"},
                                       QStringList{"make-demo", q(dir.file("again/demo.bin"))}}) {
    // Every write to /dev/full fails for lack of space. Buffered text may meet that error only
    // when it is flushed, so a status of 0 chosen before the flush would be wrong.
    CliResult run = runCli(arguments, {QStringLiteral("/dev/full"), std::nullopt});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString();
    EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
  }
}

TEST_F(CliOutputs, MakeDemoMakesItsFolderAndReplacesOnlyRegularFiles) {
  CliResult made = runCli({"make-demo", q(dir.file("a/b/demo.bin"))});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(readFile(dir.file("a/b/demo.bin")), demoBytes);
  std::array<uint8_t, SettingsFileSize> firstRun = firstRunSettings();
  EXPECT_EQ(readFile(dir.file("a/b/tolme.dat")), std::vector<uint8_t>(firstRun.begin(), firstRun.end()));

  mkfifo(dir.file("pipe").c_str(), 0600);
  // A folder stands where the settings file would go. The image's own path is free, so the refusal
  // of c/demo.bin can only come from its companion.
  std::filesystem::create_directories(dir.file("c/tolme.dat"));
  EXPECT_TRUE(refused(runCli({"make-demo", q(dir.file("pipe")), "--force"}), 1, "not a regular file"));
  EXPECT_TRUE(refused(runCli({"make-demo", q(dir.file("c/demo.bin")), "--force"}), 1, "not a regular file"));
  EXPECT_TRUE(refused(runCli({"make-demo", q(dir.file("d/tolme.dat"))}), 2, "name of the settings file"));
  struct stat pipe {};
  EXPECT_EQ(stat(dir.file("pipe").c_str(), &pipe), 0);
  // Still a pipe: a new file renamed over it would have left a regular file here.
  EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
  // The image must not appear without its settings file when the latter cannot be written.
  EXPECT_FALSE(QFileInfo::exists(q(dir.file("c/demo.bin"))));
}

TEST_F(CliOutputs, NoWriterReplacesAnImageThatAnEditorHasOpen) {
  std::vector<uint8_t> edited = demoBytes;
  // XOR with 0xFF changes the byte whatever its value, so a patched image always differs from the
  // demo.
  edited[0x52D42] ^= 0xFF;
  std::string changed = dir.write("changed.bin", edited), patch = dir.file("edits.ips");
  ASSERT_EQ(runCli({"patch", "create", q(demo), q(changed), q(patch)}).status, 0);
  std::string held = dir.write("held.bin", demoBytes), link = dir.file("link.bin");
  std::filesystem::create_symlink("held.bin", link);
  struct stat before {};
  ASSERT_EQ(stat(held.c_str(), &before), 0);
  const std::vector<QStringList> writers = {
      {"patch", "apply", q(demo), q(patch), q(held)},
      {"patch", "apply", q(demo), q(patch), q(link)},
      {"make-demo", q(held), "--force"},
  };
  {
    // The claim lasts as long as this object, so the block around it decides when the commands are
    // free to write again.
    ImageClaimResult editor = ImageClaim::take(testFiles(), held);
    ASSERT_EQ(editor.status, ImageClaim::Status::Claimed);
    for (const QStringList& arguments : writers) {
      EXPECT_TRUE(refused(runCli(arguments), 1, "an editor (process")) << arguments.join(' ').toStdString();
      struct stat now {};
      ASSERT_EQ(stat(held.c_str(), &now), 0);
      // The bytes alone would not do: make-demo writes the very bytes held.bin already has, and
      // only a new inode number would give the replacement away.
      EXPECT_EQ(now.st_ino, before.st_ino) << "the file the editor holds was replaced";
      EXPECT_EQ(readFile(held), demoBytes);
    }
  }
  // Once the editor has let go, the same commands write.
  EXPECT_EQ(runCli(writers[0]).status, 0);
  EXPECT_EQ(readFile(held), edited);
  // held.bin has the patched bytes at this point, so the return to the demo's bytes proves that
  // make-demo wrote.
  EXPECT_EQ(runCli(writers[2]).status, 0);
  EXPECT_EQ(readFile(held), demoBytes);
}

TEST_F(CliOutputs, AddHeaderPutsZerosAheadOfTheRomAndNeverOverwrites) {
  std::vector<uint8_t> rom(demoBytes.begin() + 0x200, demoBytes.end());
  std::string headerless = dir.write("headerless.bin", rom);
  CliResult added = runCli({"add-header", q(headerless), q(dir.file("headed.bin"))});
  ASSERT_EQ(added.status, 0) << added.err;
  std::vector<uint8_t> headed = readFile(dir.file("headed.bin"));
  // 0x200 is 512 bytes, the length cut off above. The header is spelled out as zeros, so the test
  // does not depend on what the demo's own header holds.
  std::vector<uint8_t> expected(0x200, 0);
  expected.insert(expected.end(), rom.begin(), rom.end());
  EXPECT_EQ(headed, expected);
  EXPECT_EQ(readFile(headerless), rom);

  std::string existing = dir.write("existing.bin", {9, 9});
  struct Case {
    QStringList arguments;
    int status;
    const char* naming;
  };
  // With IN given as OUT the target exists too, yet the message must speak of the same file, so
  // that check has to win over the one for existing files.
  const Case cases[] = {
      {{"add-header", q(headerless), q(existing)}, 1, "exists; it is not overwritten"},
      {{"add-header", q(headerless), q(headerless)}, 1, "same file as the input"},
      {{"add-header", q(dir.file("missing.bin")), q(dir.file("out.bin"))}, 1, "cannot read"},
      {{"add-header", q(dir.path().string()), q(dir.file("out.bin"))}, 1, "not a regular file"},
      {{"add-header", q(headerless)}, 2, "usage: tolvane-cli add-header IN OUT"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(refused(runCli(c.arguments), c.status, c.naming)) << c.arguments.join(' ').toStdString();
  EXPECT_EQ(readFile(existing), (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(readFile(headerless), rom);
  EXPECT_FALSE(QFileInfo::exists(q(dir.file("out.bin"))));
}

TEST(CliConventions, VersionAndHelpOfEachVerbGoToStandardOutput) {
  CliResult version = runCli({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(version.out.rfind("tolvane-cli ", 0), 0u) << version.out;
  CliResult help = runCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("2 to 9 levels 1 to 8 (the editor's keys 1 to 8)"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("Exit status: 0 done, 1 failed"), std::string::npos) << help.out;
  for (const char* verb : {"info", "room", "sheet", "room-image", "level-image", "map-image", "make-demo",
                           "add-header"}) {
    CliResult run = runCli({verb, "--help"});
    EXPECT_EQ(run.status, 0) << verb;
    // The space after the verb matters: without it the usage line of room-image would also pass
    // for room.
    EXPECT_EQ(run.out.rfind(std::string("usage: tolvane-cli ") + verb + " ", 0), 0u) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
  }
}

}  // namespace tolvane
