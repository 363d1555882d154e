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
enum DemoTile : uint8_t {
  GrassTile, FlowersTile, WaterTile, SandTile, PathTile, TreeTile, MirroredTreeTile, AutumnTreeTile, BushTile,
  RockTile, WallTile, FloorTile, DoorwayTile, StairsTile, BridgeTile, CaveWallTile, PillarTile, LavaTile,
  DemoTileCount
};

// Object set 1 codes: creatures and items. The art lies on the codes whose description names it (a fairy, the
// map for a dungeon, monster death objects, a ladder); creatures and items of our own lie on codes without a
// description, and no code whose description says it is not to be placed on a map is used.
enum DemoObject1 : uint8_t {
  FairyObject = 0x0D,
  SlimeObject = 0x10, RedSlimeObject, BatObject, LeftBatObject, HeartObject, KeyObject, SnakeObject, LeftSnakeObject,
  CoinObject, FireObject, SkeletonObject, GhostObject, GoldSlimeObject,
  DungeonMapObject = 0x3A,
  MonsterDeathObject = 0x51,  // 0x51 to 0x55 are all monster death objects
  LastMonsterDeathObject = 0x55,
  LadderObject = 0xAE,
};

// Object set 2 codes: entrances, stairs, doors, hidden triggers, on the codes whose description names them
// (a key, a locked door, a dungeon exit, a weak wall, stairs, a tree to burn); the others on codes without one.
enum DemoObject2 : uint8_t {
  KeyItemObject = 0x05, LockedDoorObject = 0x06, DungeonExitObject = 0x0B, WeakWallObject = 0x0C,
  StairsDownObject = 0x11, EntranceObject = 0x20, SwitchObject, ChestObject, SignObject, BurnableTreeObject = 0x35,
};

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
enum TileArt : int {
  BlankArt, GrassArt, FlowersArt, WaterArt, SandArt, PathArt, TreeArt, BushArt, RockArt, WallArt, FloorArt,
  DoorwayArt, StairsArt, BridgeArt, CaveWallArt, PillarArt, LavaArt,
  // Object set 2 pictures.
  EntranceArt, StairsDownArt, LockedDoorArt, SwitchArt, ChestArt, SignArt, KeyItemArt, DungeonExitArt, WeakWallArt,
  BurnableTreeArt,
  TileArtCount
};

// Sprites (object set 1), in a sprite colour row: 0 ground, 1 outline, 2 body, 3 light, 4 highlight,
// 5 eyes, 6 a second colour. Small sprites use the top-left 8x8, pairs the left column or the top row.
enum SpriteArt : int {
  BlankSprite, SlimeSprite, BatSprite, HeartSprite, KeySprite, SnakeSprite, CoinSprite, FireSprite,
  // These lie in the level's own sprite tiles.
  SkeletonSprite, GhostSprite, FairySprite, MapSprite, LadderSprite, PuffSprite, SpriteArtCount
};

extern const ArtRows TileArtRows[TileArtCount];
extern const ArtRows SpriteArtRows[SpriteArtCount];

// The 256 colour indices of a picture, row-major.
std::array<uint8_t, 256> artPixels(const ArtRows& art);

}  // namespace tolvane
