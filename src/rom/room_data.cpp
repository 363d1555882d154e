#include "rom/room_data.h"

#include "rom/image_file.h"
#include "rom/layout.h"

namespace {

// A table or room extent is read only from an offset a stored pointer can address; pointers into the header,
// below 0xC00000 or past EmptyRoomOffset read nothing.
size_t readExtent(const std::string& path, uint32_t offset, std::span<uint8_t> out) {
  if (!isAddressableOffset(offset) || offset == EmptyRoomOffset) return 0;
  return readImage(path, offset, out);
}

// Writes an extent only where it lies wholly inside the image's ROM part.
ImageStatus writeExtent(ImageFile& image, uint32_t offset, std::span<const uint8_t> data) {
  if (offset == EmptyRoomOffset) return ImageStatus::NoDataSpace;
  if (!isAddressableOffset(offset) || offset + data.size() > image.length()) return ImageStatus::OutsideImage;
  return image.write(offset, data) ? ImageStatus::Done : ImageStatus::WriteFailed;
}

ImageStatus writeExtent(const std::string& path, uint32_t offset, std::span<const uint8_t> data) {
  auto image = ImageFile::open(path);
  if (!image) return ImageStatus::OpenFailed;
  ImageStatus status = writeExtent(*image, offset, data);
  if (!image->close() && status == ImageStatus::Done) status = ImageStatus::WriteFailed;
  return status;
}

void readPointers(const uint8_t* bytes, size_t delivered, std::array<uint32_t, 256>& pointers) {
  for (size_t r = 0; r < 256 && r * 3 + 3 <= delivered; ++r) pointers[r] = readStoredPointer(&bytes[r * 3]);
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

bool fitsInImage(uint32_t offset, uint32_t size, uint64_t length) {
  return isAddressableOffset(offset) && offset != EmptyRoomOffset && offset + uint64_t(size) <= length;
}

}  // namespace

bool loadExitsAndTilePointers(const std::string& path, uint32_t offset, LevelTables& tables) {
  std::array<uint8_t, ExitsAndTilePointersSize> bytes{};
  size_t delivered = readExtent(path, offset, bytes);
  for (size_t r = 0; r < 256 && r < delivered; ++r) tables.exits[r] = bytes[r];
  if (delivered > 256) readPointers(&bytes[256], delivered - 256, tables.roomTilePointers);
  tables.exitsAndTilePointersLoaded = delivered == bytes.size();
  return tables.exitsAndTilePointersLoaded;
}

ImageStatus saveExitsAndTilePointers(const std::string& path, uint32_t offset, const LevelTables& tables) {
  if (!tables.exitsAndTilePointersLoaded) return ImageStatus::TablesNotLoaded;
  std::array<uint8_t, ExitsAndTilePointersSize> bytes;
  for (size_t r = 0; r < 256; ++r) bytes[r] = tables.exits[r];
  writePointers(tables.roomTilePointers, &bytes[256]);
  return writeExtent(path, offset, bytes);
}

bool loadObjectPointers(const std::string& path, uint32_t offset, LevelTables& tables) {
  std::array<uint8_t, ObjectPointersSize> bytes{};
  size_t delivered = readExtent(path, offset, bytes);
  readPointers(bytes.data(), delivered, tables.roomObjectPointers);
  tables.objectPointersLoaded = delivered == bytes.size();
  return tables.objectPointersLoaded;
}

ImageStatus saveObjectPointers(const std::string& path, uint32_t offset, const LevelTables& tables) {
  if (!tables.objectPointersLoaded) return ImageStatus::TablesNotLoaded;
  std::array<uint8_t, ObjectPointersSize> bytes;
  writePointers(tables.roomObjectPointers, bytes.data());
  return writeExtent(path, offset, bytes);
}

bool loadRoomTiles(const std::string& path, uint32_t offset, RoomData& room) {
  std::array<uint8_t, RoomTilesSize> bytes{};
  size_t delivered = readExtent(path, offset, bytes);
  for (size_t i = 0; i < delivered; ++i) room.cells[i].tile = bytes[i];
  return delivered == bytes.size();
}

ImageStatus saveRoomTiles(const std::string& path, uint32_t offset, const RoomData& room) {
  return writeExtent(path, offset, tileBytes(room));
}

bool loadRoomObjects(const std::string& path, uint32_t offset, RoomData& room) {
  std::array<uint8_t, RoomObjectsSize> bytes{};
  size_t delivered = readExtent(path, offset, bytes);
  for (size_t i = 0; i < 256 && 2 * i + 2 <= delivered; ++i)
    room.cells[i].objects = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return delivered == bytes.size();
}

ImageStatus saveRoomObjects(const std::string& path, uint32_t offset, const RoomData& room) {
  return writeExtent(path, offset, objectBytes(room));
}

void loadLevelTables(const std::string& path, const LevelRecord& record, LevelTables& tables) {
  loadExitsAndTilePointers(path, record.slots[LevelRecord::ExitsAndTilePointers], tables);
  loadObjectPointers(path, record.slots[LevelRecord::ObjectPointers], tables);
}

ImageStatus saveLevelTables(const std::string& path, const LevelRecord& record, const LevelTables& tables) {
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded) return ImageStatus::TablesNotLoaded;
  auto length = imageLength(path);
  if (!length) return ImageStatus::OpenFailed;
  if (!fitsInImage(record.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize, *length) ||
      !fitsInImage(record.slots[LevelRecord::ObjectPointers], ObjectPointersSize, *length))
    return ImageStatus::OutsideImage;
  ImageStatus status = saveExitsAndTilePointers(path, record.slots[LevelRecord::ExitsAndTilePointers], tables);
  if (status != ImageStatus::Done) return status;
  return saveObjectPointers(path, record.slots[LevelRecord::ObjectPointers], tables);
}

void loadRoom(const std::string& path, const LevelTables& tables, uint8_t room, RoomData& data) {
  loadRoomTiles(path, tables.roomTilePointers[room], data);
  loadRoomObjects(path, tables.roomObjectPointers[room], data);
}

ImageStatus saveRoom(const std::string& path, const LevelTables& tables, uint8_t room, const RoomData& data) {
  uint32_t tiles = tables.roomTilePointers[room];
  uint32_t objects = tables.roomObjectPointers[room];
  if (tiles == EmptyRoomOffset || objects == EmptyRoomOffset) return ImageStatus::NoDataSpace;
  auto length = imageLength(path);
  if (!length) return ImageStatus::OpenFailed;
  if (!fitsInImage(tiles, RoomTilesSize, *length) || !fitsInImage(objects, RoomObjectsSize, *length))
    return ImageStatus::OutsideImage;
  ImageStatus status = saveRoomTiles(path, tiles, data);
  if (status != ImageStatus::Done) return status;
  return saveRoomObjects(path, objects, data);
}

bool readStoredTilePointers(const std::string& path, uint32_t offset, std::array<uint32_t, 256>& pointers) {
  std::array<uint8_t, ExitsAndTilePointersSize> bytes{};
  size_t delivered = readExtent(path, offset, bytes);
  if (delivered != bytes.size()) return false;
  readPointers(&bytes[256], delivered - 256, pointers);
  return true;
}
