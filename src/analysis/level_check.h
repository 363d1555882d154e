#pragma once
// Whether a level's rooms fit together, from its room tables alone: exits that lead off the grid, into rooms
// without data or one way only; rooms that cannot be reached from the level's start room; rooms that share their
// data. Room r lies at row r >> 4, column r & 15; its exit bits (top 8, bottom 4, left 2, right 1) lead to rooms
// r - 16, r + 16, r - 1 and r + 1.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/level_scan.h"

namespace tolvane {

enum class FindingKind { ExitOffGrid, ExitIntoEmptyRoom, OneWayExit, Unreachable, StartRoomEmpty, SharedData };
// "exit-off-grid", "exit-into-empty-room", "one-way-exit", "unreachable", "start-room-empty", "shared-data".
inline constexpr std::array<const char*, 6> FindingKindNames = {
    "exit-off-grid", "exit-into-empty-room", "one-way-exit", "unreachable", "start-room-empty", "shared-data"};

enum class ExitSide { Top, Bottom, Left, Right };
inline constexpr std::array<const char*, 4> ExitSideNames = {"top", "bottom", "left", "right"};
// The exit byte's bit of each side.
inline constexpr std::array<uint8_t, 4> ExitSideBits = {8, 4, 2, 1};

// The room an exit of room leads to, or nothing when it would leave the 16 x 16 grid.
std::optional<uint8_t> roomBeyond(uint8_t room, ExitSide side);

struct Finding {
  uint8_t level = 0;
  FindingKind kind = FindingKind::ExitOffGrid;
  uint8_t room = 0;                // for shared data: the first room of the group
  std::optional<ExitSide> side;    // the exit kinds only
  bool tiles = true;               // shared data: the tile pointers are the same (else the object pointers)
  std::vector<uint8_t> rooms;      // shared data: every room of the group, ascending
};

// The findings of one level, ordered by room (a group of shared data at its first room) and, within a room, by
// kind in the order above and by side. A level whose tables were not read has none.
std::vector<Finding> checkLevel(const LevelTables& tables, uint8_t level);

// A finding in words, as the command line prints it after the level's name and the editor lists it: "room
// 0x07's exit at the top leads off the grid", "rooms 0x12, 0x3A share their tiles".
std::string findingText(const Finding& finding);

// The other rooms of the level with data whose tile pointer or object pointer is the room's own (so that painting
// the room changes them too), ascending; none for a room without data.
std::vector<uint8_t> roomsSharingData(const LevelTables& tables, uint8_t level, uint8_t room);

}  // namespace tolvane
