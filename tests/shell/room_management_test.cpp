// Giving rooms space, expanding the image and reusing freed space, checked byte for byte in the image.
#include "support/test_files.h"
#include "room_management_fixture.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

// Runs the Create room commands through RoomSession and compares the outcome with an image built
// independently by withHeader: the old bytes, 0xFF up to the new length, and a new header. The
// header triple is the number of blocks, the rooms given out, and the bytes used in the last
// block. A room takes 0x300 bytes, 0x100 for tiles and then 0x200 for objects, so its objects
// start 0x100 after its tiles. Each test scripts its answers before the command that asks, because
// a question without an answer fails the test. These constants fix the exact text and kind of the
// boxes around an expansion.
const Said FirstQuestion{Said::Question, FirstExpansionQuestion};
const Said NextQuestion{Said::Question, NextExpansionQuestion};
const Said Complete{Said::News, ExpansionCompleteMessage};

// The unexpanded image ends at 0x100200, so block 1 starts there and a block of 0x100000 bytes
// makes the length 0x200200. The second room goes 0x300 further on, at 0x100500, and needs no
// question because the block still has space.
TEST(AllocateRoom, FirstTimeExpandsTheImageThenHandsOutRoomsFromBlockOne) {
  std::vector<uint8_t> original = SyntheticImage::standard().bytes;
  RoomSession session(original);
  RoomData shown = session.room;

  session.questions.answers = {true};
  ASSERT_TRUE(session.allocate());
  EXPECT_EQ(session.questions.said, (std::vector<Said>{FirstQuestion, Complete}));
  std::vector<uint8_t> afterFirst = withHeader(original, 0x200200, {1, 1, 0x300});
  EXPECT_TRUE(sameBytes(session.image(), afterFirst));
  // Spells out the stored header apart from encodeExpansionHeader, which withHeader also relies
  // on: one byte for the blocks, then two little-endian 32-bit numbers, so 0x300 is stored as 00
  // 03 00 00.
  EXPECT_EQ(std::vector<uint8_t>(afterFirst.begin() + 0xF0000, afterFirst.begin() + 0xF0009),
            (std::vector<uint8_t>{1, 1, 0, 0, 0, 0x00, 0x03, 0, 0}));
  EXPECT_EQ(session.tileOffset(), 0x100200u);
  EXPECT_EQ(session.objectOffset(), 0x100300u);
  // Taking space moves only the room's pointers. The cells on screen stay as they were, and the
  // comparison above shows that they were not written to the image: the new block is still all
  // 0xFF.
  EXPECT_TRUE(sameCells(session.room.cells, shown.cells));

  session.questions.said.clear();
  session.select(0x22);
  ASSERT_TRUE(session.allocate());
  EXPECT_TRUE(session.questions.said.empty());
  EXPECT_TRUE(sameBytes(session.image(), withHeader(original, 0x200200, {1, 2, 0x600})));
  EXPECT_EQ(session.tileOffset(), 0x100500u);
  EXPECT_EQ(session.objectOffset(), 0x100600u);
  // The second allocation must change only the pointers of the room then selected, not those of
  // the room served before it.
  EXPECT_EQ(session.tables.roomTilePointers[0x21], 0x100200u);
}

TEST(AllocateRoom, TheLastRoomOfABlockThenTheNextBlockAfterAsking) {
  // 0xFFC00 is 1364 rooms of 0x300 bytes, so exactly one more fits: tiles at 0x100200 + 0xFFC00 =
  // 0x1FFE00, objects from 0x1FFF00 up to 0x2000FF. The room count of 7 does not agree with that
  // on purpose, which shows that the place comes from the bytes used and the count is merely
  // raised by one.
  std::vector<uint8_t> image = expandedImage(1, {1, 7, 0xFFC00});
  RoomSession session(image);
  ASSERT_TRUE(session.allocate());
  EXPECT_TRUE(session.questions.said.empty());
  EXPECT_EQ(session.tileOffset(), 0x1FFE00u);
  EXPECT_EQ(session.objectOffset(), 0x1FFF00u);
  EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x200200, {1, 8, 0xFFF00})));

  // With 0xFFF00 used, 0x100 bytes remain in block 1, too few for a room. The next one starts
  // block 2 at 0x200200, and the bytes used start again from there, giving 0x300.
  session.select(0x30);
  session.questions.answers = {true};
  ASSERT_TRUE(session.allocate());
  EXPECT_EQ(session.questions.said, (std::vector<Said>{NextQuestion, Complete}));
  EXPECT_EQ(session.tileOffset(), 0x200200u);
  EXPECT_EQ(session.objectOffset(), 0x200300u);
  // Block 1's last 0x100 bytes were never given out; block 2 is all 0xFF.
  EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x300200, {2, 9, 0x300})));
}

// Declining must leave the image, both pointer tables, the cells and the freed list alone. The
// third case also shows that the question comes before any freed space is taken.
TEST(AllocateRoom, ADeclinedQuestionChangesNothing) {
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    Said question;
  };
  const Case cases[] = {
      {"never expanded", SyntheticImage::standard().bytes, FirstQuestion},
      {"block 1 full", expandedImage(1, {1, 1365, 0xFFF00}), NextQuestion},
      {"block 2 full, freed space waiting", expandedImage(2, {2, 1400, 0xFFF00}), NextQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomSession session(c.image);
    // Entries of the freed list count from 1; freedList() skips entry 0.
    session.freed.count = 1;
    session.freed.entries[1] = 0x100500;
    LevelTables tables = session.tables;
    RoomData room = session.room;
    session.questions.answers = {false};
    EXPECT_FALSE(session.allocate());
    EXPECT_EQ(session.questions.said, std::vector<Said>{c.question});
    EXPECT_TRUE(sameBytes(session.image(), c.image));
    EXPECT_EQ(session.tables.roomTilePointers, tables.roomTilePointers);
    EXPECT_EQ(session.tables.roomObjectPointers, tables.roomObjectPointers);
    EXPECT_TRUE(sameCells(session.room.cells, room.cells));
    EXPECT_EQ(session.freedList(), std::vector<uint32_t>{0x100500});
  }
}

// The freed list works as a stack. Deleting 0x22 and then 0x23 leaves 0x100500 below 0x100800, so
// 0x100800 is given out first.
TEST(AllocateRoom, FreedSpaceIsHandedOutLastDeletedFirstAndStillCounted) {
  std::vector<uint8_t> image = expandedImage(1, {1, 0, 0});
  RoomSession session(image);
  for (uint8_t r : {0x21, 0x22, 0x23}) {
    session.select(r);
    ASSERT_TRUE(session.allocate());
  }
  EXPECT_EQ(session.tables.roomTilePointers[0x23], 0x100800u);
  session.select(0x22);
  session.remove();
  session.select(0x23);
  session.remove();
  EXPECT_EQ(session.freedList(), (std::vector<uint32_t>{0x100500, 0x100800}));

  session.select(0x40);
  ASSERT_TRUE(session.allocate());
  EXPECT_EQ(session.tileOffset(), 0x100800u);
  EXPECT_EQ(session.objectOffset(), 0x100900u);
  // Reused space raises the room count from 3 to 4 but leaves the bytes used at 0x900, because
  // nothing new was taken from the block. Deleting rooms did not lower the count either.
  EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x200200, {1, 4, 0x900})));
  session.select(0x41);
  ASSERT_TRUE(session.allocate());
  EXPECT_EQ(session.tileOffset(), 0x100500u);
  EXPECT_EQ(session.objectOffset(), 0x100600u);
  EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x200200, {1, 5, 0x900})));
  EXPECT_TRUE(session.freedList().empty());
  EXPECT_TRUE(session.questions.said.empty());
}

TEST(AllocateRoom, FreedSpaceDoesNotSpareTheQuestionWhenTheLastBlockIsFull) {
  std::vector<uint8_t> image = expandedImage(1, {1, 1365, 0xFFF00});
  RoomSession session(image);
  session.freed.count = 1;
  session.freed.entries[1] = 0x100500;
  session.questions.answers = {true};
  ASSERT_TRUE(session.allocate());
  EXPECT_EQ(session.questions.said, (std::vector<Said>{NextQuestion, Complete}));
  EXPECT_EQ(session.tileOffset(), 0x100500u);
  // The block is added although the room itself goes into freed space, so the new block 2 has 0
  // bytes used while the room count still rises to 1366.
  EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x300200, {2, 1366, 0})));
}

// Three blocks are the limit, and a full third block leads to a refusal instead of a question. The
// message names 4001FF, the last offset of an image of 0x400200 bytes.
TEST(AllocateRoom, WithAllThreeBlocksFullOnlyFreedSpaceIsHandedOut) {
  std::vector<uint8_t> image = expandedImage(3, {3, 4095, 0xFFF00});
  RoomSession session(image);
  LevelTables tables = session.tables;
  EXPECT_FALSE(session.allocate());
  ASSERT_EQ(session.questions.said.size(), 1u);
  EXPECT_EQ(session.questions.said[0].kind, Said::Error);
  EXPECT_NE(session.questions.said[0].text.find("4001FF"), std::string::npos);
  EXPECT_TRUE(sameBytes(session.image(), image));
  EXPECT_EQ(session.tables.roomTilePointers, tables.roomTilePointers);

  // Space freed in block 3 can still be given without a question: no block is added.
  session.questions.said.clear();
  session.freed.count = 1;
  // The last room space of block 3: 0x300200 + 0xFFC00.
  session.freed.entries[1] = 0x3FFE00;
  ASSERT_TRUE(session.allocate());
  EXPECT_TRUE(session.questions.said.empty());
  EXPECT_EQ(session.tileOffset(), 0x3FFE00u);
  EXPECT_EQ(session.objectOffset(), 0x3FFF00u);
  EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x400200, {3, 4096, 0xFFF00})));
}

// The length must be 0x100200 plus 0x100000 for each block counted, and the bytes used must be a
// whole number of rooms inside the block. Each case breaks one of these rules or the limit on
// blocks, and the refusal has to name the offending value.
TEST(AllocateRoom, RefusesAnImageWhoseHeaderDoesNotMatchIt) {
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    const char* saying;  // part of the refusal
  };
  std::vector<uint8_t> longBase = SyntheticImage::standard().bytes;
  longBase.push_back(0);
  std::vector<uint8_t> grownUnrecorded = expandedImage(1, {});
  std::vector<uint8_t> dirtyHeader = SyntheticImage::standard().bytes;
  dirtyHeader[0xF0003] = 0x40;
  // The header takes 9 bytes from 0xF0000, so this image ends after the first 4 of them.
  std::vector<uint8_t> tooShort(0xF0004, 0);
  // In the case of four blocks the length agrees with the count, so only the limit can refuse it.
  // In the case of 0xFFFFFD00 bytes used, adding a room's 0x300 in 32 bits would wrap round to 0
  // and seem to fit.
  const Case cases[] = {
      {"one byte too long", longBase, "100201"},
      {"a block but no count", grownUnrecorded, "200200"},
      {"never expanded, header not zero", dirtyHeader, "not zero"},
      {"count without the block", withHeader(SyntheticImage::standard().bytes, 0x100200, {1, 1, 0x300}), "200200"},
      {"count past three blocks", expandedImage(4, {4, 1, 0x300}), "at most 3"},
      {"bytes used inside a room", expandedImage(1, {1, 1, 0x380}), "380"},
      {"bytes used past the block", expandedImage(1, {1, 1, 0xFFFFFD00}), "FFFFFD00"},
      {"too short for the header", tooShort, "F0004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomSession session(c.image);
    // A known pointer, set before the tables are copied, so that the comparison below does not
    // depend on what could be loaded from a malformed image.
    session.tables.roomTilePointers[session.currentRoom] = 0x60000;
    LevelTables tables = session.tables;
    EXPECT_FALSE(session.allocate());
    ASSERT_EQ(session.questions.said.size(), 1u);
    EXPECT_EQ(session.questions.said[0].kind, Said::Error);
    EXPECT_NE(session.questions.said[0].text.find(c.saying), std::string::npos) << session.questions.said[0].text;
    EXPECT_TRUE(sameBytes(session.image(), c.image));
    EXPECT_EQ(session.tables.roomTilePointers, tables.roomTilePointers);
    EXPECT_EQ(session.tables.roomObjectPointers, tables.roomObjectPointers);
  }
}

TEST(AllocateRoom, AHeaderChangedWhileTheQuestionWasOpenIsNotOverwritten) {
  RoomSession session(expandedImage(1, {1, 1365, 0xFFF00}));
  std::vector<uint8_t> changed = withHeader(session.image(), 0x200200, {1, 1, 0x300});
  // Runs inside askYesNo, after the question is recorded and before the answer is returned, so the
  // file changes between the first reading of the header and the write. The Yes was given for a
  // full block that the header no longer describes.
  session.questions.whileAsking = [&] { session.dir.write("image.bin", changed); };
  session.questions.answers = {true};
  uint32_t tile = session.tileOffset();
  EXPECT_FALSE(session.allocate());
  ASSERT_EQ(session.questions.said.size(), 2u);
  EXPECT_EQ(session.questions.said[1].kind, Said::Error);
  EXPECT_TRUE(sameBytes(session.image(), changed));
  EXPECT_EQ(session.tileOffset(), tile);
}

TEST(AllocateRoom, WritesNothingWhenTheUserDeclinesToWriteWithoutABackup) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "space in block 1" : "first expansion");
    std::vector<uint8_t> image = expanded ? expandedImage(1, {1, 1, 0x300}) : SyntheticImage::standard().bytes;
    RoomSession session(image);
    uint32_t tile = session.tileOffset();
    session.writable = false;
    // With space in block 1 the only question is the one about the backup. For a first expansion
    // the user first agrees to expand and then declines to write, so two answers are needed, in
    // that order.
    session.questions.answers = expanded ? std::deque<bool>{false} : std::deque<bool>{true, false};
    EXPECT_FALSE(session.allocate());
    EXPECT_EQ(session.questions.backupQuestions(), 1);
    EXPECT_TRUE(sameBytes(session.image(), image));
    EXPECT_EQ(session.tileOffset(), tile);
  }
  // A declined question never asks to write.
  RoomSession declined(SyntheticImage::standard().bytes);
  declined.questions.answers = {false};
  EXPECT_FALSE(declined.allocate());
  EXPECT_EQ(declined.questions.backupQuestions(), 0);
}

TEST(AllocateRoom, AnImageThatCannotBeOpenedIsReported) {
  RoomSession session(SyntheticImage::standard().bytes);
  // path refers to the editor's own romPath, so this redirects the editor after the tables were
  // loaded from the real image.
  session.path = session.dir.file("gone.bin");
  EXPECT_FALSE(session.allocate());
  ASSERT_EQ(session.questions.said.size(), 1u);
  EXPECT_EQ(session.questions.said[0].kind, Said::Error);
  EXPECT_EQ(session.tileOffset(), SyntheticImage::standardTileOffset(4, 0x21));
}

TEST(CreateRoomFromBuffer, TheRoomTakesTheBufferedCellsOnlyWhenItGetsSpace) {
  std::vector<uint8_t> image = expandedImage(1, {1, 3, 0x900});
  RoomSession session(image);
  session.select(0x05);
  // Copying takes the cells in memory rather than those in the image; the value 0x99 follows this
  // unsaved change through the buffer into the new room.
  session.room.cells[17].tile = 0x99;  // painted, not saved
  {
    RoomContext c = session.context();
    copyRoomToBuffer(c);
  }
  session.select(0x33);
  // Cleared so that the buffered cells found later can only have come from the buffer.
  session.room.cells = {};

  // Declined: nothing changes (the block is full so that a question is asked).
  RoomSession declining(expandedImage(1, {1, 3, 0xFFF00}));
  // The second session needs a filled buffer too; otherwise the command would be refused for want
  // of a copied room before reaching the question.
  declining.buffer = session.buffer;
  RoomData before = declining.room;
  declining.questions.answers = {false};
  EXPECT_FALSE(declining.createFromBuffer());
  EXPECT_TRUE(sameCells(declining.room.cells, before.cells));

  ASSERT_TRUE(session.createFromBuffer());
  EXPECT_TRUE(sameCells(session.room.cells, session.buffer.cells));
  EXPECT_EQ(session.room.cells[17].tile, 0x99);
  EXPECT_EQ(session.tileOffset(), 0x100B00u);
  EXPECT_EQ(session.objectOffset(), 0x100C00u);
  EXPECT_TRUE(sameBytes(session.image(), withHeader(image, 0x200200, {1, 4, 0xC00})));
  // The cells are in memory only: the room counts as changed, so leaving it asks, and undoing clears the mark.
  EXPECT_EQ(session.editor.state.mapChanged, 1);
  EXPECT_EQ(declining.editor.state.mapChanged, 0);
  // One undo takes back the whole operation in memory, the room's pointers as well as its cells.
  undoEdit(session.editor);
  EXPECT_EQ(session.editor.state.mapChanged, 0);
  EXPECT_EQ(session.tileOffset(), SyntheticImage::standardTileOffset(4, 0x33));
}

// Filling the image with 0x5A shows that expandRom neither checks nor updates the header: the
// bytes at 0xF0000 stay 0x5A, and recording the new block is left to the caller.
TEST(ExpandRom, AppendsOneBlockOfFF) {
  TempDir dir;
  std::vector<uint8_t> bytes(0x100200, 0x5A);
  std::string path = dir.write("image.bin", bytes);
  {
    auto image = ImageFile::open(testFiles(), path);
    ASSERT_TRUE(image);
    ASSERT_TRUE(expandRom(*image));
    EXPECT_EQ(image->length(), 0x200200u);
    // The image is closed, and the close checked, before the file is read back by its path.
    ASSERT_TRUE(image->close());
  }
  bytes.resize(0x200200, 0xFF);
  EXPECT_TRUE(sameBytes(readFile(path), bytes));
}

}  // namespace

}  // namespace tolvane
