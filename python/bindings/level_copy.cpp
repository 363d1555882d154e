/*
 * Holds one level as read from the image, together with the edits made to its rooms. Rooms with
 * equal pointers are stored in the same bytes, so setLayer and setCell write an edit into each of
 * those rooms that has data and mark it. Tiles and objects have separate pointers and separate
 * marks. changedExtents turns the marked rooms back into image bytes, one stretch for each offset
 * and layer, and markSaved clears the marks once the caller has written them.
 */
#include "level_copy.h"

#include <algorithm>
#include <map>

#include "analysis/level_check.h"

namespace tolvane {

LevelCopy::LevelCopy(std::unique_ptr<ScannedLevel> scanned, const LevelRecord& record, std::string imagePath,
                     FileSystem& files)
    : scanned_(std::move(scanned)), record_(record), imagePath_(std::move(imagePath)), files_(&files) {}

// A room needs both its tiles and its objects: if either pointer is EmptyRoomOffset, the whole
// room counts as empty. The text is the reason for the user, and no text means that the room can
// be edited.
std::optional<std::string> LevelCopy::withoutData(uint8_t room) const {
  const LevelTables& tables = scanned_->tables;
  std::string name = "room " + roomText(room) + " of " + LevelNames[number()];
  if (tables.roomTilePointers[room] == EmptyRoomOffset || tables.roomObjectPointers[room] == EmptyRoomOffset)
    return name + " is empty: it has no data in the image";
  if (!scanned_->tilesRead[room] || !scanned_->objectsRead[room])
    return "the data of " + name + " lies outside the image";
  return std::nullopt;
}

namespace {

// Rooms may share tiles without sharing objects, so only the pointer of the layer asked for
// counts. Both object layers lie behind the one object pointer.
bool sameData(const LevelTables& tables, CodeLayer layer, uint8_t room, int other) {
  const auto& pointers = layer == CodeLayer::Tiles ? tables.roomTilePointers : tables.roomObjectPointers;
  return pointers[other] == pointers[room];
}

// The object layers are the two halves of one 16-bit value: with objects 0x1234, code 0x56 gives
// 0x1256 for Objects1 and 0x5634 for Objects2.
void setCode(RoomCell& cell, CodeLayer layer, uint8_t code) {
  switch (layer) {
    case CodeLayer::Tiles: cell.tile = code; break;
    case CodeLayer::Objects1: cell.objects = uint16_t((cell.objects & 0xFF00) | code); break;
    case CodeLayer::Objects2: cell.objects = uint16_t((cell.objects & 0x00FF) | code << 8); break;
  }
}

}  // namespace

void LevelCopy::touch(uint8_t room, CodeLayer layer) {
  (layer == CodeLayer::Tiles ? tilesChanged_ : objectsChanged_)[room] = true;
}

void LevelCopy::setLayer(uint8_t room, CodeLayer layer, std::span<const uint8_t, 256> codes) {
  // The rooms of the same data (the room itself among them) hold the same bytes, as the image does.
  for (int other = 0; other < 256; ++other) {
    // Empty rooms all have the same pointer, EmptyRoomOffset, and would pass as sharing data; the
    // second test keeps edits out of them.
    if (!sameData(scanned_->tables, layer, room, other) || withoutData(uint8_t(other))) continue;
    for (int cell = 0; cell < 256; ++cell) setCode(scanned_->rooms[other].cells[cell], layer, codes[cell]);
    touch(uint8_t(other), layer);
  }
}

// A layer without a value keeps its codes and gets no mark, so setting just a tile leaves the
// objects out of the next save.
void LevelCopy::setCell(uint8_t room, uint8_t cell, std::optional<uint8_t> tile, std::optional<uint8_t> object1,
                        std::optional<uint8_t> object2) {
  const std::array<std::pair<CodeLayer, std::optional<uint8_t>>, 3> codes = {
      {{CodeLayer::Tiles, tile}, {CodeLayer::Objects1, object1}, {CodeLayer::Objects2, object2}}};
  for (const auto& [layer, code] : codes) {
    if (!code) continue;
    for (int other = 0; other < 256; ++other) {
      if (!sameData(scanned_->tables, layer, room, other) || withoutData(uint8_t(other))) continue;
      setCode(scanned_->rooms[other].cells[cell], layer, *code);
      touch(uint8_t(other), layer);
    }
  }
}

std::vector<uint8_t> LevelCopy::shares(uint8_t room) const {
  return roomsSharingData(scanned_->tables, number(), room);
}

// Includes rooms that changed only because they share data with an edited one.
std::vector<uint8_t> LevelCopy::changedRooms() const {
  std::vector<uint8_t> rooms;
  for (int room = 0; room < 256; ++room)
    if (tilesChanged_[room] || objectsChanged_[room]) rooms.push_back(uint8_t(room));
  return rooms;
}

// The bytes live in extentBytes_, which the next call clears, so use the extents before asking
// this level again. With every, rooms with data are included whether marked or not.
std::vector<RoomExtent> LevelCopy::changedExtents(bool every) const {
  // Keyed by offset and layer, so that rooms of the same data give one stretch.
  std::map<std::pair<uint32_t, bool>, const RoomData*> stretches;
  for (int room = 0; room < 256; ++room) {
    if (every && !withoutData(uint8_t(room))) {
      stretches.emplace(std::pair{tables().roomTilePointers[room], true}, &cells(uint8_t(room)));
      stretches.emplace(std::pair{tables().roomObjectPointers[room], false}, &cells(uint8_t(room)));
      continue;
    }
    if (tilesChanged_[room]) stretches.emplace(std::pair{tables().roomTilePointers[room], true}, &cells(uint8_t(room)));
    if (objectsChanged_[room])
      stretches.emplace(std::pair{tables().roomObjectPointers[room], false}, &cells(uint8_t(room)));
  }
  extentBytes_.clear();
  std::vector<RoomExtent> extents;
  for (const auto& [key, data] : stretches) {
    std::vector<uint8_t>& bytes = extentBytes_.emplace_back();
    for (const RoomCell& cell : data->cells) {
      // An object value is stored low byte first, 0x1234 as 34 12, so 256 cells give 256 bytes of
      // tiles or 512 of objects.
      bytes.push_back(uint8_t(key.second ? cell.tile : cell.objects));
      if (!key.second) bytes.push_back(uint8_t(cell.objects >> 8));
    }
  }
  size_t index = 0;
  // Walks the map in the same order as the loop above, which is what pairs each offset with its
  // bytes.
  for (const auto& entry : stretches) extents.push_back({entry.first.first, extentBytes_[index++]});
  return extents;
}

void applyExtents(std::vector<uint8_t>& image, std::span<const RoomExtent> extents) {
  for (const RoomExtent& extent : extents)
    if (extent.offset + extent.bytes.size() <= image.size())
      std::copy(extent.bytes.begin(), extent.bytes.end(), image.begin() + extent.offset);
}

// Lays all of this level's rooms with data over the file, but no edits of other levels, which only
// ImageState::bytesWithChanges brings together.
std::optional<std::vector<uint8_t>> LevelCopy::imageWithChanges() const {
  std::optional<std::vector<uint8_t>> bytes = readWholeImage(*files_, imagePath_);
  if (bytes) applyExtents(*bytes, changedExtents(true));
  return bytes;
}

// The cells keep their edited codes; call it only when the image holds them, or the edits drop out
// of the next save.
void LevelCopy::markSaved() {
  tilesChanged_.fill(false);
  objectsChanged_.fill(false);
}

}  // namespace tolvane
