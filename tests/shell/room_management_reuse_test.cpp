// Freed space is handed out again only while no room refers to it, and the buffer is used only once a room was
// copied into it.
#include "room_management_fixture.h"

namespace tolvane {

namespace {

// One block whose first rooms 0x100200, 0x100500 and 0x100800 were given out; room 0x21 has 0x100500.
std::vector<uint8_t> oneBlockImage() { return expandedImage(1, {1, 3, 0x900}); }
void giveExpansionRoom(RoomSession& session) {
  session.tables.roomTilePointers[0x21] = 0x100500;
  session.tables.roomObjectPointers[0x21] = 0x100600;
}

TEST(FreedSpace, SharedOntoAfterItsDeletionItIsNotHandedOutAgain) {
  RoomSession session(oneBlockImage());
  giveExpansionRoom(session);
  session.copy();    // room A
  session.remove();  // its space goes on the list
  ASSERT_EQ(session.freedList(), std::vector<uint32_t>{0x100500});
  session.select(0x22);  // room B shares the buffered room's space
  ASSERT_TRUE(session.share());
  EXPECT_TRUE(session.freedList().empty());
  session.select(0x23);  // room C gets space of its own
  ASSERT_TRUE(session.allocate());
  EXPECT_EQ(session.tileOffset(), 0x100B00u);
  EXPECT_EQ(session.objectOffset(), 0x100C00u);
  EXPECT_EQ(session.tables.roomTilePointers[0x22], 0x100500u);
}

TEST(FreedSpace, EntriesThatARoomUsesAgainAreDroppedWhenSpaceIsTaken) {
  struct Case {
    const char* name;
    void (*useAgain)(RoomSession&);
  };
  const Case cases[] = {
      {"a room of this level in memory", [](RoomSession& s) { s.tables.roomObjectPointers[0x40] = 0x100600; }},
      {"a room of another level's stored table", [](RoomSession& s) {
         std::vector<uint8_t> bytes = s.image();
         // Room 0xF0 of level 9 points at the space, as saved after the deletion.
         writeStoredPointer(0x100500, &bytes[SyntheticImage::standard().tilesTable(9) + 256 + 3 * 0xF0]);
         s.dir.write("image.bin", bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomSession session(oneBlockImage());
    giveExpansionRoom(session);
    session.remove();
    // Below the entry in use lies one that is still free: it is the one handed out.
    session.freed.entries[2] = session.freed.entries[1];
    session.freed.entries[1] = 0x100800;
    session.freed.count = 2;
    c.useAgain(session);
    session.select(0x23);
    ASSERT_TRUE(session.allocate());
    EXPECT_EQ(session.tileOffset(), 0x100800u);
    EXPECT_TRUE(session.freedList().empty());
  }
}

TEST(BufferedRoom, BothOperationsRefuseBeforeAnyCopyAndNameTheCopy) {
  for (int operation : {CreateRoomShareBuffered, CreateRoomFromBuffer}) {
    SCOPED_TRACE(operation);
    RoomSession session(SyntheticImage::standard().bytes, 0, 0x40);
    std::vector<uint8_t> image = session.image();
    RoomData room = session.room;
    EXPECT_FALSE(session.create(operation));
    ASSERT_EQ(session.questions.said.size(), 1u);
    EXPECT_EQ(session.questions.said[0].kind, Said::Error);
    EXPECT_NE(session.questions.said[0].text.find("\"Copy Room to Buffer\""), std::string::npos);
    EXPECT_EQ(session.tileOffset(), SyntheticImage::standardTileOffset(0, 0x40));
    EXPECT_EQ(session.objectOffset(), SyntheticImage::standardObjectOffset(0, 0x40));
    EXPECT_TRUE(sameCells(session.room.cells, room.cells));
    EXPECT_TRUE(sameBytes(session.image(), image));  // no block appended
  }
}

}  // namespace

}  // namespace tolvane
