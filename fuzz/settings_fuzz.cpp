// Arbitrary bytes as the settings file "tolme.dat": reading them must never crash, whatever their length or values,
// the level restored must be one the views can index, and what the editor writes back must read back as the same
// state. (The views drawn from that state, and the reading and writing of the real file, are checked by the unit
// tests; a rebuild or a file per input would cost the run.)
#include <algorithm>
#include <memory>
#include <vector>

#include "rom/layout.h"
#include "shell/editor.h"
#include "shell/session/settings_file.h"
#include "shell/start_up.h"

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
  // The file's bytes go through the reader's and the writer's own functions; the file handling around them is
  // tested on real files by the unit tests.
  static auto first = std::make_unique<EditorState>();
  static auto again = std::make_unique<EditorState>();
  *first = EditorState{};
  decodeSettings({data, size}, *first);
  require(first->currentLevel < LevelCount);
  std::vector<uint8_t> file(data, data + size);
  encodeSettings(*first, file);
  require(file.size() == std::max<size_t>(size, SettingsFileSize));
  *again = EditorState{};
  decodeSettings(file, *again);
  require(sameStoredState(*first, *again));
  return 0;
}
