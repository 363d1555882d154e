// The rooms of the demo: a world map of 4 x 3 rooms drawn from one landscape, caves, eight dungeons and a
// final level of a few rooms each, with exits between neighbouring rooms and objects in them.
#include "demo/demo_image.h"

#include <cmath>
#include <cstdlib>

#include "rom/layout.h"

namespace tolvane {

namespace {

constexpr int Columns = 16, Rows = 11;

// A fixed scatter, so that the demo is the same on every run.
uint32_t scatter(int x, int y) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

struct Place {
  int dx, dy;  // room position relative to the level's first room
};

// A level's rooms on the grid, with exits wherever two of them are neighbours.
std::vector<DemoRoom> layout(int firstRow, int firstColumn, const std::vector<Place>& places) {
  auto has = [&](int dx, int dy) {
    for (const Place& p : places)
      if (p.dx == dx && p.dy == dy) return true;
    return false;
  };
  std::vector<DemoRoom> rooms;
  for (const Place& p : places) {
    DemoRoom room;
    room.number = uint8_t((firstRow + p.dy) * 16 + firstColumn + p.dx);
    room.exits = uint8_t((has(p.dx + 1, p.dy) ? 1 : 0) | (has(p.dx - 1, p.dy) ? 2 : 0) | (has(p.dx, p.dy + 1) ? 4 : 0) |
                         (has(p.dx, p.dy - 1) ? 8 : 0));
    room.objects.fill(0xFFFF);
    rooms.push_back(room);
  }
  return rooms;
}

// A level laid out from the room the level opens at, so that choosing the level shows one of its rooms.
std::vector<DemoRoom> startingAt(int level, const std::vector<Place>& places) {
  return layout(LevelStartRooms[level] >> 4, LevelStartRooms[level] & 15, places);
}

void putObject1(DemoRoom& room, int x, int y, uint8_t code) {
  uint16_t& cell = room.objects[y * Columns + x];
  cell = uint16_t((cell & 0xFF00) | code);
}

void putObject2(DemoRoom& room, int x, int y, uint8_t code) {
  uint16_t& cell = room.objects[y * Columns + x];
  cell = uint16_t((cell & 0x00FF) | code << 8);
}

// The world map's landscape at cell (x, y) of a 64 x 33 world.
uint8_t landscape(int x, int y) {
  constexpr int Width = 64, Height = 33;
  uint32_t h = scatter(x, y);
  if (x == 0 || y == 0 || x == Width - 1 || y == Height - 1) return (x + y) % 2 ? TreeTile : MirroredTreeTile;
  double lake = std::pow((x - 46) / 11.0, 2) + std::pow((y - 23) / 6.0, 2);
  int river = 46 + int(std::lround(2 * std::sin(y * 0.5)));
  bool water = lake < 1.0 || (y < 19 && (x == river || x == river + 1));
  if (y == 10 || (x == 20 && y > 10) || (x == 5 && y > 6 && y < 10)) return water ? BridgeTile : PathTile;
  if (water) return WaterTile;
  if (lake < 1.4) return SandTile;
  if (x <= 9 && y <= 6) return x == 5 && y == 6 ? PathTile : RockTile;
  if (x < 14 && y > 13 && h % 3 != 0) return h % 2 ? TreeTile : MirroredTreeTile;
  if (x >= 25 && x <= 35 && y >= 19 && y <= 30 && h % 2 == 0) return AutumnTreeTile;
  if (h % 11 == 0) return FlowersTile;
  if (h % 19 == 0) return BushTile;
  if (h % 37 == 0) return RockTile;
  return GrassTile;
}

std::vector<DemoRoom> worldMap() {
  constexpr int FirstRow = 5, FirstColumn = 6;
  std::vector<Place> places;
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 4; ++dx) places.push_back({dx, dy});
  std::vector<DemoRoom> rooms = layout(FirstRow, FirstColumn, places);
  for (size_t i = 0; i < rooms.size(); ++i)
    for (int y = 0; y < Rows; ++y)
      for (int x = 0; x < Columns; ++x)
        rooms[i].tiles[y * Columns + x] = landscape(places[i].dx * Columns + x, places[i].dy * Rows + y);
  // Objects by world cell: creatures in the grass, a cave entrance in the rocks, a sign at the crossing, a fairy
  // by the lake, a tree in the forest that burns to make a path.
  struct Thing {
    int x, y, set;
    uint8_t code;
  };
  const Thing things[] = {{5, 6, 2, EntranceObject},    {22, 9, 2, SignObject},    {60, 30, 2, ChestObject},
                          {52, 13, 2, SwitchObject},    {30, 13, 1, SlimeObject},  {13, 4, 1, SlimeObject},
                          {56, 5, 1, RedSlimeObject},   {8, 9, 1, BatObject},      {34, 21, 1, SnakeObject},
                          {54, 28, 1, LeftSnakeObject}, {40, 4, 1, HeartObject},   {23, 27, 1, CoinObject},
                          {16, 20, 1, GoldSlimeObject}, {62, 8, 1, LeftBatObject}, {28, 6, 1, CoinObject},
                          {18, 15, 1, RedSlimeObject},  {41, 17, 1, FairyObject},   {13, 18, 2, BurnableTreeObject}};
  for (const Thing& t : things) {
    DemoRoom& room = rooms[(t.y / Rows) * 4 + t.x / Columns];
    if (t.set == 1)
      putObject1(room, t.x % Columns, t.y % Rows, t.code);
    else
      putObject2(room, t.x % Columns, t.y % Rows, t.code);
    if (t.code == BurnableTreeObject && t.set == 2) room.tiles[(t.y % Rows) * Columns + t.x % Columns] = TreeTile;
  }
  return rooms;
}

// An enclosed room: a ring of wall with openings where the exits are, and floor inside.
void enclose(DemoRoom& room, uint8_t wall, uint8_t floor, uint8_t opening) {
  for (int y = 0; y < Rows; ++y)
    for (int x = 0; x < Columns; ++x) {
      bool edge = x == 0 || y == 0 || x == Columns - 1 || y == Rows - 1;
      room.tiles[y * Columns + x] = edge ? wall : floor;
    }
  auto open = [&](int x, int y) { room.tiles[y * Columns + x] = opening; };
  if (room.exits & 8) open(7, 0), open(8, 0);
  if (room.exits & 4) open(7, Rows - 1), open(8, Rows - 1);
  if (room.exits & 2) open(0, 4), open(0, 5), open(0, 6);
  if (room.exits & 1) open(Columns - 1, 4), open(Columns - 1, 5), open(Columns - 1, 6);
}

void fillArea(DemoRoom& room, int x0, int y0, int x1, int y1, uint8_t tile) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) room.tiles[y * Columns + x] = tile;
}

std::vector<DemoRoom> caves() {
  std::vector<DemoRoom> rooms = startingAt(1, {{0, 0}, {1, 0}, {1, 1}});
  for (size_t i = 0; i < rooms.size(); ++i) {
    DemoRoom& room = rooms[i];
    enclose(room, CaveWallTile, GrassTile, GrassTile);
    for (int y = 1; y < Rows - 1; ++y)
      for (int x = 1; x < Columns - 1; ++x)
        if (scatter(x + 16 * int(i), y) % 9 == 0) room.tiles[y * Columns + x] = RockTile;
    if (i == 1) fillArea(room, 4, 2, 9, 3, WaterTile);
    if (i == 2) fillArea(room, 2, 6, 5, 8, WaterTile), fillArea(room, 10, 1, 13, 2, CaveWallTile);
  }
  putObject2(rooms[0], 3, 3, StairsDownObject);
  putObject1(rooms[0], 10, 6, BatObject);
  putObject1(rooms[1], 5, 7, LeftBatObject);
  putObject1(rooms[1], 11, 4, SlimeObject);
  putObject2(rooms[2], 11, 6, ChestObject);
  putObject1(rooms[2], 8, 4, CoinObject);
  putObject1(rooms[2], 3, 3, KeyObject);
  putObject1(rooms[1], 13, 8, LadderObject);
  putObject1(rooms[0], 6, 8, FairyObject);
  return rooms;
}

// The shapes of the eight dungeons, each room relative to the first.
const std::vector<Place> DungeonShapes[8] = {
    {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
    {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {0, 2}},
    {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}},
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}},
    {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {1, 2}},
    {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},
    {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}},
};

// A dungeon room: walls, one of four furnishings, and creatures of the dungeon.
void furnish(DemoRoom& room, int variant) {
  switch (variant % 4) {
    case 0:
      for (int x : {4, 11})
        for (int y : {3, 7}) room.tiles[y * Columns + x] = PillarTile;
      break;
    case 1:
      fillArea(room, 5, 4, 10, 6, WaterTile);
      break;
    case 2:
      fillArea(room, 3, 3, 6, 3, WallTile), fillArea(room, 9, 7, 12, 7, WallTile);
      break;
    default:
      for (int x = 3; x <= 12; x += 3)
        room.tiles[2 * Columns + x] = PillarTile, room.tiles[8 * Columns + x] = PillarTile;
  }
}

std::vector<DemoRoom> dungeon(int level) {
  const std::vector<Place>& shape = DungeonShapes[level - 2];
  std::vector<DemoRoom> rooms = startingAt(level, shape);
  const uint8_t creatures[] = {SkeletonObject, GhostObject, BatObject, SlimeObject, LeftBatObject, RedSlimeObject};
  for (size_t i = 0; i < rooms.size(); ++i) {
    DemoRoom& room = rooms[i];
    enclose(room, WallTile, FloorTile, DoorwayTile);
    // The last room keeps its middle free for the stairs down.
    furnish(room, i + 1 == rooms.size() ? 0 : level + int(i));
    putObject1(room, 3 + int(i + level) % 3, 8, creatures[(i + level) % 6]);
    putObject1(room, 12, 2 + int(i) % 2, creatures[(i + level + 2) % 6]);
  }
  DemoRoom& first = rooms.front();
  DemoRoom& last = rooms.back();
  putObject2(first, 2, 2, StairsDownObject);
  putObject2(first, 7, 9, DungeonExitObject);
  putObject1(first, 10, 6, DungeonMapObject);
  putObject2(rooms[1], 7, 8, KeyItemObject);
  putObject2(rooms[1], 4, 0, WeakWallObject);  // in the top wall, left of any opening
  putObject1(last, 10, 5, uint8_t(MonsterDeathObject + (level - 2) % 5));
  putObject2(rooms[rooms.size() / 2], 13, 8, ChestObject);
  putObject2(rooms[rooms.size() / 2], 2, 8, SwitchObject);
  putObject2(last, 7, 5, StairsDownObject);
  putObject1(last, 8, 5, HeartObject);
  // The way into the last room is locked.
  for (int cell = 0; cell < RoomCellsShown; ++cell)
    if (last.tiles[cell] == DoorwayTile) {
      putObject2(last, cell % Columns, cell / Columns, LockedDoorObject);
      break;
    }
  return rooms;
}

std::vector<DemoRoom> finalLevel() {
  std::vector<DemoRoom> rooms = startingAt(10, {{0, 0}, {1, 0}, {2, 0}, {1, 1}});
  for (size_t i = 0; i < rooms.size(); ++i) {
    DemoRoom& room = rooms[i];
    enclose(room, WallTile, FloorTile, DoorwayTile);
    fillArea(room, 1, 1, 14, 2, LavaTile);
    fillArea(room, 1, 8, 14, 9, LavaTile);
    if (room.exits & 8) fillArea(room, 7, 1, 8, 2, BridgeTile);
    if (room.exits & 4) fillArea(room, 7, 8, 8, 9, BridgeTile);
    putObject1(room, 3 + 3 * int(i), 5, FireObject);
    putObject1(room, 12, 4, GhostObject);
  }
  putObject2(rooms[0], 2, 5, StairsDownObject);
  putObject1(rooms[3], 7, 5, SkeletonObject);
  putObject1(rooms[3], 8, 5, FireObject);
  putObject2(rooms[3], 8, 6, ChestObject);
  return rooms;
}

}  // namespace

std::vector<DemoRoom> demoRooms(int level) {
  if (level == 0) return worldMap();
  if (level == 1) return caves();
  if (level >= 2 && level <= 9) return dungeon(level);
  if (level == 10) return finalLevel();
  return {};
}

}  // namespace tolvane
