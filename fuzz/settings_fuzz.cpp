// Arbitrary bytes as the settings file "tolme.dat": reading it must never crash, whatever its length or values, the
// level it restores must be one the views can index, and what the editor writes back must read back as the same
// state. (The views drawn from that state are checked by the unit tests; a rebuild per input would cost the run.)
#include <memory>

#include "fuzz_file.h"
#include "shell/editor.h"
#include "shell/start_up.h"
#include "support_platform.h"

using namespace tolvane;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

bool sameStoredState(const EditorState& a, const EditorState& b) {
  return a.windowPositions == b.windowPositions && a.windowSizes == b.windowSizes &&
         a.windowHidden == b.windowHidden && a.options.bytes == b.options.bytes && a.currentLevel == b.currentLevel &&
         a.currentRoom == b.currentRoom && a.selectedTile == b.selectedTile &&
         a.selectedObject == b.selectedObject && a.selectionMode == b.selectionMode;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string settings = writeFuzzFile("tolme.dat", data, size);
  std::string image = settings.substr(0, settings.size() - 9) + "image.bin";
  static SilentPlatform platform;
  static auto editor = std::make_unique<Editor>();
  static auto reread = std::make_unique<Editor>();
  editor->state = EditorState{};
  editor->platform = &platform;
  editor->state.romPath = image;
  readSettings(*editor);
  require(editor->state.currentLevel < LevelCount);
  writeSettings(*editor);
  reread->state = EditorState{};
  reread->platform = &platform;
  reread->state.romPath = image;
  readSettings(*reread);
  require(sameStoredState(editor->state, reread->state));
  return 0;
}
