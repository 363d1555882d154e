#include "graphics/level_merge.h"

namespace tolvane {

GridMerge mergeLevelGrids(const LevelGrid& base, const LevelGrid& image, LevelGrid& map) {
  GridMerge merge;
  for (int which = 0; which < 3; ++which) {
    GridLayer layer = GridLayer(which);
    const auto& was = base.layer(layer);
    const auto& now = image.layer(layer);
    auto& brought = map.layer(layer);
    for (int index = 0; index < GridCells; ++index) {
      uint16_t b = was[index], i = now[index], m = brought[index];
      if (m == i) continue;                 // both alike, or neither changed
      if (m == b) {                         // only the image changed: its code stays
        brought[index] = i;
        ++merge.keptImage;
      } else if (i == b) {                  // only the map changed: its code is written
        ++merge.fromMap;
      } else {
        GridPlace place = gridPlace(index);
        merge.conflicts.push_back({layer, place.room, place.cell, b, i, m});
      }
    }
  }
  return merge;
}

}  // namespace tolvane
