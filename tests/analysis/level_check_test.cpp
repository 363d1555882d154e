// The check of a level's rooms: each kind of finding from the smallest level that shows it, their order, and
// their words.
#include <gtest/gtest.h>

#include <functional>

#include "analysis/level_check.h"
#include "analysis_fixture.h"

namespace tolvane {

namespace {

// Bits of a room's exits byte, joined with | in the cases: Right | Bottom is 5. A neighbour is 1
// away sideways and 0x10 away up or down, so 0x77 leads right to 0x78 and down to 0x87.
constexpr uint8_t Top = 8, Bottom = 4, Left = 2, Right = 1;

// A finding as "room kind side" or "kind part rooms...", so that a case reads as a list of short lines.
std::string shortly(const Finding& finding) {
  std::string text = roomText(finding.room) + " " + FindingKindNames[int(finding.kind)];
  if (finding.side) text += std::string(" ") + ExitSideNames[int(*finding.side)];
  // Shared data names its whole group, the finding's own room included, as in "0x10 shared-data
  // objects 0x10 0x78".
  if (finding.kind == FindingKind::SharedData) {
    text += finding.tiles ? " tiles" : " objects";
    for (uint8_t room : finding.rooms) text += " " + roomText(room);
  }
  return text;
}

// Keeps the order checkLevel gives, so that comparing the lists also tests the order; the level is
// checked here as the short lines leave it out.
std::vector<std::string> checked(const LevelTables& tables, uint8_t level) {
  std::vector<std::string> lines;
  for (const Finding& finding : checkLevel(tables, level)) {
    EXPECT_EQ(finding.level, level);
    lines.push_back(shortly(finding));
  }
  return lines;
}

struct Case {
  const char* what;
  uint8_t level;
  std::function<void(LevelTables&)> rooms;
  std::vector<std::string> findings;
};

}  // namespace

TEST(LevelCheck, EachKindOfFindingFromASmallLevel) {
  // World Map starts at 0x77, the Caves at 0x6E, Final at 0x30 (on the left edge).
  const Case cases[] = {
      {"a start room alone", 0, [](LevelTables& t) { give(t, 0x77, 0); }, {}},
      {"exits that pair up", 0, [](LevelTables& t) { give(t, 0x77, Right | Bottom); give(t, 0x78, Left);
                                                     give(t, 0x87, Top); }, {}},
      {"bits 4 to 7 are no exits", 0, [](LevelTables& t) { give(t, 0x77, 0xF0); }, {}},
      {"an exit off the grid", 10, [](LevelTables& t) { give(t, 0x30, Left); }, {"0x30 exit-off-grid left"}},
      {"off the top and the bottom", 0, [](LevelTables& t) { give(t, 0x77, 0); give(t, 0x07, Top);
                                                             // The start room 0x77 is given without exits to keep
                                                             // start-room-empty out of the list; nothing then
                                                             // leads to 0x07 or 0xF7, so both are unreachable as
                                                             // well.
                                                             give(t, 0xF7, Bottom); },
       {"0x07 exit-off-grid top", "0x07 unreachable", "0xF7 exit-off-grid bottom", "0xF7 unreachable"}},
      {"off the right edge", 0, [](LevelTables& t) { give(t, 0x77, 0); give(t, 0x7F, Right); },
       {"0x7F exit-off-grid right", "0x7F unreachable"}},
      {"an exit into a room without data", 0, [](LevelTables& t) { give(t, 0x77, Right); },
       {"0x77 exit-into-empty-room right"}},
      {"a one-way exit, whose room is still reached", 0,
       [](LevelTables& t) { give(t, 0x77, Top); give(t, 0x67, 0); }, {"0x77 one-way-exit top"}},
      {"a room that no exit leads to (its own exit leads one way out)", 0,
       [](LevelTables& t) { give(t, 0x77, 0); give(t, 0x78, Left); }, {"0x78 one-way-exit left", "0x78 unreachable"}},
      {"an empty start room: no room is unreachable", 0,
       [](LevelTables& t) { give(t, 0x10, 0); give(t, 0x11, Left); },
       {"0x11 one-way-exit left", "0x77 start-room-empty"}},
      {"rooms sharing their tiles and their objects", 0,
       [](LevelTables& t) {
         give(t, 0x77, Right, ownTiles(0x77), ownObjects(0x77));
         // 0x78 takes its tiles from one room and its objects from another, which makes two
         // groups; each is reported once, under its lowest room.
         give(t, 0x78, Left, ownTiles(0x77), ownObjects(0x10));
         give(t, 0x10, 0, ownTiles(0x10), ownObjects(0x10));
       },
       {"0x10 unreachable", "0x10 shared-data objects 0x10 0x78", "0x77 shared-data tiles 0x77 0x78"}},
      {"the Caves tell data by the object pointer", 1,
       [](LevelTables& t) {
         // 0x6F has a tile pointer but the empty object offset, so it counts as empty: the exit
         // into it is reported and its own is not. 0x6E is the reverse and counts as a room with
         // data.
         give(t, 0x6E, Right, EmptyRoomOffset, ownObjects(0x6E));
         give(t, 0x6F, Left, ownTiles(0x6F), EmptyRoomOffset);
       },
       {"0x6E exit-into-empty-room right"}},
  };
  for (const Case& c : cases) {
    LevelTables tables = emptyTables();
    c.rooms(tables);
    EXPECT_EQ(checked(tables, c.level), c.findings) << c.what;
  }
}

// With both flags set these tables would report the empty start room, so the empty result comes
// from the cleared flag alone.
TEST(LevelCheck, TablesThatWereNotReadGiveNoFindings) {
  LevelTables tables = emptyTables();
  tables.objectPointersLoaded = false;
  EXPECT_TRUE(checkLevel(tables, 0).empty());
}

TEST(LevelCheck, FindingsInWords) {
  LevelTables tables = emptyTables();
  give(tables, 0x77, Right | Top);
  // Exits of 0 leave 0x77's top exit without a way back; the tiles of 0x21 make the shared pair.
  give(tables, 0x67, 0, ownTiles(0x21));
  give(tables, 0x21, Left, ownTiles(0x21));
  // 0x21's exit leads here, yet 0x20 is unreachable too, as no path from 0x77 gets to 0x21.
  give(tables, 0x20, 0);
  std::vector<std::string> texts;
  for (const Finding& finding : checkLevel(tables, 0)) texts.push_back(findingText(finding));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "room 0x20 cannot be reached from the start room 0x77",
                       "room 0x21's exit on the left leads into room 0x20, which has no exit back on the right",
                       "room 0x21 cannot be reached from the start room 0x77",
                       "rooms 0x21, 0x67 share their tiles",
                       "room 0x77's exit on the right leads into room 0x78, which has no data",
                       "room 0x77's exit at the top leads into room 0x67, which has no exit back at the bottom",
                   }));
  LevelTables edge = emptyTables();
  give(edge, 0x30, Left);
  EXPECT_EQ(findingText(checkLevel(edge, 10).at(0)), "room 0x30's exit on the left leads off the grid");
  EXPECT_EQ(findingText(checkLevel(emptyTables(), 0).at(0)), "the start room 0x77 has no data");
}

// Sharing either pointer is enough, and the answer is in ascending order without the room asked
// about. It covers direct sharing only: 0x3A and 0x05 each share with 0x12, but not with one
// another.
TEST(LevelCheck, RoomsSharingDataWithARoom) {
  LevelTables tables = emptyTables();
  give(tables, 0x12, 0, ownTiles(0x12), ownObjects(0x12));
  give(tables, 0x3A, 0, ownTiles(0x12), ownObjects(0x3A));
  give(tables, 0x05, 0, ownTiles(0x05), ownObjects(0x12));
  give(tables, 0x06, 0, ownTiles(0x06), ownObjects(0x06));
  EXPECT_EQ(roomsSharingData(tables, 0, 0x12), (std::vector<uint8_t>{0x05, 0x3A}));
  EXPECT_EQ(roomsSharingData(tables, 0, 0x3A), (std::vector<uint8_t>{0x12}));
  EXPECT_TRUE(roomsSharingData(tables, 0, 0x06).empty());
  // Rooms without data hold the same empty offset here, so comparing pointers alone would match
  // 0x99 with the others.
  EXPECT_TRUE(roomsSharingData(tables, 0, 0x99).empty()) << "a room without data shares nothing";
}

}  // namespace tolvane
