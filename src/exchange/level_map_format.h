#pragma once
// How a level looks as a Tiled map: the names of its layers and tilesets, the map properties that say where it
// came from, and the writer of the TMX file.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

#include "graphics/level_grid.h"

namespace tolvane {

inline constexpr int MapTileSide = 16;
inline constexpr int SheetColumns = 16;
inline constexpr int SheetCodes = 256;

// Layer and tileset of each grid layer share one name, in the order of GridLayer.
inline constexpr std::array<const char*, 3> LevelLayerNames = {"tiles", "objects1", "objects2"};
// The first gid of each tileset: tiles 1..256, objects1 257..512, objects2 513..768.
inline constexpr uint32_t firstGidOf(GridLayer layer) { return 1 + uint32_t(layer) * SheetCodes; }

inline constexpr const char* LevelProperty = "level";
inline constexpr const char* ImageLengthProperty = "imageLength";

// What the map says about its origin, and the file names of its three sheets (beside the map).
struct LevelMapFacts {
  int level = 0;
  uint64_t imageLength = 0;
  std::array<QString, 3> sheetFiles;
};

// The TMX text of a level's grid: orthogonal, 16 x 16-pixel tiles, three embedded tilesets, CSV layer data.
QByteArray levelTmx(const LevelGrid& grid, const LevelMapFacts& facts);

}  // namespace tolvane
