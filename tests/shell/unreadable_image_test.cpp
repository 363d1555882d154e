// The editor against an image it cannot read whole: damaged level directory slots, and a lock held by another
// process. Nothing it did not read is written.
#include <chrono>

#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/level/room_dialogs.h"
#include "support/child_process.h"
#include "image_safety_fixture.h"

namespace tolvane {

namespace {

// Expected boxes as caption and text. Both saves give the same reason but differ in their first
// line, so a list of expected boxes shows which command refused.
const Shown TablesNotReadMap{"Error", "Map not saved.\nThe level's room tables could not be read whole from the image."};
const Shown TablesNotReadLevel{"Error",
                               "Level not saved.\nThe level's room tables could not be read whole from the image."};
const Shown NoRoomCreated{"Error", "The room tables of this level could not be read whole from the image, so Save "
                                   "Level could not store the room's new location.\nNo room was created."};


}  // namespace

// Each case damages the directory entry of one level, goes there from an intact level, then tries
// both saves and two ways to create a room. All must be refused, even when only one of the two
// tables is damaged.
TEST_F(ImageSafetyTest, ALevelWhoseTablesCannotBeReadKeepsNoTablesOfAnotherAndIsNeverWritten) {
  struct Case {
    const char* name;
    bool exitsAndTiles;  // slot 11 damaged
    bool objects;        // slot 12 damaged
  };
  for (const Case& c : {Case{"slot 11", true, false}, Case{"slot 12", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so image, platform and editor start anew each time; otherwise
    // the damage to slot 11 would still be there in the case for slot 12 alone.
    image = SyntheticImage::standard();
    // Index 5 is the level that the messages call Level 4, just as index 2 is Level 1 in the next
    // test. Slots are three bytes wide: slot 11 starts at 11 * 3 = 33, slot 12 at 36.
    uint32_t record = LevelDirectoryOffset + 5 * LevelRecordStride;
    if (c.exitsAndTiles) image.put(record + 33, {0xFF, 0xFF, 0xFF});
    if (c.objects) image.put(record + 36, {0xFF, 0xFF, 0xFF});
    platform = RecordingPlatform{};
    editor = Editor{};
    withTestFiles(editor);
    // Level 3 is loaded first so that the editor holds real tables and a real room, which would
    // show up below if the failed load left them in place.
    openImage(3, 0x71);
    dispatchCommand(editor, WindowId::Main, levelCommandId(5));  // key 4
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "The room tables of Level 4 could not be read whole from the image "
                                                    "(its entry in the level directory is damaged, or another program "
                                                    "holds the image).\nIts rooms are not shown, and no room of it can "
                                                    "be saved or created."}}));
    for (int r = 0; r < 256; ++r) {
      // Only the damaged table is checked for empty pointers; nothing is asserted about the other
      // one.
      if (c.exitsAndTiles) {
        EXPECT_EQ(editor.tables.roomTilePointers[r], EmptyRoomOffset) << r;
      }
      if (c.objects) {
        EXPECT_EQ(editor.tables.roomObjectPointers[r], EmptyRoomOffset) << r;
      }
    }
    EXPECT_TRUE(allBlank(editor.room)) << "no room of level 3 is shown";
    EXPECT_EQ(platform.status[StatusPart::Place], "Level 4, room 0x71: the level's room tables could not be read from "
                                                  "the image; nothing of it can be saved");

    // The painted cell makes the room unsaved, so Save Level first asks about it. Save Map asks
    // nothing, which leaves the queued No for that question.
    paintCell();
    dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
    platform.answers({Answer::No});
    dispatchCommand(editor, WindowId::Main, CommandId::SaveLevel);
    EXPECT_TRUE(createRoomCommand(editor, CreateRoomUseNothing) == false);
    EXPECT_TRUE(createRoomCommand(editor, CreateRoomShareBuffered) == false);
    EXPECT_EQ(platform.shown(), (Messages{TablesNotReadMap, UnsavedQuestion, TablesNotReadLevel, NoRoomCreated,
                                          NoRoomCreated}));
    // The comparison is with the damaged image, so a repaired directory entry would fail here too.
    EXPECT_EQ(imageOnDisk(), image.bytes);
  }
}

TEST_F(ImageSafetyTest, ARoomThatCouldNotBeReadIsReportedAndNotSavedUntilItIsRead) {
  openImage(2, 0x34);
  {
    // The lock lasts as long as this block; the reads after it depend on the writer being gone.
    HeldInChild writer([this] { holdExclusiveLock(romPath); });
    auto start = std::chrono::steady_clock::now();
    navigateRoom(editor, Direction::Right);
    // Only a lower bound is checked, so a slow machine cannot fail it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << "reads wait a while";
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "Room 0x35 could not be read from the image (another program may be "
                                                    "holding it).\nIt is shown empty and cannot be saved until it has "
                                                    "been read: move to it again to read it."}}));
    EXPECT_TRUE(editor.roomUnread);
    EXPECT_TRUE(allBlank(editor.room)) << "room 34's cells are not shown as room 35's";
    EXPECT_EQ(platform.status[StatusPart::Place], "Level 1, room 0x35 could not be read from the image (move to it "
                                                  "again to read it); it cannot be saved");
    paintCell();
    dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "Map not saved.\nThe room could not be read from the image, so the "
                                                    "cells shown are not its own; move to the room again to read it."}}));
  }
  EXPECT_EQ(imageOnDisk(), image.bytes);

  // Once the other program is done, the room is read and saved as usual.
  platform.answers({Answer::No});
  // The cell painted above is still unsaved, so this move uses up the No. The move back starts
  // from an unchanged room and asks nothing, hence the single question expected below.
  navigateRoom(editor, Direction::Left);
  navigateRoom(editor, Direction::Right);
  EXPECT_FALSE(editor.roomUnread);
  EXPECT_EQ(editor.room.cells[0].tile, image.bytes[SyntheticImage::standardTileOffset(2, 0x35)]);
  paintCell();
  dispatchCommand(editor, WindowId::Main, CommandId::SaveMap);
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion, {"Message", "Map saved."}}));
  // Cell 0x22 is column 2 of row 2: 2 + 16 * 2 = 34 bytes into the room's tiles.
  EXPECT_EQ(imageOnDisk()[SyntheticImage::standardTileOffset(2, 0x35) + 0x22], 0x3C);
}

TEST_F(ImageSafetyTest, ReadsWaitForAWriterThatFinishesSoon) {
  openImage(2, 0x34);
  // The writer stays in scope through the checks, so the room can be read only if the lock is
  // released while the move is still waiting.
  HeldInChild writer([this] { holdExclusiveLock(romPath); }, 300);
  navigateRoom(editor, Direction::Right);
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_FALSE(editor.roomUnread);
  EXPECT_EQ(editor.room.cells[0].tile, image.bytes[SyntheticImage::standardTileOffset(2, 0x35)]);
}

}  // namespace tolvane
