#include "rom/room_data.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "rom/image_file.h"
#include "rom/image_journal.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

// A table or room extent is read only from an offset a stored pointer can address; pointers into the header,
// below 0xC00000 or past EmptyRoomOffset read nothing. Nothing at all (no count) when a read inside the image
// failed, as against an extent that lies (partly) past its end.
std::optional<size_t> readExtent(ImageSource& image, uint32_t offset, std::span<uint8_t> out) {
  if (!isAddressableOffset(offset) || offset == EmptyRoomOffset) return 0;
  size_t delivered = image.read(offset, out);
  uint64_t available = offset < image.length() ? image.length() - offset : 0;
  if (delivered < out.size() && delivered < available) return std::nullopt;
  return delivered;
}

using Extent = RoomExtent;

// The index of an extent that lies over an earlier one with different bytes where they meet: of the two, the
// later would be stored there and the earlier not. Rooms that share their space with the same cells agree.
std::optional<size_t> conflictingExtent(const std::vector<Extent>& extents) {
  for (size_t later = 1; later < extents.size(); ++later)
    for (size_t earlier = 0; earlier < later; ++earlier) {
      const Extent& a = extents[earlier];
      const Extent& b = extents[later];
      uint64_t from = std::max(a.offset, b.offset);
      uint64_t to = std::min(a.offset + uint64_t(a.bytes.size()), b.offset + uint64_t(b.bytes.size()));
      if (from < to && !std::equal(&a.bytes[from - a.offset], &a.bytes[to - a.offset], &b.bytes[from - b.offset]))
        return later;
    }
  return std::nullopt;
}

// Writes extents that must all lie wholly inside the image's ROM part and agree where they lie over each
// other; nothing is written unless all do (the index of the first that does not, or of the one the file
// refused, goes to refused). The write goes through the image's journal, so the image keeps either its old
// state or the new one.
ImageStatus writeExtents(ImageFile& image, const std::vector<Extent>& extents, size_t* refused = nullptr) {
  auto refuse = [&](size_t index, ImageStatus status) {
    if (refused) *refused = index;
    return status;
  };
  for (size_t i = 0; i < extents.size(); ++i)
    if (extents[i].offset == EmptyRoomOffset) return refuse(i, ImageStatus::NoDataSpace);
  if (std::optional<size_t> conflict = conflictingExtent(extents)) return refuse(*conflict, ImageStatus::Overlapping);
  ImageChanges changes;
  for (size_t i = 0; i < extents.size(); ++i) {
    const Extent& extent = extents[i];
    if (!isAddressableOffset(extent.offset) || extent.offset + uint64_t(extent.bytes.size()) > image.length())
      return refuse(i, ImageStatus::OutsideImage);
    changes.writes.push_back({extent.offset, std::vector<uint8_t>(extent.bytes.begin(), extent.bytes.end())});
  }
  return writeImageChanges(image, changes, refused);
}

// Runs write on the image opened for writing, closing it after; OpenFailed when it cannot be opened.
template <class Write>
ImageStatus writingImage(FileSystem& files, const std::string& path, Write write) {
  std::optional<ImageFile> image = ImageFile::open(files, path);
  if (!image) return ImageStatus::OpenFailed;
  ImageStatus status = write(*image);
  if (!image->close() && status == ImageStatus::Done) return ImageStatus::WriteFailed;
  return status;
}

ImageStatus writeExtents(FileSystem& files, const std::string& path, const std::vector<Extent>& extents) {
  return writingImage(files, path, [&](ImageFile& image) { return writeExtents(image, extents); });
}

// Pointers of a run of them, as straight code: room space is planned against every level's tables, thousands
// of pointers a plan, and a loop would test its count for each of them.
template <size_t... Index>
void readPointerRun(const uint8_t* bytes, uint32_t* pointers, std::index_sequence<Index...>) {
  ((pointers[Index] = readStoredPointer(&bytes[Index * 3])), ...);
}

void readPointers(const uint8_t* bytes, size_t delivered, std::array<uint32_t, 256>& pointers) {
  constexpr size_t Run = 16;
  size_t count = std::min<size_t>(pointers.size(), delivered / 3), r = 0;
  for (; r + Run <= count; r += Run) readPointerRun(&bytes[r * 3], &pointers[r], std::make_index_sequence<Run>());
  for (; r < count; ++r) pointers[r] = readStoredPointer(&bytes[r * 3]);
}

void writePointers(const std::array<uint32_t, 256>& pointers, uint8_t* bytes) {
  for (size_t r = 0; r < 256; ++r) writeStoredPointer(pointers[r], &bytes[r * 3]);
}

std::array<uint8_t, RoomTilesSize> tileBytes(const RoomData& room) {
  std::array<uint8_t, RoomTilesSize> bytes;
  for (size_t i = 0; i < 256; ++i) bytes[i] = uint8_t(room.cells[i].tile);
  return bytes;
}

std::array<uint8_t, RoomObjectsSize> objectBytes(const RoomData& room) {
  std::array<uint8_t, RoomObjectsSize> bytes;
  for (size_t i = 0; i < 256; ++i) {
    bytes[2 * i] = uint8_t(room.cells[i].objects);
    bytes[2 * i + 1] = uint8_t(room.cells[i].objects >> 8);
  }
  return bytes;
}

std::array<uint8_t, ExitsAndTilePointersSize> exitsAndTilePointerBytes(const LevelTables& tables) {
  std::array<uint8_t, ExitsAndTilePointersSize> bytes;
  for (size_t r = 0; r < 256; ++r) bytes[r] = tables.exits[r];
  writePointers(tables.roomTilePointers, &bytes[256]);
  return bytes;
}

std::array<uint8_t, ObjectPointersSize> objectPointerBytes(const LevelTables& tables) {
  std::array<uint8_t, ObjectPointersSize> bytes;
  writePointers(tables.roomObjectPointers, bytes.data());
  return bytes;
}

RoomRead readRoomTiles(ImageSource& image, uint32_t offset, RoomData& room) {
  std::array<uint8_t, RoomTilesSize> bytes{};
  std::optional<size_t> delivered = readExtent(image, offset, bytes);
  if (!delivered) return RoomRead::Failed;
  for (size_t i = 0; i < *delivered; ++i) room.cells[i].tile = bytes[i];
  return *delivered == bytes.size() ? RoomRead::Read : RoomRead::NoData;
}

RoomRead readRoomObjects(ImageSource& image, uint32_t offset, RoomData& room) {
  std::array<uint8_t, RoomObjectsSize> bytes{};
  std::optional<size_t> delivered = readExtent(image, offset, bytes);
  if (!delivered) return RoomRead::Failed;
  for (size_t i = 0; i < 256 && 2 * i + 2 <= *delivered; ++i)
    room.cells[i].objects = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return *delivered == bytes.size() ? RoomRead::Read : RoomRead::NoData;
}

}  // namespace

bool loadExitsAndTilePointers(FileSystem& files, const std::string& path, uint32_t offset, LevelTables& tables) {
  return readingImage(files, path, [&](ImageSource& image) { return loadExitsAndTilePointers(image, offset, tables); });
}

bool loadExitsAndTilePointers(ImageSource& image, uint32_t offset, LevelTables& tables) {
  std::array<uint8_t, ExitsAndTilePointersSize> bytes{};
  size_t delivered = readExtent(image, offset, bytes).value_or(0);
  // What was not read is not kept from an earlier level either: those rooms have no exits and no data.
  tables.exits.fill(0);
  tables.roomTilePointers.fill(EmptyRoomOffset);
  for (size_t r = 0; r < 256 && r < delivered; ++r) tables.exits[r] = bytes[r];
  if (delivered > 256) readPointers(&bytes[256], delivered - 256, tables.roomTilePointers);
  tables.exitsAndTilePointersLoaded = delivered == bytes.size();
  return tables.exitsAndTilePointersLoaded;
}

ImageStatus saveExitsAndTilePointers(FileSystem& files, const std::string& path, uint32_t offset, const LevelTables& tables) {
  if (!tables.exitsAndTilePointersLoaded) return ImageStatus::TablesNotLoaded;
  auto bytes = exitsAndTilePointerBytes(tables);
  return writeExtents(files, path, {{offset, bytes}});
}

bool loadObjectPointers(FileSystem& files, const std::string& path, uint32_t offset, LevelTables& tables) {
  return readingImage(files, path, [&](ImageSource& image) { return loadObjectPointers(image, offset, tables); });
}

bool loadObjectPointers(ImageSource& image, uint32_t offset, LevelTables& tables) {
  std::array<uint8_t, ObjectPointersSize> bytes{};
  size_t delivered = readExtent(image, offset, bytes).value_or(0);
  tables.roomObjectPointers.fill(EmptyRoomOffset);
  readPointers(bytes.data(), delivered, tables.roomObjectPointers);
  tables.objectPointersLoaded = delivered == bytes.size();
  return tables.objectPointersLoaded;
}

ImageStatus saveObjectPointers(FileSystem& files, const std::string& path, uint32_t offset, const LevelTables& tables) {
  if (!tables.objectPointersLoaded) return ImageStatus::TablesNotLoaded;
  auto bytes = objectPointerBytes(tables);
  return writeExtents(files, path, {{offset, bytes}});
}

bool loadRoomTiles(FileSystem& files, const std::string& path, uint32_t offset, RoomData& room) {
  return readingImage(files, path, [&](ImageSource& image) { return loadRoomTiles(image, offset, room); });
}

bool loadRoomTiles(ImageSource& image, uint32_t offset, RoomData& room) {
  return readRoomTiles(image, offset, room) == RoomRead::Read;
}

ImageStatus saveRoomTiles(FileSystem& files, const std::string& path, uint32_t offset, const RoomData& room) {
  auto bytes = tileBytes(room);
  return writeExtents(files, path, {{offset, bytes}});
}

bool loadRoomObjects(FileSystem& files, const std::string& path, uint32_t offset, RoomData& room) {
  return readingImage(files, path, [&](ImageSource& image) { return loadRoomObjects(image, offset, room); });
}

bool loadRoomObjects(ImageSource& image, uint32_t offset, RoomData& room) {
  return readRoomObjects(image, offset, room) == RoomRead::Read;
}

ImageStatus saveRoomObjects(FileSystem& files, const std::string& path, uint32_t offset, const RoomData& room) {
  auto bytes = objectBytes(room);
  return writeExtents(files, path, {{offset, bytes}});
}

bool loadLevelTables(FileSystem& files, const std::string& path, const LevelRecord& record, LevelTables& tables) {
  return readingImage(files, path, [&](ImageSource& image) { return loadLevelTables(image, record, tables); });
}

bool loadLevelTables(ImageSource& image, const LevelRecord& record, LevelTables& tables) {
  bool exitsAndTiles = loadExitsAndTilePointers(image, record.slots[LevelRecord::ExitsAndTilePointers], tables);
  return loadObjectPointers(image, record.slots[LevelRecord::ObjectPointers], tables) && exitsAndTiles;
}

namespace {

// Whether size bytes at offset lie over count bytes at from.
bool liesOver(uint32_t offset, size_t size, uint64_t from, uint64_t count) {
  return isAddressableOffset(uint32_t(from)) && offset < from + count && from < offset + uint64_t(size);
}

// Whether bytes at offset lie over what the editor reads once and trusts: the level directory's records (read
// when the image is opened) and the expansion header (that the allocator counts on).
bool liesOverDirectoryOrHeader(uint32_t offset, size_t size) {
  if (liesOver(offset, size, ExpansionHeaderOffset, ExpansionHeaderSize)) return true;
  for (int level = 0; level < LevelCount; ++level)
    if (liesOver(offset, size, LevelDirectoryOffset + level * LevelRecordStride, LevelRecordSize)) return true;
  return false;
}

// Whether bytes at offset lie over one of the image's own tables as it stores them: the level directory, a
// level's two room tables, the expansion header. Cells written there would change what the editor read once
// and writes back from memory (the directory, the tables), so either the cells or the tables would be lost.
bool liesOverOwnTables(const LevelDirectory& directory, uint32_t offset, size_t size) {
  if (liesOverDirectoryOrHeader(offset, size)) return true;
  for (const LevelRecord& record : directory.levels)
    if (liesOver(offset, size, record.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize) ||
        liesOver(offset, size, record.slots[LevelRecord::ObjectPointers], ObjectPointersSize))
      return true;
  return false;
}

}  // namespace

ImageStatus saveLevelTables(FileSystem& files, const std::string& path, const LevelRecord& record,
                            const LevelTables& tables) {
  return writingImage(files, path, [&](ImageFile& image) { return saveLevelTables(image, record, tables); });
}

ImageStatus saveLevelTables(ImageFile& image, const LevelRecord& record, const LevelTables& tables) {
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded) return ImageStatus::TablesNotLoaded;
  auto exitsAndTiles = exitsAndTilePointerBytes(tables);
  auto objects = objectPointerBytes(tables);
  // A damaged directory slot can lay the tables over the directory itself or the expansion header.
  uint32_t first = record.slots[LevelRecord::ExitsAndTilePointers], second = record.slots[LevelRecord::ObjectPointers];
  if (liesOverDirectoryOrHeader(first, exitsAndTiles.size()) || liesOverDirectoryOrHeader(second, objects.size()))
    return ImageStatus::TablesOverDirectory;
  return writeExtents(image, {{first, exitsAndTiles}, {second, objects}});
}

RoomRead loadRoom(FileSystem& files, const std::string& path, const LevelTables& tables, uint8_t room, RoomData& data) {
  std::optional<ImageFile> image = ImageFile::open(files, path, ImageAccess::ReadOnly);
  if (!image) return RoomRead::Failed;
  return loadRoom(*image, tables, room, data);
}

RoomRead loadRoom(ImageSource& image, const LevelTables& tables, uint8_t room, RoomData& data) {
  RoomRead tiles = readRoomTiles(image, tables.roomTilePointers[room], data);
  if (tiles == RoomRead::Failed) return tiles;
  RoomRead objects = readRoomObjects(image, tables.roomObjectPointers[room], data);
  if (objects == RoomRead::Failed) return objects;
  return tiles == RoomRead::Read && objects == RoomRead::Read ? RoomRead::Read : RoomRead::NoData;
}

ImageStatus saveRoom(FileSystem& files, const std::string& path, const LevelTables& tables, uint8_t room,
                     const RoomData& data) {
  return writingImage(files, path, [&](ImageFile& image) { return saveRoom(image, tables, room, data); });
}

ImageStatus saveRoom(ImageFile& image, const LevelTables& tables, uint8_t room, const RoomData& data) {
  const RoomSave save{room, &data};
  return saveRooms(image, tables, {&save, 1});
}

ImageStatus saveRooms(FileSystem& files, const std::string& path, const LevelTables& tables,
                      std::span<const RoomSave> rooms, size_t* refused) {
  return writingImage(files, path, [&](ImageFile& image) { return saveRooms(image, tables, rooms, refused); });
}

ImageStatus saveRooms(ImageFile& image, const LevelTables& tables, std::span<const RoomSave> rooms,
                      size_t* refused) {
  // Pointers of a table that was not read whole are not the rooms' own.
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded) return ImageStatus::TablesNotLoaded;
  std::vector<std::array<uint8_t, RoomTilesSize>> tiles;
  std::vector<std::array<uint8_t, RoomObjectsSize>> objects;
  for (const RoomSave& save : rooms) {
    tiles.push_back(tileBytes(*save.data));
    objects.push_back(objectBytes(*save.data));
  }
  std::vector<Extent> extents;
  for (size_t i = 0; i < rooms.size(); ++i) {
    extents.push_back({tables.roomTilePointers[rooms[i].room], tiles[i]});
    extents.push_back({tables.roomObjectPointers[rooms[i].room], objects[i]});
  }
  size_t refusedExtent = 0;
  ImageStatus status = saveRoomExtents(image, extents, &refusedExtent);
  if (refused) *refused = refusedExtent / 2;
  return status;
}

ImageStatus saveRoomsAndTables(ImageFile& image, const LevelRecord& record, const LevelTables& tables,
                               std::span<const RoomSave> rooms, bool withTables, size_t* refused) {
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded) return ImageStatus::TablesNotLoaded;
  auto refuse = [&](size_t index, ImageStatus status) {
    if (refused) *refused = index;
    return status;
  };
  std::vector<std::array<uint8_t, RoomTilesSize>> tiles;
  std::vector<std::array<uint8_t, RoomObjectsSize>> objects;
  for (const RoomSave& save : rooms) {
    tiles.push_back(tileBytes(*save.data));
    objects.push_back(objectBytes(*save.data));
  }
  LevelDirectory directory = loadLevelDirectory(image);
  std::vector<Extent> extents;
  for (size_t i = 0; i < rooms.size(); ++i) {
    extents.push_back({tables.roomTilePointers[rooms[i].room], tiles[i]});
    extents.push_back({tables.roomObjectPointers[rooms[i].room], objects[i]});
    for (size_t part = extents.size() - 2; part < extents.size(); ++part)
      if (extents[part].offset != EmptyRoomOffset &&
          liesOverOwnTables(directory, extents[part].offset, extents[part].bytes.size()))
        return refuse(i, ImageStatus::OverTables);
  }
  auto exitsAndTiles = exitsAndTilePointerBytes(tables);
  auto objectPointers = objectPointerBytes(tables);
  if (withTables) {
    uint32_t first = record.slots[LevelRecord::ExitsAndTilePointers];
    uint32_t second = record.slots[LevelRecord::ObjectPointers];
    if (liesOverDirectoryOrHeader(first, exitsAndTiles.size()) ||
        liesOverDirectoryOrHeader(second, objectPointers.size()))
      return refuse(rooms.size(), ImageStatus::TablesOverDirectory);
    extents.push_back({first, exitsAndTiles});
    extents.push_back({second, objectPointers});
  }
  size_t refusedExtent = 0;
  ImageStatus status = writeExtents(image, extents, &refusedExtent);
  if (status != ImageStatus::Done) refuse(std::min(refusedExtent / 2, rooms.size()), status);
  return status;
}

ImageStatus saveRoomExtents(ImageFile& image, std::span<const RoomExtent> extents, size_t* refused) {
  // Read through the open image: the write needs no second open to check the directory.
  LevelDirectory directory = loadLevelDirectory(image);
  for (size_t i = 0; i < extents.size(); ++i)
    if (extents[i].offset != EmptyRoomOffset &&
        liesOverOwnTables(directory, extents[i].offset, extents[i].bytes.size())) {
      if (refused) *refused = i;
      return ImageStatus::OverTables;
    }
  return writeExtents(image, std::vector<Extent>(extents.begin(), extents.end()), refused);
}

LevelDirectory loadLevelDirectory(FileSystem& files, const std::string& imagePath) {
  return readingImage(files, imagePath, [](ImageSource& image) { return loadLevelDirectory(image); });
}

LevelDirectory loadLevelDirectory(ImageSource& image) {
  LevelDirectory directory;
  for (int level = 0; level < LevelCount; ++level) {
    std::array<uint8_t, LevelRecordSize> bytes{};
    size_t delivered = image.read(LevelDirectoryOffset + level * LevelRecordStride, bytes);
    // Only pointers whose three bytes were all read are translated.
    for (size_t slot = 0; slot < 20 && slot * 3 + 3 <= delivered; ++slot)
      directory.levels[level].slots[slot] = readStoredPointer(&bytes[slot * 3]);
  }
  return directory;
}

}  // namespace tolvane
