// Arbitrary text as the command line and as the path typed into "Open File": the argument rule, the path checks
// and the settings path must never crash nor write past the path field, and no file may be created.
#include <memory>
#include <string_view>

#include "support/test_files.h"
#include "shell/start_up.h"
#include "shell/session/settings_file.h"
#include "support/silent_platform.h"

using namespace tolvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string_view argument = argumentText(text);
  romPathProblem(argument);
  settingsPath(std::string(argument));
  static SilentPlatform platform;
  static auto editor = std::make_unique<Editor>();
  editor->platform = &platform;
  editor->files = &testFiles();
  editor->state.romPath.clear();
  // Only paths inside a folder that does not exist are tried, so no real file of the machine is opened.
  std::string typed = "/nonexistent-tolvane-fuzz/" + text;
  if (openFileCommand(*editor, typed) && editor->state.romPath.size() > RomPathMaxLength) __builtin_trap();
  return 0;
}
