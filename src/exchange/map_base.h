#pragma once
// The map's base after an import: what the next import of the same map merges over. The map carries what the
// level held at the export (level_base.h); once an import's cells are in the image, the map's cells as imported
// become the base, so that an edit made in the image afterwards to a cell the map changed is the image's edit
// (kept), not a conflict with the map. The renewed base is kept in a file beside the map, MAP.base, paired with
// the map's own record: Tiled, which may hold the map open, would save its own copy of a property over one
// written into the map, and a map exported again (or copied elsewhere) no longer pairs with the file and is
// merged over its own record as before.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/level_grid.h"
#include "graphics/level_merge.h"
#include "rom/file_system.h"

namespace tolvane {

// What an import leaves for renewing the base once its cells are written.
struct MapBaseRenewal {
  std::string imagePath;
  std::string mapPath;
  uint8_t level = 0;
  std::optional<std::string> exportRecord;  // the map's own record (levelAtExport), which MAP.base pairs with
  std::unique_ptr<LevelGrid> base;    // what the import merged over
  std::unique_ptr<LevelGrid> before;  // the image's level before the import
  std::unique_ptr<LevelGrid> map;     // the map's cells as read
  std::vector<GridConflict> keptForImage;  // cells changed on both sides that the user settled for the image
};

// MAP.base: the file beside the map that holds its renewed base.
std::string mapBasePath(const std::string& mapPath);

// The record an import of the map merges over: that of MAP.base when the file pairs with the map's own record
// (and is readable), else the map's own (nothing when the map has none).
std::optional<std::string> importBase(FileSystem& files, const std::string& mapPath,
                                      const std::optional<std::string>& exportRecord);

// Writes MAP.base from the image's level as it is now, by the rule of every output. A cell takes the map's code
// as its base where the import's value reached the image (the cell no longer holds what it held before the
// import, or the map did not change it, or the user kept the image's value over the map's), and keeps the base
// it had otherwise (an import taken back or not yet saved), so that the map's change is still seen there. Empty
// when written, else the reason.
std::string renewMapBase(FileSystem& files, const MapBaseRenewal& renewal);

}  // namespace tolvane
