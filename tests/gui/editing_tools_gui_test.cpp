// The editing tools on the real windows: their keys, the selection frame and the floating block drawn over Map
// Data and never into its picture, copy and paste through the system clipboard, and the grid.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "gui/gui_fixture.h"
#include "resources/ui_resources.h"
#include "shell/editing/cell_clipboard.h"

namespace tolvane {

namespace {

QPoint cellCentre(int column, int row) { return QPoint(column * 16 + 8, row * 16 + 8); }

// Pixels of a view's grab that differ from its composed picture.
int marksOver(ViewWidget* view, const uint16_t* picture, int width, int height) {
  QImage shown = view->grab().toImage();
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) differing += shown.pixel(x, y) != shownColour(picture[y * width + x]);
  return differing;
}

TEST_F(GuiTest, SelectCopyAndPasteWithTheKeysThroughTheSystemClipboard) {
  ModalScript script;
  script.press("Message", QMessageBox::No);  // closing asks about the pasted room
  run.run(image, [&] {
    Editor& editor = run.editor();
    ViewWidget* map = run.front(WindowId::MapData);
    const uint16_t* picture = editor.views.roomView.data();
    typeKey(Qt::Key_R);
    EXPECT_EQ(editor.tools.tool, Tool::Select);
    EXPECT_EQ(run.mainWindow()->statusText(StatusPart::Tool), "Select tool");
    EXPECT_TRUE(run.mainWindow()->action(CommandId::ToolSelect)->isChecked());
    int unmarked = marksOver(map, picture, RoomViewWidth, RoomViewHeight);
    press(map, cellCentre(1, 1));
    moveTo(map, cellCentre(2, 2));
    release(map, cellCentre(2, 2));
    // The frame is drawn over the view; the picture itself is the room's.
    EXPECT_GT(marksOver(map, picture, RoomViewWidth, RoomViewHeight), unmarked);
    std::array<uint16_t, RoomViewWidth * RoomViewHeight> composed = editor.views.roomView;
    RoomData loaded = editor.room;

    typeKey(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(CellsMimeType));
    EXPECT_EQ(data->text().count('\n'), 2);

    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(editor.tools.selection);
    typeKey(Qt::Key_V, Qt::ControlModifier);
    moveTo(map, cellCentre(9, 5));
    EXPECT_TRUE(editor.tools.floating);
    EXPECT_EQ(editor.views.roomView, composed);  // the floating block is drawn over Map Data only
    click(map, cellCentre(9, 5));
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 2; ++column)
        EXPECT_EQ(editor.room.cells[9 + column + 16 * (5 + row)].tile, loaded.cells[1 + column + 16 * (1 + row)].tile);
    EXPECT_EQ(run.tool(WindowId::MapData)->windowTitle(), "Map Data (Changed)");

    // Text from another program that is not a block is refused with a message.
    QApplication::clipboard()->setText("not cells");
    typeKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(editor.tools.floating);
    EXPECT_TRUE(run.mainWindow()->statusText(StatusPart::Tool).startsWith("Nothing pasted:"));

    // The grid's lines lie over the pictures of Map Data and the sheets, and G takes them away again.
    typeKey(Qt::Key_G);
    EXPECT_TRUE(run.mainWindow()->action(CommandId::Grid)->isChecked());
    ViewWidget* tiles = run.front(WindowId::TileSelection);
    int framed = marksOver(tiles, editor.views.tileSheet.data(), SheetSide, SheetSide);
    settle();
    EXPECT_GT(marksOver(run.front(WindowId::MapData), picture, RoomViewWidth, RoomViewHeight), 15 * 100);
    typeKey(Qt::Key_G);
    settle();
    EXPECT_LT(marksOver(tiles, editor.views.tileSheet.data(), SheetSide, SheetSide), framed);
  });
  EXPECT_TRUE(script.finished());
}

}  // namespace

}  // namespace tolvane
