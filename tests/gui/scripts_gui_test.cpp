// The Scripts menu as a user meets it: a script put in the scripts folder is listed by its file name, runs on the
// selected cells, shows its output in "Script Output", and its change is one undo step named after it.
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>

#include "gui/gui_fixture.h"
#include "platform/qt/scripts_menu.h"

namespace tolvane {

namespace {

std::vector<uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

QPoint cellCentre(int column, int row) { return QPoint(column * 16 + 8, row * 16 + 8); }

// Opens the menu of that title as a click on the menu bar does (which lists the scripts folder), then closes it.
void openMenu(EditorRun& run, const QString& title) {
  for (QAction* menu : run.mainWindow()->menuBar()->actions())
    if (menu->text() == title) {
      menu->menu()->popup(QPoint(0, 0));
      settle();
      menu->menu()->hide();
    }
}

// Lets the event loop run until the script has ended and its end was handled.
bool waitForScript(ScriptsMenu& scripts) {
  for (int waited = 0; waited < 10000 && !scripts.session().running.empty(); waited += 10) QTest::qWait(10);
  settle();
  return scripts.session().running.empty();
}

}  // namespace

TEST_F(GuiTest, AScriptFromTheScriptsFolderChangesTheSelectedTilesAndOneUndoTakesItBack) {
  std::string folder = temp.file("scripts");
  std::filesystem::create_directory(folder);
  temp.write("scripts/fill_selection.py", textBytes("import tolvane\n"
                                                    "editor = tolvane.editor\n"
                                                    "for room, x, y in editor.selection:\n"
                                                    "    room.set(x, y, tile=0x21)\n"
                                                    "print(len(editor.selection), 'cells set')\n"));
  temp.write("scripts/notes.txt", textBytes("not a script"));
  ScriptsMenu scripts(run.editor(), run.platform(), folder);
  std::vector<uint8_t> imageBefore = readFile(image);
  run.run(image, [&] {
    Editor& editor = run.editor();
    ViewWidget* map = run.front(WindowId::MapData);
    typeKey(Qt::Key_R);
    press(map, cellCentre(1, 1));
    moveTo(map, cellCentre(3, 2));
    release(map, cellCentre(3, 2));
    RoomData before = editor.room;

    openMenu(run, "&Scripts");
    QAction* item = run.mainWindow()->action(CommandId::ScriptFirst);
    ASSERT_TRUE(item && item->isVisible());
    EXPECT_EQ(item->text(), "&1 fill_selection.py");
    EXPECT_FALSE(run.mainWindow()->action(CommandId::ScriptFirst + 1)->isVisible()) << "only .py files are listed";
    item->trigger();
    ASSERT_TRUE(waitForScript(scripts));

    for (int row = 0; row < 11; ++row)
      for (int column = 0; column < 16; ++column) {
        bool selected = column >= 1 && column <= 3 && row >= 1 && row <= 2;
        EXPECT_EQ(editor.room.cells[row * 16 + column].tile, selected ? 0x21 : before.cells[row * 16 + column].tile)
            << column << "," << row;
      }
    EXPECT_EQ(run.mainWindow()->action(CommandId::Undo)->text(), "&Undo fill_selection.py\tCtrl+Z");
    QWidget* output = scripts.outputWindow();
    ASSERT_TRUE(output && output->isVisible());
    EXPECT_EQ(output->windowTitle(), "Script Output");
    EXPECT_TRUE(output->findChild<QPlainTextEdit*>()->toPlainText().contains("6 cells set"));
    EXPECT_EQ(readFile(image), imageBefore) << "a script's change is unsaved work";

    typeKey(Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(std::memcmp(&editor.room, &before, sizeof(RoomData)), 0) << "one Undo takes the whole script back";
  });
}

TEST_F(GuiTest, WhileAScriptRunsEditsWaitAndClosingAsksFirst) {
  std::string folder = temp.file("scripts");
  std::filesystem::create_directory(folder);
  temp.write("scripts/forever.py", textBytes("import tolvane\n"
                                             "tolvane.editor.room.set(0, 0, tile=0x55)\n"
                                             "while True:\n"
                                             "    pass\n"));
  ScriptsMenu scripts(run.editor(), run.platform(), folder);
  ModalScript answers;
  answers.press("Scripts", QMessageBox::No).press("Scripts", QMessageBox::Yes);
  run.run(image, [&] {
    Editor& editor = run.editor();
    RoomData before = editor.room;
    openMenu(run, "&Scripts");
    run.mainWindow()->action(CommandId::ScriptFirst)->trigger();
    settle();
    EXPECT_FALSE(run.mainWindow()->action(CommandId::RunScript)->isEnabled());
    EXPECT_TRUE(run.mainWindow()->action(CommandId::StopScript)->isEnabled());

    // A paint stroke and a level change wait, and say so.
    click(run.front(WindowId::MapData), cellCentre(4, 4));
    typeKey(Qt::Key_3);
    settle();
    EXPECT_EQ(std::memcmp(&editor.room, &before, sizeof(RoomData)), 0);
    EXPECT_EQ(editor.state.currentLevel, 0);
    EXPECT_TRUE(run.mainWindow()->statusText(StatusPart::Message).startsWith("forever.py is running"));

    run.mainWindow()->close();  // No: the editor stays, the script goes on
    settle();
    EXPECT_TRUE(run.mainWindow()->isVisible());
    EXPECT_FALSE(scripts.session().running.empty());
  });  // the session's end closes again: Yes stops the script and closes
  EXPECT_TRUE(answers.finished());
  EXPECT_TRUE(scripts.session().running.empty());
}

}  // namespace tolvane
