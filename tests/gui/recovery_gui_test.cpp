// Recovery of unsaved work in the real windows: the Qt platform's timer brings the record up to date within a
// second of a stroke, and the next run offers it in a box before its windows open; an editor process killed with
// SIGKILL after painting three rooms has them all offered back by the next run.
#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gui/gui_fixture.h"
#include "platform/qt/level_canvas_window.h"
#include "shell/editing/level_edits.h"
#include "shell/session/recovery.h"

namespace tolvane {

TEST_F(GuiTest, PaintedCellsAreKeptWithinASecondAndOfferedInTheNextRun) {
  const std::string folder = temp.file("state");
  const std::string record = recoveryRecordPath(folder, std::filesystem::canonical(image).string());
  const std::string leftByACrash = temp.file("left-by-a-crash");
  run.editor().recovery.folder = folder;
  uint8_t tile = 0;
  {
    ModalScript script;
    run.run(image, [&] {
      tile = run.editor().state.selectedTile;
      for (int cell : {9, 10, 11}) click(run.front(WindowId::MapData), QPoint((cell % 16) * 16 + 8, 8));
      EXPECT_FALSE(std::filesystem::exists(record)) << "written in the paint step";
      QTest::qWait(900);
      ASSERT_TRUE(std::filesystem::exists(record));
      // What a crash now would leave; the close below drops the changes and the record with them.
      std::filesystem::copy_file(record, leftByACrash);
      script.press("Message", QMessageBox::No);
    });
  }
  EXPECT_FALSE(std::filesystem::exists(record));
  for (int cell : {9, 10, 11}) ASSERT_NE(imageTile(0, cell), tile) << "the test paints a tile the image lacks";

  std::filesystem::rename(leftByACrash, record);
  EditorRun next;
  next.editor().recovery.folder = folder;
  ModalScript offer;
  offer.press("Message", QMessageBox::Yes);
  next.run(image, [&] {
    for (int cell : {9, 10, 11}) EXPECT_EQ(next.editor().room.cells[cell].tile, tile) << cell;
    EXPECT_EQ(next.tool(WindowId::MapData)->windowTitle(), "Map Data (Changed)");
    offer.press("Message", QMessageBox::No);
  });
  ASSERT_GE(offer.seen.size(), 1u);
  EXPECT_NE(offer.seen[0].text.indexOf("the painted cells of room 0x00 of World Map"), -1)
      << offer.seen[0].text.toStdString();
  EXPECT_EQ(offer.seen[0].owner, nullptr);  // before any window of the editor
}

namespace {

constexpr uint8_t FirstRoom = 0x21, PaintedTile = 0x3C;
constexpr const char* KilledEditor = "TOLVANE_TEST_EDITOR_TO_KILL";  // set: this process is the editor to kill

// The editor process of the test below: one stroke on the level canvas across three rooms (row 4, from the last
// cell of the first to the first of the third: the line paints the second's), then it says so once its record
// is kept and waits to be killed.
[[noreturn]] void paintThreeRoomsAndWait(EditorRun& run, const std::string& image, const std::string& record) {
  run.run(image, [&] {
    typeKey(Qt::Key_L, Qt::ControlModifier);
    settle();
    LevelCanvasWindow* canvas = run.platform().levelCanvas();
    if (!canvas) std::_Exit(2);
    typeKey(Qt::Key_Minus, Qt::ControlModifier);  // three rooms in its viewport
    settle();
    canvas->showRooms({FirstRoom, FirstRoom + 1, FirstRoom + 2});
    settle();
    run.editor().state.selectionMode = SelectionMode::Tile;
    run.editor().state.selectedTile = PaintedTile;
    auto cellPoint = [&](uint8_t room, int column) {
      int x = (room & 15) * RoomViewWidth + column * 16 + 8, y = (room >> 4) * RoomViewHeight + 4 * 16 + 8;
      return canvas->viewportRect({x, y, 1, 1}).topLeft();
    };
    press(canvas->viewport(), cellPoint(FirstRoom, 15));
    moveTo(canvas->viewport(), cellPoint(FirstRoom + 2, 0));
    release(canvas->viewport(), cellPoint(FirstRoom + 2, 0));
    for (int tries = 0; tries < 40 && !std::filesystem::exists(record); ++tries) QTest::qWait(50);
    if (!std::filesystem::exists(record)) std::_Exit(3);
    std::printf("\nrecord kept\n");
    std::fflush(stdout);
    for (;;) pause();
  });
  std::_Exit(4);
}

}  // namespace

// The reproduction: an editor process paints three rooms and is killed with SIGKILL once its record is kept; the
// next run offers the three rooms back, Yes shows their cells, Save All writes them.
TEST_F(GuiTest, ThreeRoomsRecoveredAfterSigkill) {
  const uint8_t rooms[] = {FirstRoom, FirstRoom + 1, FirstRoom + 2};
  if (const char* given = std::getenv(KilledEditor)) {
    std::string folder = given, image = folder + "/image.bin";
    run.editor().recovery.folder = folder + "/state";
    paintThreeRoomsAndWait(run, image, recoveryRecordPath(folder + "/state", std::filesystem::canonical(image).string()));
  }
  const std::string folder = temp.file("state");
  const std::string record = recoveryRecordPath(folder, std::filesystem::canonical(image).string());
  constexpr uint8_t Tile = PaintedTile;
  QProcess editor;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(KilledEditor, QString::fromStdString(temp.path().string()));
  editor.setProcessEnvironment(environment);
  editor.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=" + QString(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                "." + ::testing::UnitTest::GetInstance()->current_test_info()->name()});
  ASSERT_TRUE(editor.waitForStarted(10000));
  QByteArray said;
  while (!said.contains("record kept") && editor.state() == QProcess::Running && editor.waitForReadyRead(20000))
    said += editor.readAllStandardOutput();
  ASSERT_TRUE(said.contains("record kept")) << said.toStdString();
  editor.kill();  // SIGKILL
  ASSERT_TRUE(editor.waitForFinished(10000));
  EXPECT_EQ(editor.exitStatus(), QProcess::CrashExit);
  ASSERT_TRUE(std::filesystem::exists(record));
  for (int cell : {4 * 16 + 15, 4 * 16, 4 * 16 + 7})
    ASSERT_NE(imageTile(cell == 4 * 16 + 15 ? rooms[0] : cell == 4 * 16 ? rooms[2] : rooms[1], cell), Tile);

  run.editor().recovery.folder = folder;
  ModalScript offer;
  offer.press("Message", QMessageBox::Yes);
  run.run(image, [&] {
    Editor& again = run.editor();
    EXPECT_EQ(levelRoomCells(again, rooms[0]).cells[4 * 16 + 15].tile, Tile);
    for (int column = 0; column < 16; ++column) EXPECT_EQ(levelRoomCells(again, rooms[1]).cells[4 * 16 + column].tile, Tile);
    EXPECT_EQ(levelRoomCells(again, rooms[2]).cells[4 * 16].tile, Tile);
    for (uint8_t room : rooms) EXPECT_TRUE(roomHasUnsavedCells(again, room) || again.state.currentRoom == room) << int(room);
    typeKey(Qt::Key_S, Qt::ControlModifier);  // Save All
    settle();
  });
  ASSERT_GE(offer.seen.size(), 1u);
  EXPECT_NE(offer.seen[0].text.indexOf("kept for recovery at"), -1) << offer.seen[0].text.toStdString();
  EXPECT_EQ(imageTile(rooms[0], 4 * 16 + 15), Tile);
  for (int column = 0; column < 16; ++column) EXPECT_EQ(imageTile(rooms[1], 4 * 16 + column), Tile);
  EXPECT_EQ(imageTile(rooms[2], 4 * 16), Tile);
  EXPECT_FALSE(std::filesystem::exists(record)) << "removed once saved";
}

}  // namespace tolvane
