#pragma once
// A whole level exchanged with the Tiled map editor: export writes the level's rooms as one map of 256 x 176
// cells with three tile layers and the level's three sheets beside it; import reads such a map back (as Tiled
// saves it) and works out which rooms it changes, refusing with one line of reason before anything is written.
// The command line and the editor both use it, and both say what it says. Its interface is plain C++: paths are
// the system's bytes, texts UTF-8; Qt's XML, JSON and PNG stay inside its sources.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/level_grid.h"
#include "exchange/level_base.h"
#include "exchange/map_base.h"
#include "graphics/views.h"
#include "rom/room_data.h"

namespace tolvane {

struct TiledExport {
  std::string error;                 // empty on success
  std::vector<std::string> written;  // the map and its three sheets, in the order written
  int damagedRooms = 0; // rooms whose data lies partly outside the image, exported from what was read
};

// Writes the level as a TMX map at mapPath and its sheets beside it (MAP-tiles.png, MAP-objects1.png,
// MAP-objects2.png, MAP being mapPath without ".tmx"), each built from the image or the built-in picture as
// `sheets` says. Every file goes through a temporary file and a rename; none of them may be the image itself.
TiledExport exportLevelToTiled(FileSystem& files, const std::string& imagePath, uint8_t level,
                               const std::string& mapPath, SheetSources sheets);
// What an export wrote, in one line: "wrote world.tmx, world-tiles.png, ...".
std::string exportSummary(const TiledExport& result);

// What an import would do: the rooms it rewrites with their new cells, or why it cannot.
struct TiledImportPlan {
  std::string error;  // empty when the map may be written
  // Cells that the map and the image both changed since the export, each differently (then `error` says so
  // and nothing may be written).
  std::vector<GridConflict> conflicts;
  // A map exported before the level's state was recorded in it: every room that differs is written as the map
  // has it, so edits made to the image since are lost. Empty otherwise.
  std::string warning;
  LevelTables tables;
  std::unique_ptr<LevelRooms> current;
  GridImport grid;
  // For renewing the map's base once the rooms are written (map_base.h).
  std::shared_ptr<const MapBaseRenewal> renewal;
  std::vector<uint8_t> rooms() const;
};

// Reads a map (TMX or JSON) and checks it against the image's level, merging cell by cell with what the level
// held at the export, or at the last import once its base was renewed (level_merge.h, map_base.h): the map's
// own edits are imported, the image's edits since are kept. Writes nothing.
TiledImportPlan planTiledImport(FileSystem& files, const std::string& imagePath, uint8_t level,
                                const std::string& mapPath, ConflictChoice choice = ConflictChoice::Refuse);

// Writes the plan's rooms with the room save of Save Map, in one journaled write on the image the caller has
// open for writing. Empty on success, else the reason; the image then keeps the level as it was.
std::string commitTiledImport(ImageFile& image, const TiledImportPlan& plan);

// What an import wrote (or a dry run would write), in one line: "wrote 2 rooms of level 0: 0x07, 0x17", or that no
// room differs.
std::string importSummary(uint8_t level, const std::vector<uint8_t>& rooms, bool dryRun);

}  // namespace tolvane
