#pragma once
// One level as the module holds it: its room tables and the cells of its rooms with data, read once from the
// image (or handed over by the editor), with the rooms a script changed. Cells change in memory only; a room
// shares its changes with the rooms whose tile or object pointer is its own, as the image would.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/level_scan.h"
#include "rom/image_file.h"
#include "rom/room_data.h"

namespace tolvane {

// Puts the extents' bytes into the image's bytes (those that lie inside them).
void applyExtents(std::vector<uint8_t>& image, std::span<const RoomExtent> extents);

class LevelCopy {
public:
  // The level's tables and rooms as read through the image; imagePath and files serve its pictures.
  LevelCopy(std::unique_ptr<ScannedLevel> scanned, const LevelRecord& record, std::string imagePath,
            FileSystem& files);

  uint8_t number() const { return scanned_->level; }
  bool tablesRead() const { return scanned_->tablesRead; }
  const LevelTables& tables() const { return scanned_->tables; }
  const LevelRecord& record() const { return record_; }
  const std::string& imagePath() const { return imagePath_; }
  FileSystem& files() const { return *files_; }
  const ScannedLevel& scanned() const { return *scanned_; }
  // The same, as the level-wide queries take their levels.
  const std::unique_ptr<ScannedLevel>& scannedHandle() const { return scanned_; }

  // Whether the room is empty by the room map's rule (its object pointer on the Caves, else its tile pointer).
  bool empty(uint8_t room) const { return isEmptyRoom(scanned_->tables, scanned_->level, room); }
  // Why the room has no cells of its own to read or change (it is empty, or its data lie outside the image),
  // in the command line's words; nothing when it has them.
  std::optional<std::string> withoutData(uint8_t room) const;
  const RoomData& cells(uint8_t room) const { return scanned_->rooms[room]; }

  // Sets one layer of a room's cells (256 codes) and of every room that shares that layer's data. The room
  // must have data of its own (withoutData).
  void setLayer(uint8_t room, CodeLayer layer, std::span<const uint8_t, 256> codes);
  // Sets the codes given of one cell, in the room and in the rooms sharing its data.
  void setCell(uint8_t room, uint8_t cell, std::optional<uint8_t> tile, std::optional<uint8_t> object1,
               std::optional<uint8_t> object2);

  // The other rooms with data whose tile or object data is the room's own, ascending.
  std::vector<uint8_t> shares(uint8_t room) const;

  // The rooms whose cells were changed since the level was read (or since markSaved).
  std::vector<uint8_t> changedRooms() const;
  bool changed() const { return !changedRooms().empty(); }
  // The changed layers' bytes at the offsets the tables give, each stretch once (with every, those of every room
  // whose cells were read whole).
  std::vector<RoomExtent> changedExtents(bool every = false) const;
  void markSaved();
  // The image's bytes with this level's cells as they are held (for its pictures, so that cells handed over by
  // the editor show too); nothing when it cannot be read.
  std::optional<std::vector<uint8_t>> imageWithChanges() const;

private:
  void touch(uint8_t room, CodeLayer layer);

  std::unique_ptr<ScannedLevel> scanned_;
  LevelRecord record_;
  std::string imagePath_;
  FileSystem* files_;
  std::array<bool, 256> tilesChanged_{};
  std::array<bool, 256> objectsChanged_{};
  // The bytes changedExtents hands out, kept until the next call.
  mutable std::vector<std::vector<uint8_t>> extentBytes_;
};

}  // namespace tolvane
