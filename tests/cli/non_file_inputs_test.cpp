// Inputs that are not files: a named pipe would hold a verb up for good, and a device would be read as an image
// or a patch it never held. Every verb refuses them by name at once (diff, which answers as cmp does, with 2).
#include <filesystem>
#include <sys/stat.h>

#include "cli_fixture.h"
#include "support/test_files.h"

namespace tolvane {

// Each input place of the verbs gets a pipe and two devices in turn, while the other arguments
// stay valid, so the odd path is the one reason left for a refusal.
TEST(NonFileInputs, EveryVerbRefusesAPipeOrADeviceAtOnce) {
  TempDir dir;
  std::string demo = dir.file("demo.bin"), patch = dir.file("edits.ips"), map = dir.file("level.tmx");
  ASSERT_EQ(runCli({"make-demo", q(demo)}).status, 0);
  std::vector<uint8_t> changed = readFile(demo);
  // XOR with 0xFF flips all eight bits, so this byte surely differs and the patch made below has a
  // change to hold.
  changed[0x52D42] ^= 0xFF;
  std::string other = dir.write("other.bin", changed);
  ASSERT_EQ(runCli({"patch", "create", q(demo), q(other), q(patch)}).status, 0);
  ASSERT_EQ(runCli({"export-tmx", q(demo), "0", q(map)}).status, 0);
  std::string pipe = dir.file("pipe.bin");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string png = dir.file("out.png"), out = dir.file("out.bin");
  // The pipe has no writer, so a plain open for reading would wait; /dev/null reads as empty and
  // /dev/zero never ends.
  for (const std::string& odd : {pipe, std::string("/dev/null"), std::string("/dev/zero")}) {
    const QString x = q(odd);
    struct Case {
      QStringList arguments;
      int status;
    };
    // A verb with two inputs has a row for each place, since each path is checked on its own. Only
    // the diff rows expect 2, because 1 is the answer by which cmp says that files differ.
    const Case cases[] = {
        {{"info", x}, 1},
        {{"room", x, "0", "0x77"}, 1},
        {{"sheet", x, "0", "tiles", q(png)}, 1},
        {{"room-image", x, "0", "0x77", q(png)}, 1},
        {{"level-image", x, "0", q(png)}, 1},
        {{"map-image", x, "0", q(png)}, 1},
        {{"find", x, "tiles", "0x01"}, 1},
        {{"check", x}, 1},
        {{"replace", x, "tiles", "0x01", "0x02"}, 1},
        {{"diff", x, q(demo)}, 2},
        {{"diff", q(demo), x, "--json"}, 2},
        {{"diff-image", x, q(demo), "0", q(png)}, 1},
        {{"diff-image", q(demo), x, "0", q(png)}, 1},
        {{"patch", "show", x, q(patch)}, 1},
        {{"patch", "show", q(demo), x}, 1},
        {{"patch", "create", x, q(other), q(dir.file("p.ips"))}, 1},
        {{"patch", "create", q(demo), x, q(dir.file("p.ips"))}, 1},
        {{"patch", "apply", x, q(patch), q(out)}, 1},
        {{"patch", "apply", q(demo), x, q(out)}, 1},
        {{"export-tmx", x, "0", q(dir.file("again.tmx"))}, 1},
        {{"import-tmx", x, "0", q(map)}, 1},
        {{"import-tmx", q(demo), "0", x}, 1},
        {{"add-header", x, q(out)}, 1},
    };
    for (const Case& c : cases) {
      CliResult run = runCli(c.arguments, {QString(), std::nullopt, 5000});
      EXPECT_TRUE(refused(run, c.status, "'" + odd + "' is not a regular file")) << c.arguments.join(' ').toStdString();
    }
  }
  // The rows share these two outputs and nothing in the loop removes them, so one check at the end
  // covers all the passes.
  EXPECT_FALSE(std::filesystem::exists(png));
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace tolvane
