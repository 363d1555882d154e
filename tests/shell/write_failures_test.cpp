// Every path that writes the image or the settings file, run against a real write failure (a file-size limit):
// the user is told which operation failed, nothing claims success, the files keep their old bytes, and the same
// operation works once the failure is gone.
#include <functional>

#include "resources/ui_resources.h"
#include "rom/image_file.h"
#include "shell/commands.h"
#include "shell/session/settings_file.h"
#include "shell/level/room_dialogs.h"
#include "shell_fixture.h"
#include "support/file_size_limit.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

struct WritePath {
  const char* name;
  rlim_t limit;                 // files may not grow past this while the operation runs
  bool backedUp;                // the run's backup was already made, so the operation itself meets the failure
  std::function<void(Editor&, RecordingPlatform&)> run;
  const char* errorSays;        // what the "Error" box names
  const char* successSays;      // the message the operation shows when it works ("" for none)
};

void PrintTo(const WritePath& path, std::ostream* out) { *out << path.name; }

void paintCell(Editor& editor) {
  editor.state.selectedTile = 0x3C;
  mapDataLeftButtonDown(editor, 40, 40);
  leftButtonReleased(editor);
}

const WritePath Paths[] = {
    {"Save Map", 0x50000, true, [](Editor& e, RecordingPlatform&) { paintCell(e); dispatchCommand(e, WindowId::Main, CommandId::SaveMap); },
     "Map not saved.", "Map saved."},
    {"Save Level", 0x50000, true, [](Editor& e, RecordingPlatform&) {
       e.tables.exits[5] = 0xFA;
       dispatchCommand(e, WindowId::Main, CommandId::SaveLevel);
     }, "Level not saved.", ""},
    {"the unsaved-room question's Yes", 0x50000, true, [](Editor& e, RecordingPlatform& p) {
       paintCell(e);
       p.answers({Answer::Yes});
       navigateRoom(e, Direction::Right);
     }, "Map not saved.", ""},
    {"room space with expansion", BaseImageEnd + 0x1000, true, [](Editor& e, RecordingPlatform& p) {
       p.answers({Answer::Yes});
       createRoomCommand(e, CreateRoomUseNothing);
     }, "8 megabits could not be added", "Rom expansion complete!"},
    {"the settings file at close", 100, true, [](Editor& e, RecordingPlatform&) {
       e.state.windowPositions[0] = 0x00640064;  // lies in the part that still fits under the limit
       writeSettings(e);
     },
     "Settings not saved", ""},
};

// The parameter interface comes first: the editor makes the fixture longer (over 1 MiB) than the sanitizer's
// check of a base class lets a base's offset be.
class WriteFailures : public ::testing::WithParamInterface<WritePath>, public ShellTest {};

}  // namespace

TEST_P(WriteFailures, AreReportedAndLeaveTheFilesAsTheyWere) {
  const WritePath& path = GetParam();
  openImage(0, 0x12);
  SettingsBytes settings;
  settings.state(9, 8, 7, 6, 1);
  std::string settingsPath = dir.write("tolme.dat", settings.bytes);
  editor.imageBackedUp = path.backedUp;
  std::vector<uint8_t> imageBefore = imageOnDisk();
  {
    FileSizeLimit limit(path.limit);
    path.run(editor, platform);
  }
  Messages shown = platform.shown();
  bool reported = false;
  for (const Shown& box : shown) {
    EXPECT_NE(box.text, path.successSays) << path.name;
    if (box.caption == "Error" && box.text.find(path.errorSays) != std::string::npos) reported = true;
  }
  EXPECT_TRUE(reported) << path.name << ": no \"Error\" box naming it among " << shown.size() << " boxes";
  EXPECT_EQ(imageOnDisk(), imageBefore) << path.name;
  EXPECT_EQ(readFile(settingsPath), settings.bytes) << path.name;
  for (const std::string& name : dir.names())
    EXPECT_TRUE(name == "game.bin" || name == "tolme.dat" || name == "game.bin.bak") << path.name << ": " << name;

  // The editor keeps working: without the limit the same operation goes through.
  platform.answers({Answer::Yes});
  path.run(editor, platform);
  Messages again = platform.shown();
  for (const Shown& box : again) EXPECT_NE(box.caption, "Error") << path.name << ": " << box.text;
  if (*path.successSays) {
    bool succeeded = false;
    for (const Shown& box : again) succeeded = succeeded || box.text == path.successSays;
    EXPECT_TRUE(succeeded) << path.name;
  }
  bool changed = imageOnDisk() != imageBefore || readFile(settingsPath) != settings.bytes;
  EXPECT_TRUE(changed) << path.name << " wrote nothing once the failure was gone";
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, WriteFailures, ::testing::ValuesIn(Paths),
                         [](const auto& info) { return "Path" + std::to_string(info.index); });

}  // namespace tolvane
