// The Find and Check Level windows on the real widgets: opened by their keys and menu items, non-modal, their
// entries going to the rooms, and Find's marks over the Room Selection map; and Replace in Level's question.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/analysis_fixture.h"
#include "gui/gui_fixture.h"
#include "resources/ui_resources.h"

namespace tolvane {

namespace {

// World Map: the start room 0x77 and 0x78 share their tiles (tile 2F at cells 3 and 200); 0x10 has its own,
// with an exit at the top into room 0x00, which has no data.
class RoomListsGui : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    SyntheticImage levels = emptyLevelsImage();
    levels.setRoom(0, 0x77, 1, 0x60000, 0x60100);
    levels.setRoom(0, 0x78, 2, 0x60000, 0x60400);
    levels.setRoom(0, 0x10, 8, 0x60700, 0x60800);
    levels.put(0x60000 + 3, {0x2F});
    levels.put(0x60000 + 200, {0x2F});
    temp.write("image.bin", levels.bytes);
  }
  QDialog* window(const char* name) { return run.mainWindow()->findChild<QDialog*>(name); }
  // The colour of a room's square at its top-left corner, where Find's frame lies.
  QRgb markCorner(uint8_t room) {
    settle();
    return run.view(WindowId::RoomSelection)->grab().toImage().pixel((room % 16) * 8, (room / 16) * 8);
  }
};

}  // namespace

TEST_F(RoomListsGui, FindListsTheRoomsMarksThemOverTheMapAndGoesToTheChosenOne) {
  run.run(image, [&] {
    EditorState& state = run.editor().state;
    click(run.front(WindowId::TileSelection), QPoint(0xF * 16 + 8, 0x2 * 16 + 8));  // tile 2F
    click(run.front(WindowId::RoomSelection), QPoint(7 * 8 + 2, 7 * 8 + 2));        // room 0x77
    typeKey(Qt::Key_F, Qt::ControlModifier);
    QDialog* find = window("findWindow");
    ASSERT_TRUE(find && find->isVisible());
    EXPECT_FALSE(find->isModal());
    EXPECT_EQ(find->findChild<QLineEdit*>("code")->text(), "2F");
    EXPECT_EQ(find->findChild<QLabel*>("summary")->text(), "Tile 2F: 4 cells in 2 rooms of World Map");
    auto* rooms = find->findChild<QListWidget*>("rooms");
    ASSERT_EQ(rooms->count(), 2);
    EXPECT_EQ(rooms->item(1)->text(), "World Map, room 0x78: 2 cells");
    EXPECT_EQ(markCorner(0x78), qRgb(255, 255, 0));
    EXPECT_NE(markCorner(0x10), qRgb(255, 255, 0));

    // The editor keeps working while the window is open, and its entry goes to the room.
    click(run.front(WindowId::RoomSelection), QPoint(7 * 8 + 2, 8 * 8 + 2));
    EXPECT_EQ(state.currentRoom, 0x87);
    rooms->setCurrentRow(1);
    QTest::keyClick(rooms, Qt::Key_Return);
    EXPECT_EQ(state.currentRoom, 0x78);
    run.mainWindow()->grab().save(QString::fromStdString(temp.file("find.png")));

    // Another search from the window's own fields.
    find->findChild<QLineEdit*>("code")->setText("0");
    QTest::mouseClick(find->findChild<QPushButton*>("find"), Qt::LeftButton);
    EXPECT_EQ(rooms->count(), 3);
    find->close();
    EXPECT_NE(markCorner(0x78), qRgb(255, 255, 0)) << "the marks go with the window";
  });
}

TEST_F(RoomListsGui, CheckLevelListsTheFindingsAndGoesToTheirRoom) {
  run.run(image, [&] {
    run.mainWindow()->action(CommandId::CheckLevel)->trigger();
    QDialog* check = window("checkLevelWindow");
    ASSERT_TRUE(check && check->isVisible());
    EXPECT_EQ(check->findChild<QLabel*>("summary")->text(), "3 findings in World Map");
    auto* findings = check->findChild<QListWidget*>("rooms");
    ASSERT_EQ(findings->count(), 3);
    EXPECT_EQ(findings->item(2)->text(), "Rooms 0x77, 0x78 share their tiles");
    findings->setCurrentRow(0);
    QTest::keyClick(findings, Qt::Key_Enter);
    EXPECT_EQ(run.editor().state.currentRoom, 0x10);
    check->close();
  });
}

TEST_F(RoomListsGui, ReplaceInLevelAsksForTheCodesSaysWhatChangedAndCtrlSWritesIt) {
  ModalScript script;
  script
      .inside("Replace in Level",
              [](QWidget* dialog) {
                EXPECT_EQ(dialog->findChild<QLineEdit*>("oldCode")->text(), "2F");
                dialog->findChild<QLineEdit*>("newCode")->setText("31");
                QTest::keyClick(dialog->findChild<QLineEdit*>("newCode"), Qt::Key_Return);
              })
      .press("Message", QMessageBox::Ok);
  run.run(image, [&] {
    click(run.front(WindowId::TileSelection), QPoint(0xF * 16 + 8, 0x2 * 16 + 8));  // tile 2F
    typeKey(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(readFile(image)[0x60000 + 3], 0x2F) << "changed in memory only";
    typeKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(image)[0x60000 + 3], 0x31);
  });
  ASSERT_TRUE(script.finished());
  EXPECT_EQ(script.seen[1].text, "Replaced tile 2F with 31: 4 cells in 2 rooms changed; Save All (Ctrl+S) writes "
                                 "them, Undo takes them back.");
}

}  // namespace tolvane
