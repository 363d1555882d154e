#pragma once
// The recovery record of unsaved work: what Save Map and Save Level would write (the current room's cells, the
// level's tables and the list of freed room space they go with), which image it belongs to, and the image's
// bytes that those saves would replace as they were when the record was written, so that a record is offered
// back only over the image it was made for. The record is read as input from outside: bounded in size, its
// checksum and every field checked before anything of it is used.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rom/room_data.h"
#include "rom/room_management.h"

namespace tolvane {

// No record this program writes is longer (a whole level: 256 rooms' cells and the image's bytes under them, and
// the tables); a longer file is not read.
inline constexpr size_t MaxRecoveryRecordSize = 512 * 1024;
// The longest image path a record names.
inline constexpr size_t MaxRecoveryPathLength = 4096;

// Another room of the level holding unsaved cells.
struct RecoveredRoom {
  uint8_t room = 0;
  RoomData cells;
};

struct RecoveryRecord {
  std::string imagePath;  // the image's path with every link followed
  uint64_t imageDevice = 0;
  uint64_t imageInode = 0;
  uint64_t imageLength = 0;
  int64_t writtenAt = 0;  // seconds since 1970, UTC
  uint8_t level = 0;
  uint8_t room = 0;
  bool roomChanged = false;    // `cells` are unsaved (Save Map)
  bool tablesChanged = false;  // `tables` and `freedRooms` are unsaved (Save Level)
  RoomData cells;
  LevelTables tables;  // exits and both pointer tables; the loaded flags are not kept
  FreedRooms freedRooms;
  // The level's other rooms with unsaved cells (Save All writes them), ascending; a record with none is written
  // in the first form, which this program still reads.
  std::vector<RecoveredRoom> otherRooms;
  // The image's bytes under what the saves would write (the room's tiles and objects, the level's two tables, then
  // each other room's tiles and objects), in that order, as they were when the record was written.
  std::vector<uint8_t> imageBytes;
};

std::vector<uint8_t> encodeRecoveryRecord(const RecoveryRecord& record);

// The record in `bytes`, or nothing with `problem` saying in a few words what is wrong with it.
std::optional<RecoveryRecord> decodeRecoveryRecord(std::span<const uint8_t> bytes, std::string& problem);

}  // namespace tolvane
