#pragma once
// The copied room and the list of freed expansion rooms.
#include <array>
#include <cstdint>

#include "rom/room_data.h"

struct RoomBuffer {
  std::array<RoomCell, 256> cells{};
  uint32_t tileOffset = 0;
  uint32_t objectOffset = 0;
  uint32_t level = 0;
  bool filled = false;  // false until the first copy: its offsets then point into the header
};

// Tile offsets of deleted expansion rooms whose 0x300 bytes may be given out again; a stack whose top is
// entries[count]. Entry 0 is unused so that entries 1..count are the valid ones, as stored.
struct FreedRooms {
  static constexpr uint16_t Capacity = 1024;
  uint16_t count = 0;
  std::array<uint32_t, Capacity + 1> entries{};
};
