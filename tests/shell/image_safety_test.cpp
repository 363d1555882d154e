// The editor against real hazards: damaged level directory slots, a lock held by another process, a file put
// in place of the image, a second editor, a journal left by a killed run, an interrupted expansion's tail.
// Nothing it did not read is written, nothing is written into a file that is not the one it opened.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_files.h"
#include "resources/ui_resources.h"
#include "rom/image_journal.h"
#include "shell/commands.h"
#include "shell/settings_file.h"
#include "shell/image_session.h"
#include "shell/room_dialogs.h"
#include "shell/start_up.h"
#include "shell_fixture.h"
#include "support/child_process.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

// The tests drive the editor through its own commands and mouse handlers, then compare the file on
// disk with the bytes they expect there. A write that should not have happened shows as a
// difference, whatever the editor said about it.
class ImageSafetyTest : public ShellTest {
protected:
  // A press and a release at one spot make one finished stroke. It changes the room in memory and
  // marks the map as changed; the file gets 0x3C at the room's tile offset plus 0x22 once Save Map
  // goes through.
  void paintCell() {
    editor.state.selectedTile = 0x3C;
    mapDataLeftButtonDown(editor, 40, 40);  // cell 0x22
    leftButtonReleased(editor);
  }
  // The text of the question a second editor is asked.
  std::string claimedQuestion(int64_t process) const {
    // Compared whole with the text of the box, so wording and line breaks count. The process is a
    // child's when a child holds the image, and getpid() when another Editor in this test does.
    return romPath + " is open in another Tolvane Editor (process " + std::to_string(process) +
           ").\nOnly one editor at a time may change an image.\n\nOpen it read-only, to look at it without "
           "changing it?\n(No quits.)";
  }
  // Blank means tile 0 together with objects 0xFFFF, so a room filled with plain zeros does not
  // pass.
  bool allBlank(const RoomData& room) const {
    return std::all_of(room.cells.begin(), room.cells.end(),
                       [](const RoomCell& cell) { return cell.tile == 0 && cell.objects == 0xFFFF; });
  }
};

// Save Map and Save Level refuse for the same reason, but each names what was not saved, so the
// order of the messages shows which command spoke.
const Shown TablesNotReadMap{"Error", "Map not saved.\nThe level's room tables could not be read whole from the image."};
const Shown TablesNotReadLevel{"Error",
                               "Level not saved.\nThe level's room tables could not be read whole from the image."};
const Shown NoRoomCreated{"Error", "The room tables of this level could not be read whole from the image, so Save "
                                   "Level could not store the room's new location.\nNo room was created."};

}  // namespace

// Level 3 is sound and is opened first. Its tables and room are in memory when the damaged level
// is chosen, so anything of it that is left over would be seen here.
TEST_F(ImageSafetyTest, ALevelWhoseTablesCannotBeReadKeepsNoTablesOfAnotherAndIsNeverWritten) {
  struct Case {
    const char* name;
    bool exitsAndTiles;  // slot 11 damaged
    bool objects;        // slot 12 damaged
  };
  // The third pass damages both slots and still expects one message, not two.
  for (const Case& c : {Case{"slot 11", true, false}, Case{"slot 12", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.name);
    image = SyntheticImage::standard();
    // The record with index 5 is the level shown as Level 4. Its slots are three bytes wide, so
    // slot 11 starts at 11 * 3 = 33 and slot 12 at 12 * 3 = 36.
    uint32_t record = LevelDirectoryOffset + 5 * LevelRecordStride;
    if (c.exitsAndTiles) image.put(record + 33, {0xFF, 0xFF, 0xFF});
    if (c.objects) image.put(record + 36, {0xFF, 0xFF, 0xFF});
    platform = RecordingPlatform{};
    editor = Editor{};
    withTestFiles(editor);
    openImage(3, 0x71);
    dispatchCommand(editor, WindowId::Main, levelCommandId(5));  // key 4
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "The room tables of Level 4 could not be read whole from the image "
                                                    "(its entry in the level directory is damaged, or another program "
                                                    "holds the image).\nIts rooms are not shown, and no room of it can "
                                                    "be saved or created."}}));
    // All 256 entries of a table that failed must lead to the empty room, in place of the
    // addresses of level 3. Nothing is asserted about a table whose slot is sound.
    for (int r = 0; r < 256; ++r) {
      if (c.exitsAndTiles) {
        EXPECT_EQ(editor.tables.roomTilePointers[r], EmptyRoomOffset) << r;
      }
      if (c.objects) {
        EXPECT_EQ(editor.tables.roomObjectPointers[r], EmptyRoomOffset) << r;
      }
    }
    EXPECT_TRUE(allBlank(editor.room)) << "no room of level 3 is shown";
    EXPECT_EQ(platform.status[StatusPart::Place], "Level 4, room 71: the level's room tables could not be read from "
                                                  "the image; nothing of it can be saved");

    paintCell();
    dispatchCommand(editor, WindowId::Main, CommandSaveMap);
    // The painted cell counts as an unsaved change, so Save Level first asks about the room. No
    // lets it go on to its own refusal, which is the one wanted here.
    platform.answers({Answer::No});
    dispatchCommand(editor, WindowId::Main, CommandSaveLevel);
    // Both ways of creating a room, empty and sharing the buffered one, must stop at the unread
    // tables.
    EXPECT_TRUE(createRoomCommand(editor, CreateRoomUseNothing) == false);
    EXPECT_TRUE(createRoomCommand(editor, CreateRoomShareBuffered) == false);
    EXPECT_EQ(platform.shown(), (Messages{TablesNotReadMap, UnsavedQuestion, TablesNotReadLevel, NoRoomCreated,
                                          NoRoomCreated}));
    EXPECT_EQ(imageOnDisk(), image.bytes);
  }
}

TEST_F(ImageSafetyTest, ARoomThatCouldNotBeReadIsReportedAndNotSavedUntilItIsRead) {
  openImage(2, 0x34);
  {
    // The lock belongs to a child process and is gone after this block, which is why the reads
    // further down succeed.
    HeldInChild writer([this] { holdExclusiveLock(romPath); });
    auto start = std::chrono::steady_clock::now();
    navigateRoom(editor, Direction::Right);
    // The read keeps trying for at least a second and a half before it gives up, so a short write
    // by another program does not end in an error.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << "reads wait a while";
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "Room 35 could not be read from the image (another program may be "
                                                    "holding it).\nIt is shown empty and cannot be saved until it has "
                                                    "been read: move to it again to read it."}}));
    // The flag and the blank cells go together. If saving were allowed after painting one cell,
    // the other, blank cells would replace the real room in the image.
    EXPECT_TRUE(editor.roomUnread);
    EXPECT_TRUE(allBlank(editor.room)) << "room 34's cells are not shown as room 35's";
    EXPECT_EQ(platform.status[StatusPart::Place], "Level 1, room 35 could not be read from the image (move to it "
                                                  "again to read it); it cannot be saved");
    paintCell();
    dispatchCommand(editor, WindowId::Main, CommandSaveMap);
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "Map not saved.\nThe room could not be read from the image, so the "
                                                    "cells shown are not its own; move to the room again to read it."}}));
  }
  EXPECT_EQ(imageOnDisk(), image.bytes);

  // Once the other program is done, the room is read and saved as usual.
  platform.answers({Answer::No});
  // Moving away and back is what reads the room again. The move left finds the painted cell
  // unsaved, takes the No and goes to room 34; the move right loads room 35 and clears the flag.
  navigateRoom(editor, Direction::Left);
  navigateRoom(editor, Direction::Right);
  EXPECT_FALSE(editor.roomUnread);
  EXPECT_EQ(editor.room.cells[0].tile, image.bytes[SyntheticImage::standardTileOffset(2, 0x35)]);
  paintCell();
  dispatchCommand(editor, WindowId::Main, CommandSaveMap);
  EXPECT_EQ(platform.shown(), (Messages{UnsavedQuestion, {"Message", "Map saved."}}));
  EXPECT_EQ(imageOnDisk()[SyntheticImage::standardTileOffset(2, 0x35) + 0x22], 0x3C);
}

TEST_F(ImageSafetyTest, ReadsWaitForAWriterThatFinishesSoon) {
  openImage(2, 0x34);
  // Here the child gives the lock up by itself while the read is still waiting, so the user sees
  // no message and the room is the real one.
  HeldInChild writer([this] { holdExclusiveLock(romPath); }, 300);
  navigateRoom(editor, Direction::Right);
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_FALSE(editor.roomUnread);
  EXPECT_EQ(editor.room.cells[0].tile, image.bytes[SyntheticImage::standardTileOffset(2, 0x35)]);
}

TEST_F(ImageSafetyTest, AFilePutInPlaceOfTheImageIsNotWrittenUntilReopened) {
  struct Case {
    const char* name;
    bool renamed;  // moved over the image (a new file) rather than written into it
  };
  // The two ways differ in what they leave to notice: writing over keeps the file and changes its
  // contents, while moving gives the path another file altogether.
  for (const Case& c : {Case{"written over", false}, Case{"moved over", true}}) {
    SCOPED_TRACE(c.name);
    platform = RecordingPlatform{};
    editor = Editor{};
    withTestFiles(editor);
    image = SyntheticImage::standard();
    openImage(0, 0x12);
    // The session takes the claim on the image, which has to cover the new file after the
    // reopening below.
    ASSERT_TRUE(openImageSession(editor));
    // A first save shows that the file is accepted while nobody else has touched it.
    paintCell();
    dispatchCommand(editor, WindowId::Main, CommandSaveMap);
    EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));

    SyntheticImage other = SyntheticImage::standard();
    // Byte 5 marks the other file and byte 7, set below, is the editor's own unsaved change. After
    // each answer the two tell whose table is in memory and whose is on disk.
    other.bytes[other.tilesTable(0) + 5] = 0xAA;
    if (c.renamed)
      std::filesystem::rename(dir.write("other.bin", other.bytes), romPath);
    else
      dir.write("game.bin", other.bytes);
    editor.tables.exits[7] = 0xF3;
    const std::string question = romPath + " is no longer the file this editor opened: another program replaced "
                                           "or changed it.\nNothing was written, so that it is not overwritten with "
                                           "this editor's older tables and rooms.\n\nReopen it? Its tables and the "
                                           "current room are read again, and changes not yet saved are dropped.";
    platform.answers({Answer::No});
    dispatchCommand(editor, WindowId::Main, CommandSaveLevel);
    EXPECT_EQ(platform.shown(), (Messages{{"Message", question}}));
    EXPECT_EQ(imageOnDisk(), other.bytes);
    EXPECT_EQ(editor.tables.exits[7], 0xF3) << "No leaves everything as it was";

    // Yes reopens and does not save: the file keeps its bytes, and the change to exits[7] is
    // dropped with the old tables. That is why it is made again before the next save.
    platform.answers({Answer::Yes});
    dispatchCommand(editor, WindowId::Main, CommandSaveLevel);
    EXPECT_EQ(platform.shown(), (Messages{{"Message", question}}));
    EXPECT_EQ(imageOnDisk(), other.bytes);
    EXPECT_EQ(editor.tables.exits[5], 0xAA) << "the tables are the new file's";
    EXPECT_TRUE(editor.claim && editor.claim->covers(romPath));
    // The new file is backed up before its first change, and written from then on.
    editor.tables.exits[7] = 0xF3;
    dispatchCommand(editor, WindowId::Main, CommandSaveLevel);
    EXPECT_TRUE(platform.shown().empty());
    EXPECT_EQ(imageOnDisk()[other.tilesTable(0) + 7], 0xF3);
    // The backup holds the other file as it was before exits[7] was written. Had the reopening
    // kept the mark that a backup exists, the original image would still be here.
    EXPECT_EQ(readFile(backupPathFor(romPath)), other.bytes);
  }
  // A file that is gone is said to be gone, and the room's edits stay.
  std::filesystem::remove(romPath);
  // The editor of the last pass goes on. Its path now names nothing, which gets a message of its
  // own instead of the question about reopening, since there is nothing to reopen.
  paintCell();
  dispatchCommand(editor, WindowId::Main, CommandSaveMap);
  EXPECT_EQ(platform.shown(), (Messages{{"Error", romPath + " no longer exists: it was moved or deleted after this "
                                                  "editor opened it.\nNothing was written; the changes stay in the "
                                                  "editor."}}));
  EXPECT_NE(editor.state.mapChanged, 0);
}

TEST_F(ImageSafetyTest, ASecondEditorIsToldWhoHasTheImageAndMayOnlyLookOrQuit) {
  openImage(0, 0x12);
  // Fills in what start-up would, for an Editor that is not the fixture's. The result is that of
  // openImageSession: false when the user chose to quit, true when the editor goes on, be it
  // read-only.
  auto second = [&](RecordingPlatform& secondPlatform, Editor& other) {
    other.platform = &secondPlatform;
    other.state.romPath = romPath;
    other.state.currentRoom = 0x12;
    other.directory = loadLevelDirectory(testFiles(), romPath);
    return openImageSession(other);
  };
  {
    // Another process has the image.
    HeldInChild first([this] { new ImageClaimResult(ImageClaim::take(testFiles(), romPath)); });
    RecordingPlatform secondPlatform;
    Editor other;
    withTestFiles(other);
    secondPlatform.answers({Answer::No});
    // The child allocated its claim and does not free it, so the image stays claimed for as long
    // as the child runs.
    EXPECT_FALSE(second(secondPlatform, other)) << "No quits";
    EXPECT_EQ(secondPlatform.shown(), (Messages{{"Message", claimedQuestion(first.pid())}}));
  }
  // The child's claim went with its block, so the fixture's editor can take the image. A claim
  // also holds against another Editor in the same process, and the question then names this
  // process.
  ASSERT_TRUE(openImageSession(editor));
  RecordingPlatform secondPlatform;
  Editor other;
  withTestFiles(other);
  secondPlatform.answers({Answer::Yes});
  ASSERT_TRUE(second(secondPlatform, other));
  EXPECT_EQ(secondPlatform.shown(), (Messages{{"Message", claimedQuestion(getpid())}}));
  EXPECT_TRUE(other.readOnly);

  // It looks: reads work; every write is refused in a plain box and nothing reaches the image.
  loadCurrentLevel(other);
  // The tables have to be loaded before the room, which is found through their pointers.
  loadCurrentRoom(other);
  EXPECT_EQ(other.room.cells[0x22].tile, editor.room.cells[0x22].tile);
  // The stroke is written out because paintCell works on the fixture's editor.
  other.state.selectedTile = 0x3C;
  mapDataLeftButtonDown(other, 40, 40);
  leftButtonReleased(other);
  dispatchCommand(other, WindowId::Main, CommandSaveMap);
  // No answers the question about the unsaved room in Save Level. Yes accepts the first expansion,
  // so creating a room gets as far as its write and is refused there, not by the user's answer.
  secondPlatform.answers({Answer::No, Answer::Yes});
  dispatchCommand(other, WindowId::Main, CommandSaveLevel);
  createRoomCommand(other, CreateRoomUseNothing);
  const Shown refused{"Message", "The image is open read-only: another Tolvane Editor (process " +
                                     std::to_string(getpid()) + ") has it.\nNothing was written."};
  EXPECT_EQ(secondPlatform.shown(),
            (Messages{refused, UnsavedQuestion, refused,
                      {"Message", FirstExpansionQuestion}, refused}));
  EXPECT_EQ(imageOnDisk(), image.bytes);

  // An editor started on it and answered No quits before it makes a window.
  RecordingPlatform quitting;
  Editor third;
  withTestFiles(third);
  third.platform = &quitting;
  // Declining is a normal way to end, so runEditor returns 0 as it does after a closed window.
  quitting.answers({Answer::No});
  EXPECT_EQ(runEditor(third, romPath), 0);
  EXPECT_TRUE(quitting.created.empty());
  EXPECT_EQ(quitting.shown(), (Messages{{"Message", claimedQuestion(getpid())}}));

  // Once the first editor is done with the image, the next one has it.
  editor.claim.reset();
  // The result is a temporary, so the claim taken here is given back at the end of the statement.
  EXPECT_EQ(ImageClaim::take(testFiles(), romPath).status, ImageClaim::Status::Claimed);
}

TEST_F(ImageSafetyTest, AJournalLeftByAKilledRunIsRolledBackAtStartUpAndTheUserTold) {
  openImage(2, 0x34);
  // The save runs in a child because SIGKILL ends the whole process without any clean-up. What the
  // child wrote stays on disk, while this process keeps its own memory and is left without the
  // observer.
  int status = runInChild([this] {
    // Killed once the image is written, before its journal is removed.
    testFiles().setStepObserver([](const FileStep& step) {
      // The first remove or rename comes after the image was written, so a kill at that step
      // leaves a changed image together with its journal. The assertions after the run check both.
      if (step.kind == FileStepKind::Remove || step.kind == FileStepKind::Rename) raise(SIGKILL);
    });
    // 256 cells of one tile byte and two object bytes make the 768 bytes of the message below.
    // That count is decimal, while the lengths beside it are hexadecimal.
    for (RoomCell& cell : editor.room.cells) cell = {0x77, 0x7777};
    saveRoom(testFiles(), romPath, editor.tables, 0x34, editor.room);
  });
  // A save that ended normally would leave nothing to roll back, so the test goes on only if a
  // signal ended the child.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_NE(imageOnDisk(), image.bytes);
  ASSERT_TRUE(std::filesystem::exists(journalPathFor(testFiles(), romPath)));

  ASSERT_TRUE(openImageSession(editor));
  EXPECT_EQ(platform.shown(),
            (Messages{{"Message", "The last change to " + romPath + " did not finish: the editor was stopped while "
                                  "writing it.\nThe image was put back as it was before that change, from " +
                                  journalPathFor(testFiles(), romPath) + ": 768 bytes restored, and its length 100200 (it was "
                                  "100200)."}}));
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_FALSE(std::filesystem::exists(journalPathFor(testFiles(), romPath)));

  // A journal that is not whole was never followed by a write: it goes, and nobody is asked anything.
  editor.claim.reset();
  // Ten bytes are too few for a whole journal. As the journal is completed before the image is
  // touched, a cut one means the image is still as it was and can be left alone.
  dir.write("game.bin.journal", {'T', 'V', 'J', 'R', 'N', 'L', '0', '1', 0, 0});
  ASSERT_TRUE(openImageSession(editor));
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_FALSE(std::filesystem::exists(journalPathFor(testFiles(), romPath)));
}

// A run killed after it wrote room 0x34 of level 2 (0x77 tiles), before it removed its journal, working on the
// image through `path`.
void killSaveBeforeTheJournalGoes(const std::string& path, LevelTables tables) {
  // A separate process takes the kill; the caller goes on with the changed image and the journal
  // on disk. The room differs from the standard one throughout, so that the change is easy to tell
  // from the original.
  int status = runInChild([&] {
    testFiles().setStepObserver([](const FileStep& step) {
      if (step.kind == FileStepKind::Remove || step.kind == FileStepKind::Rename) raise(SIGKILL);
    });
    RoomData room;
    for (RoomCell& cell : room.cells) cell = {0x77, 0x7777};
    saveRoom(testFiles(), path, tables, 0x34, room);
  });
  // A failed ASSERT leaves this function but not the test that called it.
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(ImageSafetyTest, AJournalIsFoundFromEveryPathToTheImage) {
  // The run that was killed worked through a link in another folder; the next opens the image by its own name.
  openImage(2, 0x34);
  // The link has the image's file name but lies in another folder, so a journal placed beside the
  // link would be missed when the image is opened by its own path.
  std::filesystem::create_directory(dir.file("links"));
  std::string link = dir.file("links/game.bin");
  std::filesystem::create_symlink(romPath, link);
  killSaveBeforeTheJournalGoes(link, editor.tables);
  ASSERT_NE(imageOnDisk(), image.bytes);
  // Both paths give one journal name, because the link is followed to the image before the name is
  // made.
  EXPECT_EQ(journalPathFor(testFiles(), link), journalPathFor(testFiles(), romPath));

  ASSERT_TRUE(openImageSession(editor));
  Messages shown = platform.shown();
  // The count is asserted first because the next line reads shown[0].
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("did not finish: the editor was stopped"), std::string::npos) << shown[0].text;
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"game.bin", "links"}));  // no journal left
}

TEST_F(ImageSafetyTest, AJournalIsNotAppliedToAnImageThatWasChangedSince) {
  openImage(2, 0x34);
  // Offset of the room's first tile in the image, so tiles + 5 in the first case is the tile of
  // its sixth cell.
  uint32_t tiles = editor.tables.roomTilePointers[0x34];
  const std::vector<uint8_t> original = image.bytes;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;  // what another program did to the image since
  };
  const Case cases[] = {
      {"a byte of the room neither old nor new", [&](std::vector<uint8_t>& bytes) { bytes[tiles + 5] = 0x13; }},
      {"another image put in its place, longer", [](std::vector<uint8_t>& bytes) { bytes.resize(0x110200, 0x5A); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("game.bin", original);
    killSaveBeforeTheJournalGoes(romPath, editor.tables);
    // Read after the kill, so these bytes hold the unfinished change with the other program's on
    // top. In the first case one tile is 0x13 where the journal knows the old value and 0x77; in
    // the second the file is 0x110200 - 0x100200 = 0x10000 bytes longer than the change left it.
    std::vector<uint8_t> changed = imageOnDisk();
    c.change(changed);
    std::string moved = dir.write("other.bin", changed);
    std::filesystem::rename(moved, romPath);

    // The claim of the pass before must go first, or this process would be asked the question of a
    // second editor.
    editor.claim.reset();
    platform = RecordingPlatform{};
    ASSERT_TRUE(openImageSession(editor));
    std::string keptAs = journalPathFor(testFiles(), romPath) + "-unmatched";
    EXPECT_EQ(platform.shown(),
              (Messages{{"Message", "A change to " + romPath + " did not finish, but the image no longer holds what "
                                    "that change left: it was changed or replaced since.\nIts journal was not "
                                    "applied, so that it does not overwrite the image, and was kept as " + keptAs +
                                    ". The image was not changed."}}));
    // The image keeps the other program's bytes, and with them the unfinished change: a partial
    // rollback would be a mix that nobody wrote.
    EXPECT_EQ(imageOnDisk(), changed);
    EXPECT_TRUE(std::filesystem::exists(keptAs));
    // The journal's name is free again: the next change of the image is written.
    EXPECT_TRUE(writeImage(testFiles(), romPath, tiles, std::vector<uint8_t>{1, 2, 3}));
    // The next pass expects its journal to be kept under this same name.
    std::filesystem::remove(keptAs);
  }
}

TEST_F(ImageSafetyTest, TheTailOfAnUnfinishedExpansionIsOfferedToBeCut) {
  std::vector<uint8_t> base = image.bytes;
  // The base image ends at 0x100200, so 0x30000 more bytes make the 0x130200 of the question. The
  // expansion header is left alone and still counts no blocks, which is what gives the tail away.
  image.bytes.resize(BaseImageEnd + 0x30000, 0xFF);
  openImage(0, 0x12);
  const std::string question = "The image is 130200 bytes long, but its expansion header counts 0 added blocks, "
                               "which make 100200 bytes.\nThe last 30000 bytes (all FF) were left by an expansion "
                               "that did not finish; until they are cut off no room can be created.\n\nCut the image "
                               "back to 100200 bytes?";
  // Refusing the cut does not refuse the image: the session opens and the long file stays as it
  // is.
  platform.answers({Answer::No});
  ASSERT_TRUE(openImageSession(editor));
  EXPECT_EQ(platform.shown(), (Messages{{"Message", question}}));
  EXPECT_EQ(imageOnDisk(), image.bytes);

  editor.claim.reset();
  platform.answers({Answer::Yes});
  ASSERT_TRUE(openImageSession(editor));
  EXPECT_EQ(platform.shown(), (Messages{{"Message", question}}));
  EXPECT_EQ(imageOnDisk(), base);
  EXPECT_EQ(readFile(backupPathFor(romPath)), image.bytes) << "the long image was backed up first";

  // A tail that holds anything but FF is not the editor's, and nothing is offered.
  editor.claim.reset();
  std::vector<uint8_t> foreign = base;
  foreign.resize(BaseImageEnd + 0x100, 0xFF);
  // A single byte other than FF, here the last of 0x100, is enough for the tail to count as
  // somebody's data.
  foreign.back() = 0;
  dir.write("game.bin", foreign);
  ASSERT_TRUE(openImageSession(editor));
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(imageOnDisk(), foreign);
}

// The backup is written under a partial name first and then under its final one, so a link may
// wait at either. Writing through it would change the image while it is being backed up.
TEST_F(ImageSafetyTest, LinksWhereTheBackupGoesNeverTouchTheImage) {
  openImage(0, 0x12);
  for (const char* name : {"game.bin.bak.partial", "game.bin.bak"}) {
    for (bool symbolic : {true, false}) {
      SCOPED_TRACE(std::string(name) + (symbolic ? " as a symbolic link" : " as a hard link"));
      // Undoes the painted tile of the pass before, so that each pass starts from the same bytes
      // and expects the same single difference.
      dir.write("game.bin", image.bytes);
      std::filesystem::remove(dir.file(name));
      if (symbolic)
        std::filesystem::create_symlink(romPath, dir.file(name));
      else
        std::filesystem::create_hard_link(romPath, dir.file(name));
      // A backup is made once per opened image. Clearing the flag makes this save go through the
      // backup names again, which is where the link lies.
      editor.imageBackedUp = false;
      editor.openedImage = fileIdentity(testFiles(), romPath);
      paintCell();
      dispatchCommand(editor, WindowId::Main, CommandSaveMap);
      EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
      std::vector<uint8_t> saved = imageOnDisk();
      ASSERT_EQ(saved.size(), image.bytes.size());
      // One differing offset, the painted tile, means that nothing else reached the image through
      // the link.
      EXPECT_EQ(differences(saved, image.bytes), (std::vector<size_t>{SyntheticImage::standardTileOffset(0, 0x12) + 0x22}));
      EXPECT_EQ(readFile(backupPathFor(romPath)), image.bytes);
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(backupPathFor(romPath))));
      std::filesystem::remove(dir.file(name));
    }
  }
}

// The names made from the image's name have to be shortened when they would pass the limit of 255
// bytes, and the save must still find its own backup.
TEST_F(ImageSafetyTest, ImagesWithLongNamesAreSavedWithTheirBackup) {
  for (size_t length : {244u, 250u, 255u}) {
    SCOPED_TRACE(length);
    std::string name(length - 4, 'n');
    name += ".bin";
    platform = RecordingPlatform{};
    editor = Editor{};
    // The new Editor has lost its test files, so they are given to it again before the image is
    // opened.
    withTestFiles(editor);
    openImage(0, 0x12);
    std::string longPath = dir.file(name);
    std::filesystem::rename(romPath, longPath);
    // The file was renamed behind the editor's back, so the test's path and the editor's have to
    // be set together, and the identity taken from the new path.
    romPath = editor.state.romPath = longPath;
    editor.openedImage = fileIdentity(testFiles(), romPath);
    paintCell();
    dispatchCommand(editor, WindowId::Main, CommandSaveMap);
    EXPECT_EQ(platform.shown(), (Messages{{"Message", "Map saved."}}));
    EXPECT_EQ(imageOnDisk()[SyntheticImage::standardTileOffset(0, 0x12) + 0x22], 0x3C);
    EXPECT_EQ(readFile(backupPathFor(romPath)), image.bytes);
    EXPECT_LE(fileNameOf(backupPathFor(romPath)).size(), 255u);
    EXPECT_EQ(dir.names(), (std::set<std::string>{name, fileNameOf(backupPathFor(romPath))}));
    // Both files go before the next pass, whose list of names would otherwise include them.
    std::filesystem::remove(romPath);
    std::filesystem::remove(backupPathFor(romPath));
  }
}

// Comparing paths would catch the last case alone; the two links have another path and are the
// image all the same.
TEST_F(ImageSafetyTest, SettingsAreNeverWrittenIntoTheImage) {
  openImage(0, 0x12);
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"tolme.dat a symbolic link to the image", [&] { std::filesystem::create_symlink(romPath, settingsFile); }},
      {"tolme.dat a hard link to the image", [&] { std::filesystem::create_hard_link(romPath, settingsFile); }},
      {"the image named tolme.dat", [&] {
         std::filesystem::rename(romPath, settingsFile);
         romPath = editor.state.romPath = settingsFile;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    // The level is still 2 when the settings are written at the end of the test, and is the byte
    // looked for there.
    editor.state.currentLevel = 2;
    writeSettings(editor);
    EXPECT_EQ(platform.shown(), (Messages{{"Error", "Settings not saved: " + settingsFile + " is the image itself, "
                                                    "which the settings must never be written into."}}));
    EXPECT_EQ(imageOnDisk(), image.bytes);
    // Removing a link, symbolic or hard, leaves the image in place, but in the last case the name
    // is the image. It is therefore written again under its first name after each case.
    std::filesystem::remove(settingsFile);
    romPath = editor.state.romPath = dir.write("game.bin", image.bytes);
  }
  // A link to a settings file elsewhere stays a link; the file it names takes the settings.
  std::filesystem::create_directory(dir.file("kept"));
  std::string real = dir.write("kept/settings.dat", std::vector<uint8_t>(SettingsFileSize, 0));
  std::filesystem::create_symlink(real, settingsFile);
  writeSettings(editor);
  EXPECT_TRUE(platform.shown().empty());
  // Settings moved into place by a rename would have replaced the link with a plain file and left
  // the file in the other folder at zero.
  EXPECT_TRUE(std::filesystem::is_symlink(settingsFile));
  EXPECT_EQ(readFile(real).at(SettingsStateOffset + 2), 2);
}

}  // namespace tolvane
