/*
 * Reads level tables and room cells from an open image and records for each room what was read
 * whole. scanLevels loads the directory once and passes it to scanLevel for each level wanted.
 * unreadRooms later counts the gaps.
 */
#include "analysis/level_scan.h"

namespace tolvane {

std::string roomText(uint8_t room) {
  constexpr char Digits[] = "0123456789ABCDEF";
  return std::string("0x") + Digits[room >> 4] + Digits[room & 15];
}

int ScannedLevel::unreadRooms(CodeLayer layer) const {
  // Both object sets lie in the same bytes, so either object layer gives the same count.
  const auto& pointers = layer == CodeLayer::Tiles ? tables.roomTilePointers : tables.roomObjectPointers;
  int count = 0;
  for (int room = 0; room < 256; ++room)
    if (hasData[room] && pointers[room] != EmptyRoomOffset && !layerRead(uint8_t(room), layer)) ++count;
  return count;
}

std::unique_ptr<ScannedLevel> scanLevel(ImageSource& image, const LevelDirectory& directory, uint8_t level,
                                        bool withRooms) {
  auto scanned = std::make_unique<ScannedLevel>();
  scanned->level = level;
  scanned->tablesRead = loadLevelTables(image, directory.levels[level], scanned->tables);
  if (!scanned->tablesRead) return scanned;
  const LevelTables& tables = scanned->tables;
  for (int room = 0; room < 256; ++room) {
    if (isEmptyRoom(tables, level, uint8_t(room))) continue;
    scanned->hasData[room] = true;
    // Without cells the read flags stay false, so unreadRooms would count these rooms as unread.
    if (!withRooms) continue;
    RoomData& cells = scanned->rooms[room];
    // Tiles and objects fill the same cells but succeed or fail separately, so one layer may be
    // usable without the other.
    scanned->tilesRead[room] = loadRoomTiles(image, tables.roomTilePointers[room], cells);
    scanned->objectsRead[room] = loadRoomObjects(image, tables.roomObjectPointers[room], cells);
  }
  return scanned;
}

std::vector<std::unique_ptr<ScannedLevel>> scanLevels(ImageSource& image, std::optional<uint8_t> level,
                                                      bool withRooms) {
  LevelDirectory directory = loadLevelDirectory(image);
  std::vector<std::unique_ptr<ScannedLevel>> levels;
  for (int which = 0; which < LevelCount; ++which)
    if (!level || *level == which) levels.push_back(scanLevel(image, directory, uint8_t(which), withRooms));
  return levels;
}

}  // namespace tolvane
