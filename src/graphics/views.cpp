#include "graphics/views.h"

#include <algorithm>

#include "builtin_pictures.h"
#include "graphics/bitmap_picture.h"
#include "graphics/palette.h"
#include "graphics/sheet_assembly.h"
#include "rom/layout.h"

namespace {

// Copies the 16x16 cell `code` of a sheet to (x, y) of the room view.
void copySheetCell(const Sheet& sheet, uint8_t code, std::array<uint16_t, RoomViewWidth * RoomViewHeight>& view,
                   int x, int y) {
  const uint16_t* source = &sheet[(code >> 4) * CellSide * SheetSide + (code & 15) * CellSide];
  uint16_t* target = &view[y * RoomViewWidth + x];
  for (int row = 0; row < CellSide; ++row)
    std::copy_n(source + row * SheetSide, CellSide, target + row * RoomViewWidth);
}

}  // namespace

void makeSheet(SheetKind kind, bool fromImage, const std::string& imagePath, const LevelRecord& record, uint8_t level,
               std::span<uint16_t, SheetPixels> pixels) {
  const auto& slots = record.slots;
  if (!fromImage) {
    int picture = kind == SheetKind::Tiles ? builtinTileSheetFor(level)
                  : kind == SheetKind::Objects1 ? int(Objects1Picture) : int(Objects2Picture);
    loadBuiltinPicture(picture, SheetSide, SheetSide, pixels);
    return;
  }
  TileSheet sheet;
  switch (kind) {
    case SheetKind::Tiles:
      buildTileSheet(imagePath, slots[LevelRecord::TileGraphics], slots[LevelRecord::Metatiles], MaxTiles, sheet);
      break;
    case SheetKind::Objects1:
      buildObjectSheet1(imagePath, slots[LevelRecord::Object1Graphics], ObjectSet1TableOffset, sheet);
      break;
    case SheetKind::Objects2:
      buildObjectSheet2(imagePath, slots[LevelRecord::TileGraphics], ObjectSet2TableOffset, sheet);
      break;
  }
  finishSheet(imagePath, slots[LevelRecord::PaletteSlot], sheet, pixels);
}

void rebuildSheets(Views& views, const std::string& imagePath, const LevelRecord& record, uint8_t level,
                   SheetSources sources) {
  makeSheet(SheetKind::Tiles, sources.tilesFromImage, imagePath, record, level, views.tileSheet);
  makeSheet(SheetKind::Objects1, sources.objects1FromImage, imagePath, record, level, views.objectSheet1);
  makeSheet(SheetKind::Objects2, sources.objects2FromImage, imagePath, record, level, views.objectSheet2);
  loadBuiltinPicture(MarkersPicture, MarkerStripWidth, MarkerStripHeight, views.markers);
}

void drawRoomView(Views& views, const RoomData& room, bool showObjects1, bool showObjects2) {
  for (int i = 0; i < 176; ++i) {
    int x = (i & 15) * CellSide, y = (i >> 4) * CellSide;
    const RoomCell& cell = room.cells[i];
    copySheetCell(views.tileSheet, uint8_t(cell.tile), views.roomView, x, y);
    uint8_t set1 = uint8_t(cell.objects), set2 = uint8_t(cell.objects >> 8);
    if (showObjects1 && set1 != 0xFF) copySheetCell(views.objectSheet1, set1, views.roomView, x, y);
    if (showObjects2 && set2 != 0xFF) copySheetCell(views.objectSheet2, set2, views.roomView, x, y);
  }
}

bool isEmptyRoom(const LevelTables& tables, uint8_t level, uint8_t room) {
  uint32_t pointer = level == 1 ? tables.roomObjectPointers[room] : tables.roomTilePointers[room];
  return pointer == EmptyRoomOffset;
}

void drawRoomMap(Views& views, const LevelTables& tables, uint8_t level, std::optional<uint8_t> currentRoom) {
  constexpr int Side = 8;
  for (int r = 0; r < 256; ++r) {
    uint16_t* target = &views.roomMap[(r >> 4) * Side * RoomMapSide + (r & 15) * Side];
    int marker = tables.exits[r] & 0x0F;
    for (int row = 0; row < Side; ++row) {
      if (isEmptyRoom(tables, level, uint8_t(r)))
        std::fill_n(target + row * RoomMapSide, Side, uint16_t(0));
      else
        std::copy_n(&views.markers[row * MarkerStripWidth + marker * Side], Side, target + row * RoomMapSide);
    }
  }
  if (!currentRoom) return;
  uint16_t* current = &views.roomMap[(*currentRoom >> 4) * Side * RoomMapSide + (*currentRoom & 15) * Side];
  for (int row = 0; row < Side; ++row)
    for (int column = 0; column < Side; ++column) current[row * RoomMapSide + column] ^= 0x7FFF;
}
