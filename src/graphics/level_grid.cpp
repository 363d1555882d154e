/*
 * Turns a level's rooms into one grid of codes and works out which rooms a changed grid would
 * rewrite. readLevelRooms fills a LevelRooms from the image, gridFromRooms lays it out, and
 * planGridImport takes the same LevelRooms together with the edited grid. Planning only compares
 * memory: it collects the changed rooms, then checks byte by byte that rooms overlapping in the
 * image agree. Nothing here writes to the image; the result is a list of writes or a problem.
 */
#include "graphics/level_grid.h"

#include <algorithm>

#include "graphics/views.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

// Compares all cells, also those past the shown ones. These never differ in planGridImport,
// because a write starts as a copy of the current room.
bool sameCells(const RoomData& a, const RoomData& b) {
  return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), [](const RoomCell& x, const RoomCell& y) {
    return x.tile == y.tile && x.objects == y.objects;
  });
}

// The cells a grid gives one room with data: shown cells from the grid, the others as they are.
std::optional<GridProblem> roomFromGrid(const LevelGrid& grid, uint8_t room, RoomData& cells) {
  for (int cell = 0; cell < ShownRoomCells; ++cell) {
    int index = gridIndex(room, cell);
    uint16_t tile = grid.layer(GridLayer::Tiles)[index];
    // Tested before the narrowing below, which would turn NoGridCode into 0xFF, a tile code like
    // any other.
    if (tile == NoGridCode) return GridProblem{GridProblemKind::MissingTile, GridLayer::Tiles, room, uint8_t(cell)};
    uint16_t set1 = grid.layer(GridLayer::Objects1)[index], set2 = grid.layer(GridLayer::Objects2)[index];
    cells.cells[cell].tile = uint8_t(tile);
    // Set 1 goes in the low byte, set 2 in the high one: 0x12 with an empty set 2 entry gives
    // 0xFF12.
    cells.cells[cell].objects = uint16_t(uint8_t(set1) | uint8_t(set2) << 8);  // NoGridCode becomes 0xFF
  }
  return std::nullopt;
}

std::optional<GridProblem> contentInEmptyRoom(const LevelGrid& grid, uint8_t room) {
  for (int cell = 0; cell < ShownRoomCells; ++cell)
    for (GridLayer layer : {GridLayer::Tiles, GridLayer::Objects1, GridLayer::Objects2})
      if (grid.layer(layer)[gridIndex(room, cell)] != NoGridCode)
        return GridProblem{GridProblemKind::ContentInEmptyRoom, layer, room, uint8_t(cell)};
  return std::nullopt;
}

// One byte of the image as a room wants it after the import.
struct WantedByte {
  // The offset and value decide whether two rooms clash; room and cell only serve the report.
  uint32_t offset;
  uint8_t value;
  uint8_t room;
  uint8_t cell;
};

// Every byte of the image that a room's data covers, with the value the room gives it: its new cells when it is
// rewritten, else what it holds. Bytes past the end of the image belong to no one.
std::vector<WantedByte> wantedBytes(const LevelTables& tables, const LevelRooms& current,
                                    const std::array<const RoomData*, 256>& cells) {
  std::vector<WantedByte> bytes;
  auto covers = [&](uint32_t offset) {
    return isAddressableOffset(offset) && offset != EmptyRoomOffset && offset < current.imageLength;
  };
  // Unchanged rooms and rooms without data are included, so a rewritten room is also checked
  // against neighbours that stay as they are.
  for (int room = 0; room < 256; ++room) {
    const RoomData& data = *cells[room];
    uint32_t tiles = tables.roomTilePointers[room], objects = tables.roomObjectPointers[room];
    if (covers(tiles))
      for (uint32_t i = 0; i < RoomTilesSize && tiles + uint64_t(i) < current.imageLength; ++i)
        bytes.push_back({tiles + i, uint8_t(data.cells[i].tile), uint8_t(room), uint8_t(i)});
    // Objects take two bytes a cell, low byte first: i = 5 is the high byte of cell 2. The 64-bit
    // sum keeps an offset near the top of the range from wrapping.
    if (covers(objects))
      for (uint32_t i = 0; i < RoomObjectsSize && objects + uint64_t(i) < current.imageLength; ++i)
        bytes.push_back({objects + i, uint8_t(data.cells[i / 2].objects >> (8 * (i & 1))), uint8_t(room),
                         uint8_t(i / 2)});
  }
  return bytes;
}

// Rooms that share bytes of the image (also of one room's tile and object data) must want the same values there.
std::optional<GridProblem> sharedSpaceDiffers(std::vector<WantedByte> bytes) {
  // Sorting puts claims on one offset side by side. Being stable, it keeps them in room order, so
  // the lower room is reported first.
  std::stable_sort(bytes.begin(), bytes.end(),
                   [](const WantedByte& a, const WantedByte& b) { return a.offset < b.offset; });
  // Comparing neighbours is enough: if no neighbours differ, the whole run at an offset is equal.
  // Values 5, 5, 7 are caught at the second pair.
  for (size_t i = 1; i < bytes.size(); ++i) {
    const WantedByte &a = bytes[i - 1], &b = bytes[i];
    if (a.offset == b.offset && a.value != b.value)
      return GridProblem{GridProblemKind::SharedSpaceDiffers, GridLayer::Tiles, a.room, a.cell, b.room, b.cell,
                         a.offset};
  }
  return std::nullopt;
}

}  // namespace

bool readRoomAsFarAsHeld(ImageSource& image, const LevelTables& tables, uint8_t room, RoomData& data) {
  data = RoomData{};
  // Set before loading, so cells that are not delivered show no object in either set; zero would
  // be object code 0.
  for (RoomCell& cell : data.cells) cell.objects = 0xFFFF;
  // Both loads run before the results are combined. Joining the calls with && would skip the
  // objects of a room whose tiles came short.
  bool tiles = loadRoomTiles(image, tables.roomTilePointers[room], data);
  bool objects = loadRoomObjects(image, tables.roomObjectPointers[room], data);
  return tiles && objects;
}

std::unique_ptr<LevelRooms> readLevelRooms(FileSystem& files, const std::string& imagePath, const LevelTables& tables, uint8_t level) {
  std::optional<ImageFile> image = ImageFile::open(files, imagePath, ImageAccess::ReadOnly);
  if (!image) return nullptr;
  auto rooms = std::make_unique<LevelRooms>();
  rooms->imageLength = image->length();
  for (int room = 0; room < 256; ++room) {
    rooms->hasData[room] = !isEmptyRoom(tables, level, uint8_t(room));
    // A damaged room does not end the reading. It is only marked, and matters later if the grid
    // changes it.
    rooms->readWhole[room] = readRoomAsFarAsHeld(*image, tables, uint8_t(room), rooms->rooms[room]);
  }
  return rooms;
}

std::unique_ptr<LevelGrid> gridFromRooms(const LevelRooms& rooms) {
  auto grid = std::make_unique<LevelGrid>();
  // A new grid holds zeros, which are valid codes, and the loop below skips rooms without data.
  // Without this fill they would appear full of tile 0.
  for (auto& layer : grid->layers) layer.fill(NoGridCode);
  for (int room = 0; room < 256; ++room) {
    if (!rooms.hasData[room]) continue;
    for (int cell = 0; cell < ShownRoomCells; ++cell) {
      const RoomCell& data = rooms.rooms[room].cells[cell];
      int index = gridIndex(room, cell);
      uint8_t set1 = uint8_t(data.objects), set2 = uint8_t(data.objects >> 8);
      grid->layer(GridLayer::Tiles)[index] = uint8_t(data.tile);
      grid->layer(GridLayer::Objects1)[index] = set1 == 0xFF ? NoGridCode : set1;
      grid->layer(GridLayer::Objects2)[index] = set2 == 0xFF ? NoGridCode : set2;
    }
  }
  return grid;
}

// Stops at the first problem in room order. When problem is set, writes must not be used.
GridImport planGridImport(const LevelTables& tables, const LevelRooms& current, const LevelGrid& grid) {
  GridImport plan;
  std::array<const RoomData*, 256> wanted;
  for (int room = 0; room < 256; ++room) {
    wanted[room] = &current.rooms[room];
    if (!current.hasData[room]) {
      plan.problem = contentInEmptyRoom(grid, uint8_t(room));
      if (plan.problem) return plan;
      continue;
    }
    // Starts from the current room, so the cells the grid does not show keep their contents.
    RoomWrite write{uint8_t(room), current.rooms[room]};
    plan.problem = roomFromGrid(grid, uint8_t(room), write.cells);
    if (plan.problem) return plan;
    // Comes before the space checks, so a room that could not be saved does no harm while the grid
    // leaves it alone.
    if (sameCells(write.cells, current.rooms[room])) continue;
    if (tables.roomTilePointers[room] == EmptyRoomOffset || tables.roomObjectPointers[room] == EmptyRoomOffset) {
      GridLayer missing = tables.roomTilePointers[room] == EmptyRoomOffset ? GridLayer::Tiles : GridLayer::Objects1;
      plan.problem = GridProblem{GridProblemKind::NoDataSpace, missing, uint8_t(room)};
      return plan;
    }
    // The cells that were not read hold defaults, so this room cannot be rewritten from them.
    if (!current.readWhole[room]) {
      plan.problem = GridProblem{GridProblemKind::OutsideImage, GridLayer::Tiles, uint8_t(room)};
      return plan;
    }
    plan.writes.push_back(write);
  }
  if (plan.writes.empty()) return plan;
  // The vector does not grow from here on, so pointers into it stay valid.
  for (const RoomWrite& write : plan.writes) wanted[write.room] = &write.cells;
  // If two rooms share one pointer and the grid changes a cell in just one, the values differ and
  // the import is refused. The same change in both passes, with both in writes.
  plan.problem = sharedSpaceDiffers(wantedBytes(tables, current, wanted));
  if (plan.problem) plan.writes.clear();
  return plan;
}


}  // namespace tolvane
