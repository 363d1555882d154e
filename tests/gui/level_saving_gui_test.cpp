// The unsaved work of many rooms in the real windows: a room left with its edits kept is marked in Room
// Selection, and Ctrl+S writes it with the room painted after it, the mark going with the save.
#include <QColor>
#include <QImage>
#include <QTest>

#include "gui/gui_fixture.h"
#include "resources/ui_resources.h"
#include "shell/commands.h"

namespace tolvane {

namespace {

// The pixel inside the top-right corner of a room's square in Room Selection (at 1x).
QColor cornerOf(ViewWidget* rooms, uint8_t room) {
  QImage shown = rooms->grab().toImage();
  return shown.pixelColor((room % 16 + 1) * 8 - 2, (room / 16) * 8 + 1);
}

TEST_F(GuiTest, ARoomLeftWithItsEditsIsMarkedAndCtrlSSavesItWithTheRoomAfterIt) {
  run.run(image, [&] {
    Editor& editor = run.editor();
    mainWindowCommand(editor, CommandId::AskWhenLeaving);  // the arrows keep a room's edits
    uint8_t first = editor.state.currentRoom;
    click(run.front(WindowId::TileSelection), QPoint(0x5 * 16 + 8, 0xA * 16 + 8));  // tile A5
    ViewWidget* map = run.front(WindowId::MapData);
    press(map, QPoint(8, 24));  // cell 16
    release(map, QPoint(8, 24));
    typeKey(Qt::Key_Right);
    uint8_t second = editor.state.currentRoom;
    ASSERT_EQ(second, first + 1);
    press(map, QPoint(8, 24));
    release(map, QPoint(8, 24));
    settle();
    ViewWidget* rooms = run.view(WindowId::RoomSelection);
    if (const char* folder = std::getenv("TOLVANE_SCREENSHOTS"))
      rooms->grab().save(QString(folder) + "/room_selection_unsaved.png");
    EXPECT_EQ(cornerOf(rooms, first), QColor(230, 40, 40)) << "the room left holds unsaved cells";
    EXPECT_NE(cornerOf(rooms, uint8_t(first + 2)), QColor(230, 40, 40));

    typeKey(Qt::Key_S, Qt::ControlModifier);
    settle();
    std::vector<uint8_t> disk = readFile(image);
    EXPECT_EQ(disk[editor.tables.roomTilePointers[first] + 16], 0xA5);
    EXPECT_EQ(disk[editor.tables.roomTilePointers[second] + 16], 0xA5);
    EXPECT_NE(cornerOf(rooms, first), QColor(230, 40, 40)) << "saved: the mark goes";
    EXPECT_EQ(run.tool(WindowId::MapData)->windowTitle(), "Map Data");
  });
}

}  // namespace

}  // namespace tolvane
