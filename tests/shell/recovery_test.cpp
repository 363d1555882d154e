// Recovery of unsaved work as the user meets it: a record kept off the paint path within a second of each change,
// gone once nothing is unsaved, offered at the next start (Yes loads it marked changed, No deletes it), and a
// record that no longer fits the image or is damaged set aside with a box saying so.
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "resources/ui_resources.h"
#include "rom/room_data.h"
#include "shell/commands.h"
#include "shell/editing/canvas_tools.h"
#include "shell/editing/level_edits.h"
#include "shell/session/recovery.h"
#include "shell/level/room_dialogs.h"
#include "shell/editing/undo_history.h"
#include "shell_fixture.h"
#include "support/child_process.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

constexpr uint8_t Level = 2;
constexpr uint8_t Room = 0x37;

class RecoveryTest : public ShellTest {
protected:
  std::string folder = dir.file("state/tolvane-editor/recovery");

  void SetUp() override { reopen(); }
  // The editor as at a start on the image, for a test that goes through several runs.
  void reopen() {
    openImage(Level, Room);
    editor.state.mapChanged = 0;
    editor.history = UndoHistory{};
    editor.recovery = RecoveryKeeping{};
    editor.recovery.folder = folder;
    editor.state.selectedTile = 0x3C;
  }
  std::string record() const { return recoveryRecordPath(folder, std::filesystem::canonical(romPath).string()); }
  bool recordKept() const { return std::filesystem::exists(record()); }

  // A drag over cells 0, 1 and 2 of the room.
  void paintThreeCells() {
    mapDataLeftButtonDown(editor, 5, 5);
    mapDataMouseMoved(editor, 21, 5);
    mapDataMouseMoved(editor, 37, 5);
    leftButtonReleased(editor);
  }

  // The next run of the editor on the image: the start-up's boxes answered as given, `session` run in its loop
  // (then File > Exit, its questions answered No); what it showed.
  Messages startAgain(std::initializer_list<Answer> answers, const std::function<void(Editor&)>& session = {}) {
    RecordingPlatform next;
    auto again = withTestFiles(std::make_unique<Editor>());
    again->platform = &next;
    again->recovery.folder = folder;
    next.answers(answers);
    next.onMessageLoop([&] {
      if (session) session(*again);
      next.runLater();
      mainWindowCommand(*again, CommandId::Exit);
    });
    EXPECT_EQ(runEditor(*again, romPath), 0);
    return next.shown();
  }
  static std::string offerOf(const Messages& shown) {
    for (const Shown& box : shown)
      if (box.text.find("kept for recovery at") != std::string::npos) return box.text;
    return {};
  }
};

uint32_t tileOffset(uint8_t level = Level, uint8_t room = Room) { return SyntheticImage::standardTileOffset(level, room); }

}  // namespace

TEST_F(RecoveryTest, EveryChangedRoomOfTheLevelIsKeptAndOfferedBackAtTheNextStart) {
  paintThreeCells();
  // A stroke on the level canvas across the border of rooms 0x38 and 0x39, row 2.
  LevelCell from{uint16_t(8 * 16 + 15), uint16_t(3 * 11 + 2)}, to{uint16_t(9 * 16), uint16_t(3 * 11 + 2)};
  canvasLeftButtonDown(editor, from);
  canvasMouseMoved(editor, to);
  leftButtonReleased(editor);
  platform.runLater();
  ASSERT_TRUE(recordKept());
  // The editor ends without saving (killed): the next start offers every room back.
  Messages shown = startAgain({Answer::Yes, Answer::No}, [&](Editor& again) {
    EXPECT_EQ(again.state.mapChanged, 1);
    EXPECT_EQ(again.room.cells[1].tile, 0x3C);
    EXPECT_EQ(levelRoomCells(again, 0x38).cells[2 * 16 + 15].tile, 0x3C);
    EXPECT_EQ(levelRoomCells(again, 0x39).cells[2 * 16].tile, 0x3C);
    EXPECT_TRUE(roomHasUnsavedCells(again, 0x38));
    EXPECT_TRUE(roomHasUnsavedCells(again, 0x39));
  });
  EXPECT_NE(offerOf(shown).find("other rooms of Level 1"), std::string::npos) << offerOf(shown);
}

TEST_F(RecoveryTest, PaintedCellsAreKeptOffThePaintPathAndOfferedAtTheNextStart) {
  paintThreeCells();
  EXPECT_FALSE(recordKept()) << "written in the paint step";
  ASSERT_FALSE(platform.laterDelays.empty());
  for (int delay : platform.laterDelays) EXPECT_LE(delay, 1000);
  EXPECT_EQ(platform.runLater(), 1u);
  ASSERT_TRUE(recordKept());
  struct stat info;
  ASSERT_EQ(stat(record().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  std::vector<uint8_t> before = imageOnDisk();
  Messages shown = startAgain({Answer::Yes}, [&](Editor& again) {
    EXPECT_EQ(again.state.currentLevel, Level);
    EXPECT_EQ(again.state.currentRoom, Room);
    for (int cell : {0, 1, 2}) EXPECT_EQ(again.room.cells[cell].tile, 0x3C) << cell;
    EXPECT_EQ(again.state.mapChanged, 1);
    EXPECT_EQ(imageOnDisk(), before) << "loaded into memory only";
    mainWindowCommand(again, CommandId::SaveMap);  // saved as usual, through the write gate
  });
  std::string offer = offerOf(shown);
  EXPECT_NE(offer.find("the painted cells of room 0x37 of Level 1.\n\nLoad them into the editor?"), std::string::npos)
      << offer;
  std::vector<uint8_t> saved = imageOnDisk();
  for (int cell : {0, 1, 2}) EXPECT_EQ(saved[tileOffset() + cell], 0x3C);
  EXPECT_FALSE(recordKept()) << "removed once saved";
  EXPECT_TRUE(std::filesystem::exists(romPath + ".bak"));
}

TEST_F(RecoveryTest, TheRecordGoesWhenNothingIsLeftUnsaved) {
  const std::pair<const char*, std::function<void(Editor&, RecordingPlatform&)>> ways[] = {
      {"Save Map", [](Editor& e, RecordingPlatform&) { mainWindowCommand(e, CommandId::SaveMap); }},
      {"undone", [](Editor& e, RecordingPlatform&) { undoEdit(e); }},
      {"dropped when leaving the room", [](Editor& e, RecordingPlatform& p) {
         p.answers({Answer::No});
         navigateRoom(e, Direction::Right);
       }},
  };
  for (const auto& [way, settle] : ways) {
    paintThreeCells();
    platform.runLater();
    ASSERT_TRUE(recordKept()) << way;
    settle(editor, platform);
    platform.runLater();
    EXPECT_FALSE(recordKept()) << way;
    reopen();
  }
}

TEST_F(RecoveryTest, NoAtTheOfferDeletesTheRecordAndAFinishedCloseLeavesNone) {
  paintThreeCells();
  platform.runLater();
  std::vector<uint8_t> before = imageOnDisk();
  EXPECT_NE(offerOf(startAgain({Answer::No})), "");
  EXPECT_FALSE(recordKept());
  EXPECT_EQ(startAgain({}), Messages{});  // nothing is offered any more

  // Loaded again and the close answered No: the user dropped the changes, and nothing is offered next time.
  paintThreeCells();
  platform.runLater();
  startAgain({Answer::Yes, Answer::No});
  EXPECT_FALSE(recordKept());
  EXPECT_EQ(imageOnDisk(), before);
}

// No leaves the start as it would have been without a record: at the level and room the settings hold.
TEST_F(RecoveryTest, AfterNoTheEditorOpensWhereTheSettingsSay) {
  startAgain({}, [](Editor& again) {
    selectLevel(again, 5);
    again.state.currentRoom = 0x21;
  });
  paintThreeCells();
  platform.runLater();
  Messages shown = startAgain({Answer::No}, [](Editor& again) {
    EXPECT_EQ(again.state.currentLevel, 5);
    EXPECT_EQ(again.state.currentRoom, 0x21);
    EXPECT_EQ(again.state.mapChanged, 0);
  });
  EXPECT_NE(offerOf(shown), "");
}

TEST_F(RecoveryTest, ExitsStoredWithOkComeBackWithTheLevelsTables) {
  uint8_t exits = editor.tables.exits[Room];
  ExitTicks ticks{!(exits & 8), !(exits & 4), !(exits & 2), !(exits & 1)};
  roomPropertiesCommand(editor, RoomPropertiesOk, ticks);
  platform.runLater();
  ASSERT_TRUE(recordKept());
  uint8_t changed = editor.tables.exits[Room];
  ASSERT_NE(changed, exits);
  Messages shown = startAgain({Answer::Yes, Answer::No}, [&](Editor& again) {
    EXPECT_EQ(again.tables.exits[Room], changed);
    EXPECT_TRUE(again.state.tablesChanged);
  });
  EXPECT_NE(offerOf(shown).find("the exits and room locations of Level 1"), std::string::npos) << offerOf(shown);
}

// The name a record set aside takes the `nth` time in a folder: never over one kept before.
static std::string keptName(const std::string& record, const char* suffix, int nth) {
  return record + suffix + (nth == 1 ? "" : "-" + std::to_string(nth));
}

// The image changed since the record was written: the record is not offered but kept as ...-unmatched, then
// ...-unmatched-2 and so on, each earlier one left as it was.
TEST_F(RecoveryTest, ARecordThatNoLongerFitsTheImageIsSetAside) {
  const std::pair<const char*, std::function<void(std::vector<uint8_t>&)>> changes[] = {
      {"was replaced", nullptr},
      {"bytes under those changes were changed", [](std::vector<uint8_t>& bytes) { bytes[tileOffset() + 1] ^= 1; }},
      {"length changed from 100200 to 100201", [](std::vector<uint8_t>& bytes) { bytes.push_back(0x00); }},
  };
  std::vector<std::vector<uint8_t>> keptBefore;
  for (const auto& [why, change] : changes) {
    reopen();
    paintThreeCells();
    platform.runLater();
    ASSERT_TRUE(recordKept());
    std::vector<uint8_t> bytes = imageOnDisk();
    if (change) {
      change(bytes);
      std::FILE* file = std::fopen(romPath.c_str(), "r+b");  // in place: the same file, changed
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
      std::fclose(file);
    } else {
      std::filesystem::rename(dir.write("copy.bin", bytes), romPath);  // a copy put in its place
    }
    keptBefore.push_back(readFile(record()));
    Messages shown = startAgain({});
    std::string kept = keptName(record(), "-unmatched", int(keptBefore.size()));
    bool told = false;
    for (const Shown& box : shown)
      told = told || (box.text.find(why) != std::string::npos && box.text.find("They are not offered") != std::string::npos &&
                      box.text.find("It was kept as " + kept + ".") != std::string::npos);
    EXPECT_TRUE(told) << why << ": " << (shown.empty() ? "" : shown[0].text);
    EXPECT_EQ(offerOf(shown), "") << why;
    EXPECT_FALSE(recordKept()) << why;
    for (size_t nth = 1; nth <= keptBefore.size(); ++nth)
      EXPECT_EQ(readFile(keptName(record(), "-unmatched", int(nth))), keptBefore[nth - 1]) << why << ", " << nth;
    EXPECT_EQ(imageOnDisk(), bytes) << why;
  }
}

// A record of three rooms, the image's bytes under one of them changed since: that room is set aside (the record
// as it was kept as ...-unmatched, the box naming the room and the rooms of the image that share its bytes), the
// other two are offered and loaded.
TEST_F(RecoveryTest, ARoomWhoseBytesChangedIsSetAsideAndTheOthersAreOffered) {
  paintThreeCells();
  LevelCell from{uint16_t(8 * 16 + 15), uint16_t(3 * 11 + 2)}, to{uint16_t(9 * 16), uint16_t(3 * 11 + 2)};
  canvasLeftButtonDown(editor, from);
  canvasMouseMoved(editor, to);
  leftButtonReleased(editor);
  platform.runLater();
  ASSERT_TRUE(recordKept());
  std::vector<uint8_t> before = readFile(record());
  std::vector<uint8_t> bytes = imageOnDisk();
  bytes[tileOffset(Level, 0x38) + 5] ^= 1;
  std::FILE* file = std::fopen(romPath.c_str(), "r+b");  // in place: the same file, changed
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);

  Messages shown = startAgain({Answer::Yes, Answer::No}, [&](Editor& again) {
    EXPECT_EQ(again.room.cells[1].tile, 0x3C);
    EXPECT_EQ(again.state.mapChanged, 1);
    EXPECT_TRUE(roomHasUnsavedCells(again, 0x39));
    EXPECT_EQ(levelRoomCells(again, 0x39).cells[2 * 16].tile, 0x3C);
    EXPECT_FALSE(roomHasUnsavedCells(again, 0x38));
    EXPECT_EQ(levelRoomCells(again, 0x38).cells[5].tile, bytes[tileOffset(Level, 0x38) + 5]) << "the image's";
    // What is offered is the record now: a kill here offers the two rooms again.
    std::string problem;
    std::optional<RecoveryRecord> now = decodeRecoveryRecord(readFile(record()), problem);
    ASSERT_TRUE(now) << problem;
    EXPECT_TRUE(now->roomChanged);
    ASSERT_FALSE(now->otherRooms.empty());
    for (const RecoveredRoom& other : now->otherRooms) EXPECT_EQ(other.room % 16, 9) << "shares 0x39's bytes";
  });
  ASSERT_FALSE(shown.empty());
  // In this image the rooms of a column share their bytes: 0x38's are the bytes of 0x08, 0x18 ... 0xF8.
  EXPECT_NE(shown[0].text.find("the image's bytes under the cells of rooms 0x08, 0x18, 0x28, 0x38, 0x48,"),
            std::string::npos) << shown[0].text;
  EXPECT_NE(shown[0].text.find("0xE8 and 0xF8 of Level 1 were changed since"), std::string::npos);
  EXPECT_EQ(shown[0].text.find("0x39"), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[0].text.find("It was kept as " + record() + "-unmatched."), std::string::npos) << shown[0].text;
  EXPECT_EQ(readFile(record() + "-unmatched"), before);
  EXPECT_NE(offerOf(shown).find("room 0x37 of Level 1, and the unsaved cells of 16 other rooms"), std::string::npos)
      << offerOf(shown);
  EXPECT_EQ(imageOnDisk(), bytes);
}

TEST_F(RecoveryTest, ADamagedRecordIsReportedAndSetAside) {
  const std::pair<const char*, std::function<void(const std::string&)>> damages[] = {
      {"its checksum does not match its contents",
       [](const std::string& path) {
         std::vector<uint8_t> bytes = readFile(path);
         bytes[40] ^= 0x20;
         std::FILE* file = std::fopen(path.c_str(), "wb");
         std::fwrite(bytes.data(), 1, bytes.size(), file);
         std::fclose(file);
       }},
      {"it is cut short or has bytes past its end", [](const std::string& path) { std::filesystem::resize_file(path, 100); }},
      {"it is not a regular file", [](const std::string& path) {
         std::filesystem::remove(path);
         mkfifo(path.c_str(), 0600);  // read, it would keep the start waiting
       }},
  };
  int nth = 0;
  for (const auto& [problem, damage] : damages) {
    paintThreeCells();
    platform.runLater();
    damage(record());
    Messages shown = startAgain({});
    ASSERT_FALSE(shown.empty()) << problem;
    EXPECT_EQ(shown[0].text, "The record of unsaved work " + record() + " cannot be used: " + problem +
                                 ".\nIt was kept as " + keptName(record(), "-damaged", ++nth) + ".");
    EXPECT_FALSE(std::filesystem::exists(record())) << problem;
    for (int earlier = 1; earlier <= nth; ++earlier)
      EXPECT_TRUE(std::filesystem::exists(keptName(record(), "-damaged", earlier))) << problem << ", " << earlier;
    reopen();
  }
}

// A record that another user owns is not the user's work, whatever it holds.
TEST_F(RecoveryTest, ARecordOfAnotherUserIsSetAside) {
  paintThreeCells();
  platform.runLater();
  if (chown(record().c_str(), 65534, 65534) != 0) GTEST_SKIP() << "giving a file away needs root";
  Messages shown = startAgain({});
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].text, "The record of unsaved work " + record() + " cannot be used: it belongs to another user."
                           "\nIt was kept as " + record() + "-damaged.");
}

TEST_F(RecoveryTest, AReadOnlyEditorKeepsNoRecordAndLeavesTheOthersOwn) {
  paintThreeCells();
  platform.runLater();
  std::vector<uint8_t> kept = readFile(record());
  editor.readOnly = true;  // another editor has the image: the record is that editor's
  EXPECT_FALSE(offerRecoveredWork(editor));
  mapDataLeftButtonDown(editor, 100, 100);
  leftButtonReleased(editor);
  platform.runLater();
  removeRecoveryRecord(editor);
  EXPECT_EQ(readFile(record()), kept);
  EXPECT_EQ(platform.shown(), Messages{});
}

// A folder that cannot be made, or that other users may write to, keeps no record, and the user is told once.
TEST_F(RecoveryTest, AFolderThatCannotHoldRecordsIsToldOnce) {
  const std::string shared = dir.file("shared");
  std::filesystem::create_directory(shared);
  std::filesystem::permissions(shared, std::filesystem::perms::all);  // rwxrwxrwx
  for (const std::string& where : {dir.write("a-file", std::vector<uint8_t>{1}) + "/recovery", shared}) {
    reopen();
    editor.recovery.folder = where;
    paintThreeCells();
    platform.runLater();
    mapDataLeftButtonDown(editor, 100, 100);
    leftButtonReleased(editor);
    platform.runLater();
    Messages shown = platform.shown();
    ASSERT_EQ(shown.size(), 1u) << where;
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_EQ(shown[0].text.rfind("Unsaved work cannot be kept for recovery after a crash: " + where, 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(recoveryRecordPath(where, std::filesystem::canonical(romPath).string())));
  }
}

// A record in a folder that another user could have put it in is not read (nor moved): the write side's rule.
TEST_F(RecoveryTest, ARecordInAFolderOthersMayWriteIsNotRead) {
  namespace fs = std::filesystem;
  const std::string parent = dir.file("state/tolvane-editor");
  const std::pair<const char*, std::function<bool()>> loosenings[] = {
      {"others may write the folder", [&] { fs::permissions(folder, fs::perms::all); return true; }},
      {"another user owns the folder", [&] { return chown(folder.c_str(), 65534, 65534) == 0; }},
      {"others may write its parent", [&] { fs::permissions(parent, fs::perms::all); return true; }},
  };
  for (const auto& [how, loosen] : loosenings) {
    reopen();
    paintThreeCells();
    platform.runLater();
    ASSERT_TRUE(recordKept()) << how;
    std::vector<uint8_t> kept = readFile(record());
    if (!loosen()) GTEST_SKIP() << "giving a folder away needs root";
    Messages shown = startAgain({Answer::Yes});
    ASSERT_FALSE(shown.empty()) << how;
    EXPECT_EQ(shown[0].text, "The record of unsaved work " + record() + " is not read: " + folder +
                                 " cannot be written, or other users may write to it or to the folder it is in, so "
                                 "it may not be your work.") << how;
    EXPECT_EQ(offerOf(shown), "") << how;
    EXPECT_EQ(readFile(record()), kept) << how;
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(parent, fs::perms::owner_all);
    ASSERT_EQ(chown(folder.c_str(), getuid(), getgid()), 0);
  }
}

// With no state folder at all, the user hears once, at the first change, that nothing is kept.
TEST_F(RecoveryTest, NoStateFolderIsToldOnceAtTheFirstChange) {
  keepRecordsUnder(editor, "");
  EXPECT_EQ(editor.recovery.folder, "");
  mapDataLeftButtonDown(editor, 5, 5);
  EXPECT_EQ(platform.shown(), Messages{}) << "not in the middle of a stroke";
  leftButtonReleased(editor);
  EXPECT_EQ(platform.shown(), (Messages{{"Warning", "Unsaved work cannot be kept for recovery after a crash: neither HOME nor an "
                                         "absolute XDG_STATE_HOME is set, so there is no folder to keep it in.\nSave "
                                         "often; your changes stay in the editor until you save or drop them."}}))
      << "at the stroke's end";
  mapDataLeftButtonDown(editor, 100, 100);
  leftButtonReleased(editor);
  platform.runLater();
  EXPECT_EQ(platform.shown(), Messages{}) << "once";
  EXPECT_TRUE(platform.laterDelays.empty()) << "no record step is asked for";

  keepRecordsUnder(editor, dir.file("state"));
  EXPECT_EQ(editor.recovery.folder, folder);
  EXPECT_EQ(editor.recovery.offBecause, "");
}

// A step that comes while the button is held waits for the stroke's end.
TEST_F(RecoveryTest, TheRecordWaitsForTheStrokesEnd) {
  mapDataLeftButtonDown(editor, 5, 5);
  platform.runLater();
  EXPECT_FALSE(recordKept());
  leftButtonReleased(editor);
  platform.runLater();
  EXPECT_TRUE(recordKept());
}

// Killed after Save Map wrote the cells but before the record was removed: the image holds them already, so the
// record goes without a question.
TEST_F(RecoveryTest, ARecordOfChangesAlreadySavedGoesQuietly) {
  paintThreeCells();
  platform.runLater();
  ASSERT_EQ(saveRoom(testFiles(), romPath, editor.tables, Room, editor.room), ImageStatus::Done);
  EXPECT_EQ(startAgain({}), Messages{});
  EXPECT_FALSE(recordKept());
}

// The reproduction: three cells painted, the editor killed with SIGKILL from outside; the next start offers them.
TEST_F(RecoveryTest, KilledAfterPaintingThreeCellsTheNextStartOffersThem) {
  {
    HeldInChild killed([&] {
      paintThreeCells();
      platform.runLater();  // the event loop's step, half a second on
    });
    ASSERT_GT(killed.pid(), 0);
    ASSERT_EQ(kill(killed.pid(), SIGKILL), 0);
  }
  EXPECT_EQ(editor.room.cells[1].tile, image.bytes[tileOffset() + 1]) << "painted in the child only";
  Messages shown = startAgain({Answer::Yes, Answer::No}, [&](Editor& again) {
    for (int cell : {0, 1, 2}) EXPECT_EQ(again.room.cells[cell].tile, 0x3C) << cell;
    EXPECT_EQ(again.state.mapChanged, 1);
  });
  EXPECT_NE(offerOf(shown), "");
}

namespace {

// Where a child is killed: before step `step` of the record's write, once `keep` of that step's bytes are written.
struct KillPoint {
  size_t step = 0;
  size_t keep = 0;
};

}  // namespace

// Killed before each step of the record's write (and half-way through its write), the record on disk is the old
// one or the new one, whole.
TEST_F(RecoveryTest, AKillAtEveryStepOfTheRecordsWriteLeavesTheOldOrTheNewRecord) {
  auto paintMore = [&] {
    mapDataLeftButtonDown(editor, 21, 5);
    mapDataMouseMoved(editor, 37, 5);
    leftButtonReleased(editor);
  };
  mapDataLeftButtonDown(editor, 5, 5);
  leftButtonReleased(editor);
  platform.runLater();
  std::vector<size_t> steps;  // the bytes each step writes, as the write without a kill takes them
  paintMore();
  testFiles().setStepObserver([&](const FileStep& step) { steps.push_back(step.bytes.size()); });
  platform.runLater();
  testFiles().setStepObserver(nullptr);
  ASSERT_GE(steps.size(), 4u);  // the write, its flush, the rename, the folder's flush
  undoEdit(editor);
  platform.runLater();
  const std::vector<uint8_t> old = readFile(record());

  std::vector<KillPoint> points;
  for (size_t step = 0; step < steps.size(); ++step) {
    points.push_back({step, 0});
    if (steps[step] > 1) points.push_back({step, steps[step] / 2});
  }
  int olds = 0, news = 0;
  for (const KillPoint& point : points) {
    SCOPED_TRACE("killed at step " + std::to_string(point.step) + " after " + std::to_string(point.keep) + " bytes");
    dir.write("state/tolvane-editor/recovery/" + std::filesystem::path(record()).filename().string(), old);
    int status = runInChild([&] {
      size_t seen = 0;
      testFiles().setStepObserver([&](const FileStep& step) {
        if (seen++ != point.step) return;
        if (point.keep && pwrite(step.descriptor, step.bytes.data(), point.keep, off_t(step.offset)) < 0) _exit(3);
        raise(SIGKILL);
      });
      paintMore();
      platform.runLater();
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::string problem;
    std::optional<RecoveryRecord> kept = decodeRecoveryRecord(readFile(record()), problem);
    ASSERT_TRUE(kept) << problem;
    if (readFile(record()) == old)
      ++olds;
    else if (kept->cells.cells[1].tile == 0x3C && kept->cells.cells[2].tile == 0x3C)
      ++news;
    else
      ADD_FAILURE() << "a record of neither state";
  }
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
}

}  // namespace tolvane
