#pragma once
// An image of the expected layout filled with original art of our own: a small world map, caves, eight
// dungeons and a final level, with tiles, palettes, object sheets and rooms, so that the editor and its
// tools can be tried without any game image.
#include <array>
#include <cstdint>
#include <vector>

namespace tolvane {

// The demo image: BaseImageEnd (0x100200) bytes.
std::vector<uint8_t> makeDemoImage();

// The world of the demo image: which tile codes and object codes it has, and the rooms of every level.
// Tile codes of every level's metatile table.
enum DemoTile : uint8_t {
  GrassTile, FlowersTile, WaterTile, SandTile, PathTile, TreeTile, MirroredTreeTile, AutumnTreeTile, BushTile,
  RockTile, WallTile, FloorTile, DoorwayTile, StairsTile, BridgeTile, CaveWallTile, PillarTile, LavaTile,
  DemoTileCount
};

// Object set 1 codes: creatures and items.
enum DemoObject1 : uint8_t {
  SlimeObject, RedSlimeObject, BatObject, LeftBatObject, HeartObject, KeyObject, SnakeObject, LeftSnakeObject,
  CoinObject, FireObject, SkeletonObject, GhostObject, GoldSlimeObject, DemoObject1Count
};

// Object set 2 codes: entrances, stairs, doors, hidden triggers.
enum DemoObject2 : uint8_t {
  EntranceObject, StairsDownObject, LockedDoorObject, SwitchObject, ChestObject, SignObject, DemoObject2Count
};

inline constexpr uint8_t NoObject = 0xFF;
inline constexpr int RoomCellsShown = 176;

struct DemoRoom {
  uint8_t number = 0;
  uint8_t exits = 0;  // bit 3 top, bit 2 bottom, bit 1 left, bit 0 right
  std::array<uint8_t, RoomCellsShown> tiles{};
  std::array<uint16_t, RoomCellsShown> objects{};  // set 1 low byte, set 2 high byte, 0xFF none
};

// The rooms of a level that have data; every other room of the level is empty.
std::vector<DemoRoom> demoRooms(int level);

}  // namespace tolvane
