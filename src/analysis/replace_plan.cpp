/*
 * Plans a code replacement in memory, writes it and words the outcome. planReplace takes the
 * matching rooms from findCode and builds the new bytes for each distinct data offset.
 * writeReplace hands those stretches on in plan order, so the index of a refused one also fits
 * plan.extents, which replaceRefusal relies on to name the room.
 */
#include "analysis/replace_plan.h"

#include <unordered_set>

namespace tolvane {

namespace {

// The bytes of the room's layer as the image stores them, with oldCode replaced: its 256 tile bytes, or its 512
// object bytes with only the set's own byte of each cell (even for set 1, odd for set 2) replaced.
std::vector<uint8_t> replacedBytes(const RoomData& room, CodeLayer layer, uint8_t oldCode, uint8_t newCode) {
  std::vector<uint8_t> bytes;
  if (layer == CodeLayer::Tiles) {
    bytes.resize(RoomTilesSize);
    for (size_t i = 0; i < RoomTilesSize; ++i) bytes[i] = uint8_t(room.cells[i].tile);
  } else {
    bytes.resize(RoomObjectsSize);
    for (size_t i = 0; i < 256; ++i) {
      bytes[2 * i] = uint8_t(room.cells[i].objects);
      bytes[2 * i + 1] = uint8_t(room.cells[i].objects >> 8);
    }
  }
  // Object bytes alternate between the sets, so Objects2 starts at byte 1 in steps of 2: cell 3 is
  // at byte 7, while byte 6 keeps its set 1 code.
  size_t first = layer == CodeLayer::Objects2 ? 1 : 0, step = layer == CodeLayer::Tiles ? 1 : 2;
  for (size_t i = first; i < bytes.size(); i += step)
    if (bytes[i] == oldCode) bytes[i] = newCode;
  return bytes;
}

}  // namespace

ReplacePlan planReplace(std::span<const std::unique_ptr<ScannedLevel>> levels, CodeLayer layer, uint8_t oldCode,
                        uint8_t newCode) {
  ReplacePlan plan{layer, oldCode, newCode, {}, {}, 0, 0};
  // Equal codes leave the plan without extents, which writeReplace answers with Done.
  if (oldCode == newCode) return plan;
  plan.rooms = findCode(levels, layer, oldCode);
  std::unordered_set<uint32_t> written;
  size_t match = 0;
  // match runs on across levels instead of starting over, so plan.rooms must list its levels in
  // the same order as levels; rooms of a level out of order would get no extent.
  for (const auto& level : levels)
    for (; match < plan.rooms.size() && plan.rooms[match].level == level->level; ++match) {
      const RoomMatch& changed = plan.rooms[match];
      const LevelTables& tables = level->tables;
      uint32_t offset =
          layer == CodeLayer::Tiles ? tables.roomTilePointers[changed.room] : tables.roomObjectPointers[changed.room];
      // Rooms that share their data (also across levels) were read from the same bytes: written once.
      if (!written.insert(offset).second) {
        ++plan.sharingRooms;
        continue;
      }
      plan.extents.push_back({offset, replacedBytes(level->rooms[changed.room], layer, oldCode, newCode),
                              changed.level, changed.room});
      // Only the first room of a shared stretch counts here, while plan.rooms holds them all: two
      // rooms sharing data with 6 matching cells give 12 cells changed but 6 written.
      plan.cellsWritten += changed.cells.size();
    }
  return plan;
}

ImageStatus writeReplace(ImageFile& image, const ReplacePlan& plan, size_t* refused) {
  if (plan.extents.empty()) return ImageStatus::Done;
  std::vector<RoomExtent> extents;
  for (const ReplaceExtent& extent : plan.extents) extents.push_back({extent.offset, extent.bytes});
  return saveRoomExtents(image, extents, refused);
}

std::string replaceSummary(const ReplacePlan& plan) {
  // substr(2) drops the 0x, so 0x30 is shown as 30.
  std::string text = "replaced " + codeText(plan.layer, plan.oldCode) + " with " + roomText(plan.newCode).substr(2) +
                     ": " + countText(cellCount(plan.rooms), "cell") + " in " + countText(plan.rooms.size(), "room") +
                     " changed";
  if (plan.sharingRooms)
    text += "; " + countText(plan.cellsWritten, "cell") + " written, as " +
            (plan.sharingRooms == 1 ? std::string("1 room shares its data with another")
                                    : countText(plan.sharingRooms, "room") + " share their data with others");
  return text;
}

std::string replaceRefusal(const ReplacePlan& plan, ImageStatus status, size_t refused) {
  if (plan.extents.empty()) return "its rooms no longer hold " + codeText(plan.layer, plan.oldCode);
  // An index out of range falls back to the first extent, which exists because an empty plan has
  // returned above.
  const ReplaceExtent& extent = plan.extents[refused < plan.extents.size() ? refused : 0];
  std::string data = "the data of " + std::string(LevelNames[extent.level]) + " room " + roomText(extent.room) + " ";
  // The first four statuses concern one room's data and name it; the rest concern the image as a
  // whole and leave data unused.
  switch (status) {
    case ImageStatus::OverTables: return data + "lies over the image's own tables";
    case ImageStatus::OutsideImage: return data + "lies outside the image";
    case ImageStatus::NoDataSpace: return data + "has no space in the image";
    case ImageStatus::Overlapping:
      return data + "lies over another room's data, which the replace would give other bytes";
    case ImageStatus::OpenFailed: return "it could not be opened for writing";
    case ImageStatus::JournalPending: return "a change of it that did not finish waits beside it to be rolled back";
    case ImageStatus::JournalFailed: return "its rollback journal could not be written beside it";
    default: return "it could not be written (read-only file or disk full?)";
  }
}

}  // namespace tolvane
