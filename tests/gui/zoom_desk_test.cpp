// The desk zooms whole: the tool windows' places scale with their sizes, the area scrolls over a desk larger
// than it, the settings keep the unzoomed places, and Actual Size brings the exact places back.
#include <QScrollBar>
#include <QTest>

#include "gui/gui_fixture.h"
#include "platform/qt/desk.h"
#include "resources/ui_resources.h"

namespace tolvane {

namespace {

std::vector<QRect> frames(EditorRun& run) {
  std::vector<QRect> all;
  for (const ToolWindowInfo& tool : ToolWindows) all.push_back(run.tool(tool.window)->geometry());
  return all;
}

TEST_F(GuiTest, ZoomScalesThePlacesTooAndActualSizeBringsTheExactPlacesBack) {
  run.run(image, [&] {
    // The first run lays the windows out apart.
    std::vector<QRect> actual = frames(run);
    std::array<uint32_t, 7> stored = run.editor().state.windowPositions;
    for (int factor : {2, 3, 4}) {
      typeKey(Qt::Key_Plus, Qt::ControlModifier);
      settle();
      std::vector<QRect> zoomed = frames(run);
      for (size_t i = 0; i < zoomed.size(); ++i) {
        EXPECT_EQ(zoomed[i].topLeft(), actual[i].topLeft() * factor) << ToolWindows[i].title;
        for (size_t j = i + 1; j < zoomed.size(); ++j)
          EXPECT_FALSE(zoomed[i].intersects(zoomed[j])) << ToolWindows[i].title << " / " << ToolWindows[j].title;
        EXPECT_TRUE(run.mainWindow()->clientArea()->rect().contains(zoomed[i])) << ToolWindows[i].title;
      }
      EXPECT_EQ(run.editor().state.windowPositions, stored) << factor;  // the unzoomed places are kept
    }
    // The desk is larger than the area shown, which scrolls over it.
    EXPECT_GT(run.mainWindow()->desk()->horizontalScrollBar()->maximum(), 0);

    // A window dragged at 4x keeps its place divided back.
    ToolWindow* rooms = run.tool(WindowId::RoomSelection);
    rooms->move(rooms->pos() + QPoint(40, 80));
    QPoint movedTo = rooms->pos();
    uint32_t packed = run.editor().state.windowPositions[WindowSlot::RoomSelection];
    EXPECT_EQ(QPoint(int(packed & 0xFFFF), int(packed >> 16)), movedTo / 4);

    typeKey(Qt::Key_0, Qt::ControlModifier);
    settle();
    std::vector<QRect> back = frames(run);
    for (size_t i = 0; i < back.size(); ++i)
      if (ToolWindows[i].window != WindowId::RoomSelection) EXPECT_EQ(back[i], actual[i]) << ToolWindows[i].title;
    EXPECT_EQ(rooms->pos(), movedTo / 4);
    EXPECT_EQ(run.mainWindow()->desk()->horizontalScrollBar()->maximum(), 0);
  });
}

// A zoomed picture pixel is a block of factor x factor screen pixels: every screen pixel of the block, its last
// one too, is that picture pixel (divided down, not rounded to the next one).
TEST_F(GuiTest, AClickAtAZoomedPixelsLastScreenPixelIsThatPixel) {
  ModalScript script;
  script.press("Message", QMessageBox::No);  // closing asks about the painted room
  run.run(image, [&] {
    Editor& editor = run.editor();
    ViewWidget* tiles = run.view(WindowId::TileSelection);
    ViewWidget* map = run.view(WindowId::MapData);
    for (int factor = 1; factor <= 4; ++factor) {
      SCOPED_TRACE("zoom " + std::to_string(factor));
      if (factor > 1) typeKey(Qt::Key_Plus, Qt::ControlModifier);
      settle();
      ASSERT_EQ(tiles->zoom(), factor);
      auto last = [factor](int pixel) { return pixel * factor + factor - 1; };
      const struct {
        QPoint at;
        uint8_t tile;
      } cases[] = {
          {QPoint(last(2 * 16 + 15), last(1 * 16 + 15)), 0x12},  // the last pixel of tile 12
          {QPoint(last(3 * 16), last(1 * 16)), 0x13},              // the first of the next one
          {QPoint(last(255), last(255)), 0xFF},                    // the sheet's last column and row
      };
      for (const auto& c : cases) {
        QTest::mouseClick(tiles, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(editor.state.selectedTile, c.tile) << c.at.x() << ", " << c.at.y();
      }
      // Every screen pixel of the left picture column is x = 0, where painting ends (the cell is written).
      editor.state.selectedTile = 0x3C;
      editor.room.cells[32].tile = 0;
      QTest::mousePress(map, Qt::LeftButton, {}, QPoint(last(0), last(40)));
      EXPECT_EQ(editor.state.painting, 0);
      EXPECT_EQ(editor.room.cells[32].tile, 0x3C);
      QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(last(0), last(40)));
    }
  });
}

}  // namespace

}  // namespace tolvane
