// Undo and redo from the Edit menu and its keys, the status bar, the selection frames, the picker, the zoom
// and the keyboard after a box, on the real windows.
#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTest>

#include "gui/gui_fixture.h"
#include "platform/qt/status_line.h"
#include "resources/ui_resources.h"
#include "shell/start_up.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

QPoint cellCentre(int cell) { return QPoint((cell % 16) * 16 + 8, (cell / 16) * 16 + 8); }

TEST_F(GuiTest, EditMenuAndItsKeysUndoAndRedoAWholeDrag) {
  ModalScript script;
  script.press("Message", QMessageBox::No);  // closing asks about the painted room
  run.run(image, [&] {
    Editor& editor = run.editor();
    QAction* undo = run.mainWindow()->action(CommandId::Undo);
    QAction* redo = run.mainWindow()->action(CommandId::Redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    RoomData loaded = editor.room;
    click(run.front(WindowId::TileSelection), cellCentre(0xA5));
    ViewWidget* map = run.front(WindowId::MapData);
    press(map, cellCentre(1));
    moveTo(map, cellCentre(2));
    moveTo(map, cellCentre(3));
    release(map, cellCentre(3));
    EXPECT_EQ(undo->text(), "&Undo Paint\tCtrl+Z");
    EXPECT_TRUE(undo->isEnabled());

    EXPECT_TRUE(statusText(run, StatusPart::Pointer).contains(QStringLiteral("| tile A5 |")));
    typeKey(Qt::Key_Z, Qt::ControlModifier);  // the whole drag at once, back to the room as loaded
    for (int cell : {1, 2, 3}) EXPECT_EQ(editor.room.cells[cell].tile, loaded.cells[cell].tile) << cell;
    // The status bar says so at once, and what lies under the still pointer now, without a move.
    EXPECT_EQ(statusText(run, StatusPart::Message), "Undone: Paint.");
    std::string underPointer = "| tile " + hexText(loaded.cells[3].tile, 2) + " |";
    EXPECT_TRUE(statusText(run, StatusPart::Pointer).contains(QString::fromStdString(underPointer)))
        << statusText(run, StatusPart::Pointer).toStdString();
    EXPECT_EQ(run.tool(WindowId::MapData)->windowTitle(), "Map Data");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "&Redo Paint\tCtrl+Shift+Z");
    EXPECT_TRUE(redo->isEnabled());

    typeKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    for (int cell : {1, 2, 3}) EXPECT_EQ(editor.room.cells[cell].tile, 0xA5) << cell;
    EXPECT_EQ(run.tool(WindowId::MapData)->windowTitle(), "Map Data (Changed)");
    undo->trigger();
    EXPECT_EQ(editor.room.cells[2].tile, loaded.cells[2].tile);
    typeKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor.room.cells[2].tile, 0xA5);
    EXPECT_FALSE(redo->isEnabled());
    // The picture follows the cells.
    EXPECT_EQ(map->grab().toImage().pixel(40, 8), shownColour(editor.views.roomView[8 * 256 + 40]));
  });
}

TEST_F(GuiTest, SaveLevelSaysWhatItDidInTheStatusBarWithoutABox) {
  ModalScript script;
  run.run(image, [&] {
    typeKey(Qt::Key_L);
    EXPECT_EQ(statusText(run, StatusPart::Message),
              "Level saved: the exits and room locations of World Map are in the image.");
  });
  EXPECT_TRUE(script.seen.empty());
}

TEST_F(GuiTest, TheKeyboardIsTheMainWindowsAgainAfterABoxCloses) {
  ModalScript script;
  script.press("Message", QMessageBox::Ok)
      .click("Room Properies", 713)
      .press("Message", QMessageBox::Cancel)  // closing asks about the painted room: the editor stays
      .press("Message", QMessageBox::No);
  run.run(image, [&] {
    auto keysAreTheMainWindows = [&] {
      settle();
      EXPECT_EQ(QApplication::activeWindow(), run.mainWindow());
      EXPECT_EQ(QApplication::focusWidget(), run.mainWindow());
    };
    click(run.front(WindowId::MapData), cellCentre(1), Qt::RightButton);
    keysAreTheMainWindows();
    click(run.front(WindowId::RoomSelection), QPoint(4, 4), Qt::RightButton);
    keysAreTheMainWindows();
    click(run.front(WindowId::MapData), cellCentre(1));
    run.mainWindow()->close();
    keysAreTheMainWindows();
  });
  EXPECT_TRUE(script.finished());
}

TEST_F(GuiTest, StatusBarSaysWhereTheUserIsWhatIsUnderThePointerAndWhatIsSelected) {
  run.run(image, [&] {
    Editor& editor = run.editor();
    // The standard image's rooms 00, 10, ... F0 all point at one room's data.
    EXPECT_EQ(statusText(run, StatusPart::Place),
              "World Map, room 0x00 shares its cells with rooms 0x10, 0x20, 0x30 and 12 more");
    EXPECT_EQ(statusText(run, StatusPart::Selection), "Painting tile 00");
    // Cell 0x24 of the standard room holds tile 24; it is given an object of each set.
    editor.room.cells[0x24].objects = 0x050D;
    moveTo(run.front(WindowId::MapData), cellCentre(0x24));
    EXPECT_EQ(statusText(run, StatusPart::Pointer).toStdString(),
              "Cell 24 (column 4, row 2) | tile 24 | object 1 " + objectCodeText(ObjectSet::Set1, 0x0D) +
                  " | object 2 " + objectCodeText(ObjectSet::Set2, 0x05));
    // A code without a text of its own is shown bare: the default text would crowd out the rest.
    editor.room.cells[0x25].objects = 0x665F;
    moveTo(run.front(WindowId::MapData), cellCentre(0x25));
    EXPECT_EQ(statusText(run, StatusPart::Pointer), "Cell 25 (column 5, row 2) | tile 25 | object 1 5F | object 2 66");
    struct Case {
      WindowId window;
      QPoint at;
      std::string pointer;
    } sheets[] = {
        {WindowId::TileSelection, cellCentre(0x5A), "Tile 5A"},
        {WindowId::ObjectSelection, cellCentre(0x00), "Object 1 " + objectCodeText(ObjectSet::Set1, 0)},
        {WindowId::ObjectSelection2, cellCentre(0xFF), "Object 2 FF: Nothing."},
        {WindowId::RoomSelection, QPoint(5 * 8 + 1, 3 * 8 + 1), "Room 0x35"},
    };
    for (const Case& c : sheets) {
      moveTo(run.front(c.window), c.at);
      EXPECT_EQ(statusText(run, StatusPart::Pointer).toStdString(), c.pointer);
    }
    click(run.front(WindowId::ObjectSelection2), cellCentre(0x12));
    EXPECT_EQ(statusText(run, StatusPart::Selection), "Painting object 2 code 12");

    // A room without data: the cells of the room before stay, and the status bar says so.
    editor.tables.roomTilePointers[0x35] = EmptyRoomOffset;
    editor.tables.roomObjectPointers[0x35] = EmptyRoomOffset;
    click(run.front(WindowId::RoomSelection), QPoint(5 * 8 + 1, 3 * 8 + 1));
    EXPECT_EQ(statusText(run, StatusPart::Place),
              "World Map, room 0x35 has no data of its own (Create New Room gives it space)");
  });
}

// How many separator lines the status bar draws: columns of the separator's colour from its top to its bottom.
int separators(StatusLine* line) {
  QImage shown = line->grab().toImage();
  QRgb mid = line->palette().color(QPalette::Mid).rgb();
  int count = 0;
  for (int x = 0; x < shown.width(); ++x)
    count += shown.pixel(x, 4) == mid && shown.pixel(x, shown.height() / 2) == mid;
  return count;
}

// At 1600 pixels every part of the status bar is shown whole in the states that make its texts longest, and a part
// without text leaves no empty field between two separators.
TEST_F(GuiTest, StatusBarTextsFitAWideWindowWhole) {
  run.run(image, [&] {
    Editor& editor = run.editor();
    run.mainWindow()->resize(1600, 900);
    settle();
    auto* line = run.mainWindow()->findChild<StatusLine*>("statusLine");
    ASSERT_TRUE(line);
    ViewWidget* map = run.front(WindowId::MapData);
    const std::pair<const char*, std::function<void()>> states[] = {
        {"a room shared by 15 and a cell with two described objects", [&] {
           editor.room.cells[0x24].objects = 0x0611;
           moveTo(map, cellCentre(0x24));
         }},
        {"cells selected", [&] {
           typeKey(Qt::Key_R);
           press(map, cellCentre(0x11));
           moveTo(map, cellCentre(0x53));
           release(map, cellCentre(0x53));
         }},
        {"a room without data", [&] {
           editor.tables.roomTilePointers[0x35] = EmptyRoomOffset;
           editor.tables.roomObjectPointers[0x35] = EmptyRoomOffset;
           click(run.front(WindowId::RoomSelection), QPoint(5 * 8 + 1, 3 * 8 + 1));
           moveTo(map, cellCentre(0x24));
         }},
    };
    for (const auto& [state, reach] : states) {
      reach();
      settle();
      for (StatusPart part : {StatusPart::Place, StatusPart::Pointer, StatusPart::Tool, StatusPart::Selection}) {
        QString text = line->text(part);
        EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(text), line->partRect(part).width())
            << state << ": " << text.toStdString();
      }
    }
    clearPointerStatus(editor);
    settle();
    EXPECT_EQ(line->text(StatusPart::Pointer), "");
    EXPECT_EQ(separators(line), 2) << "place | tool | selection";
  });
}

TEST_F(GuiTest, MiddleClickPicksTheCellsTileOrObjectOfTheCurrentMode) {
  run.run(image, [&] {
    EditorState& state = run.editor().state;
    ViewWidget* map = run.front(WindowId::MapData);
    RoomData room = run.editor().room;
    click(map, cellCentre(0x47), Qt::MiddleButton);
    EXPECT_EQ(state.selectedTile, 0x47);
    EXPECT_EQ(state.selectionMode, SelectionMode::Tile);
    click(run.front(WindowId::ObjectSelection2), cellCentre(0));
    run.editor().room.cells[0x21].objects = 0x3C4D;
    click(run.front(WindowId::MapData), cellCentre(0x21), Qt::MiddleButton);
    EXPECT_EQ(state.selectedObject, 0x3C);
    EXPECT_EQ(state.selectionMode, SelectionMode::Object2);
    room.cells[0x21].objects = 0x3C4D;
    for (int cell = 0; cell < 256; ++cell) EXPECT_EQ(run.editor().room.cells[cell].tile, room.cells[cell].tile);
    EXPECT_EQ(run.editor().state.mapChanged, 0);
  });
}

TEST_F(GuiTest, SelectionFramesAreDrawnOverTheSheetsOnly) {
  run.run(image, [&] {
    const Views& views = run.editor().views;
    ViewWidget* sheet = run.front(WindowId::ObjectSelection);
    settle();
    // The sheet's picture stays the same, but its frame moves: the window is painted again.
    PaintCounter counter(sheet);
    click(sheet, cellCentre(0x21));
    settle();
    EXPECT_GE(counter.paints, 1);
    QImage objects = run.front(WindowId::ObjectSelection)->grab().toImage();
    QPoint corner(1 * 16, 2 * 16);  // cell 0x21
    EXPECT_EQ(objects.pixel(corner), qRgb(255, 255, 255));
    EXPECT_EQ(objects.pixel(corner + QPoint(1, 1)), qRgb(0, 0, 0));
    EXPECT_EQ(objects.pixel(corner + QPoint(8, 8)), shownColour(views.objectSheet1[(32 + 8) * 256 + 16 + 8]));
    // The other object sheet has no frame while set 1 paints; the composed sheet has none anywhere.
    QImage objects2 = run.front(WindowId::ObjectSelection2)->grab().toImage();
    EXPECT_EQ(objects2.pixel(corner), shownColour(views.objectSheet2[32 * 256 + 16]));
    EXPECT_NE(views.objectSheet1[32 * 256 + 16], 0x7FFF);
  });
}

// Paints at the same picture positions at 1x and 3x; returns the cells painted.
std::vector<int> paintedAt(EditorRun& run, int zoom) {
  Editor& editor = run.editor();
  typeKey(Qt::Key_0, Qt::ControlModifier);
  for (int step = 1; step < zoom; ++step) typeKey(Qt::Key_Plus, Qt::ControlModifier);
  settle();
  EXPECT_EQ(run.view(WindowId::MapData)->size(), QSize(256 * zoom, 176 * zoom));
  click(run.front(WindowId::TileSelection), cellCentre(0x66) * zoom);
  EXPECT_EQ(editor.state.selectedTile, 0x66);
  RoomData before = editor.room;
  ViewWidget* map = run.front(WindowId::MapData);
  // Picture pixels on both sides of cell edges, and the left edge that ends painting.
  press(map, QPoint(31, 5) * zoom);
  moveTo(map, QPoint(32, 5) * zoom + QPoint(zoom - 1, 0));
  moveTo(map, QPoint(100, 170) * zoom);
  moveTo(map, QPoint(0, 40) * zoom);
  moveTo(map, QPoint(200, 40) * zoom);  // painting ended at the left edge
  release(map, QPoint(200, 40) * zoom);
  std::vector<int> painted;
  for (int cell = 0; cell < 256; ++cell)
    if (editor.room.cells[cell].tile != before.cells[cell].tile) painted.push_back(cell);
  // Every screen pixel of a cell shows that cell's picture pixel.
  QImage shown = map->grab().toImage();
  for (QPoint at : {QPoint(37, 9), QPoint(250, 170)})
    for (QPoint within : {QPoint(0, 0), QPoint(zoom - 1, zoom - 1)})
      EXPECT_EQ(shown.pixel(at * zoom + within), shownColour(editor.views.roomView[at.y() * 256 + at.x()]));
  run.editor().room = before;  // the next zoom starts from the same room
  return painted;
}

TEST_F(GuiTest, ZoomShowsAndPaintsTheSameCellsAtEveryFactorAndIsKeptForTheNextRun) {
  std::vector<int> atOne, atThree;
  ModalScript script;
  script.press("Message", QMessageBox::No);  // closing asks about the painted room
  std::array<uint32_t, 7> places{};
  run.run(image, [&] {
    places = run.editor().state.windowPositions;  // as laid out at start-up
    run.mainWindow()->resize(1100, 900);  // room for Map Data at 3x
    atOne = paintedAt(run, 1);
    atThree = paintedAt(run, 3);
    EXPECT_EQ(run.tool(WindowId::RoomSelection)->view()->size(), QSize(384, 384));
    typeKey(Qt::Key_Plus, Qt::ControlModifier);
    typeKey(Qt::Key_Plus, Qt::ControlModifier);  // 4 is the most
    EXPECT_EQ(run.view(WindowId::TileSelection)->size(), QSize(1024, 1024));
    typeKey(Qt::Key_Minus, Qt::ControlModifier);
  });
  // The events' cells 01, 02, A6 and 20, and every cell on the lines between them.
  EXPECT_EQ(atOne, (std::vector<int>{0x01, 0x02, 0x12, 0x20, 0x23, 0x31, 0x33, 0x41, 0x44, 0x52, 0x54, 0x63, 0x64,
                                     0x74, 0x75, 0x84, 0x85, 0x95, 0x96, 0xA6}));
  EXPECT_EQ(atThree, atOne);
  // The settings file holds the tool windows' places as at 1x: zooming moved none of them.
  std::vector<uint8_t> settings = readFile(temp.file(SettingsFileName));
  for (int slot = 1; slot <= 5; ++slot) {
    uint32_t stored = uint32_t(settings[8 * slot]) | uint32_t(settings[8 * slot + 1]) << 8 |
                      uint32_t(settings[8 * slot + 2]) << 16 | uint32_t(settings[8 * slot + 3]) << 24;
    EXPECT_EQ(stored, places[slot]) << slot;
  }
  EXPECT_EQ(QSettings().value("view/zoom").toInt(), 3);

  EditorRun next;
  next.run(image, [&] { EXPECT_EQ(next.view(WindowId::MapData)->size(), QSize(768, 528)); });
}

}  // namespace

}  // namespace tolvane
