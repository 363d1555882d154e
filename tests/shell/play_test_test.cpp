// Level > Play-test: the copy (image, unsaved work, start patch), the command line the program gets, the
// refusals, and the copies' cleanup. The real program is a fake emulator that records its arguments and the
// bytes of the copy it was given.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "patch/patch_format.h"
#include "platform/posix/posix_processes.h"
#include "shell/commands.h"
#include "shell/editing/canvas_tools.h"
#include "windows/tool_windows.h"
#include "shell/level/play_test.h"
#include "shell/level/play_test_settings.h"
#include "shell/shell_fixture.h"
#include "support/full_disk.h"
#include "support/recording_processes.h"

namespace tolvane {

namespace {

// What the fake emulator recorded: its working folder, its arguments and the bytes of the file it was given.
struct Record {
  std::string folder;
  // An argument whose field is missing from the record is stored as "?", so a cut record shows up
  // as a wrong word in the comparison.
  std::vector<std::string> arguments;
  std::vector<uint8_t> copy;
};

// Waits up to ten seconds for the fake emulator's record and parses it. The program runs beside
// the test, so the file can appear after playTestCommand has returned. The wait ends as soon as
// the name exists, so the parse relies on the record being complete by then. Without a folder and
// an argument count the result is empty, which the callers catch with ASSERT_TRUE.
std::optional<Record> waitForRecord(const std::string& path) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::vector<uint8_t> bytes = readFile(path);
  std::string text(bytes.begin(), bytes.end());
  size_t at = 0;
  // Reads one field, written as its length in decimal, a newline and then that many bytes: for
  // "3\nabc" at 0, end is 1, the value is "abc" and at moves to 5. Going by length and not by line
  // lets an argument or the copied image hold newlines itself.
  auto field = [&]() -> std::optional<std::string> {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;
    size_t length = std::stoul(text.substr(at, end - at));
    std::string value = text.substr(end + 1, length);
    at = end + 1 + length;
    return value;
  };
  Record record;
  // The two declarators are evaluated from left to right, which the parse needs: each call to
  // field() moves on, and the folder comes before the count.
  std::optional<std::string> folder = field(), count = field();
  if (!folder || !count) return std::nullopt;
  record.folder = *folder;
  for (int i = 0; i < std::stoi(*count); ++i) record.arguments.push_back(field().value_or("?"));
  if (std::optional<std::string> copy = field()) record.copy.assign(copy->begin(), copy->end());
  return record;
}

// Runs play-tests against the real process layer. Each test gets its own play folder and record
// file inside the temporary folder, so runs of different tests do not see each other's copies.
class PlayTestTest : public ShellTest {
protected:
  PosixProcesses processes;
  std::string record = dir.file("record");

  void SetUp() override {
    openImage(2, 0x13);
    editor.processes = &processes;
    // Set but not created here: the play-test itself has to make the folder, and a test can tell
    // from its absence that nothing was prepared.
    editor.playTests.folder = dir.file("runtime/tolvane-editor/play");
    // The fake emulator learns where to write through the environment it inherits, because its
    // arguments are what the tests check. The variable must be set before the program is started.
    setenv("FAKE_EMULATOR_RECORD", record.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("FAKE_EMULATOR_RECORD");
    unsetenv("FAKE_EMULATOR_SLEEP");
  }
  void settings(const std::string& arguments, const std::string& patch = "", const std::string& folder = "") {
    platform.playTest = PlayTestSettings{FAKE_EMULATOR, arguments, patch, folder};
  }
  // The run folders (and their notes) left in the play folder.
  size_t copiesLeft() const {
    // With an error code the iterator of a missing folder is simply the end iterator, so a play
    // folder that was never made counts as zero copies and does not throw.
    std::error_code none;
    size_t folders = 0, notes = 0;
    for (auto it = std::filesystem::directory_iterator(editor.playTests.folder, none);
         it != std::filesystem::directory_iterator(); ++it)
      ++(it->is_directory() ? folders : notes);
    // A run has at most one note beside its folder. With no folders left this also demands that no
    // note is left, which refused() relies on.
    EXPECT_LE(notes, folders);
    return folders;
  }
  // Checks a refusal from all sides: exactly one error box with the given reason, no record from a
  // started program, and neither run folder nor note left behind.
  void refused(const std::string& why) {
    // Fetched once and kept, since callers that fail several times in a row expect just the newest
    // box from each call.
    Messages shown = platform.shown();
    EXPECT_EQ(shown, (Messages{{"Error", "The play-test was not started.\n" + why}})) << shown.at(0).text;
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_EQ(copiesLeft(), 0u);
  }
};

TEST_F(PlayTestTest, TheCopyHoldsTheImageTheUnsavedWorkAndThePatchAndTheProgramGetsEveryVariable) {
  std::vector<uint8_t> before = imageOnDisk();
  // Unsaved work in the room and the tables, the click at cell (7, 4), on an editor that may not write.
  editor.room.cells[5].tile = 0x77;
  // Differing high and low bytes make the byte order visible: the copy must hold 0x34 and then
  // 0x12, at bytes 18 and 19 of the room's objects, two bytes per cell.
  editor.room.cells[9].objects = 0x1234;
  editor.state.mapChanged = 1;
  RoomData other;
  loadRoom(testFiles(), romPath, editor.tables, 0x14, other);
  other.cells[200].tile = 0x5C;
  editor.levelCells.unsaved[0x14] = other;  // unsaved work in another room of the level
  editor.tables.exits[0x21] = 0x0B;
  editor.state.tablesChanged = true;
  editor.tools.lastClick = CellPoint{7, 4};
  // A play-test writes to the copy and not to the image, so an editor without the right to save
  // must still be able to start one.
  editor.readOnly = true;
  std::vector<uint8_t> patched = before;
  patched[0x20] = 0xEE;  // the header: the copy is the patch's to change
  patched[0x9000] = 0xAB;
  // The patch is made from the image as it was before the edits, so the unsaved work can reach the
  // copy only from the editor's memory.
  std::string patch = dir.write("boot.ips", *createIpsPatch(before, patched).bytes);
  // Covers each variable, plus the cases around them: %f twice and inside a word, "%%" for one
  // percent sign, the unknown %q left alone, quotes that keep two words together, and an escaped
  // dollar sign that loses its backslash.
  settings("%f --load=%f '%i' %l %L %r %x,%y 100%% %q \"two words\" \\$HOME", patch);

  playTestCommand(editor);

  std::optional<Record> got = waitForRecord(record);
  ASSERT_TRUE(got);
  ASSERT_EQ(editor.playTests.runs.size(), 1u);
  const std::string copy = editor.playTests.runs[0].copy;
  // A run folder is named after the editor's process id and a running number, so the first run
  // ends in "-1". The copy keeps the image's file name inside it.
  EXPECT_EQ(copy, editor.playTests.folder + "/" + std::to_string(getpid()) + "-1/game.bin");
  EXPECT_EQ(got->arguments, (std::vector<std::string>{copy, "--load=" + copy, romPath, "2", "level1", "0x13", "7,4",
                                                      "100%", "%q", "two words", "$HOME"}));
  // No working folder was set, and the program ran in the folder that holds the image, not in the
  // one that holds the copy.
  EXPECT_EQ(got->folder, dir.path().string());
  // The expected copy is the patched image with the unsaved work laid over it: a tile in the
  // current room, a cell's objects, a tile in room 0x14 and one table byte.
  std::vector<uint8_t> expected = patched;
  uint32_t tiles = SyntheticImage::standardTileOffset(2, 0x13), objects = SyntheticImage::standardObjectOffset(2, 0x13);
  expected[tiles + 5] = 0x77;
  expected[objects + 18] = 0x34;
  expected[objects + 19] = 0x12;
  expected[SyntheticImage::standardTileOffset(2, 0x14) + 200] = 0x5C;
  expected[image.tilesTable(2) + 0x21] = 0x0B;
  EXPECT_EQ(differences(got->copy, expected), std::vector<size_t>{});
  // The image and what lies beside it are as they were; the work is still unsaved.
  EXPECT_EQ(imageOnDisk(), before);
  // The temporary folder gains only what the test put there, the record and the runtime folder; no
  // copy or temporary file may appear beside the image.
  EXPECT_EQ(dir.names(), (std::set<std::string>{"game.bin", "boot.ips", "record", "runtime"}));
  EXPECT_EQ(editor.state.mapChanged, 1);
  EXPECT_TRUE(editor.state.tablesChanged);
  EXPECT_TRUE(editor.levelCells.unsaved[0x14]);
  EXPECT_EQ(platform.status[StatusPart::Message],
            "Play-test: started fake_emulator (process " + std::to_string(editor.playTests.runs[0].process) + ")");
  // The check for a program that ends early has been put off by this delay, so the command does
  // not wait for the program.
  EXPECT_EQ(platform.laterDelays.back(), PlayTestEarlyEndMilliseconds);
  // The play folder is open to its owner alone (mode 0700), as the copies hold the user's image
  // and unsaved work.
  EXPECT_EQ(std::filesystem::status(editor.playTests.folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(PlayTestTest, AHostileImageNameReachesTheProgramAsOneArgumentByteForByte) {
  // Spaces, both kinds of quotes, a command substitution, a newline and two bytes that are not
  // valid UTF-8. The name comes through whole only if variables are filled in after the arguments
  // were split, and if no shell sees the result.
  std::string name = "my game $(touch pwned) 'x' \"y\"\n\xff\xfe.bin";
  romPath = dir.write(name, image.bytes);
  // The editor keeps its own path, so both must change: the fixture's for the expectations, the
  // editor's for the command.
  editor.state.romPath = romPath;
  settings("%i %f");
  playTestCommand(editor);
  std::optional<Record> got = waitForRecord(record);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->arguments.size(), 2u);
  EXPECT_EQ(got->arguments[0], romPath);
  EXPECT_EQ(got->arguments[1], editor.playTests.folder + "/" + std::to_string(getpid()) + "-1/" + name);
  EXPECT_EQ(got->copy, image.bytes);
  // A shell would have created this file in its working folder, so both the program's folder and
  // the test's own are looked at.
  EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// A name is found on PATH, and a relative path is the editor's folder's, also when the program works elsewhere.
TEST_F(PlayTestTest, TheProgramIsFoundOnPathOrFromTheEditorsFolderAndRunsInTheWorkingFolder) {
  // The folder "work" holds no "emu", so "./emu" can be found only if it is resolved against the
  // editor's folder before the program's working folder takes effect.
  std::filesystem::create_directories(dir.file("work"));
  std::filesystem::copy_file(FAKE_EMULATOR, dir.file("emu"));
  // Put back when the test ends, also when it fails part-way.
  struct Restore {
    // Copied into a string before the first setenv, because the pointer from getenv need not stay
    // valid once the variable changes.
    std::string path = std::getenv("PATH");
    std::filesystem::path here = std::filesystem::current_path();
    ~Restore() {
      std::filesystem::current_path(here);
      setenv("PATH", path.c_str(), 1);
    }
  } restore;
  const std::string& path = restore.path;
  // The fake emulator's folder goes in front of the old value, so its bare name is found there
  // first and the rest of PATH keeps working.
  setenv("PATH", (std::filesystem::path(FAKE_EMULATOR).parent_path().string() + ":" + path).c_str(), 1);
  // Makes the temporary folder the editor's current one, against which both "./emu" and the
  // working folder "work" are relative.
  std::filesystem::current_path(dir.path());
  for (const std::string& program : {std::string("fake_emulator"), std::string("./emu")}) {
    SCOPED_TRACE(program);
    platform.playTest = PlayTestSettings{program, "%f", "", "work"};
    playTestCommand(editor);
    std::optional<Record> got = waitForRecord(record);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->folder, dir.file("work"));
    EXPECT_EQ(got->copy, image.bytes);
    // Without this the second round would find the first program's record at once and check that
    // one instead of its own.
    std::filesystem::remove(record);
  }
  EXPECT_EQ(platform.shown(), Messages{});
}

TEST_F(PlayTestTest, EachFailureIsABoxAndStartsNothingAndLeavesNoCopy) {
  std::string notRunnable = dir.write("plain.txt", {'h', 'i'});
  // Marked as executable but in no format the system can run, so it passes as a runnable file and
  // fails only when it is actually started.
  std::string noFormat = dir.write("noformat", {0x7F, 'X', 'Y'});
  std::filesystem::permissions(noFormat, std::filesystem::perms::owner_all);
  // One byte longer than the image: a patch to this result has to write past the end of the copy,
  // which is refused rather than growing it.
  std::vector<uint8_t> grown = image.bytes;
  grown.push_back(1);
  std::string pastEnd = dir.write("past.ips", *createIpsPatch(image.bytes, grown).bytes);
  std::string bps = dir.write("game.bps", *createBpsPatch(image.bytes, grown).bytes);
  // The "PATCH" header followed by two of the three bytes of a record's offset, so the patch stops
  // in the middle of a record.
  std::string damaged = dir.write("cut.ips", {'P', 'A', 'T', 'C', 'H', 0, 0x10});
  std::string notPatch = dir.write("text.ips", {'h', 'e', 'l', 'l', 'o'});
  std::string missing = dir.file("missing.ips");
  const std::string applying = "The start patch cannot be applied: cannot apply '";
  const std::string to = "' to '" + romPath + "': ";
  struct Case {
    PlayTestSettings settings;
    std::string why;
  };
  // Positions in the messages count characters from 1. In the second case the arguments are %f
  // "a\" and the quote at character 4 stays open, because the later one is escaped and does not
  // close it.
  std::vector<Case> cases = {
      {{FAKE_EMULATOR, "'%f", "", ""},
       "The Arguments cannot be split into words: the single quote at character 1 is not closed."},
      {{FAKE_EMULATOR, "%f \"a\\\"", "", ""},
       "The Arguments cannot be split into words: the double quote at character 4 is not closed."},
      {{FAKE_EMULATOR, "%f x\\", "", ""},
       "The Arguments cannot be split into words: the backslash at character 5 ends the arguments and escapes "
       "nothing."},
      {{"no-such-emulator-here", "", "", ""},
       "The program no-such-emulator-here is neither a file nor a program found on PATH."},
      {{dir.file("gone"), "", "", ""}, "The program " + dir.file("gone") + " is missing or is not a file that may be run."},
      {{notRunnable, "", "", ""}, "The program " + notRunnable + " is missing or is not a file that may be run."},
      {{FAKE_EMULATOR, "", "", dir.file("nowhere")}, "The working folder " + dir.file("nowhere") + " is missing."},
      {{FAKE_EMULATOR, "", missing, ""},
       "The start patch cannot be applied: cannot read '" + missing + "': No such file or directory."},
      {{FAKE_EMULATOR, "", damaged, ""}, applying + damaged + to + "the patch is damaged: it ends before its end marker."},
      {{FAKE_EMULATOR, "", notPatch, ""},
       applying + notPatch + to + "not a patch: it starts with neither \"BPS1\" nor \"PATCH\"."},
      {{FAKE_EMULATOR, "", bps, ""},
       applying + bps + to + "a BPS patch checks that it is applied to the very image it was made for, and the copy "
       "holds unsaved work, so it never matches; give an IPS patch, which carries no such check."},
      {{FAKE_EMULATOR, "", pastEnd, ""},
       applying + pastEnd + to + "the patch writes up to byte " + std::to_string(grown.size()) +
           ", past the end of the " + std::to_string(image.bytes.size()) + "-byte image."},
      {{noFormat, "", "", ""}, "The program " + noFormat + " could not be started: Exec format error."},
  };
  // The cases share one editor, so each also shows that the refusal before it left no run, copy or
  // box behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    platform.playTest = c.settings;
    playTestCommand(editor);
    refused(c.why);
    EXPECT_TRUE(editor.playTests.runs.empty());
  }
}

TEST_F(PlayTestTest, WithoutAProgramTheSettingsDialogOpensAndRefusesArgumentsThatDoNotSplit) {
  // The first answer has an open quote and is refused, the second is accepted. The dialog is
  // recorded as asked just once, so the refusal keeps the user in the same dialog instead of
  // opening a new one.
  platform.playTestAnswers({PlayTestSettings{"emu", "%f \"x", "", ""}, PlayTestSettings{"emu", "%f", "", ""}});
  dispatchCommand(editor, WindowId::Main, CommandId::PlayTest);
  EXPECT_EQ(platform.playTestAsked, (std::vector<PlayTestSettings>{{}}));
  EXPECT_EQ(platform.playTestRefusals, (std::vector<std::string>{
                                           "The Arguments cannot be split into words: the double quote at character 4 "
                                           "is not closed."}));
  EXPECT_EQ(platform.playTest, (PlayTestSettings{"emu", "%f", "", ""}));
  EXPECT_EQ(platform.shown(), Messages{});
  // Accepting the settings does not go on to start the program: no play folder was made, and no
  // box complains about "emu".
  EXPECT_FALSE(std::filesystem::exists(editor.playTests.folder));
  // Cancel keeps what was set.
  platform.playTestAnswers({std::nullopt});
  dispatchCommand(editor, WindowId::Main, CommandId::PlayTestSettings);
  EXPECT_EQ(platform.playTest, (PlayTestSettings{"emu", "%f", "", ""}));
}

TEST_F(PlayTestTest, ACopyThatCannotBeWrittenIsRefusedWithNothingLeft) {
  // A small file system of its own gives a real "no space" error. Mounting one needs rights that
  // the test run may lack, so the test is skipped then.
  FullDisk disk(dir.path() / "small");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  editor.playTests.folder = disk.file("tolvane-editor/play");
  // Made while there is still room, so that the failure comes from writing the copy and not from
  // making the play folder.
  std::filesystem::create_directories(editor.playTests.folder);
  disk.fill();
  settings("%f");
  playTestCommand(editor);
  std::string copy = editor.playTests.folder + "/" + std::to_string(getpid()) + "-1/game.bin";
  refused("The copy " + copy + " could not be written (No space left on device; disk full?).");
  // A play folder that another user could write to is no private folder.
  editor.playTests.folder = dir.file("open/tolvane-editor/play");
  std::filesystem::create_directories(editor.playTests.folder);
  std::filesystem::permissions(editor.playTests.folder, std::filesystem::perms::all);
  playTestCommand(editor);
  refused("The play folder " + editor.playTests.folder +
          " could not be made, or belongs to another user or is open to others (Operation not permitted).");
}

// With a recording fake in the place of the system: the early end, and the copies' cleanup.
class PlayTestRunsTest : public PlayTestTest {
protected:
  RecordingProcesses fake;
  void SetUp() override {
    // The base set-up comes first because it opens the image and installs the real process layer,
    // which the next line then replaces with the fake.
    PlayTestTest::SetUp();
    editor.processes = &fake;
    // The one program the fake can find: the name "emu" resolves to this path. Nothing is really
    // run, so these tests read what the fake was asked to start and not a record file.
    fake.programs = {"/bin/emu"};
    platform.playTest = PlayTestSettings{"emu", "", "", ""};
  }
};

TEST_F(PlayTestRunsTest, AProgramThatEndsAtOnceWithAFailureIsReported) {
  playTestCommand(editor);
  ASSERT_EQ(fake.started.size(), 1u);
  // The settings have no arguments, which stands for "%f", so the copy's path is the only word.
  EXPECT_EQ(fake.started[0], (RecordingProcesses::Started{"/bin/emu", "emu", {editor.playTests.runs[0].copy},
                                                          dir.path().string()}));
  // The fake numbers its processes from 4100 upwards, one for each start. An ending holds the exit
  // status and then the signal, so {3, 0} is a plain exit with status 3 and {0, 11} below a death
  // by signal 11.
  fake.endings[4100] = ProgramEnd{3, 0};
  // Runs the put-off check now, so the test need not wait out the delay. The ending must be set
  // before it.
  platform.runLater();
  EXPECT_EQ(platform.status[StatusPart::Message], "Play-test: emu ended at once with status 3");
  playTestCommand(editor);
  fake.endings[4101] = ProgramEnd{0, 11};
  platform.runLater();
  EXPECT_EQ(platform.status[StatusPart::Message], "Play-test: emu ended at once by signal 11 (Segmentation fault)");
  // A program still running, or one that ended well, is not reported.
  for (bool endsWell : {false, true}) {
    playTestCommand(editor);
    // The message of the start must still stand after the check, both without an ending and with
    // one of status 0.
    std::string started = platform.status[StatusPart::Message];
    if (endsWell) fake.endings[editor.playTests.runs.back().process] = ProgramEnd{0, 0};
    platform.runLater();
    EXPECT_EQ(platform.status[StatusPart::Message], started);
  }
}

TEST_F(PlayTestRunsTest, TheCellOfTheLastClickInMapDataOrOnTheCanvasIsXAndY) {
  platform.playTest.arguments = "%x %y";
  playTestCommand(editor);
  // A cell is 16 pixels wide and high, so pixel (147, 99) lies in cell (9, 6); the extra 3 pixels
  // show that the position inside a cell is dropped.
  mapDataLeftButtonDown(editor, 9 * 16 + 3, 6 * 16 + 3);
  playTestCommand(editor);
  // The canvas counts cells over the whole level, with rooms of 16 by 11 cells: column 82 is room
  // column 5, cell 2, and row 43 is room row 3, cell 10, the last row of a room.
  canvasLeftButtonDown(editor, LevelCell{5 * 16 + 2, 3 * 11 + 10});  // room 0x35, cell (2, 10)
  playTestCommand(editor);
  ASSERT_EQ(fake.started.size(), 3u);
  // Before any click both variables are 0.
  EXPECT_EQ(fake.started[0].words, (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(fake.started[1].words, (std::vector<std::string>{"9", "6"}));
  EXPECT_EQ(fake.started[2].words, (std::vector<std::string>{"2", "10"}));
}

TEST_F(PlayTestRunsTest, CopiesOfEndedProgramsAreRemovedAtTheNextPlayTestAndAtTheEnd) {
  for (int i = 0; i < 3; ++i) playTestCommand(editor);
  ASSERT_EQ(copiesLeft(), 3u);
  // A copy of the list, because the next play-test drops ended runs from the editor's own and the
  // paths are still needed afterwards.
  std::vector<PlayTestRun> runs = editor.playTests.runs;
  fake.endings[4100] = ProgramEnd{0, 0};
  // Ended with a failure: for the cleanup only the end counts, not the status.
  fake.endings[4102] = ProgramEnd{1, 0};
  playTestCommand(editor);  // removes the first and the third, keeps the running second
  // The running second program and the one just started, which is process 4103.
  ASSERT_EQ(editor.playTests.runs.size(), 2u);
  EXPECT_EQ(editor.playTests.runs[0].copy, runs[1].copy);
  EXPECT_FALSE(std::filesystem::exists(runs[0].folder));
  EXPECT_FALSE(std::filesystem::exists(runs[2].folder));
  EXPECT_EQ(readFile(runs[1].copy), image.bytes);
  // At the editor's end the copies of running programs stay.
  fake.endings[4103] = ProgramEnd{0, 0};
  removeEndedPlayCopies(editor);
  EXPECT_EQ(copiesLeft(), 1u);
  EXPECT_TRUE(std::filesystem::exists(runs[1].copy));
}

TEST_F(PlayTestRunsTest, CopiesLeftByEarlierEditorsGoOnceTheirEditorAndProgramHaveEnded) {
  std::string play = editor.playTests.folder;
  // Lays out a run as an earlier editor would have left it: a folder named by that editor's
  // process id and a number, and beside it a note with the program's process id and the copy's
  // file name. An empty note text means no note at all.
  auto leave = [&](const std::string& run, const std::string& note, std::vector<std::string> files) {
    std::filesystem::create_directories(play + "/" + run);
    for (const std::string& file : files) dir.write("runtime/tolvane-editor/play/" + run + "/" + file, {1, 2});
    if (!note.empty()) dir.write("runtime/tolvane-editor/play/" + run + ".program", {note.begin(), note.end()});
  };
  leave("99999-1", "5000\ngame.bin", {"game.bin"});              // editor and program gone: removed
  leave("99998-1", "5001\ngame.bin", {"game.bin"});              // its program still runs
  leave("77777-2", "", {"game.bin"});                             // its editor still runs (and will clean up)
  leave("99997-1", "5002\ngame.bin", {"game.bin", "game.srm"});  // the emulator's save file stays
  dir.write("runtime/tolvane-editor/play/notes.txt", {'x'});
  // The processes outside this editor that still run. The other ids used above, such as 5000 and
  // 99999, therefore count as ended.
  fake.others = {5001, 77777};
  playTestCommand(editor);
  std::string own = std::to_string(getpid()) + "-1";
  std::vector<uint8_t> note = readFile(play + "/" + own + ".program");
  // This editor writes the same kind of note for its own run, so that a later editor can clean up
  // after it.
  EXPECT_EQ(std::string(note.begin(), note.end()), "4100\ngame.bin");
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(play))
    left.insert(std::filesystem::relative(entry.path(), play).string());
  // From 99997-1 only the file named in its note is gone; the save file keeps the folder, and the
  // note stays with it. The stray notes.txt belongs to no run and is not touched.
  EXPECT_EQ(left, (std::set<std::string>{"99998-1", "99998-1/game.bin", "99998-1.program", "77777-2",
                                         "77777-2/game.bin", "99997-1", "99997-1/game.srm", "99997-1.program",
                                         "notes.txt", own, own + "/game.bin", own + ".program"}));
  // Once the program of the run beside it ends, its copy goes too; this editor's own run goes when its program has.
  fake.others = {77777};
  fake.endings[4100] = ProgramEnd{0, 0};
  removeEndedPlayCopies(editor);
  EXPECT_FALSE(std::filesystem::exists(play + "/99998-1"));
  EXPECT_FALSE(std::filesystem::exists(play + "/99998-1.program"));
  EXPECT_FALSE(std::filesystem::exists(play + "/" + own));
  EXPECT_FALSE(std::filesystem::exists(play + "/" + own + ".program"));
  EXPECT_TRUE(std::filesystem::exists(play + "/77777-2/game.bin"));
}

TEST(PlayTestWords, ArgumentsSplitAsAShellSplitsThemAndNothingElse) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  // Neighbouring quoted parts join into one word, and a pair of empty quotes is an empty word.
  // Inside double quotes a backslash goes only before a character it can escape, so \d keeps it
  // and \$ does not. A backslash before a newline removes both. Dollar signs, tildes, stars and
  // backticks stay as they are.
  std::vector<Case> cases = {
      {"  %f  ", {"%f"}},
      {"-a\t-b\n-c", {"-a", "-b", "-c"}},
      {"'a b'\"c d\"e", {"a bc de"}},
      {"'' \"\"", {"", ""}},
      {"\"a\\\"b\\\\c\\d\\$e\"", {"a\"b\\c\\d$e"}},
      {"'a\\b' a\\ b \\'", {"a\\b", "a b", "'"}},
      {"$HOME ~ *.sfc `x` $(y)", {"$HOME", "~", "*.sfc", "`x`", "$(y)"}},
      {"a\\\nb", {"ab"}},
  };
  for (const Case& c : cases) {
    ArgumentWords split = splitArguments(c.text);
    EXPECT_EQ(split.error, "") << c.text;
    EXPECT_EQ(split.words, c.words) << c.text;
  }
  // Arguments of nothing but blanks count as none and give the program the copy alone.
  EXPECT_EQ(effectiveArguments(PlayTestSettings{"emu", " \t", "", ""}), "%f");
}

TEST(PlayTestWords, VariablesAreReplacedOnceAndOtherPercentSignsStay) {
  // The copy's own name contains "%x", which must survive: text put in for a variable is not
  // searched for variables again.
  PlayTestPlace place{"/run/c %x.bin", "/home/u/g.bin", 10, 0x3A, 15, 10};
  struct Case {
    std::string word, expanded;
  };
  // A word is read from left to right and "%%" is used up as a pair, so "%%f" gives "%f" and not
  // the path, while "%%%l" gives a percent sign and then level 10. An unknown letter or a percent
  // sign at the end stays as written.
  std::vector<Case> cases = {
      {"%f", "/run/c %x.bin"}, {"%i", "/home/u/g.bin"}, {"%l:%L", "10:final"}, {"%r", "0x3A"},
      {"%x-%y", "15-10"},      {"%%f", "%f"},           {"%", "%"},          {"50%", "50%"},
      {"%q%", "%q%"},          {"%%%l", "%10"},
  };
  for (const Case& c : cases) EXPECT_EQ(expandWord(c.word, place), c.expanded) << c.word;
  // %L gives a name where %l gives the number; levels 0 and 1 have names of their own, as the last
  // level in the cases above does.
  place.level = 0;
  EXPECT_EQ(expandWord("%L", place), "world");
  place.level = 1;
  EXPECT_EQ(expandWord("%L", place), "caves");
}

}  // namespace

}  // namespace tolvane
