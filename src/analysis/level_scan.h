#pragma once
// What the level-wide queries read of the image: each level's room tables and the cells of every room with data,
// through one open image (a file or bytes in memory). A room "has data" by the room map's rule (isEmptyRoom).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rom/image_file.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

// The three layers a room's cells hold: the tile, the object of set 1, the object of set 2.
enum class CodeLayer { Tiles, Objects1, Objects2 };

// The layer's names as the command line and the sheets call them: "tiles", "objects1", "objects2".
inline constexpr std::array<const char*, 3> CodeLayerNames = {"tiles", "objects1", "objects2"};

// The code a cell holds in a layer (0xFF in an object layer: no object).
inline uint8_t cellCode(const RoomCell& cell, CodeLayer layer) {
  switch (layer) {
    case CodeLayer::Tiles: return uint8_t(cell.tile);
    case CodeLayer::Objects1: return uint8_t(cell.objects);
    case CodeLayer::Objects2: return uint8_t(cell.objects >> 8);
  }
  return 0;
}

// A room, cell or code as the command line and the editor write it: "0x07".
std::string roomText(uint8_t room);

struct ScannedLevel {
  uint8_t level = 0;
  // Both room tables lay whole inside the image; otherwise the level has no rooms to query.
  bool tablesRead = false;
  LevelTables tables;
  std::array<bool, 256> hasData{};
  // Whether the room's tile bytes, and its object bytes, were read whole; only cells read whole are queried.
  std::array<bool, 256> tilesRead{};
  std::array<bool, 256> objectsRead{};
  std::array<RoomData, 256> rooms;

  // Whether the room's cells of a layer can be queried: it has data and that layer's bytes were read whole.
  bool layerRead(uint8_t room, CodeLayer layer) const {
    return hasData[room] && (layer == CodeLayer::Tiles ? tilesRead[room] : objectsRead[room]);
  }
  // Rooms with data of which some of the layer's bytes lie outside the image (or could not be read): the
  // queries pass over them, and the caller says so.
  int unreadRooms(CodeLayer layer) const;
};

// Reads a level's tables and, with withRooms, the cells of its rooms with data. A level whose tables lie outside
// the image comes back with tablesRead false and no rooms with data.
std::unique_ptr<ScannedLevel> scanLevel(ImageSource& image, const LevelDirectory& directory, uint8_t level,
                                        bool withRooms = true);

// The levels asked for, in order: one level, or every level when none is given.
std::vector<std::unique_ptr<ScannedLevel>> scanLevels(ImageSource& image, std::optional<uint8_t> level,
                                                      bool withRooms = true);

}  // namespace tolvane
