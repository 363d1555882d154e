// The desk zooms whole: the tool windows' places scale with their sizes, the area scrolls over a desk larger
// than it, the settings keep the unzoomed places, and Actual Size brings the exact places back.
#include <QScrollBar>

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

}  // namespace

}  // namespace tolvane
