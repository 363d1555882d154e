/*
 * Puts the result of an image comparison into words. changedRooms walks the levels and has
 * roomChangeLine describe each room that differs, while summaryLine adds up counts over the whole
 * comparison. Both texts are built with counted, which picks singular or plural, and join, which
 * sets the commas. Only the comparison is read, not the images.
 */
#include "analysis/difference_text.h"

#include <algorithm>
#include <cstdio>

namespace tolvane {

namespace {

std::string counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string roomText(uint8_t room) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", room);
  return text;
}

// The list must be ascending for the binary search; compareLevel fills exits and locations by
// rising room number.
bool holds(const std::vector<uint8_t>& rooms, uint8_t room) {
  return std::binary_search(rooms.begin(), rooms.end(), room);
}

// The comma goes before each part but the first: "3 tiles", then "exits", gives "3 tiles, exits".
void join(std::string& text, const std::string& part) { text += (text.empty() ? "" : ", ") + part; }

}  // namespace

std::string roomChangeLine(const LevelChanges& level, uint8_t room) {
  std::string parts;
  // Null when no cell is known to differ; the room may still get a line for its exits or location.
  if (const RoomChanges* cells = level.room(room)) {
    if (!cells->tiles.empty()) join(parts, counted(cells->tiles.size(), "tile", "tiles"));
    size_t objects = cells->objects1.size() + cells->objects2.size();
    if (objects) join(parts, counted(objects, "object", "objects"));
  }
  if (holds(level.exits, room)) join(parts, "exits");
  if (holds(level.locations, room)) join(parts, "location");
  if (parts.empty()) return "";
  return std::string(LevelNames[level.level % LevelCount]) + " room " + roomText(room) + ": " + parts;
}

std::vector<ChangedRoom> changedRooms(const std::vector<LevelChanges>& levels) {
  std::vector<ChangedRoom> rooms;
  for (const LevelChanges& level : levels) {
    std::bitset<256> changed = level.changedRooms();
    for (int room = 0; room < 256; ++room)
      if (changed[room]) rooms.push_back({level.level, uint8_t(room), roomChangeLine(level, uint8_t(room))});
  }
  return rooms;
}

std::string summaryLine(const ImageComparison& comparison) {
  if (comparison.sameBytes) return "";
  size_t rooms = 0, tiles = 0, objects = 0, exits = 0, locations = 0;
  for (const LevelChanges& level : comparison.levels) {
    // This counts a set, so a room with changed tiles and a changed exit is one room here, though
    // it adds to both counts.
    rooms += level.changedRooms().count();
    exits += level.exits.size();
    locations += level.locations.size();
    for (const RoomChanges& room : level.rooms) {
      tiles += room.tiles.size();
      objects += room.objects1.size() + room.objects2.size();
    }
  }
  std::string counts;
  if (tiles) join(counts, counted(tiles, "tile", "tiles"));
  if (objects) join(counts, counted(objects, "object", "objects"));
  if (exits) join(counts, counted(exits, "exit", "exits"));
  if (locations) join(counts, counted(locations, "location", "locations"));
  std::string text = rooms == 0 ? "no room differs"
                                : counted(rooms, "room", "rooms") + " of " +
                                      counted(comparison.levels.size(), "level", "levels") +
                                      (rooms == 1 ? " differs: " : " differ: ") + counts;
  uint64_t otherBytes = 0;
  for (const ByteRange& range : comparison.other) otherBytes += range.length;
  if (otherBytes)
    text += "; " + counted(otherBytes, "other byte", "other bytes") + " in " +
            counted(comparison.other.size(), "range", "ranges");
  // The other bytes stop at the end of the shorter image, so a surplus tail is not among them and
  // shows only as a difference in length.
  if (comparison.oldLength != comparison.newLength)
    text += "; the lengths differ: " + std::to_string(comparison.oldLength) + " and " +
            std::to_string(comparison.newLength) + " bytes";
  return text;
}

}  // namespace tolvane
