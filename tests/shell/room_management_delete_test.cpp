// Deleting rooms (which space is remembered for reuse), sharing the buffered room's data, copying to the buffer.
#include "room_management_fixture.h"

namespace tolvane {

namespace {

// An image with one block whose first rooms 0x100200, 0x100500 and 0x100800 were given out.
std::vector<uint8_t> oneBlockImage() { return expandedImage(1, {1, 3, 0x900}); }

// The space qualifies because 0x100500 is 0x300 past the block's start at 0x100200, so a room
// begins there, and no pointer in memory or in the stored tables leads into its 0x300 bytes. Its
// tile offset is what goes on the list; the objects at 0x100600 belong to the same space.
TEST(DeleteRoom, FreesExpansionSpaceThatNothingElseUses) {
  RoomSession session(oneBlockImage());
  // Taken before the deletion so that the last check can show that deleting writes nothing to the
  // file.
  std::vector<uint8_t> image = session.image();
  session.tables.roomTilePointers[0x21] = 0x100500;
  session.tables.roomObjectPointers[0x21] = 0x100600;
  // Copied after the two pointers are set, so only the deleted room's two entries have to be
  // adjusted below before whole tables can be compared.
  LevelTables before = session.tables;
  RoomData room = session.room;
  session.remove();
  EXPECT_EQ(session.freedList(), std::vector<uint32_t>{0x100500});
  EXPECT_EQ(session.tileOffset(), EmptyRoomOffset);
  EXPECT_EQ(session.objectOffset(), EmptyRoomOffset);
  // The search of the stored tables leaves the tables in memory as they were, but for the deleted room.
  before.roomTilePointers[0x21] = EmptyRoomOffset;
  before.roomObjectPointers[0x21] = EmptyRoomOffset;
  EXPECT_EQ(session.tables.exits, before.exits);
  EXPECT_EQ(session.tables.roomTilePointers, before.roomTilePointers);
  EXPECT_EQ(session.tables.roomObjectPointers, before.roomObjectPointers);
  // The cells on screen outlive the deletion: only the pointers are emptied.
  EXPECT_TRUE(sameCells(session.room.cells, room.cells));
  EXPECT_TRUE(sameBytes(session.image(), image));
}

// In each case the room still loses its pointers, but the list of freed space must stay as it was.
// Listing space that something else uses would let a later allocation give one space to two rooms.
TEST(DeleteRoom, KeepsSpaceThatIsNotAFreeRoomOfTheExpansionBlocks) {
  struct Case {
    const char* name;
    uint32_t tile;
    // Runs before the session loads the image, so the change counts as stored on disk.
    void (*inImage)(SyntheticImage&);
    // Runs after loading, so the change exists only in the tables or the list in memory.
    void (*inMemory)(RoomSession&);
  };
  auto none = [](SyntheticImage&) {};
  auto nothing = [](RoomSession&) {};
  // The offsets fail for different reasons. 0x100300 is 0x100 into a room, not at a multiple of
  // 0x300. 0x200100 is a multiple (0xFFF00 is 1365 times 0x300), but only 0x100 bytes of the block
  // remain there. 0x200200 is where this image ends. The later cases use the valid 0x100500 and
  // differ in who else refers to it; 0x100580 counts because it lies between 0x100500 and
  // 0x1007FF. A table that cannot be read might hold a reference, so it also keeps the space off
  // the list.
  const Case cases[] = {
      {"room of the unexpanded image", 0x48200, none, nothing},
      {"first room of block 1", 0x100200, none, nothing},
      {"room without data", EmptyRoomOffset, none, nothing},
      {"offset inside a room", 0x100300, none, nothing},
      {"last 0x100 bytes of a block", 0x200100, none, nothing},
      {"block not in the image", 0x200200, none, nothing},
      {"stored in another level's table", 0x100500,
       [](SyntheticImage& image) { image.setRoom(9, 0xF0, 0, 0x100500, 0x100600); }, nothing},
      {"stored in this level's table, saved with Save Level", 0x100500,
       [](SyntheticImage& image) { image.setRoom(4, 0x21, 0, 0x100500, 0x100600); }, nothing},
      {"stored as the middle of another room", 0x100500,
       [](SyntheticImage& image) { image.setRoom(0, 0x10, 0, 0x100580, 0x100680); }, nothing},
      {"a level's table that cannot be read", 0x100500,
       [](SyntheticImage& image) { image.setSlot(6, 11, 0x3F0000); }, nothing},
      {"shared by another room in memory", 0x100500, none,
       [](RoomSession& s) { s.tables.roomObjectPointers[0x99] = 0x100600; }},
      {"already in the list", 0x100500, none, [](RoomSession& s) { s.freed.entries[++s.freed.count] = 0x100500; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticImage image = SyntheticImage::standard();
    // The image object now holds the expanded bytes, so its setters change the image that has
    // block 1.
    image.bytes = oneBlockImage();
    c.inImage(image);
    RoomSession session(image.bytes);
    c.inMemory(session);
    session.tables.roomTilePointers[0x21] = c.tile;
    session.tables.roomObjectPointers[0x21] = c.tile + 0x100;
    // Read after the case's own changes: for "already in the list" it holds 0x100500 once, and the
    // deletion must not add it again.
    std::vector<uint32_t> listed = session.freedList();
    session.remove();
    EXPECT_EQ(session.tileOffset(), EmptyRoomOffset);
    EXPECT_EQ(session.objectOffset(), EmptyRoomOffset);
    EXPECT_EQ(session.freedList(), listed);
    EXPECT_TRUE(sameBytes(session.image(), image.bytes));
  }
}

TEST(DeleteRoom, AFullListTakesNoMoreAndIsNotWrittenPast) {
  RoomSession session(oneBlockImage());
  session.freed.count = FreedRooms::Capacity;
  // Entries are counted from 1, so the last valid index is Capacity itself and slot 0 is not part
  // of the list.
  for (uint32_t i = 1; i <= FreedRooms::Capacity; ++i) session.freed.entries[i] = 0x7000 + i;
  FreedRooms before = session.freed;
  // Only the tile pointer is moved into the block here; apart from the full list, this is the
  // space that the first test sees remembered.
  session.tables.roomTilePointers[0x21] = 0x100500;
  session.remove();
  EXPECT_EQ(session.tileOffset(), EmptyRoomOffset);
  EXPECT_EQ(session.freed.count, FreedRooms::Capacity);
  EXPECT_EQ(session.freed.entries, before.entries);
}

// The list keeps the order of deletion, not of addresses, which matters because allocation takes
// the entry deleted last. The two spaces, 0x100500 to 0x1007FF and 0x100800 to 0x100AFF, touch but
// do not overlap, so neither room keeps the other's space in use.
TEST(DeleteRoom, TwoRoomsDeletedAreBothRemembered) {
  RoomSession session(oneBlockImage());
  session.tables.roomTilePointers[0x21] = 0x100800;
  session.tables.roomTilePointers[0x22] = 0x100500;
  session.remove();
  session.select(0x22);
  session.remove();
  EXPECT_EQ(session.freedList(), (std::vector<uint32_t>{0x100800, 0x100500}));
}

TEST(ShareBufferedRoom, PointsTheRoomAtTheBufferedRoomsData) {
  RoomSession session(SyntheticImage::standard().bytes, 3, 0x07);
  RoomContext source = session.context();
  copyRoomToBuffer(source);
  // Selecting changes only the room number, so the cells in memory are still those of room 0x07.
  // The comparison at the end shows that sharing moves the two pointers and leaves the cells
  // alone.
  session.select(0x08);
  RoomData shown = session.room;
  ASSERT_TRUE(session.share());
  // The buffered room is of the same level, so no question is asked.
  EXPECT_TRUE(session.questions.said.empty());
  EXPECT_EQ(session.tileOffset(), SyntheticImage::standardTileOffset(3, 0x07));
  EXPECT_EQ(session.objectOffset(), SyntheticImage::standardObjectOffset(3, 0x07));
  EXPECT_TRUE(sameCells(session.room.cells, shown.cells));
}

TEST(ShareBufferedRoom, AsksBeforeSharingARoomOfAnotherLevel) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    RoomSession session(SyntheticImage::standard().bytes, 5, 0x40);
    // The buffer is filled by hand as if copied from level 3 while the editor is at level 5; the
    // difference in level is what brings up the question.
    session.buffer = {{}, 0x61200, 0x61300, 3, true};
    session.questions.answers = {yes};
      EXPECT_EQ(session.share(), yes);
    EXPECT_EQ(session.questions.said, (std::vector<Said>{{Said::Question, OtherLevelQuestion}}));
    EXPECT_EQ(session.tileOffset(), yes ? 0x61200u : SyntheticImage::standardTileOffset(5, 0x40));
    EXPECT_EQ(session.objectOffset(), yes ? 0x61300u : SyntheticImage::standardObjectOffset(5, 0x40));
  }
}

TEST(ShareBufferedRoom, RefusesBeforeAnyCopy) {
  RoomSession session(SyntheticImage::standard().bytes, 0, 0x40);
  EXPECT_FALSE(session.share());
  ASSERT_EQ(session.questions.said.size(), 1u);
  EXPECT_EQ(session.questions.said[0].kind, Said::Error);
  EXPECT_NE(session.questions.said[0].text.find("Copy Room to Buffer"), std::string::npos);
  EXPECT_EQ(session.tileOffset(), SyntheticImage::standardTileOffset(0, 0x40));
  EXPECT_EQ(session.objectOffset(), SyntheticImage::standardObjectOffset(0, 0x40));
}

TEST(CopyRoomToBuffer, TakesThePaintedCellsOffsetsAndLevel) {
  RoomSession session(SyntheticImage::standard().bytes, 6, 0x12);
  // Painted in memory and not saved: the buffer must take the cells as they are now, not as the
  // image stores them. The first and last of the 256 cells are used to cover both ends of the
  // array.
  session.room.cells[0] = {0x44, 0x1203};
  session.room.cells[255] = {0x45, 0xFFFF};
  std::vector<uint8_t> image = session.image();
  RoomContext c = session.context();
  copyRoomToBuffer(c);
  EXPECT_TRUE(sameCells(session.buffer.cells, session.room.cells));
  EXPECT_EQ(session.buffer.cells[0].objects, 0x1203);
  EXPECT_EQ(session.buffer.tileOffset, SyntheticImage::standardTileOffset(6, 0x12));
  EXPECT_EQ(session.buffer.objectOffset, SyntheticImage::standardObjectOffset(6, 0x12));
  EXPECT_EQ(session.buffer.level, 6u);
  EXPECT_TRUE(session.buffer.filled);
  EXPECT_TRUE(sameBytes(session.image(), image));
}

}  // namespace

}  // namespace tolvane
