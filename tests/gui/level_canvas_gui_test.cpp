// The Level Canvas window as a user meets it: Ctrl+L opens it with the keyboard, scrolled to the current room;
// it shows the canvas's picture at its zoom; the zoom keys, Ctrl with the wheel and the editor's keys work
// while it has the keyboard; a double click moves to a room and everything else follows; a stroke across a
// border is written into both rooms by Save All.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "gui/gui_fixture.h"
#include "platform/qt/level_canvas_window.h"

namespace tolvane {

namespace {

LevelCanvasWindow* openCanvas(EditorRun& run) {
  typeKey(Qt::Key_L, Qt::ControlModifier);
  settle();
  return run.platform().levelCanvas();
}

QRect roomRect(uint8_t room) {
  return QRect((room & 15) * RoomViewWidth, (room >> 4) * RoomViewHeight, RoomViewWidth, RoomViewHeight);
}

// The level pixel shown at a viewport point is the one the picture holds there.
void expectShown(LevelCanvasWindow* canvas, QPoint at) {
  QImage shown = canvas->viewport()->grab().toImage();
  QPoint level = canvas->levelPixel(at);
  EXPECT_EQ(shown.pixel(at), shownColour(canvas->canvas().pixels[size_t(level.y() * CanvasWidth + level.x())]))
      << at.x() << "," << at.y() << " zoom " << canvas->zoom();
}

TEST_F(GuiTest, CtrlLOpensTheCanvasWithTheKeyboardAtTheCurrentRoomWholeAndTwoRoomsWide) {
  run.run(image, [&] {
    uint8_t room = run.editor().state.currentRoom;
    LevelCanvasWindow* canvas = openCanvas(run);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->isVisible());
    EXPECT_EQ(canvas->windowTitle(), "Level Canvas");
    EXPECT_EQ(QApplication::focusWidget(), canvas);
    EXPECT_GE(canvas->viewport()->width(), 2 * RoomViewWidth);
    QRect shownRoom = canvas->viewportRect({roomRect(room).x(), roomRect(room).y(), RoomViewWidth, RoomViewHeight});
    EXPECT_TRUE(canvas->viewport()->rect().contains(shownRoom));
    expectShown(canvas, shownRoom.center());
    expectShown(canvas, shownRoom.topLeft() + QPoint(3, 170));
  });
}

TEST_F(GuiTest, TheCanvasZoomsByItsKeysAndAboutThePointerAndTheEditorsKeysWorkThere) {
  run.run(image, [&] {
    LevelCanvasWindow* canvas = openCanvas(run);
    ASSERT_NE(canvas, nullptr);
    for (int expected : {4, 2, 1, 1}) {
      typeKey(Qt::Key_Minus, Qt::ControlModifier);
      settle();
      EXPECT_EQ(canvas->zoom(), expected);
    }
    EXPECT_EQ(run.platform().zoom(), 1);  // the tool windows keep theirs
    expectShown(canvas, canvas->viewport()->rect().center());
    typeKey(Qt::Key_0, Qt::ControlModifier);
    settle();
    EXPECT_EQ(canvas->zoom(), 8);

    // Ctrl with the wheel: the level pixel under the pointer stays under it.
    QPoint pointer(200, 150);
    QPoint before = canvas->levelPixel(pointer);
    QWheelEvent wheel(QPointF(pointer), canvas->viewport()->mapToGlobal(QPointF(pointer)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas->viewport(), &wheel);
    settle();
    EXPECT_EQ(canvas->zoom(), 16);
    EXPECT_LE((canvas->levelPixel(pointer) - before).manhattanLength(), 1);
    expectShown(canvas, pointer);

    // A level key: the canvas shows the other level, and keeps the keyboard.
    typeKey(Qt::Key_3);
    settle();
    EXPECT_EQ(run.editor().state.currentLevel, 4);
    EXPECT_EQ(canvas->canvas().level, 4);
    EXPECT_EQ(QApplication::focusWidget(), canvas);
  });
}

TEST_F(GuiTest, ADoubleClickOnTheCanvasMovesToThatRoomAndMapDataFollows) {
  run.run(image, [&] {
    LevelCanvasWindow* canvas = openCanvas(run);
    ASSERT_NE(canvas, nullptr);
    uint8_t room = run.editor().state.currentRoom;
    uint8_t right = uint8_t((room & 0xF0) | ((room + 1) & 15));
    QRect target = canvas->viewportRect({roomRect(right).x(), roomRect(right).y(), RoomViewWidth, RoomViewHeight});
    QPoint at = (target & canvas->viewport()->rect()).center();
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
    EXPECT_EQ(run.editor().state.currentRoom, right);
    EXPECT_TRUE(statusText(run, StatusPart::Place).contains(QString::fromStdString(roomName(right))));
  });
}

TEST_F(GuiTest, AStrokeAcrossABorderOnTheCanvasIsSavedInBothRoomsBySaveAll) {
  run.run(image, [&] {
    LevelCanvasWindow* canvas = openCanvas(run);
    ASSERT_NE(canvas, nullptr);
    Editor& editor = run.editor();
    uint8_t room = editor.state.currentRoom;
    ASSERT_LT(room & 15, 15);
    uint8_t right = uint8_t(room + 1);
    canvas->showRoom(right);
    settle();
    editor.state.selectionMode = SelectionMode::Tile;
    editor.state.selectedTile = 0x3C;
    // Row 4: the current room's last cell, then the first two of the room to its right.
    auto cellPoint = [&](uint8_t inRoom, int column) {
      int x = (inRoom & 15) * RoomViewWidth + column * 16 + 8, y = (inRoom >> 4) * RoomViewHeight + 4 * 16 + 8;
      return canvas->viewportRect({x, y, 1, 1}).topLeft();
    };
    press(canvas->viewport(), cellPoint(room, 15));
    moveTo(canvas->viewport(), cellPoint(right, 0));
    moveTo(canvas->viewport(), cellPoint(right, 1));
    release(canvas->viewport(), cellPoint(right, 1));
    settle();
    expectShown(canvas, cellPoint(right, 1));
    EXPECT_NE(imageTile(right, 4 * 16 + 1), 0x3C);
    typeKey(Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_EQ(imageTile(room, 4 * 16 + 15), 0x3C);
    EXPECT_EQ(imageTile(right, 4 * 16 + 0), 0x3C);
    EXPECT_EQ(imageTile(right, 4 * 16 + 1), 0x3C);
    EXPECT_EQ(QApplication::focusWidget(), canvas);
  });
}

}  // namespace

}  // namespace tolvane
