// Arbitrary bytes as a cartridge image: the level directory, every level's tables, the rooms of one level (the
// first byte chooses it), the three sheets from the image and the composed views must never crash or read
// outside the file.
#include <memory>

#include "fuzz_file.h"
#include "graphics/views.h"
#include "rom/layout.h"
#include "rom/room_data.h"

using namespace tolvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = writeFuzzFile("image.bin", data, size);
  LevelDirectory directory = loadLevelDirectory(path);
  uint8_t chosen = size ? data[0] % LevelCount : 0;
  LevelTables chosenTables;
  for (int level = 0; level < LevelCount; ++level) {
    LevelTables tables;
    loadLevelTables(path, directory.levels[level], tables);
    if (level == chosen) chosenTables = tables;
  }
  static auto views = std::make_unique<Views>();
  RoomData room;
  for (int r = 0; r < 256; ++r) loadRoom(path, chosenTables, uint8_t(r), room);
  rebuildSheets(*views, path, directory.levels[chosen], chosen, SheetSources{true, true, true});
  drawRoomView(*views, room, true, true);
  drawRoomMap(*views, chosenTables, chosen, size > 1 ? data[1] : 0);
  return 0;
}
