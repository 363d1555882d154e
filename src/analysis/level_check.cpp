/*
 * Finds rooms of a level that do not fit together, from the room tables alone. checkLevel works
 * out once which rooms have data, hands that array to the exit, reach and sharing checks, and
 * sorts what they append to one shared vector. findingText turns a finding into words, working out
 * the neighbouring room again from its room and side. roomsSharingData stands apart from the
 * findings and answers the sharing question for a single room.
 */
#include "analysis/level_check.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace tolvane {

namespace {

constexpr std::array<ExitSide, 4> Sides = {ExitSide::Top, ExitSide::Bottom, ExitSide::Left, ExitSide::Right};

ExitSide opposite(ExitSide side) {
  switch (side) {
    case ExitSide::Top: return ExitSide::Bottom;
    case ExitSide::Bottom: return ExitSide::Top;
    case ExitSide::Left: return ExitSide::Right;
    case ExitSide::Right: return ExitSide::Left;
  }
  return side;
}

bool hasExit(const LevelTables& tables, uint8_t room, ExitSide side) {
  return (tables.exits[room] & ExitSideBits[int(side)]) != 0;
}

using DataRooms = std::array<bool, 256>;

// An exit yields at most one finding. Leaving the grid is tested first, so beyond holds a room
// before it is used as an index. Room 0x0F with exit byte 9 (top and right) gives two ExitOffGrid
// findings, as it lies in row 0 and column 15.
void checkExits(const LevelTables& tables, uint8_t level, const DataRooms& hasData, std::vector<Finding>& out) {
  for (int room = 0; room < 256; ++room) {
    if (!hasData[room]) continue;
    for (ExitSide side : Sides) {
      if (!hasExit(tables, uint8_t(room), side)) continue;
      std::optional<uint8_t> beyond = roomBeyond(uint8_t(room), side);
      FindingKind kind;
      if (!beyond)
        kind = FindingKind::ExitOffGrid;
      else if (!hasData[*beyond])
        kind = FindingKind::ExitIntoEmptyRoom;
      else if (!hasExit(tables, *beyond, opposite(side)))
        kind = FindingKind::OneWayExit;
      else
        continue;
      out.push_back({level, kind, uint8_t(room), side, true, {}});
    }
  }
}

// The rooms with data that exits lead to from the start room, followed one way into rooms with data.
void checkReach(const LevelTables& tables, uint8_t level, const DataRooms& hasData, std::vector<Finding>& out) {
  uint8_t start = LevelStartRooms[level];
  // With no data in the start room nothing can be reached, so this one finding replaces an
  // Unreachable finding for every room with data.
  if (!hasData[start]) {
    out.push_back({level, FindingKind::StartRoomEmpty, start, std::nullopt, true, {}});
    return;
  }
  DataRooms reached{};
  std::vector<uint8_t> waiting{start};
  reached[start] = true;
  // Rooms are marked when they are put in waiting, not when taken out, so each enters at most once
  // and the loop ends even where exits form a circle.
  while (!waiting.empty()) {
    uint8_t room = waiting.back();
    waiting.pop_back();
    for (ExitSide side : Sides) {
      std::optional<uint8_t> beyond = roomBeyond(room, side);
      if (!hasExit(tables, room, side) || !beyond || !hasData[*beyond] || reached[*beyond]) continue;
      reached[*beyond] = true;
      waiting.push_back(*beyond);
    }
  }
  for (int room = 0; room < 256; ++room)
    if (hasData[room] && !reached[room]) out.push_back({level, FindingKind::Unreachable, uint8_t(room), {}, true, {}});
}

// Groups rooms by pointer value, for the tile or the object pointers as tiles says. Rooms whose
// pointer is EmptyRoomOffset are left out, so they never form a group.
void checkSharing(const std::array<uint32_t, 256>& pointers, bool tiles, uint8_t level, const DataRooms& hasData,
                  std::vector<Finding>& out) {
  std::map<uint32_t, std::vector<uint8_t>> groups;
  for (int room = 0; room < 256; ++room)
    if (hasData[room] && pointers[room] != EmptyRoomOffset) groups[pointers[room]].push_back(uint8_t(room));
  // The braces are evaluated left to right, so front() is read before the vector is moved into the
  // finding.
  for (auto& [pointer, rooms] : groups)
    if (rooms.size() > 1) out.push_back({level, FindingKind::SharedData, rooms.front(), {}, tiles, std::move(rooms)});
}

DataRooms roomsWithData(const LevelTables& tables, uint8_t level) {
  DataRooms hasData{};
  for (int room = 0; room < 256; ++room) hasData[room] = !isEmptyRoom(tables, level, uint8_t(room));
  return hasData;
}

}  // namespace

// Row and column are tested because plain arithmetic would run on: room 0x1F has column 15, and
// adding 1 would give 0x20, the first room of the next row, instead of nothing.
std::optional<uint8_t> roomBeyond(uint8_t room, ExitSide side) {
  int row = room >> 4, column = room & 15;
  switch (side) {
    case ExitSide::Top: return row == 0 ? std::nullopt : std::optional<uint8_t>(room - 16);
    case ExitSide::Bottom: return row == 15 ? std::nullopt : std::optional<uint8_t>(room + 16);
    case ExitSide::Left: return column == 0 ? std::nullopt : std::optional<uint8_t>(room - 1);
    case ExitSide::Right: return column == 15 ? std::nullopt : std::optional<uint8_t>(room + 1);
  }
  return std::nullopt;
}

std::vector<Finding> checkLevel(const LevelTables& tables, uint8_t level) {
  std::vector<Finding> findings;
  // The level bound also protects the lookup in LevelStartRooms made by checkReach.
  if (!tables.exitsAndTilePointersLoaded || !tables.objectPointersLoaded || level >= LevelCount) return findings;
  DataRooms hasData = roomsWithData(tables, level);
  checkExits(tables, level, hasData, findings);
  checkReach(tables, level, hasData, findings);
  checkSharing(tables.roomTilePointers, true, level, hasData, findings);
  checkSharing(tables.roomObjectPointers, false, level, hasData, findings);
  // A finding without a side sorts as -1. Negating tiles puts the tile group first when a room
  // heads both a tile and an object group, since false sorts before true.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    auto key = [](const Finding& f) { return std::tuple(f.room, int(f.kind), f.side ? int(*f.side) : -1, !f.tiles); };
    return key(a) < key(b);
  });
  return findings;
}

std::vector<uint8_t> roomsSharingData(const LevelTables& tables, uint8_t level, uint8_t room) {
  std::vector<uint8_t> rooms;
  if (isEmptyRoom(tables, level, room)) return rooms;
  // One equal pointer suffices: a room with the same tiles and another with the same objects are
  // both listed.
  auto shares = [&](const std::array<uint32_t, 256>& pointers, int other) {
    return pointers[room] != EmptyRoomOffset && pointers[other] == pointers[room];
  };
  for (int other = 0; other < 256; ++other)
    if (other != room && !isEmptyRoom(tables, level, uint8_t(other)) &&
        (shares(tables.roomTilePointers, other) || shares(tables.roomObjectPointers, other)))
      rooms.push_back(uint8_t(other));
  return rooms;
}

namespace {

// Places must stay in the order of ExitSide, whose value is the index.
std::string sideText(ExitSide side) {
  constexpr std::array<const char*, 4> Places = {"at the top", "at the bottom", "on the left", "on the right"};
  return Places[int(side)];
}

// "room 0x07's exit on the right leads into room 0x08, which ..."
std::string exitText(const Finding& finding, const char* beyondText) {
  // Dereferences side, so only findings of the exit kinds may come here.
  std::string text = "room " + roomText(finding.room) + "'s exit " + sideText(*finding.side) + " leads ";
  std::optional<uint8_t> beyond = roomBeyond(finding.room, *finding.side);
  if (!beyond) return text + "off the grid";
  return text + "into room " + roomText(*beyond) + ", which " + beyondText +
         (finding.kind == FindingKind::OneWayExit ? " " + sideText(opposite(*finding.side)) : "");
}

}  // namespace

std::string findingText(const Finding& finding) {
  switch (finding.kind) {
    case FindingKind::ExitOffGrid: return exitText(finding, "");
    case FindingKind::ExitIntoEmptyRoom: return exitText(finding, "has no data");
    case FindingKind::OneWayExit: return exitText(finding, "has no exit back");
    case FindingKind::Unreachable:
      return "room " + roomText(finding.room) + " cannot be reached from the start room " +
             roomText(LevelStartRooms[finding.level]);
    case FindingKind::StartRoomEmpty: return "the start room " + roomText(finding.room) + " has no data";
    case FindingKind::SharedData: {
      std::string text = "rooms ";
      for (size_t i = 0; i < finding.rooms.size(); ++i) text += (i ? ", " : "") + roomText(finding.rooms[i]);
      return text + " share their " + (finding.tiles ? "tiles" : "objects");
    }
  }
  return {};
}

}  // namespace tolvane
