// Freed space is handed out again only while no room refers to it, new space only where no room points, and
// the buffer is used only once a room was copied into it.
#include "support/test_files.h"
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

// A header that fell behind its image, or a damaged pointer past the end, leaves rooms pointing into space the
// header counts as unused: a new room is given the first space past it on which no room points, in the next
// block when its own has none left, and the header counts what was passed over.
TEST(NewSpace, SpaceARoomAlreadyPointsIntoIsPassedOver) {
  // Room 0xF0 of level 9, as stored in the image.
  auto storedRoom = [](uint32_t offset) {
    return [offset](RoomSession& s) {
      std::vector<uint8_t> bytes = s.image();
      writeStoredPointer(offset, &bytes[SyntheticImage::standard().tilesTable(9) + 256 + 3 * 0xF0]);
      s.dir.write("image.bin", bytes);
    };
  };
  constexpr uint32_t LastSpace = BaseImageEnd + LastRoomInBlock;
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    std::function<void(RoomSession&)> pointAt;
    int questions;  // of an expansion, answered Yes
    uint32_t expected;
    uint32_t bytesUsed;
  };
  const Case cases[] = {
      {"a stored room at the next space", oneBlockImage(), storedRoom(0x100B00), 0, 0x100E00, 0xF00},
      {"this level's room at its objects, running on into the space after", oneBlockImage(),
       [](RoomSession& s) { s.tables.roomObjectPointers[0x40] = 0x100C80; }, 0, 0x101100, 0x1200},
      {"a stored room's tiles running into the next space", oneBlockImage(), storedRoom(0x100B00 - 0x80), 0,
       0x100E00, 0xF00},
      {"this level's room's objects running into the next space", oneBlockImage(),
       [](RoomSession& s) { s.tables.roomObjectPointers[0x40] = 0x100B00 - 0x1FF; }, 0, 0x100E00, 0xF00},
      {"objects ending where the next space begins", oneBlockImage(),
       [](RoomSession& s) { s.tables.roomObjectPointers[0x40] = 0x100B00 - 0x200; }, 0, 0x100B00, 0xC00},
      {"a stored room past the end of an unexpanded image", SyntheticImage::standard().bytes, storedRoom(0x100200),
       1, 0x100500, 0x600},
      {"a stored room at the last space of a block", expandedImage(1, {1, 1364, LastRoomInBlock}),
       storedRoom(LastSpace + 0x10), 1, expansionBlockStart(2), 0x300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomSession session(c.image);
    c.pointAt(session);
    session.select(0x23);
    session.questions.answers.assign(c.questions, true);
    ASSERT_TRUE(session.allocate());
    EXPECT_EQ(session.tileOffset(), c.expected);
    std::optional<ImageFile> image = ImageFile::open(testFiles(), session.path, ImageAccess::ReadOnly);
    ASSERT_TRUE(image);
    std::optional<ExpansionHeader> header = readExpansionHeader(*image);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->bytesUsed, c.bytesUsed);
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
