// What a killed run leaves, put right when the editor next opens the image: a journal rolled back (found from
// every path to the image, not applied to an image changed since), and the tail of an unfinished expansion offered
// to be cut.
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

#include "rom/image_journal.h"
#include "shell/session/image_session.h"
#include "support/child_process.h"
#include "image_safety_fixture.h"

namespace tolvane {

namespace {

// A run killed after it wrote room 0x34 of level 2 (0x77 tiles), before it removed its journal, working on the
// image through `path`.
void killSaveBeforeTheJournalGoes(const std::string& path, LevelTables tables) {
  int status = runInChild([&] {
    testFiles().setStepObserver([](const FileStep& step) {
      if (step.kind == FileStepKind::Remove || step.kind == FileStepKind::Rename) raise(SIGKILL);
    });
    RoomData room;
    for (RoomCell& cell : room.cells) cell = {0x77, 0x7777};
    saveRoom(testFiles(), path, tables, 0x34, room);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace

TEST_F(ImageSafetyTest, AJournalLeftByAKilledRunIsRolledBackAtStartUpAndTheUserTold) {
  openImage(2, 0x34);
  int status = runInChild([this] {
    // Killed once the image is written, before its journal is removed.
    testFiles().setStepObserver([](const FileStep& step) {
      if (step.kind == FileStepKind::Remove || step.kind == FileStepKind::Rename) raise(SIGKILL);
    });
    for (RoomCell& cell : editor.room.cells) cell = {0x77, 0x7777};
    saveRoom(testFiles(), romPath, editor.tables, 0x34, editor.room);
  });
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
  dir.write("game.bin.journal", {'T', 'V', 'J', 'R', 'N', 'L', '0', '1', 0, 0});
  ASSERT_TRUE(openImageSession(editor));
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_FALSE(std::filesystem::exists(journalPathFor(testFiles(), romPath)));
}

TEST_F(ImageSafetyTest, AJournalIsFoundFromEveryPathToTheImage) {
  // The run that was killed worked through a link in another folder; the next opens the image by its own name.
  openImage(2, 0x34);
  std::filesystem::create_directory(dir.file("links"));
  std::string link = dir.file("links/game.bin");
  std::filesystem::create_symlink(romPath, link);
  killSaveBeforeTheJournalGoes(link, editor.tables);
  ASSERT_NE(imageOnDisk(), image.bytes);
  EXPECT_EQ(journalPathFor(testFiles(), link), journalPathFor(testFiles(), romPath));

  ASSERT_TRUE(openImageSession(editor));
  Messages shown = platform.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("did not finish: the editor was stopped"), std::string::npos) << shown[0].text;
  EXPECT_EQ(imageOnDisk(), image.bytes);
  EXPECT_EQ(dir.names(), (std::set<std::string>{"game.bin", "links"}));  // no journal left
}

TEST_F(ImageSafetyTest, AJournalIsNotAppliedToAnImageThatWasChangedSince) {
  openImage(2, 0x34);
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
    std::vector<uint8_t> changed = imageOnDisk();
    c.change(changed);
    std::string moved = dir.write("other.bin", changed);
    std::filesystem::rename(moved, romPath);

    editor.claim.reset();
    platform = RecordingPlatform{};
    ASSERT_TRUE(openImageSession(editor));
    std::string keptAs = journalPathFor(testFiles(), romPath) + "-unmatched";
    EXPECT_EQ(platform.shown(),
              (Messages{{"Message", "A change to " + romPath + " did not finish, but the image no longer holds what "
                                    "that change left: it was changed or replaced since.\nIts journal was not "
                                    "applied, so that it does not overwrite the image, and was kept as " + keptAs +
                                    ". The image was not changed."}}));
    EXPECT_EQ(imageOnDisk(), changed);
    EXPECT_TRUE(std::filesystem::exists(keptAs));
    // The journal's name is free again: the next change of the image is written.
    EXPECT_TRUE(writeImage(testFiles(), romPath, tiles, std::vector<uint8_t>{1, 2, 3}));
    std::filesystem::remove(keptAs);
  }
}

TEST_F(ImageSafetyTest, TheTailOfAnUnfinishedExpansionIsOfferedToBeCut) {
  std::vector<uint8_t> base = image.bytes;
  image.bytes.resize(BaseImageEnd + 0x30000, 0xFF);
  openImage(0, 0x12);
  const std::string question = "The image is 130200 bytes long, but its expansion header counts 0 added blocks, "
                               "which make 100200 bytes.\nThe last 30000 bytes (all FF) were left by an expansion "
                               "that did not finish; until they are cut off no room can be created.\n\nCut the image "
                               "back to 100200 bytes?";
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
  foreign.back() = 0;
  dir.write("game.bin", foreign);
  ASSERT_TRUE(openImageSession(editor));
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(imageOnDisk(), foreign);
}

}  // namespace tolvane
