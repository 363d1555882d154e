#pragma once
// A level's 256 rooms laid out on one grid of 256 x 176 cells, as the level picture draws them: room r's shown
// cell c (0..175) lies at column (r & 15) * 16 + (c & 15), row (r >> 4) * 11 + (c >> 4). The grid is what a
// level is exchanged as with other map editors; this module reads it from the image's rooms and works out
// which rooms a changed grid rewrites, and whether it may.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rom/image_file.h"
#include "rom/room_data.h"

namespace tolvane {

inline constexpr int GridColumns = 256;
inline constexpr int GridRows = 176;
inline constexpr int GridCells = GridColumns * GridRows;
inline constexpr int ShownRoomCells = 176;
// A grid entry without a tile or object; in the object layers it stands for object code 0xFF.
inline constexpr uint16_t NoGridCode = 0xFFFF;

// Where room r's cell c lies on the grid, as an index row * GridColumns + column.
constexpr int gridIndex(int room, int cell) {
  return ((room >> 4) * 11 + (cell >> 4)) * GridColumns + (room & 15) * 16 + (cell & 15);
}

// The room and cell at a grid index.
struct GridPlace {
  uint8_t room = 0;
  uint8_t cell = 0;
};
constexpr GridPlace gridPlace(int index) {
  int column = index % GridColumns, row = index / GridColumns;
  return {uint8_t((row / 11) << 4 | column / 16), uint8_t((row % 11) << 4 | column % 16)};
}

enum class GridLayer { Tiles, Objects1, Objects2 };

// Three layers of codes 0..255, or NoGridCode where a cell holds nothing.
struct LevelGrid {
  std::array<std::array<uint16_t, GridCells>, 3> layers;
  std::array<uint16_t, GridCells>& layer(GridLayer which) { return layers[int(which)]; }
  const std::array<uint16_t, GridCells>& layer(GridLayer which) const { return layers[int(which)]; }
};

// What the image holds for each room of a level.
struct LevelRooms {
  // Each room's cells as the level picture reads them: cells the image does not deliver are tile 0 without
  // objects.
  std::array<RoomData, 256> rooms;
  // Whether the room has data by the room map's rule; rooms without are left empty on the grid.
  std::array<bool, 256> hasData{};
  // Whether both of the room's extents were read whole from the image.
  std::array<bool, 256> readWhole{};
  uint64_t imageLength = 0;
};

// Reads every room of a level, through one open of the image. Empty when the image cannot be opened.
std::unique_ptr<LevelRooms> readLevelRooms(FileSystem& files, const std::string& imagePath, const LevelTables& tables, uint8_t level);

// The grid of a level's rooms: rooms without data empty in all three layers, object code 0xFF as NoGridCode.
std::unique_ptr<LevelGrid> gridFromRooms(const LevelRooms& rooms);

// Why a grid cannot be written back, with the room and cell it concerns.
enum class GridProblemKind {
  ContentInEmptyRoom,  // a cell of a room without data holds a tile or object
  MissingTile,         // a cell of a room with data has no tile
  NoDataSpace,         // a changed room has no tile or no object data in the image
  OutsideImage,        // a changed room's data does not lie whole inside the image
  SharedSpaceDiffers,  // two rooms use the same bytes of the image but the grid gives them different contents
};

struct GridProblem {
  GridProblemKind kind = GridProblemKind::ContentInEmptyRoom;
  GridLayer layer = GridLayer::Tiles;
  uint8_t room = 0;
  uint8_t cell = 0;
  // SharedSpaceDiffers: the other room, its cell, and the file offset where the two meet.
  uint8_t otherRoom = 0;
  uint8_t otherCell = 0;
  uint32_t offset = 0;
};

// A room to rewrite and its new cells (the 80 cells past the shown ones as the image holds them).
struct RoomWrite {
  uint8_t room = 0;
  RoomData cells;
};

// The rooms whose cells a grid changes, in ascending order, or the first reason the grid cannot be written.
struct GridImport {
  std::optional<GridProblem> problem;
  std::vector<RoomWrite> writes;
};

// Compares the grid with the image's rooms and checks, before anything is written, that every changed room can
// be saved and that rooms sharing bytes of the image stay alike.
GridImport planGridImport(const LevelTables& tables, const LevelRooms& current, const LevelGrid& grid);

// A room's cells as far as the image holds them (the level picture draws damaged rooms from what was read):
// cells it does not deliver are tile 0 without objects. False when some of the room's bytes lie outside the image.
bool readRoomAsFarAsHeld(ImageSource& image, const LevelTables& tables, uint8_t room, RoomData& data);

}  // namespace tolvane
