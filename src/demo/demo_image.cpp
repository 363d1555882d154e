#include "demo/demo_image.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "graphics/sheet_assembly.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

// Where the demo keeps its data. Fixed by the layout: the shared sprite tiles at 0x200, the two object
// tables at 0xCAE6 and 0xCD53, the level directory at 0x42400.
constexpr uint32_t LevelSpriteTilesOffset = 0x2200;  // sprite tiles 256-511, used by every level
constexpr uint32_t Object2StepsOffset = 0x4200;      // 256 first-step pointers of object set 2
constexpr uint32_t Object2BlocksOffset = 0x4600;     // 16 bytes a code: four TileWords, then a sprite record tail
constexpr uint32_t Object1BlocksOffset = 0xD100;     // 40 bytes a code for the 207 codes of its own table
constexpr uint32_t TileSetOffset = 0x10000;          // 1024 tiles shared by every level
constexpr uint32_t PalettesOffset = 0x30000;         // 0x200 a level
constexpr uint32_t MetatilesOffset = 0x32000;        // 0x800 a level
constexpr uint32_t RoomTablesOffset = 0x38000;       // 0x800 a level: exits and tile pointers, then objects
constexpr uint32_t RoomDataOffset = 0x50000;         // 0x300 a room: 256 tile bytes, then 256 object words

constexpr int Object1TableCodes = (ObjectSet2TableOffset - ObjectSet1TableOffset) / 3;  // 207
constexpr uint32_t Object1BlockBytes = 40;

class Writer {
public:
  std::vector<uint8_t> bytes = std::vector<uint8_t>(BaseImageEnd, 0);
  void byte(uint32_t at, uint8_t value) { bytes[at] = value; }
  void word(uint32_t at, uint16_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
  }
  void pointer(uint32_t at, uint32_t offset) { writeStoredPointer(offset, &bytes[at]); }
  // The four 8x8 tiles of a picture, quadrants 0-3, as stored tiles at the given tile positions.
  void picture(const ArtRows& art, uint32_t base, const std::array<int, 4>& tiles) {
    auto pixels = artPixels(art);
    for (int q = 0; q < 4; ++q) {
      std::array<uint8_t, DecodedTileBytes> tile{};
      for (int k = 0; k < DecodedTileBytes; ++k)
        tile[k] = pixels[((q >> 1) * 8 + (k >> 3)) * 16 + (q & 1) * 8 + (k & 7)];
      auto stored = encodeTile(tile);
      std::copy(stored.begin(), stored.end(), bytes.begin() + base + tiles[q] * StoredTileBytes);
    }
  }
};

struct Rgb {
  uint8_t r, g, b;
};

uint16_t storedColour(Rgb c) { return uint16_t((c.r >> 3) | (c.g >> 3) << 5 | (c.b >> 3) << 10); }

// The look of a level: its ground, the three shades that trees or floors use, its walls and its accent.
struct Theme {
  Rgb ground, green[3], grey[3], accent;
};

constexpr Theme Themes[LevelCount] = {
    {{72, 160, 56},
     {{24, 88, 32}, {48, 136, 40}, {120, 200, 88}},
     {{72, 72, 80}, {128, 128, 136}, {184, 184, 192}},
     {248, 216, 64}},
    {{104, 80, 56},
     {{72, 56, 40}, {64, 96, 48}, {112, 136, 72}},
     {{64, 56, 56}, {112, 104, 96}, {160, 152, 144}},
     {248, 144, 48}},
    {{88, 96, 120},
     {{64, 72, 96}, {112, 120, 144}, {144, 152, 176}},
     {{48, 56, 88}, {96, 112, 152}, {144, 160, 200}},
     {248, 216, 64}},
    {{80, 104, 72},
     {{56, 80, 48}, {104, 128, 96}, {136, 160, 120}},
     {{40, 64, 40}, {88, 120, 80}, {136, 168, 120}},
     {232, 232, 96}},
    {{152, 128, 88},
     {{120, 96, 64}, {176, 152, 112}, {200, 176, 136}},
     {{104, 80, 48}, {160, 136, 96}, {208, 184, 136}},
     {64, 160, 232}},
    {{112, 64, 56},
     {{88, 48, 40}, {136, 88, 72}, {160, 112, 96}},
     {{80, 32, 32}, {136, 64, 56}, {184, 104, 88}},
     {248, 200, 80}},
    {{96, 72, 112},
     {{72, 56, 88}, {120, 96, 136}, {144, 120, 160}},
     {{56, 40, 80}, {104, 80, 136}, {152, 128, 184}},
     {120, 232, 160}},
    {{64, 112, 112},
     {{48, 88, 88}, {88, 136, 136}, {112, 160, 160}},
     {{32, 72, 80}, {72, 128, 136}, {120, 176, 176}},
     {248, 120, 120}},
    {{160, 184, 200},
     {{128, 152, 176}, {184, 200, 216}, {208, 224, 240}},
     {{96, 120, 160}, {152, 176, 216}, {208, 224, 248}},
     {64, 96, 200}},
    {{56, 56, 64},
     {{40, 40, 48}, {72, 72, 80}, {96, 96, 104}},
     {{32, 32, 40}, {72, 72, 88}, {112, 112, 128}},
     {160, 232, 96}},
    {{48, 24, 32},
     {{32, 16, 24}, {72, 32, 40}, {96, 48, 56}},
     {{40, 16, 24}, {96, 32, 40}, {152, 64, 64}},
     {240, 112, 24}},
};

// Sprite colour rows (palette rows 8-15): outline, body, light, highlight, eyes, second colour.
constexpr Rgb SpriteRows[8][6] = {
    {{16, 64, 24}, {56, 176, 64}, {136, 224, 120}, {240, 248, 232}, {16, 16, 16}, {200, 80, 64}},       // green
    {{96, 16, 16}, {216, 48, 40}, {248, 136, 72}, {255, 232, 128}, {24, 8, 8}, {248, 200, 64}},         // red
    {{40, 16, 64}, {112, 64, 160}, {168, 128, 208}, {232, 216, 248}, {248, 232, 64}, {224, 96, 120}},   // purple
    {{104, 64, 8}, {224, 176, 32}, {248, 224, 104}, {255, 248, 208}, {40, 24, 8}, {200, 120, 24}},      // gold
    {{56, 48, 40}, {224, 216, 192}, {248, 244, 232}, {255, 255, 255}, {24, 16, 16}, {160, 152, 136}},   // bone
    {{64, 96, 144}, {160, 200, 240}, {216, 232, 255}, {255, 255, 255}, {32, 48, 96}, {120, 160, 216}},  // ghost
    {{112, 48, 8}, {232, 120, 32}, {248, 184, 96}, {255, 240, 200}, {32, 16, 8}, {168, 72, 24}},        // orange
    {{16, 32, 96}, {48, 96, 216}, {120, 168, 248}, {232, 240, 255}, {8, 8, 32}, {248, 248, 120}},       // blue
};

void writePalette(Writer& out, int level) {
  const Theme& t = Themes[level];
  std::array<Rgb, 16> tiles = {t.ground,       t.green[0],      t.green[1],      t.green[2],
                               {24, 48, 120},  {48, 104, 200},  {136, 184, 240}, {88, 56, 32},
                               {144, 104, 56}, {224, 200, 136}, t.grey[0],       t.grey[1],
                               t.grey[2],      {240, 240, 240}, {16, 16, 16},    t.accent};
  // Row 1 is row 0 in autumn: its greens turn to rust and gold.
  std::array<Rgb, 16> autumn = tiles;
  autumn[1] = {120, 48, 16}, autumn[2] = {200, 96, 24}, autumn[3] = {240, 168, 48};
  uint32_t at = PalettesOffset + level * 0x200;
  for (int row = 0; row < 16; ++row)
    for (int i = 0; i < 16; ++i) {
      Rgb colour = row == 1  ? autumn[i]
                   : row < 8 ? tiles[i]
                   : i == 0  ? t.ground
                   : i <= 6  ? SpriteRows[row - 8][i - 1]
                             : tiles[i];
      out.word(at + 2 * (row * 16 + i), storedColour(colour));
    }
}

// Each picture of the tile set takes four tiles in a row: picture p is tiles 4p to 4p + 3.
constexpr std::array<int, 4> pictureTiles(int p) { return {4 * p, 4 * p + 1, 4 * p + 2, 4 * p + 3}; }

// The picture, palette row and mirroring of each tile code.
struct TileLook {
  TileArt art;
  int row = 0;
  bool mirrored = false;
};

constexpr TileLook TileLooks[DemoTileCount] = {
    {TileArt::Grass},         {TileArt::Flowers}, {TileArt::Water},  {TileArt::Sand},     {TileArt::Path},   {TileArt::Tree},
    {TileArt::Tree, 0, true}, {TileArt::Tree, 1}, {TileArt::Bush},   {TileArt::Rock},     {TileArt::Wall},   {TileArt::Floor},
    {TileArt::Doorway},       {TileArt::Stairs},  {TileArt::Bridge}, {TileArt::CaveWall}, {TileArt::Pillar}, {TileArt::Lava}};

struct Object2Look {
  uint8_t code;
  TileArt art;
};

constexpr Object2Look Object2Looks[] = {
    {KeyItemObject, TileArt::KeyItem},        {LockedDoorObject, TileArt::LockedDoor}, {DungeonExitObject, TileArt::DungeonExit},
    {WeakWallObject, TileArt::WeakWall},      {StairsDownObject, TileArt::StairsDown}, {EntranceObject, TileArt::Entrance},
    {SwitchObject, TileArt::Switch},          {ChestObject, TileArt::Chest},           {SignObject, TileArt::Sign},
    {BurnableTreeObject, TileArt::BurnableTree}};

TileArt object2Art(int code) {
  for (const Object2Look& look : Object2Looks)
    if (look.code == code) return look.art;
  return TileArt::Blank;
}

// Four TileWords drawing a picture, mirrored left to right when asked (tiles trade columns and flip).
void writeTileWords(Writer& out, uint32_t at, TileLook look) {
  for (int q = 0; q < 4; ++q) {
    int tile = 4 * int(look.art) + (look.mirrored ? q ^ 1 : q);
    out.word(at + 2 * q, uint16_t(tile | look.row << 10 | (look.mirrored ? 0x4000 : 0)));
  }
}

void writeMetatiles(Writer& out, int level) {
  uint32_t at = MetatilesOffset + level * 0x800;
  for (int code = 0; code < 256; ++code)
    writeTileWords(out, at + 8 * code, code < DemoTileCount ? TileLooks[code] : TileLook{TileArt::Blank});
}

// Sprites 0-7 lie in the shared tiles at 2s (16 to a row, so a large sprite is t, t+1, t+16, t+17); the
// skeleton and those after it in the level's own tiles from 256, also at 2s.
int spriteTile(SpriteArt sprite) {
  if (sprite >= SpriteArt::Skeleton) return 256 + 2 * (int(sprite) - int(SpriteArt::Skeleton));
  return 2 * int(sprite);
}

void writeSpriteTiles(Writer& out) {
  for (int s = 0; s < int(SpriteArt::Count); ++s) {
    int t = spriteTile(SpriteArt(s));
    uint32_t base = t < 256 ? SharedSpriteTilesOffset : LevelSpriteTilesOffset;
    int local = t & 0xFF;
    out.picture(SpriteArtRows[s], base, {local, local + 1, local + 16, local + 17});
  }
}

enum class Kind { Large, Small, PairAbove, PairSide };

struct ObjectLook {
  SpriteArt sprite = SpriteArt::Blank;
  Kind kind = Kind::Large;
  int row = 0;
  bool mirrored = false;
};

struct Object1Look {
  uint8_t code;
  ObjectLook look;
};

constexpr Object1Look Object1Looks[] = {
    {SlimeObject, {SpriteArt::Slime}},
    {RedSlimeObject, {SpriteArt::Slime, Kind::Large, 1}},
    {BatObject, {SpriteArt::Bat, Kind::Large, 2}},
    {LeftBatObject, {SpriteArt::Bat, Kind::Large, 2, true}},
    {HeartObject, {SpriteArt::Heart, Kind::Small, 1}},
    {KeyObject, {SpriteArt::Key, Kind::PairAbove, 3}},
    {SnakeObject, {SpriteArt::Snake, Kind::PairSide, 0}},
    {LeftSnakeObject, {SpriteArt::Snake, Kind::PairSide, 0, true}},
    {CoinObject, {SpriteArt::Coin, Kind::Small, 3}},
    {FireObject, {SpriteArt::Fire, Kind::Large, 1}},
    {SkeletonObject, {SpriteArt::Skeleton, Kind::Large, 4}},
    {GhostObject, {SpriteArt::Ghost, Kind::Large, 5}},
    {GoldSlimeObject, {SpriteArt::Slime, Kind::Large, 3}},
    {FairyObject, {SpriteArt::Fairy, Kind::Large, 7}},
    {DungeonMapObject, {SpriteArt::Map, Kind::Large, 4}},
    {MonsterDeathObject, {SpriteArt::Puff, Kind::Large, 5}},
    {MonsterDeathObject + 1, {SpriteArt::Puff, Kind::Large, 6}},
    {MonsterDeathObject + 2, {SpriteArt::Puff, Kind::Large, 1}},
    {MonsterDeathObject + 3, {SpriteArt::Puff, Kind::Large, 2}},
    {LastMonsterDeathObject, {SpriteArt::Puff, Kind::Large, 7}},
    {LadderObject, {SpriteArt::Ladder, Kind::Large, 6}},
};

// The look of a code of object set 1; the blank sprite for a code the demo does not use.
ObjectLook object1Look(int code) {
  for (const Object1Look& entry : Object1Looks)
    if (entry.code == code) return entry.look;
  return ObjectLook{};
}

// A sprite record at `at` whose tile pointer leads to the word at wordAt.
void writeSpriteRecord(Writer& out, uint32_t at, uint32_t wordAt, const ObjectLook& look, uint16_t firstTile) {
  out.byte(at + 0, look.kind == Kind::PairSide ? 7 : 0);
  out.byte(at + 1, look.kind == Kind::PairAbove || look.kind == Kind::PairSide ? 2 : 0);
  out.byte(at + 4, look.kind == Kind::Large ? 1 : 0);
  out.byte(at + 9, uint8_t(look.row << 1 | (look.mirrored ? 0x40 : 0)));
  out.pointer(at + 10, wordAt);
  out.word(wordAt, firstTile);
}

void writeObjectSet1(Writer& out) {
  for (int code = 0; code < Object1TableCodes; ++code) {
    uint32_t block = Object1BlocksOffset + code * Object1BlockBytes;
    ObjectLook look = object1Look(code);
    out.pointer(ObjectSet1TableOffset + 3 * code, block);
    out.pointer(block, block + 6);
    out.pointer(block + 3, block + 21);
    if (code == GoldSlimeObject) {
      // The first record only sends the reader on to the second.
      writeSpriteRecord(out, block + 6, block + 19, ObjectLook{}, NextRecordTile);
      writeSpriteRecord(out, block + 21, block + 34, look, uint16_t(spriteTile(look.sprite)));
    } else {
      writeSpriteRecord(out, block + 6, block + 19, look, uint16_t(spriteTile(look.sprite)));
    }
  }
}

// Object set 2 codes 0-48 are also object set 1 codes 207-255 (the tables overlap): each block's bytes 9-12
// complete a sprite record that draws the blank sprite, so those codes show the ground.
void writeObjectSet2(Writer& out) {
  for (int code = 0; code < 256; ++code) {
    uint32_t step = Object2StepsOffset + 3 * code, block = Object2BlocksOffset + 16 * code;
    out.pointer(ObjectSet2TableOffset + 3 * code, step);
    out.pointer(step, block);
    writeTileWords(out, block, TileLook{object2Art(code)});
    out.byte(block + 9, 0);
    out.pointer(block + 10, block + 14);
    out.word(block + 14, uint16_t(spriteTile(SpriteArt::Blank)));
  }
}

void writeRooms(Writer& out, int level, uint32_t& nextRoom) {
  uint32_t tables = RoomTablesOffset + level * 0x800, objectTable = tables + 0x400;
  for (int room = 0; room < 256; ++room) {
    out.pointer(tables + 256 + 3 * room, EmptyRoomOffset);
    out.pointer(objectTable + 3 * room, EmptyRoomOffset);
  }
  for (const DemoRoom& room : demoRooms(level)) {
    uint32_t tiles = nextRoom, objects = nextRoom + 0x100;
    nextRoom += 0x300;
    out.byte(tables + room.number, room.exits);
    out.pointer(tables + 256 + 3 * room.number, tiles);
    out.pointer(objectTable + 3 * room.number, objects);
    for (int cell = 0; cell < 256; ++cell) {
      out.byte(tiles + cell, cell < RoomCellsShown ? room.tiles[cell] : uint8_t(GrassTile));
      out.word(objects + 2 * cell, cell < RoomCellsShown ? room.objects[cell] : 0xFFFF);
    }
  }
  uint32_t record = LevelDirectoryOffset + level * LevelRecordStride;
  out.pointer(record + 3 * LevelRecord::TileGraphics, TileSetOffset);
  out.pointer(record + 3 * LevelRecord::Object1Graphics, LevelSpriteTilesOffset);
  out.pointer(record + 3 * LevelRecord::PaletteSlot, PalettesOffset + level * 0x200);
  out.pointer(record + 3 * LevelRecord::ExitsAndTilePointers, tables);
  out.pointer(record + 3 * LevelRecord::ObjectPointers, objectTable);
  out.pointer(record + 3 * LevelRecord::Metatiles, MetatilesOffset + level * 0x800);
}

}  // namespace

bool isDemoObject1(uint8_t code) {
  return std::any_of(std::begin(Object1Looks), std::end(Object1Looks),
                     [code](const Object1Look& entry) { return entry.code == code; });
}

bool isDemoObject2(uint8_t code) { return object2Art(code) != TileArt::Blank; }

std::vector<uint8_t> makeDemoImage() {
  Writer out;
  for (int p = 0; p < int(TileArt::Count); ++p) out.picture(TileArtRows[p], TileSetOffset, pictureTiles(p));
  writeSpriteTiles(out);
  writeObjectSet1(out);
  writeObjectSet2(out);
  uint32_t nextRoom = RoomDataOffset;
  for (int level = 0; level < LevelCount; ++level) {
    writePalette(out, level);
    writeMetatiles(out, level);
    writeRooms(out, level, nextRoom);
  }
  return std::move(out.bytes);
}

}  // namespace tolvane
