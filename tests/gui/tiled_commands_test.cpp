// File > Export Level to Tiled... and File > Import Level from Tiled... in the real windows: the file dialog, the
// question about unsaved edits, the boxes, and the room shown afterwards.
#include <QFileDialog>
#include <QImage>
#include <QTest>
#include <filesystem>

#include "support/test_files.h"
#include "exchange/level_exchange.h"
#include "gui/gui_fixture.h"
#include "resources/ui_resources.h"
#include "support/map_text.h"

namespace tolvane {

namespace {

constexpr const char* UnsavedQuestion = "Map has been changed but not saved!\nWould you like to save now?";
constexpr const char* UnsavedLevelQuestion = "Level has been changed but not saved!\nWould you like to save now?";

class TiledCommands : public GuiTest {
protected:
  std::string map = temp.file("level.tmx");

  // World Map exported as the command line does it.
  MapText exportedMap() {
    EXPECT_EQ(exportLevelToTiled(testFiles(), image, 0, map, SheetSources{}).error, "");
    return MapText::read(map);
  }
};

}  // namespace

TEST_F(TiledCommands, ExportWritesTheMapWithTheSheetsTheEditorShows) {
  ModalScript script;
  script.inside("Export Level to Tiled", choose(map)).press("Message", QMessageBox::Ok);
  run.run(image, [&] {
    typeKey(Qt::Key_2);  // level 3; its sheets are the built-in ones, as the options say with no settings
    run.mainWindow()->action(CommandId::ExportToTiled)->trigger();
    const Views& views = run.editor().views;
    const Sheet* shown[] = {&views.tileSheet, &views.objectSheet1, &views.objectSheet2};
    const char* names[] = {"tiles", "objects1", "objects2"};
    for (int i = 0; i < 3; ++i) {
      QImage sheet(QString::fromStdString(temp.file(std::string("level-") + names[i] + ".png")));
      ASSERT_EQ(sheet.size(), QSize(256, 256)) << names[i];
      int wrong = 0;
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) wrong += sheet.pixel(x, y) != shownColour((*shown[i])[y * 256 + x]);
      EXPECT_EQ(wrong, 0) << names[i];
    }
  });
  ASSERT_TRUE(script.finished());
  EXPECT_EQ(script.seen[1].text.toStdString(), "Wrote " + map + ", " + temp.file("level-tiles.png") + ", " +
                                                   temp.file("level-objects1.png") + ", " +
                                                   temp.file("level-objects2.png") + ".");
  EXPECT_EQ(script.seen[1].owner, run.mainWindow());
  std::string text = MapText::read(map).text;
  EXPECT_NE(text.find("<property name=\"level\" type=\"int\" value=\"3\"/>"), std::string::npos);
}

TEST_F(TiledCommands, ImportAsksAboutUnsavedEditsThenShowsTheRoomsThatCtrlSWrites) {
  // Rooms 0x00, 0x10, ... 0xF0 of the standard image share one room's data: changed alike, all are written.
  MapText edited = exportedMap();
  for (int room = 0x00; room < 256; room += 16) edited.setRoomCell("tiles", room, 100, tileGid(0xEE));
  edited.write(map);
  std::vector<uint8_t> expected = readFile(image);
  expected[SyntheticImage::standardTileOffset(0, 0) + 100] = 0xEE;

  ModalScript script;
  // First Cancel at the level's question: nothing is imported and the room keeps its edit.
  script.inside("Import Level from Tiled", choose(map))
      .press("Message", QMessageBox::No)
      .press("Message", QMessageBox::Cancel)
      .inside("Import Level from Tiled", choose(map))
      .press("Message", QMessageBox::No)
      .press("Message", QMessageBox::No)
      .press("Message", QMessageBox::Ok);
  std::vector<uint8_t> before = readFile(image);
  run.run(image, [&] {
    click(run.front(WindowId::TileSelection), QPoint(5 * 16 + 1, 10 * 16 + 1));  // tile 0xA5
    click(run.front(WindowId::MapData), QPoint(3 * 16 + 8, 8));                  // cell 3, not saved
    run.editor().state.tablesChanged = true;  // as after exits stored with OK in Room Properies
    const Editor& editor = run.editor();
    run.mainWindow()->action(CommandId::ImportFromTiled)->trigger();
    EXPECT_EQ(readFile(image), before);
    EXPECT_EQ(editor.room.cells[3].tile, 0xA5);
    EXPECT_EQ(editor.state.mapChanged, 1);
    run.mainWindow()->action(CommandId::ImportFromTiled)->trigger();
    EXPECT_EQ(editor.room.cells[100].tile, 0xEE);  // the map's cells, in memory
    EXPECT_NE(editor.room.cells[3].tile, 0xA5);    // and the edit the user did not save is gone
    EXPECT_EQ(editor.state.mapChanged, 1);
    EXPECT_EQ(readFile(image), before);
    EXPECT_FALSE(editor.state.tablesChanged);  // the tables were read again
    QImage shown = run.view(WindowId::MapData)->grab().toImage();
    EXPECT_EQ(shown.pixel(4 * 16 + 3, 6 * 16 + 3), shownColour(editor.views.roomView[(6 * 16 + 3) * 256 + 4 * 16 + 3]));
    typeKey(Qt::Key_S, Qt::ControlModifier);  // Save All
    EXPECT_EQ(editor.state.mapChanged, 0);
  });
  ASSERT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 7u);
  EXPECT_EQ(script.seen[4].text, UnsavedQuestion);
  EXPECT_EQ(script.seen[5].text, UnsavedLevelQuestion);
  EXPECT_EQ(script.seen[6].text, "Imported 16 rooms of World Map: 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, "
                                 "0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0; Save All (Ctrl+S) writes them, Undo "
                                 "takes them back.");
  EXPECT_EQ(differences(readFile(image), expected), std::vector<size_t>{});
  EXPECT_EQ(readFile(image + ".bak").size(), expected.size());
}

TEST_F(TiledCommands, AMapThatCannotBeImportedIsRefusedInAnErrorBox) {
  MapText edited = exportedMap();
  edited.setRoomCell("tiles", 0x00, 100, tileGid(0xEE));  // room 0x10 shares the room's data
  edited.write(map);
  std::vector<uint8_t> before = readFile(image);
  ModalScript script;
  script.inside("Import Level from Tiled", choose(map))
      .press("Error", QMessageBox::Ok)
      .inside("Import Level from Tiled", [](QWidget* dialog) { qobject_cast<QFileDialog*>(dialog)->reject(); });
  run.run(image, [&] {
    run.mainWindow()->action(CommandId::ImportFromTiled)->trigger();
    run.mainWindow()->action(CommandId::ImportFromTiled)->trigger();  // the file dialog cancelled: nothing at all
  });
  ASSERT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 3u);
  EXPECT_EQ(script.seen[1].icon, QMessageBox::Critical);
  EXPECT_EQ(script.seen[1].text, "Rooms 0x00 and 0x10 share their data in the image (at file offset 0x060064), but "
                                 "the map gives them different cells (room 0x00 cell 0x64, room 0x10 cell 0x64).");
  EXPECT_EQ(differences(readFile(image), before), std::vector<size_t>{});
  EXPECT_FALSE(std::filesystem::exists(image + ".bak"));
}

}  // namespace tolvane
