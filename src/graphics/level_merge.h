#pragma once
// A three-way merge of a level's grid: what the level held when it was exported (the base), what the image holds
// now and what the map brings back. A cell that only the map changed takes the map's code, one that only the
// image changed keeps the image's, one that both changed alike is fine, and one that both changed differently
// is a conflict, which the caller refuses whole: a cell is never decided for the user.
#include <cstdint>
#include <vector>

#include "graphics/level_grid.h"

namespace tolvane {

// A cell that the image and the map changed since the export, each to another code (NoGridCode: no object, or
// no tile in a room without data).
struct GridConflict {
  GridLayer layer = GridLayer::Tiles;
  uint8_t room = 0;
  uint8_t cell = 0;
  uint16_t base = NoGridCode;
  uint16_t image = NoGridCode;
  uint16_t map = NoGridCode;
};

struct GridMerge {
  std::vector<GridConflict> conflicts;  // in the order of the grid: layer, then row by row
  int fromMap = 0;     // cells that take the map's code (the map changed them, the image did not)
  int keptImage = 0;   // cells the image changed since the export and the map did not: the image's code is kept
};

// Makes `map` the grid to import: every cell the map left as the base was holds the image's code. The conflicts
// are listed and their cells left as the map has them (the caller writes nothing when there is one).
GridMerge mergeLevelGrids(const LevelGrid& base, const LevelGrid& image, LevelGrid& map);

}  // namespace tolvane
