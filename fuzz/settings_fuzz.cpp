// Arbitrary bytes as the settings file "tolme.dat": reading it must never crash, whatever its length or values,
// and the state it restores must still drive the views and a write back without reading outside the tables.
#include <memory>

#include "fuzz_file.h"
#include "shell/editor.h"
#include "shell/settings_file.h"
#include "support_platform.h"

using namespace tolvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string settings = writeFuzzFile("tolme.dat", data, size);
  std::string image = settings.substr(0, settings.size() - 9) + "image.bin";
  static const bool imageWritten = [&] {
    static const uint8_t none[1] = {0};
    writeFuzzFile("image.bin", none, 0);
    return true;
  }();
  (void)imageWritten;
  static SilentPlatform platform;
  static auto editor = std::make_unique<Editor>();
  *editor = Editor{};
  editor->platform = &platform;
  editor->state.romPath = image;
  readSettings(*editor);
  editor->state.rebuildGraphics = 1;
  refreshViews(*editor);
  writeSettings(*editor);
  return 0;
}
