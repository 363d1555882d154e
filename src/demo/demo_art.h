#pragma once
// The art of the demo image: 16x16 pictures written as 16 rows of 16 characters, '.' for colour index 0 (the
// level's ground) and a hexadecimal digit for indices 1 to 15.
#include <array>
#include <cstdint>

namespace tolvane {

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
