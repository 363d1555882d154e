#pragma once
// Small levels for the level-wide queries: tables in memory with only the rooms a case gives, and images whose
// levels are all empty but for the rooms a test places.
#include <cstdint>

#include "analysis/replace_plan.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "support/synthetic_image.h"
#include "support/test_files.h"

namespace tolvane {

// Tables read whole in which no room has data or exits.
inline LevelTables emptyTables() {
  LevelTables tables;
  tables.roomTilePointers.fill(EmptyRoomOffset);
  tables.roomObjectPointers.fill(EmptyRoomOffset);
  tables.exitsAndTilePointersLoaded = tables.objectPointersLoaded = true;
  return tables;
}

// Data of its own for a room (0x300 bytes a room from 0x60000), unless a test gives shared offsets.
inline uint32_t ownTiles(uint8_t room) { return 0x60000 + room * 0x300; }
inline uint32_t ownObjects(uint8_t room) { return ownTiles(room) + 0x100; }

inline void give(LevelTables& tables, uint8_t room, uint8_t exits, uint32_t tiles = 0, uint32_t objects = 0) {
  tables.exits[room] = exits;
  tables.roomTilePointers[room] = tiles ? tiles : ownTiles(room);
  tables.roomObjectPointers[room] = objects ? objects : ownObjects(room);
}

// Every level's tables placed as SyntheticImage::standard places them, every room without data.
inline SyntheticImage emptyLevelsImage() {
  SyntheticImage image;
  for (int level = 0; level < LevelCount; ++level) {
    image.placeTables(level, 0x50000 + level * 0x800, 0x50400 + level * 0x800);
    for (int room = 0; room < 256; ++room) image.setRoom(level, uint8_t(room), 0, EmptyRoomOffset, EmptyRoomOffset);
  }
  return image;
}

// A replace written as a writer does it: the image opened for writing, the plan written, the image closed.
inline ImageStatus replaceOnDisk(const std::string& path, const ReplacePlan& plan, size_t* refused = nullptr) {
  std::optional<ImageFile> image = ImageFile::open(testFiles(), path);
  if (!image) return ImageStatus::OpenFailed;
  ImageStatus status = writeReplace(*image, plan, refused);
  return image->close() || status != ImageStatus::Done ? status : ImageStatus::WriteFailed;
}

}  // namespace tolvane
