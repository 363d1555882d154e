// Closing the editor with unsaved work, through File > Exit and the close box: the room's question, then the
// level's, each with Yes, No and Cancel.
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/gui_fixture.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

// Compared whole with the text the script recorded, line break included, so a change of wording in
// either box fails these tests.
constexpr const char* RoomQuestion = "Map has been changed but not saved!\nWould you like to save now?";
constexpr const char* LevelQuestion = "Level has been changed but not saved!\nWould you like to save now?";

// Clicks the middle of a 16-pixel cell, counted from 0 along rows of 16: cell 9 is column 9, row
// 0, so the click lands at (152, 8).
void paintCell(EditorRun& run, int cell) {
  click(run.front(WindowId::MapData), QPoint((cell % 16) * 16 + 8, (cell / 16) * 16 + 8));
}

// Room Properies for the current room: Right ticked, then OK.
void storeExitRight(EditorRun& run, ModalScript& script) {
  // Queued before the click below, since that click is what brings up the box. It also takes the
  // first place in script.seen, which is why tests calling this helper find their questions from
  // index 1 on.
  script.inside("Room Properies", [](QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QWidget*>("705"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("712"), Qt::LeftButton);
  });
  click(run.front(WindowId::RoomSelection), QPoint(4, 4), Qt::RightButton);
  settle();
}

TEST_F(GuiTest, FileExitAsksAboutTheRoomThenTheLevelAndYesSavesBoth) {
  ModalScript script;
  // Read before the run, because the save rewrites this byte and the expected value is built from
  // the old one.
  uint8_t exitsBefore = readFile(image)[SyntheticImage::standard().tilesTable(0)];
  run.run(image, [&] {
    paintCell(run, 9);
    storeExitRight(run, script);
    // Answers are used in the order queued: the first Yes goes to the room's question, the second
    // to the level's.
    script.press("Message", QMessageBox::Yes).press("Message", QMessageBox::Yes);
    run.mainWindow()->action(CommandId(300))->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(run.mainWindow()->isVisible());
  });
  EXPECT_TRUE(script.finished());
  // Stops the test here if a box is missing, as the lines below index into the list.
  ASSERT_EQ(script.seen.size(), 3u);
  EXPECT_EQ(script.seen[1].text, RoomQuestion);
  EXPECT_EQ(script.seen[2].text, LevelQuestion);
  EXPECT_EQ(script.seen[2].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(imageTile(0, 9), run.editor().state.selectedTile);
  uint8_t exitsAfter = readFile(image)[SyntheticImage::standard().tilesTable(0)];
  // The low four bits keep their old exits and gain bit 0 for Right, while the high four are all
  // set: an old low half of 2 gives 0xF3.
  EXPECT_EQ(exitsAfter, uint8_t(0xF0 | (exitsBefore & 0x0F) | 1));
}

TEST_F(GuiTest, TheCloseBoxAsksAboutTheLevelAndCancelOrItsEscapeKeepsTheEditorOpen) {
  ModalScript script;
  std::vector<uint8_t> before = readFile(image);
  run.run(image, [&] {
    storeExitRight(run, script);
    // One answer for each of three closes: Cancel, Escape, then No. Only the room properties were
    // changed, so the room's question never comes up.
    script.press("Message", QMessageBox::Cancel)
        .inside("Message", [](QWidget* question) { QTest::keyClick(question, Qt::Key_Escape); })
        .press("Message", QMessageBox::No);
    for (int attempt = 0; attempt < 2; ++attempt) {
      run.mainWindow()->close();
      QTest::qWait(20);
      EXPECT_TRUE(run.mainWindow()->isVisible()) << "attempt " << attempt;
    }
    run.mainWindow()->close();
    QTest::qWait(20);
    EXPECT_FALSE(run.mainWindow()->isVisible());
  });
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(script.seen[i].text, LevelQuestion);
  EXPECT_TRUE(readFile(image) == before);  // No: the level's tables were not written
}

TEST_F(GuiTest, AnotherLevelAsksAboutTheRoomThenTheLevel) {
  ModalScript script;
  uint8_t exitsBefore = readFile(image)[SyntheticImage::standard().tilesTable(0)];
  run.run(image, [&] {
    paintCell(run, 9);
    storeExitRight(run, script);
    // Opposite answers show that the two saves are independent: the painted tile must stay out of
    // the image while the exit byte is written.
    script.press("Message", QMessageBox::No).press("Message", QMessageBox::Yes);
    typeKey(Qt::Key_1);
    EXPECT_EQ(run.editor().state.currentLevel, 2);
  });
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 3u);
  EXPECT_EQ(script.seen[1].text, RoomQuestion);
  EXPECT_EQ(script.seen[2].text, LevelQuestion);
  EXPECT_EQ(script.seen[2].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_NE(imageTile(0, 9), run.editor().state.selectedTile);
  EXPECT_EQ(readFile(image)[SyntheticImage::standard().tilesTable(0)], uint8_t(0xF0 | (exitsBefore & 0x0F) | 1));
}

TEST_F(GuiTest, AFailedSaveAtCloseShowsItsErrorAndKeepsTheEditorOpen) {
  ModalScript script;
  run.run(image, [&] {
    paintCell(run, 9);
    std::filesystem::remove(image);  // the save cannot be made
    // The last answer is left over when the steps below end with the window still open; it serves
    // the close that follows them.
    script.press("Message", QMessageBox::Yes)   // save the room
        .press("Error", QMessageBox::Ok)
        .press("Message", QMessageBox::No);     // the next close drops the room
    run.mainWindow()->close();
    QTest::qWait(20);
    EXPECT_TRUE(run.mainWindow()->isVisible());
    // Still marked as changed after the failed save, so the next close asks again.
    EXPECT_EQ(run.editor().state.mapChanged, 1);
  });
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 3u);
  EXPECT_TRUE(script.seen[1].text.contains("no longer exists")) << script.seen[1].text.toStdString();
}

}  // namespace

}  // namespace tolvane
