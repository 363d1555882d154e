#pragma once
// The current level's room tables and the current room's 256 cells, with their load and save.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "rom/image_file.h"
#include "rom/image_journal.h"
#include "rom/layout.h"

namespace tolvane {

struct LevelTables {
  // Bit 3 top, bit 2 bottom, bit 1 left, bit 0 right; bits 4-7 are kept as held.
  std::array<uint8_t, 256> exits{};
  std::array<uint32_t, 256> roomTilePointers{};
  std::array<uint32_t, 256> roomObjectPointers{};
  // Whether each table was read whole; a table that was not is never written back.
  bool exitsAndTilePointersLoaded = false;
  bool objectPointersLoaded = false;
};

struct RoomCell {
  uint16_t tile = 0;     // low 8 bits: tile number; high 8 bits always 0
  uint16_t objects = 0;  // low byte: object set 1 code, high byte: set 2 code; 0xFF = none
};

struct RoomData {
  std::array<RoomCell, 256> cells{};
};

// Whether a room has no data by the room map's rule: its object pointer on the Caves (level 1), its tile
// pointer on every other level, is EmptyRoomOffset. The room map draws such rooms black, and the level-wide
// queries pass over them.
inline bool isEmptyRoom(const LevelTables& tables, uint8_t level, uint8_t room) {
  uint32_t pointer = level == 1 ? tables.roomObjectPointers[room] : tables.roomTilePointers[room];
  return pointer == EmptyRoomOffset;
}

inline constexpr uint32_t ExitsAndTilePointersSize = 256 + 256 * 3;
inline constexpr uint32_t ObjectPointersSize = 256 * 3;
inline constexpr uint32_t RoomTilesSize = 256;
inline constexpr uint32_t RoomObjectsSize = 512;

// How a room's read went. NoData: the room has no data there (its pointer is EmptyRoomOffset, or the data lie
// outside the image), and what was not read keeps what it held. Failed: the image could not be opened or read
// (another program holds it, say), so the cells are not the room's.
enum class RoomRead { Read, NoData, Failed };

// Primitives: each opens the image, transfers at the given file offset and closes. Loads return whether the
// whole extent was read. A table's entries that were not read become rooms without exits or data
// (EmptyRoomOffset), so that nothing of an earlier level is left; room bytes past the end of the image are not
// read and what they would fill is kept.
// Every load also reads from an image already open (a file or bytes in memory), with the same result.
bool loadExitsAndTilePointers(FileSystem& files, const std::string& path, uint32_t offset, LevelTables& tables);
bool loadExitsAndTilePointers(ImageSource& image, uint32_t offset, LevelTables& tables);
ImageStatus saveExitsAndTilePointers(FileSystem& files, const std::string& path, uint32_t offset, const LevelTables& tables);
bool loadObjectPointers(FileSystem& files, const std::string& path, uint32_t offset, LevelTables& tables);
bool loadObjectPointers(ImageSource& image, uint32_t offset, LevelTables& tables);
ImageStatus saveObjectPointers(FileSystem& files, const std::string& path, uint32_t offset, const LevelTables& tables);
bool loadRoomTiles(FileSystem& files, const std::string& path, uint32_t offset, RoomData& room);
bool loadRoomTiles(ImageSource& image, uint32_t offset, RoomData& room);
ImageStatus saveRoomTiles(FileSystem& files, const std::string& path, uint32_t offset, const RoomData& room);
bool loadRoomObjects(FileSystem& files, const std::string& path, uint32_t offset, RoomData& room);
bool loadRoomObjects(ImageSource& image, uint32_t offset, RoomData& room);
ImageStatus saveRoomObjects(FileSystem& files, const std::string& path, uint32_t offset, const RoomData& room);

// Composites over the level's directory record and the room's pointers.
// True when both tables were read whole; only then can the level's tables or rooms be saved.
bool loadLevelTables(FileSystem& files, const std::string& path, const LevelRecord& record, LevelTables& tables);
bool loadLevelTables(ImageSource& image, const LevelRecord& record, LevelTables& tables);
ImageStatus saveLevelTables(FileSystem& files, const std::string& path, const LevelRecord& record, const LevelTables& tables);
RoomRead loadRoom(FileSystem& files, const std::string& path, const LevelTables& tables, uint8_t room, RoomData& data);
RoomRead loadRoom(ImageSource& image, const LevelTables& tables, uint8_t room, RoomData& data);
// Checks both of the room's extents before it writes either, so a refused save writes nothing; refuses
// (TablesNotLoaded) a room of tables not read whole.
ImageStatus saveRoom(FileSystem& files, const std::string& path, const LevelTables& tables, uint8_t room, const RoomData& data);
// Several rooms in one journaled write (an import): all of them reach the image or none does. A room that
// saveRoom would refuse refuses the whole write, and its index in rooms goes to refused.
struct RoomSave {
  uint8_t room;
  const RoomData* data;
};
ImageStatus saveRooms(FileSystem& files, const std::string& path, const LevelTables& tables,
                      std::span<const RoomSave> rooms, size_t* refused = nullptr);
// The writes above on an image the caller has open for writing (the editor's write gate opens it once).
ImageStatus saveLevelTables(ImageFile& image, const LevelRecord& record, const LevelTables& tables);
ImageStatus saveRoom(ImageFile& image, const LevelTables& tables, uint8_t room, const RoomData& data);
ImageStatus saveRooms(ImageFile& image, const LevelTables& tables, std::span<const RoomSave> rooms,
                      size_t* refused = nullptr);
// Several rooms and, when `withTables`, the level's two room tables in ONE journaled write (Save All): all of
// it reaches the image or none does. A room saveRooms would refuse, or tables saveLevelTables would refuse,
// refuse the whole write; the refused room's index goes to refused (rooms.size() for the tables).
ImageStatus saveRoomsAndTables(ImageFile& image, const LevelRecord& record, const LevelTables& tables,
                               std::span<const RoomSave> rooms, bool withTables, size_t* refused = nullptr);
// Parts of rooms' data (tile or object bytes at the offsets the tables give) in one journaled write, with the
// checks of saveRooms: an extent over the image's own tables, outside the image, at EmptyRoomOffset, or lying
// over another with different bytes refuses the whole write, and its index goes to refused. What a change of
// one layer across many rooms (a replace) writes: each shared extent once, the other layers untouched. On an
// image open for writing, as the writes above.
struct RoomExtent {
  uint32_t offset;
  std::span<const uint8_t> bytes;
};
ImageStatus saveRoomExtents(ImageFile& image, std::span<const RoomExtent> extents, size_t* refused = nullptr);

}  // namespace tolvane
