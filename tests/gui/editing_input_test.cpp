// Mouse input in the five tool windows through Qt's own routing, on the standard synthetic image.
#include <QAbstractButton>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "gui/gui_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

QPoint cellCentre(int cell) { return QPoint((cell % 16) * 16 + 8, (cell / 16) * 16 + 8); }

TEST_F(GuiTest, LeftClicksSelectWhatIsUnderThePointer) {
  struct Case {
    WindowId window;
    QPoint at;
    uint8_t EditorState::*field;
    uint8_t value;
    int mode;  // -1: the click leaves selectionMode alone
  } cases[] = {
      {WindowId::TileSelection, {40, 20}, &EditorState::selectedTile, 0x12, SelectionMode::Tile},
      {WindowId::ObjectSelection, {17, 33}, &EditorState::selectedObject, 0x21, SelectionMode::Object1},
      {WindowId::ObjectSelection2, {255, 255}, &EditorState::selectedObject, 0xFF, SelectionMode::Object2},
      {WindowId::RoomSelection, {127, 127}, &EditorState::currentRoom, 0xFF, -1},
      {WindowId::RoomSelection, {8, 0}, &EditorState::currentRoom, 0x01, -1},
      {WindowId::RoomSelection, {0, 8}, &EditorState::currentRoom, 0x10, -1},
  };
  run.run(image, [&] {
    for (const Case& c : cases) {
      EditorState& state = run.editor().state;
      uint8_t modeBefore = state.selectionMode;
      click(run.front(c.window), c.at);
      EXPECT_EQ(state.*c.field, c.value) << int(c.window) << " at " << c.at.x() << "," << c.at.y();
      EXPECT_EQ(state.selectionMode, c.mode < 0 ? modeBefore : c.mode);
    }
  });
}

TEST_F(GuiTest, DragInMapDataPaintsEveryCellOnItsLineAndEndsWithTheRelease) {
  ModalScript script;
  run.run(image, [&] {
    Editor& editor = run.editor();
    click(run.front(WindowId::TileSelection), cellCentre(0xA5));
    ViewWidget* map = run.front(WindowId::MapData);
    RoomData before = editor.room;
    press(map, QPoint(20, 5));   // cell 1
    moveTo(map, QPoint(60, 5));  // cell 3
    moveTo(map, QPoint(100, 5)); // cell 6
    // Outside the client area, still with the button held: Qt keeps sending to the view; nothing is written.
    moveTo(map, QPoint(300, 5));
    moveTo(map, QPoint(100, 190));
    EXPECT_EQ(editor.state.painting, 1);
    // Released outside the window: the release still reaches it, so painting ends here.
    release(map, QPoint(300, 5));
    EXPECT_EQ(editor.state.painting, 0);
    moveTo(map, QPoint(140, 5));  // cell 8, no longer painting
    for (int cell = 0; cell < 256; ++cell) {
      // Events at cells 1, 3 and 6: the cells between them were dragged across too.
      bool painted = cell >= 1 && cell <= 6;
      EXPECT_EQ(editor.room.cells[cell].tile, painted ? 0xA5 : before.cells[cell].tile) << "cell " << cell;
      EXPECT_EQ(editor.room.cells[cell].objects, before.cells[cell].objects) << "cell " << cell;
    }
    EXPECT_EQ(run.tool(WindowId::MapData)->windowTitle(), "Map Data (Changed)");
    EXPECT_EQ(editor.state.mapChanged, 1);
    EXPECT_TRUE(script.seen.empty());
    script.press("Message", QMessageBox::No);  // closing asks about the painted room
  });
  EXPECT_TRUE(script.finished());
}

TEST_F(GuiTest, EachViewShowsItsComposedPictureAsItIs) {
  run.run(image, [&] {
    const Views& views = run.editor().views;
    struct Shown {
      WindowId window;
      const uint16_t* pixels;
      int width;
      int height;
    } shown[] = {
        {WindowId::MapData, views.roomView.data(), RoomViewWidth, RoomViewHeight},
        {WindowId::TileSelection, views.tileSheet.data(), 256, 256},
        {WindowId::ObjectSelection, views.objectSheet1.data(), 256, 256},
        {WindowId::ObjectSelection2, views.objectSheet2.data(), 256, 256},
        {WindowId::RoomSelection, views.roomMap.data(), RoomMapSide, RoomMapSide},
    };
    for (const Shown& s : shown) {
      QImage picture = run.front(s.window)->grab().toImage();
      ASSERT_EQ(picture.size(), QSize(s.width, s.height));
      // The selection frame is drawn over the picture, two pixels wide around its cell.
      auto frame = selectionFrame(run.editor(), s.window);
      QRect framed = frame ? QRect(frame->cell % 16 * 16, frame->cell / 16 * 16, 16, 16) : QRect();
      int wrong = 0;
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
          if (!framed.contains(x, y) || framed.adjusted(2, 2, -2, -2).contains(x, y))
            wrong += picture.pixel(x, y) != shownColour(s.pixels[y * s.width + x]);
      EXPECT_EQ(wrong, 0) << "window " << int(s.window);
    }
  });
}

// A paint step recomposes the views from the kept sheets and repaints only the window whose picture changed.
TEST_F(GuiTest, PaintStepRepaintsMapDataAloneFromTheKeptSheets) {
  writeSpreadSettings(image);  // a view hidden behind others is not painted at all
  ModalScript script;
  script.press("Message", QMessageBox::No);  // closing asks about the painted room
  run.run(image, [&] {
    Editor& editor = run.editor();
    click(run.front(WindowId::TileSelection), cellCentre(0x00));
    // A mark in the kept tile sheet (and in its display copy, drawn beside it) that no rebuild would make: it
    // stays only if the sheets are not rebuilt.
    editor.views.tileSheet[0] = 0x7C00;
    editor.display.tileSheet[0] = displayPixel(0x7C00);
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (WindowId window : {WindowId::MapData, WindowId::TileSelection, WindowId::ObjectSelection,
                            WindowId::ObjectSelection2, WindowId::RoomSelection})
      counters.push_back(std::make_unique<PaintCounter>(run.view(window)));
    ViewWidget* map = run.front(WindowId::MapData);
    for (auto& counter : counters) counter->paints = 0;
    press(map, QPoint(5, 20));  // cell 16
    settle();
    release(map, QPoint(5, 20));
    EXPECT_GE(counters[0]->paints, 1);
    for (size_t i = 1; i < counters.size(); ++i) EXPECT_EQ(counters[i]->paints, 0) << i;
    EXPECT_EQ(editor.views.roomView[16 * 256], 0x7C00);  // cell 16's top-left pixel from the marked sheet
    EXPECT_EQ(run.view(WindowId::MapData)->grab().toImage().pixel(0, 16), shownColour(0x7C00));
  });
}

TEST_F(GuiTest, RightClicksDescribeInBoxesOwnedByTheClickedWindowWhileViewsRepaint) {
  ModalScript script;
  int paintsDuringBox = 0;
  script.inside("Message",
                [&](QWidget* box) {
                  // The views are still painted while the box is open.
                  PaintCounter counter(run.view(WindowId::ObjectSelection));
                  run.view(WindowId::ObjectSelection)->update();
                  QTest::qWait(50);
                  paintsDuringBox = counter.paints;
                  qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                })
      .press("Message", QMessageBox::Ok)
      .press("Message", QMessageBox::Ok);
  run.run(image, [&] {
    Editor& editor = run.editor();
    editor.state.selectedObject = 0x44;
    editor.state.selectionMode = SelectionMode::Object1;
    click(run.front(WindowId::ObjectSelection), QPoint(0, 0), Qt::RightButton);
    EXPECT_EQ(editor.state.selectedObject, 0x44);
    EXPECT_EQ(editor.state.selectionMode, SelectionMode::Object1);
    editor.room.cells[35].objects = 0xFFFF;
    click(run.front(WindowId::MapData), cellCentre(35), Qt::RightButton);
    click(run.front(WindowId::TileSelection), QPoint(3, 3), Qt::RightButton);  // nothing in Tile Selection
    click(run.front(WindowId::ObjectSelection2), cellCentre(0x12), Qt::RightButton);
  });
  ASSERT_EQ(script.seen.size(), 3u);
  EXPECT_EQ(script.seen[0].text, "00: The players character. (Should not be placed on a map.)");
  EXPECT_EQ(script.seen[0].owner, run.tool(WindowId::ObjectSelection));
  EXPECT_EQ(script.seen[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(script.seen[0].buttons, QMessageBox::Ok);
  EXPECT_GE(paintsDuringBox, 1);
  EXPECT_EQ(script.seen[1].text, "FF: Nothing.\nFF: Nothing.");
  EXPECT_EQ(script.seen[1].owner, run.tool(WindowId::MapData));
  EXPECT_EQ(script.seen[2].text.toStdString(), objectCodeText(ObjectSet::Set2, 0x12));
  EXPECT_EQ(script.seen[2].owner, run.tool(WindowId::ObjectSelection2));
  EXPECT_TRUE(script.finished());
}

}  // namespace

}  // namespace tolvane
