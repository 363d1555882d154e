// patch create and patch apply as a user runs them: an edited demo image carried over in a patch file, and
// every refusal in one line with its status (1 when running failed, 2 for misuse), the inputs left alone.
#include <QDir>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

#include "cli_fixture.h"
#include "support/edited_demo.h"
#include "support/file_size_limit.h"

namespace tolvane {
namespace {

// Runs the patch verbs on a fresh folder holding an original image and its edited form. A test
// makes a patch from the two, applies it or misuses it, and then looks at the status, the message
// and what is left on disk. GoogleTest builds the fixture anew for each test, so files do not
// carry over from one test to the next.
class PatchVerbs : public ::testing::Test {
protected:
  // The pair of images is built on the first call and shared by the tests of the process; it is
  // const, so no test can change what another compares with.
  static const EditedDemo& demo() {
    static const EditedDemo edited = editedDemo();
    return edited;
  }
  // Must stay the first member: members are initialised in the order of declaration, and the paths
  // below are made through it.
  TempDir dir;
  std::string original = dir.write("demo.bin", demo().original);
  std::string modified = dir.write("edited.bin", demo().expanded);
  // Only a path; no file is made here, so tests can take its absence as proof that a refused verb
  // wrote nothing.
  std::string out = dir.file("out.bin");

  // Makes the patch from original to modified that other tests start from. It uses EXPECT, since
  // the ASSERT macros cannot be used in a function that returns a value; the path comes back even
  // when the verb failed.
  std::string made(const std::string& name) {
    std::string patch = dir.file(name);
    CliResult run = runCli({"patch", "create", q(original), q(modified), q(patch)});
    EXPECT_EQ(run.status, 0) << run.err;
    return patch;
  }

  QStringList folder() const { return QDir(q(dir.path().string())).entryList(QDir::Files, QDir::Name); }
};

// Carries the edit through both formats and compares the result with the edited image byte for
// byte, so an error in either verb shows.
TEST_F(PatchVerbs, ACreatedPatchGivesTheEditedImage) {
  struct Case {
    const char* name;
    uintmax_t sizeLimit;
  };
  // The size limits make sure that a patch holds the differences and not a copy of the image. The
  // name in capitals shows that the suffix is matched without regard to case.
  for (const Case& c : {Case{"edits.bps", 1024}, Case{"edits.ips", 2048}, Case{"EDITS.BPS", 1024}}) {
    std::string patch = dir.file(c.name);
    CliResult created = runCli({"patch", "create", q(original), q(modified), q(patch)});
    EXPECT_EQ(created.status, 0) << created.err;
    // rfind with position 0 matches at the start only, so the rest of the line is left open here,
    // while the line of apply below is compared whole.
    EXPECT_EQ(created.out.rfind("wrote " + patch, 0), 0u) << created.out;
    EXPECT_LE(std::filesystem::file_size(patch), c.sizeLimit) << c.name;

    CliResult applied = runCli({"patch", "apply", q(original), q(patch), q(out)});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out, "wrote " + out + " (an image of " + std::to_string(demo().expanded.size()) + " bytes)\n");
    EXPECT_TRUE(readFile(out) == demo().expanded) << c.name;
    // Without this, a later apply that wrote nothing could pass on the result of the pass before.
    std::filesystem::remove(out);
  }
  // The format is the patch's own, whatever its name says.
  std::filesystem::rename(dir.file("edits.ips"), dir.file("edits.patch"));
  // The suffix .patch is one that create refuses as an output, yet apply takes it as an input
  // because it goes by the content.
  EXPECT_EQ(runCli({"patch", "apply", q(original), q(dir.file("edits.patch")), q(out)}).status, 0);
  EXPECT_TRUE(readFile(out) == demo().expanded);
  EXPECT_EQ(readFile(original), demo().original);
}

TEST_F(PatchVerbs, MisuseExitsWith2AndAnOutputThatWouldDestroyAnInputWith1) {
  std::string patch = made("edits.bps");
  // A hard link is a second name of the same file, so comparing paths would not find the clash;
  // the symbolic link is the other way to reach an input under another name.
  std::filesystem::create_hard_link(original, dir.file("hard-link.bin"));
  std::filesystem::create_symlink(original, dir.file("symlink.bin"));
  // An image whose name ends in .bps gets past the suffix check of create, so that its use as both
  // input and output is what is refused.
  std::string namedLikeAPatch = dir.write("image.bps", demo().original);
  struct Case {
    QStringList arguments;
    const char* naming;
  };
  // These are wrong as command lines: a missing or unknown subcommand, too few or too many
  // arguments, an option that apply does not take, or a suffix that names no format.
  const Case cases[] = {
      {{"patch"}, "usage: tolvane-cli patch create"},
      {{"patch", "merge", q(original), q(patch), q(out)}, "usage: tolvane-cli patch create"},
      {{"patch", "create", q(original), q(modified)}, "usage: tolvane-cli patch create"},
      {{"patch", "apply", q(original), q(patch), q(out), q(out)}, "usage: tolvane-cli patch apply"},
      {{"patch", "apply", q(original), q(patch), q(out), "--force"}, "force"},
      {{"patch", "create", q(original), q(modified), q(dir.file("edits.patch"))}, "must end in .bps or .ips"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(refused(runCli(c.arguments), c.naming)) << c.arguments.join(' ').toStdString();
  // An output that would destroy an input or the settings is refused at run time, as every verb's.
  const Case clashes[] = {
      {{"patch", "create", q(original), q(namedLikeAPatch), q(namedLikeAPatch)}, "is the same file as"},
      {{"patch", "apply", q(original), q(patch), q(original)}, "is the same file as"},
      {{"patch", "apply", q(original), q(patch), q(patch)}, "is the same file as"},
      {{"patch", "apply", q(original), q(patch), q(dir.file("hard-link.bin"))}, "is the same file as"},
      {{"patch", "apply", q(original), q(patch), q(dir.file("symlink.bin"))}, "is the same file as"},
      {{"patch", "apply", q(original), q(patch), q(dir.file("tolme.dat"))}, "is the settings file of the images"},
  };
  for (const Case& c : clashes)
    EXPECT_TRUE(refused(runCli(c.arguments), c.naming, 1)) << c.arguments.join(' ').toStdString();
  EXPECT_EQ(readFile(original), demo().original);
  EXPECT_EQ(readFile(namedLikeAPatch), demo().original);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("symlink.bin")));
  EXPECT_FALSE(std::filesystem::exists(out));
  // The settings file never existed here, so the refusal goes by its name and must not leave one
  // behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("tolme.dat")));
}

TEST_F(PatchVerbs, FailuresAreRefusedWithStatus1) {
  std::string patch = made("edits.bps");
  std::vector<uint8_t> damagedBytes = readFile(patch);
  // One flipped bit in the middle leaves the length and the start as they were, so the file still
  // passes as a patch and must be refused as damaged, unlike notes.bps, which is no patch at all.
  damagedBytes[damagedBytes.size() / 2] ^= 0x40;
  std::string damaged = dir.write("damaged.bps", damagedBytes);
  std::string notAPatch = dir.write("notes.bps", {'h', 'e', 'l', 'l', 'o'});
  // 0x1000001 is 16,777,217 bytes, one more than 16 MiB, so the smallest step over the limit is
  // tried.
  std::string large = dir.write("large.bin", std::vector<uint8_t>(0x1000001, 0xFF));
  const std::string missing = dir.file("missing.bin");
  struct Case {
    QStringList arguments;
    std::string naming;
  };
  // The row with modified as the input applies the patch to its own result, a sound image that is
  // not the one the patch was made from.
  const Case cases[] = {
      {{"patch", "apply", q(missing), q(patch), q(out)}, "cannot read '" + missing + "'"},
      {{"patch", "apply", q(original), q(dir.path().string()), q(out)}, "' is not a regular file"},
      {{"patch", "create", q(original), q(missing), q(dir.file("p.ips"))}, "cannot read"},
      {{"patch", "apply", q(modified), q(patch), q(out)}, "this patch was made for another image"},
      {{"patch", "apply", q(original), q(damaged), q(out)}, "the patch is damaged"},
      {{"patch", "apply", q(original), q(notAPatch), q(out)}, "not a patch"},
      {{"patch", "apply", q(original), q(patch), q(dir.file("no/such/out.bin"))}, "no/such' of '"},
      {{"patch", "create", q(original), q(large), q(dir.file("large.ips"))}, "16 MiB"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(refused(runCli(c.arguments), c.naming, 1)) << c.arguments.join(' ').toStdString();
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_FALSE(std::filesystem::exists(dir.file("large.ips")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("p.ips")));
}

// A pipe at OUT, or a link to one, stays what it is: the verbs write only into a regular file (or a new one).
TEST_F(PatchVerbs, AnOutputThatIsNotARegularFileIsNotReplaced) {
  // Both names below end in .bps, so create gets past its suffix check and reaches the check of
  // the file type.
  std::string patch = made("edits.bps");
  const std::string pipe = dir.file("pipe.bps"), link = dir.file("link.bps");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink("pipe.bps", link);
  for (const std::string& at : {pipe, link}) {
    for (const QStringList& arguments : {QStringList{"patch", "apply", q(original), q(patch), q(at)},
                                         QStringList{"patch", "create", q(original), q(modified), q(at)}}) {
      // The message names the path as the user gave it, so for the link it is the link and not the
      // pipe behind it.
      EXPECT_TRUE(refused(runCli(arguments), "'" + at + "' is not a regular file; it is not replaced", 1))
          << arguments.join(' ').toStdString();
    }
  }
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // The set of names is compared whole, so an extra file fails as much as a lost one.
  EXPECT_EQ(dir.names(), (std::set<std::string>{"demo.bin", "edited.bin", "edits.bps", "link.bps", "pipe.bps"}));
}

// A write that the file system refuses part-way leaves the file that was there, and no temporary file.
TEST_F(PatchVerbs, AFailedWriteLeavesNoHalfFile) {
  std::string patch = made("edits.bps");
  std::string earlier = dir.write("out.bin", {1, 2, 3});
  QStringList before = folder();
  CliResult run;
  {
    // The limit is 65,536 bytes. The patch and the earlier output are made before it, so it bears
    // on the apply alone, and run is declared outside the block so that its result can be checked
    // after the limit's scope ends.
    FileSizeLimit limit(64 * 1024);
    run = runCli({"patch", "apply", q(original), q(patch), q(out)});
  }
  EXPECT_TRUE(refused(run, "cannot write", 1));
  EXPECT_EQ(readFile(out), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(folder(), before);
}

}  // namespace
}  // namespace tolvane
