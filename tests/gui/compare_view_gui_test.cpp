// The compare view through the real windows: Ctrl+B marks over Map Data and Room Selection (the pictures stay
// as composed), the list of changed rooms goes to the room clicked, and closing the list ends the comparison.
#include <QAction>
#include <QListWidget>

#include "gui/gui_fixture.h"
#include "platform/qt/room_list_window.h"
#include "resources/ui_resources.h"

namespace tolvane {

namespace {

TEST_F(GuiTest, CompareWithBackupMarksOverTheViewsAndListsTheChangedRooms) {
  // The backup differs in cell 9 of the data that the World Map's room 0x00, shown first, shares with 0x10,
  // 0x20, ...
  std::vector<uint8_t> older = readFile(image);
  older[SyntheticImage::standardTileOffset(0, 0) + 9] ^= 0x11;
  temp.write("image.bin.bak", older);
  run.run(image, [&] {
    Editor& editor = run.editor();
    QImage before = run.front(WindowId::MapData)->grab().toImage();
    typeKey(Qt::Key_B, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(run.mainWindow()->action(CommandId::CompareWithBackup)->isChecked());
    QRgb red = shownColour(0x7C00), yellow = shownColour(0x7FE0);
    QImage map = run.front(WindowId::MapData)->grab().toImage();
    EXPECT_EQ(map.pixel(9 * 16, 0), red);
    EXPECT_EQ(map.pixel(9 * 16 + 1, 1), yellow);
    EXPECT_EQ(map.pixel(9 * 16 + 8, 8), before.pixel(9 * 16 + 8, 8));
    EXPECT_EQ(map.pixel(8 * 16, 0), before.pixel(8 * 16, 0));
    // Drawn over the view only: the composed picture is as it was.
    EXPECT_EQ(editor.display.roomView[9 * 16], before.pixel(9 * 16, 0) & 0xFFFFFF | 0xFF000000u);
    QImage rooms = run.front(WindowId::RoomSelection)->grab().toImage();
    EXPECT_EQ(rooms.pixel(0, 7 * 8), red);
    EXPECT_EQ(rooms.pixel(0, 1 * 8 + 4), red);
    EXPECT_NE(rooms.pixel(1 * 8, 7 * 8), red);

    RoomListDialog* list = run.platform().comparisonWindow();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(list->windowTitle(), "Compared with the backup");
    auto* entries = list->findChild<QListWidget*>("changedRooms");
    ASSERT_EQ(entries->count(), 16);
    EXPECT_EQ(entries->item(1)->text(), "World Map room 0x10: 1 tile");
    click(entries->viewport(), entries->visualItemRect(entries->item(1)).center());
    EXPECT_EQ(editor.state.currentRoom, 0x10);

    list->close();
    settle();
    EXPECT_FALSE(editor.compare.on);
    EXPECT_FALSE(run.mainWindow()->action(CommandId::CompareWithBackup)->isChecked());
    EXPECT_EQ(run.front(WindowId::MapData)->grab().toImage().pixel(9 * 16, 0), before.pixel(9 * 16, 0));
  });
}

}  // namespace

}  // namespace tolvane
