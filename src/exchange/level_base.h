#pragma once
// What a level held when it was exported, kept in the map itself so that an import can tell the map's edits from
// the image's: one map property holding the three layers' codes of every cell, compressed (zlib) and written as
// base64 text. Tiled keeps a map's custom properties through its open and save (TMX and JSON alike) and shows
// them apart from the layers the user paints, so the record travels with the map and is not painted over.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/level_grid.h"
#include "graphics/level_merge.h"

namespace tolvane {

inline constexpr const char* LevelAtExportProperty = "levelAtExport";

// The property's text for a level's grid.
std::string levelAtExportText(const LevelGrid& grid);

// Reads the property's text back into `grid`; false, with `error` saying what is wrong (one phrase), when the
// text is not one this export wrote (damaged, cut short, or of a layout this program does not know).
bool readLevelAtExport(const std::string& text, LevelGrid& grid, std::string& error);

// A grid index as the user finds it in Tiled (column, row) and in the editor (room and cell): "cell (53, 81)
// (room 0x73, its cell 0x45)".
std::string gridPlaceText(int index);

// A map's grid made the one to import: merged cell by cell with the image's grid over the record of the level at
// the export (the property's text; nothing when the map has none, and is then taken as it is, with a warning).
struct LevelMerge {
  std::string refusal;  // why nothing may be written (a damaged record, conflicts); empty when the grid may be
  std::string warning;  // a map without the record: the image's edits since cannot be told from the map's
  std::vector<GridConflict> conflicts;
};
// How cells changed on both sides are settled: the import refused (as by default), the image's codes kept, or
// the map's taken. The conflicts are listed all the same.
enum class ConflictChoice { Refuse, KeepImage, TakeMap };
LevelMerge mergeOverLevelAtExport(const std::optional<std::string>& record, const LevelGrid& image, LevelGrid& grid,
                                  ConflictChoice choice = ConflictChoice::Refuse);

// The conflicts, one line each: "level 2, layer 'tiles', cell (53, 81) (room 0x73, its cell 0x45): 0x0B at the
// export, 0x3C in the image, 0x3D in the map" ("none" for no object).
std::vector<std::string> conflictLines(uint8_t level, const std::vector<GridConflict>& conflicts);

}  // namespace tolvane
