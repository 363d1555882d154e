#pragma once
// The differences of two images in words, as the command line prints them and the editor lists them: one line
// per changed room ("World Map room 0x77: 3 tiles, 1 object") and a summary of the whole.
#include <string>
#include <vector>

#include "analysis/image_diff.h"

namespace tolvane {

// "World Map room 0x77: 3 tiles, 1 object, exits, location": the cells that differ, and whether its exit byte
// and its data location differ. Empty for a room without differences.
std::string roomChangeLine(const LevelChanges& level, uint8_t room);

// Every changed room of the levels, one line each, by level and room; the rooms' numbers beside them.
struct ChangedRoom {
  uint8_t level = 0;
  uint8_t room = 0;
  std::string line;
};
std::vector<ChangedRoom> changedRooms(const std::vector<LevelChanges>& levels);

// "2 rooms of 1 level differ: 3 tiles, 1 object, 1 exit, 1 location; 5 other bytes in 2 ranges; the lengths
// differ: 1049088 and 2097664 bytes", each count left out when it is 0. Empty when the images hold the same bytes.
std::string summaryLine(const ImageComparison& comparison);

}  // namespace tolvane
