// A writer killed between making its temporary file and renaming it into place (a replace under SIGKILL) leaves
// a hidden copy of what it wrote. Each temporary is named after its writer's process, and the next write in the
// folder removes those whose writer is gone; it leaves those of a running writer and those of another user.
#include <csignal>
#include <filesystem>
#include <set>

#include "cli_fixture.h"
#include "rom/file_handle.h"
#include "support/child_process.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

// The temporary files of the project's naming in folder.
std::set<std::string> temporariesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".tolvane-", 0) == 0) names.insert(entry.path().string());
  return names;
}

}  // namespace

TEST(StaleTemporaries, TheNextWriteInTheFolderRemovesThoseWhoseWriterIsGone) {
  TempDir dir;
  std::string demo = dir.file("demo.bin");
  ASSERT_EQ(runCli({"make-demo", q(demo)}).status, 0);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  // A writer killed with SIGKILL after it made its temporary.
  HeldInChild writer([&] {
    std::optional<TemporaryFile> temporary = createTemporaryFile(testFiles(), dir.path().string());
    if (temporary) temporary->handle.writeAt(0, std::vector<uint8_t>(4096, 0xAB));
    std::raise(SIGKILL);
  });
  writer.release();
  std::set<std::string> left = temporariesIn(dir.path().string());
  ASSERT_EQ(left.size(), 1u) << "the killed writer left its temporary";
  std::string killed = *left.begin();
  // The next write comes later than the system's clock ticks, in which process starts are counted.
  std::filesystem::last_write_time(killed, std::filesystem::last_write_time(killed) - std::chrono::seconds(1));
  // A writer still at work, and one of another user's whose process is gone too.
  std::string running;
  HeldInChild working([&] { createTemporaryFile(testFiles(), dir.path().string()); });
  for (const std::string& path : temporariesIn(dir.path().string()))
    if (path != killed) running = path;
  std::string foreign = runAsOtherUser([&] {
                          std::optional<TemporaryFile> temporary = createTemporaryFile(testFiles(), dir.path().string());
                          return temporary ? temporary->path : std::string();
                        }).value_or("");
  ASSERT_FALSE(foreign.empty()) << "the child could not make its file as user " << OtherUser;
  std::string oldNaming = dir.write(".tolvane-Ab12Cd", {1});

  CliResult wrote = runCli({"sheet", q(demo), "0", "tiles", q(dir.file("tiles.png"))});
  ASSERT_EQ(wrote.status, 0) << wrote.err;
  EXPECT_EQ(temporariesIn(dir.path().string()), (std::set<std::string>{running, foreign, oldNaming}));
  working.release();
}

}  // namespace tolvane
