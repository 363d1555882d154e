// Real write failures while giving a room space: a file-size limit makes the file refuse bytes. Nothing is
// reported as done, the image keeps its length and header, the room its pointers; afterwards it works again.
#include "room_management_fixture.h"
#include "support/file_size_limit.h"

namespace tolvane {

namespace {

void expectUnchangedAfterFailure(RoomSession& session, const std::vector<uint8_t>& image, const LevelTables& tables,
                                 const std::vector<uint32_t>& freed) {
  EXPECT_TRUE(sameBytes(session.image(), image));
  EXPECT_EQ(session.tables.roomTilePointers, tables.roomTilePointers);
  EXPECT_EQ(session.tables.roomObjectPointers, tables.roomObjectPointers);
  EXPECT_EQ(session.freedList(), freed);
  ASSERT_FALSE(session.questions.said.empty());
  EXPECT_EQ(session.questions.said.back().kind, Said::Error);
  for (const Said& said : session.questions.said) EXPECT_NE(said.text, ExpansionCompleteMessage);
}

TEST(AllocateRoomFailure, AnExpansionThatFailsIsCutOffAndReported) {
  // The file may not grow at all, or only halfway through the block.
  for (rlim_t limit : {rlim_t(0x100200), rlim_t(0x180000), rlim_t(0x200100)}) {
    SCOPED_TRACE(limit);
    std::vector<uint8_t> image = SyntheticImage::standard().bytes;
    RoomSession session(image);
    LevelTables tables = session.tables;
    session.questions.answers = {true};
    {
      FileSizeLimit fileSize(limit);
      EXPECT_FALSE(session.allocate());
    }
    EXPECT_EQ(session.questions.said.front(), (Said{Said::Question, FirstExpansionQuestion}));
    EXPECT_EQ(session.questions.said.size(), 2u);
    expectUnchangedAfterFailure(session, image, tables, {});

    session.questions.said.clear();
    session.questions.answers = {true};
    ASSERT_TRUE(session.allocate());
    EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x200200, {1, 1, 0x300})));
    EXPECT_EQ(session.tileOffset(), 0x100200u);
  }
}

TEST(AllocateRoomFailure, AHeaderThatCannotBeWrittenKeepsItsOldBytes) {
  // The limit lets none, four or seven of the nine header bytes reach the file.
  for (rlim_t limit : {rlim_t(0xF0000), rlim_t(0xF0004), rlim_t(0xF0007)}) {
    for (bool reuse : {false, true}) {
      SCOPED_TRACE(std::to_string(limit) + (reuse ? " reusing freed space" : " new space"));
      std::vector<uint8_t> image = expandedImage(1, {1, 0x1FF, 0xFF00});
      RoomSession session(image);
      if (reuse) session.freed.entries[++session.freed.count] = 0x100500;
      LevelTables tables = session.tables;
      std::vector<uint32_t> freed = session.freedList();
      // The limit also keeps the backup from being made: the user writes without it.
      session.questions.answers = {true};
      {
        FileSizeLimit fileSize(limit);
        EXPECT_FALSE(session.allocate());
      }
      EXPECT_EQ(session.questions.said.size(), 2u);
      expectUnchangedAfterFailure(session, image, tables, freed);

      session.questions.said.clear();
      ASSERT_TRUE(session.allocate());
      EXPECT_EQ(session.tileOffset(), reuse ? 0x100500u : 0x110100u);
      EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x200200, {1, 0x200, reuse ? 0xFF00u : 0x10200u})));
    }
  }
}

TEST(AllocateRoomFailure, TheNextBlockFailingLeavesTheFullBlockAsItWas) {
  std::vector<uint8_t> image = expandedImage(2, {2, 2730, 0xFFF00});
  RoomSession session(image);
  LevelTables tables = session.tables;
  session.questions.answers = {true};
  {
    FileSizeLimit fileSize(0x340000);
    EXPECT_FALSE(session.allocate());
  }
  expectUnchangedAfterFailure(session, image, tables, {});
}

}  // namespace

}  // namespace tolvane
