#pragma once
// An image of the expected layout filled with original art of our own: a small world map, caves, eight
// dungeons and a final level, with tiles, palettes, object sheets and rooms, so that the editor and its
// tools can be tried without any game image; and the art itself.
#include <array>
#include <cstdint>
#include <vector>

namespace tolvane {

// The demo image: BaseImageEnd (0x100200) bytes.
std::vector<uint8_t> makeDemoImage();

// The world of the demo image: which tile codes and object codes it has, and the rooms of every level.
// Tile codes of every level's metatile table.
inline constexpr uint8_t GrassTile = 0x00;
inline constexpr uint8_t FlowersTile = 0x01;
inline constexpr uint8_t WaterTile = 0x02;
inline constexpr uint8_t SandTile = 0x03;
inline constexpr uint8_t PathTile = 0x04;
inline constexpr uint8_t TreeTile = 0x05;
inline constexpr uint8_t MirroredTreeTile = 0x06;
inline constexpr uint8_t AutumnTreeTile = 0x07;
inline constexpr uint8_t BushTile = 0x08;
inline constexpr uint8_t RockTile = 0x09;
inline constexpr uint8_t WallTile = 0x0A;
inline constexpr uint8_t FloorTile = 0x0B;
inline constexpr uint8_t DoorwayTile = 0x0C;
inline constexpr uint8_t StairsTile = 0x0D;
inline constexpr uint8_t BridgeTile = 0x0E;
inline constexpr uint8_t CaveWallTile = 0x0F;
inline constexpr uint8_t PillarTile = 0x10;
inline constexpr uint8_t LavaTile = 0x11;
inline constexpr uint8_t DemoTileCount = 0x12;

// Object set 1 codes: creatures and items. The art lies on the codes whose description names it (a fairy, the
// map for a dungeon, monster death objects, a ladder); creatures and items of our own lie on codes without a
// description, and no code whose description says it is not to be placed on a map is used.
inline constexpr uint8_t FairyObject = 0x0D;
inline constexpr uint8_t SlimeObject = 0x10;
inline constexpr uint8_t RedSlimeObject = 0x11;
inline constexpr uint8_t BatObject = 0x12;
inline constexpr uint8_t LeftBatObject = 0x13;
inline constexpr uint8_t HeartObject = 0x14;
inline constexpr uint8_t KeyObject = 0x15;
inline constexpr uint8_t SnakeObject = 0x16;
inline constexpr uint8_t LeftSnakeObject = 0x17;
inline constexpr uint8_t CoinObject = 0x18;
inline constexpr uint8_t FireObject = 0x19;
inline constexpr uint8_t SkeletonObject = 0x1A;
inline constexpr uint8_t GhostObject = 0x1B;
inline constexpr uint8_t GoldSlimeObject = 0x1C;
inline constexpr uint8_t DungeonMapObject = 0x3A;
inline constexpr uint8_t MonsterDeathObject = 0x51;
inline constexpr uint8_t LastMonsterDeathObject = 0x55;
inline constexpr uint8_t LadderObject = 0xAE;

// Object set 2 codes: entrances, stairs, doors, hidden triggers, on the codes whose description names them
// (a key, a locked door, a dungeon exit, a weak wall, stairs, a tree to burn); the others on codes without one.
inline constexpr uint8_t KeyItemObject = 0x05;
inline constexpr uint8_t LockedDoorObject = 0x06;
inline constexpr uint8_t DungeonExitObject = 0x0B;
inline constexpr uint8_t WeakWallObject = 0x0C;
inline constexpr uint8_t StairsDownObject = 0x11;
inline constexpr uint8_t EntranceObject = 0x20;
inline constexpr uint8_t SwitchObject = 0x21;
inline constexpr uint8_t ChestObject = 0x22;
inline constexpr uint8_t SignObject = 0x23;
inline constexpr uint8_t BurnableTreeObject = 0x35;

// Whether the demo draws a picture for a code of object set 1 (set 2).
bool isDemoObject1(uint8_t code);
bool isDemoObject2(uint8_t code);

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


// The art of the demo image: 16x16 pictures written as 16 rows of 16 characters, '.' for colour index 0 (the
// level's ground) and a hexadecimal digit for indices 1 to 15.

struct ArtRows {
  const char* rows[16];
};

inline constexpr ArtRows BlankArtRows = {
    {"................", "................", "................", "................", "................",
     "................", "................", "................", "................", "................",
     "................", "................", "................", "................", "................",
     "................"}};

// Map tile pictures (tile sheet and object set 2), in the tile colours of a level:
// 0 ground, 1-3 greens, 4-6 blues, 7-9 browns and sand, a-c greys, d white, e black, f the level's accent.
enum class TileArt : int {
  Blank, Grass, Flowers, Water, Sand, Path, Tree, Bush, Rock, Wall, Floor,
  Doorway, Stairs, Bridge, CaveWall, Pillar, Lava,
  // Object set 2 pictures.
  Entrance, StairsDown, LockedDoor, Switch, Chest, Sign, KeyItem, DungeonExit, WeakWall,
  BurnableTree,
  Count
};

// Sprites (object set 1), in a sprite colour row: 0 ground, 1 outline, 2 body, 3 light, 4 highlight,
// 5 eyes, 6 a second colour. Small sprites use the top-left 8x8, pairs the left column or the top row.
enum class SpriteArt : int {
  Blank, Slime, Bat, Heart, Key, Snake, Coin, Fire,
  // These lie in the level's own sprite tiles.
  Skeleton, Ghost, Fairy, Map, Ladder, Puff, Count
};

extern const ArtRows TileArtRows[int(TileArt::Count)];
extern const ArtRows SpriteArtRows[int(SpriteArt::Count)];

// The 256 colour indices of a picture, row-major.
std::array<uint8_t, 256> artPixels(const ArtRows& art);

}  // namespace tolvane
