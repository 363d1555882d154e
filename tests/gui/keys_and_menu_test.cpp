// Keys, accelerators and menu commands reaching the main window, with the questions they ask.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>

#include "gui/gui_fixture.h"

namespace tolvane {

namespace {

constexpr const char* UnsavedQuestion = "Map has been changed but not saved!\nWould you like to save now?";

// Paints the selected tile into a cell of the Map Data window with one click.
void paintCell(EditorRun& run, int cell) {
  click(run.front(WindowId::MapData), QPoint((cell % 16) * 16 + 8, (cell / 16) * 16 + 8));
}

TEST_F(GuiTest, SaveMapKeyWritesTheRoomAndSaysSo) {
  ModalScript script;
  script.press("Message", QMessageBox::Ok);
  run.run(image, [&] {
    click(run.front(WindowId::TileSelection), QPoint(5 * 16 + 1, 10 * 16 + 1));  // tile 0xA5
    paintCell(run, 20);
    ASSERT_NE(imageTile(0, 20), 0xA5);
    typeKey(Qt::Key_M);
    EXPECT_EQ(imageTile(0, 20), 0xA5);
    EXPECT_EQ(run.tool(WindowId::MapData)->windowTitle(), "Map Data");
    EXPECT_EQ(run.editor().state.mapChanged, 0);
  });
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].text, "Map saved.");
  EXPECT_EQ(script.seen[0].owner, run.mainWindow());
  EXPECT_EQ(script.seen[0].buttons, QMessageBox::Ok);
  EXPECT_EQ(script.seen[0].icon, QMessageBox::NoIcon);
}

TEST_F(GuiTest, ArrowAndLevelKeysMoveAfterAskingAboutUnsavedEdits) {
  ModalScript script;
  // Escape and the question's close button answer Cancel, as its Cancel button does.
  script.inside("Message", [](QWidget* question) { QTest::keyClick(question, Qt::Key_Escape); })
      .inside("Message", [](QWidget* question) { question->close(); })
      .press("Message", QMessageBox::Cancel)
      .press("Message", QMessageBox::No)
      .press("Message", QMessageBox::Yes);
  run.run(image, [&] {
    EditorState& state = run.editor().state;
    click(run.front(WindowId::TileSelection), QPoint(5 * 16 + 1, 10 * 16 + 1));
    // The keys work whichever tool window was clicked last: the keyboard stays with the main window.
    EXPECT_EQ(QApplication::focusWidget(), run.mainWindow());
    typeKey(Qt::Key_Right);
    EXPECT_EQ(state.currentRoom, 0x01);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(state.currentRoom, 0x11);
    typeKey(Qt::Key_Up);
    typeKey(Qt::Key_Left);
    typeKey(Qt::Key_Left);  // at the left edge: stays
    EXPECT_EQ(state.currentRoom, 0x00);

    paintCell(run, 3);
    for (int cancelled = 0; cancelled < 3; ++cancelled) {
      typeKey(Qt::Key_Right);  // Cancel: the editor stays in the room with its edit
      EXPECT_EQ(state.currentRoom, 0x00);
      EXPECT_EQ(state.mapChanged, 1);
      EXPECT_EQ(run.editor().room.cells[3].tile, 0xA5);
      EXPECT_EQ(run.tool(WindowId::MapData)->windowTitle(), "Map Data (Changed)");
    }
    typeKey(Qt::Key_Right);  // answered No: the edit is dropped, nothing written
    EXPECT_EQ(state.currentRoom, 0x01);
    EXPECT_NE(imageTile(0, 3), 0xA5);
    EXPECT_EQ(run.tool(WindowId::MapData)->windowTitle(), "Map Data");

    paintCell(run, 4);
    typeKey(Qt::Key_2);  // level 3 at its start room; answered Yes: room 1 is saved first
    EXPECT_EQ(imageTile(1, 4), 0xA5);
    EXPECT_EQ(state.currentLevel, 3);
    EXPECT_EQ(state.currentRoom, 0x71);
    EXPECT_TRUE(run.mainWindow()->action(CommandId(4006))->isChecked());
    EXPECT_FALSE(run.mainWindow()->action(CommandId(4003))->isChecked());
    typeKey(Qt::Key_9);
    EXPECT_EQ(state.currentLevel, 10);
    EXPECT_EQ(state.currentRoom, 0x30);
    typeKey(Qt::Key_C);
    EXPECT_EQ(state.currentLevel, 1);
    EXPECT_EQ(state.currentRoom, 0x6E);
  });
  ASSERT_EQ(script.seen.size(), 5u);
  for (const SeenModal& question : script.seen) {
    EXPECT_EQ(question.text, UnsavedQuestion);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(question.owner, run.tool(WindowId::MapData));
  }
}

TEST_F(GuiTest, ExitKeyAsksAboutTheUnsavedRoomAndWritesTheSettings) {
  ModalScript script;
  auto staysOpen = [](std::function<void(QMessageBox*)> answer) {
    return [answer](QWidget* modal) {
      auto* question = qobject_cast<QMessageBox*>(modal);
      ASSERT_TRUE(question);
      answer(question);
    };
  };
  script.inside("Message", staysOpen([](QMessageBox* q) { QTest::keyClick(q, Qt::Key_Escape); }))
      .inside("Message", staysOpen([](QMessageBox* q) { q->close(); }))
      .press("Message", QMessageBox::Cancel)
      .press("Message", QMessageBox::No);
  int exitCode = run.run(image, [&] {
    typeKey(Qt::Key_Down);
    paintCell(run, 7);
    for (int attempt = 0; attempt < 3; ++attempt) {
      typeKey(Qt::Key_X);
      QTest::qWait(20);
      EXPECT_TRUE(run.mainWindow()->isVisible()) << "attempt " << attempt;
      EXPECT_EQ(run.editor().state.mapChanged, 1);
    }
    typeKey(Qt::Key_X);
    QTest::qWait(20);
    EXPECT_FALSE(run.mainWindow()->isVisible());
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 4u);
  for (const SeenModal& question : script.seen) {
    EXPECT_EQ(question.text, UnsavedQuestion);
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(question.owner, run.mainWindow());
  }
  std::vector<uint8_t> settings = readFile(temp.file("tolme.dat"));
  ASSERT_EQ(settings.size(), 4414u);
  EXPECT_EQ(settings[311], 0x10);  // the room the editor was in
  EXPECT_NE(imageTile(0x10, 7), run.editor().state.selectedTile);
}

TEST_F(GuiTest, LevelKeysAreTheMainKeyboardsDigitsAndArrowsMoveWithAnyModifierButAlt) {
  run.run(image, [&] {
    EditorState& state = run.editor().state;
    typeKey(Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(state.currentLevel, 0);
    typeKey(Qt::Key_3);
    EXPECT_EQ(state.currentLevel, 4);
    EXPECT_EQ(state.currentRoom, 0x70);
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      uint8_t room;
    } steps[] = {
        {Qt::Key_Right, Qt::ControlModifier, 0x71},
        {Qt::Key_Down, Qt::ShiftModifier, 0x81},
        {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, 0x71},
        {Qt::Key_Left, Qt::AltModifier, 0x71},  // Alt+arrow belongs to the window system
        {Qt::Key_Left, Qt::KeypadModifier, 0x70},  // the keypad's arrows (Num Lock off)
    };
    for (const auto& step : steps) {
      typeKey(step.key, step.modifiers);
      EXPECT_EQ(state.currentRoom, step.room) << step.key << " " << int(step.modifiers);
    }
    typeKey(Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(state.currentLevel, 4);
  });
}

TEST_F(GuiTest, MenuHoldsTheResourceTextsAndItsMarksFollowTheEditorOnly) {
  ModalScript script;
  // Save the room: Yes; the image is gone, so nothing is written; at close: No.
  script.press("Message", QMessageBox::Yes)
      .press("Error", QMessageBox::Ok)
      .press("Message", QMessageBox::No);
  run.run(image, [&] {
    EditorWindow* main = run.mainWindow();
    QStringList texts;
    std::function<void(QMenu*, QString)> walk = [&](QMenu* menu, QString path) {
      for (QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;  // the Open Recent items without an image
        texts << path + action->text();
        if (action->menu()) walk(action->menu(), path + action->text() + " > ");
      }
    };
    for (QAction* popup : main->menuBar()->actions()) {
      texts << popup->text();
      walk(popup->menu(), popup->text() + " > ");
    }
    QStringList expected = {
        "&File", "&File > &Open...\tCtrl+O", "&File > Open &Recent",
        "&File > Open &Recent > &1 " + QString::fromStdString(image), "&File > Save A&ll\tCtrl+S",
        "&File > Save &Level	L", "&File > Save &Map	M",
        "&File > &Export Patch...", "&File > Export Level to &Tiled...", "&File > &Import Level from Tiled...",
        "&File > Compare with &Backup\tCtrl+B", "&File > Compare with Ima&ge...\tCtrl+Shift+B", "&File > E&xit	X",
        "&Edit", "&Edit > &Undo	Ctrl+Z", "&Edit > &Redo	Ctrl+Shift+Z", "&Edit > &Copy\tCtrl+C",
        "&Edit > &Paste\tCtrl+V", "&Edit > Paste Re&placing\tCtrl+Shift+V", "&Edit > Paste La&yers",
        "&Edit > Paste La&yers > &Tiles", "&Edit > Paste La&yers > &Objects", "&Edit > Paste La&yers > Objects &2",
        "&Edit > &Delete Objects\tDel", "&Edit > Select &All\tCtrl+A",
        "&Edit > Select &None\tEsc", "&Edit > &Tools", "&Edit > &Tools > &Paint\tB", "&Edit > &Tools > &Select\tR",
        "&Edit > &Tools > &Fill\tF", "&Edit > &Find...\tCtrl+F", "&Edit > R&eplace in Level...\tCtrl+H",
        "&Level", "&Level > &World Map\t0", "&Level > &Caves\tC", "&Level > &1\t1", "&Level > &2\t2",
        "&Level > &3\t3", "&Level > &4\t4", "&Level > &5\t5", "&Level > &6\t6", "&Level > &7\t7",
        "&Level > &8\t8", "&Level > &Final\t9", "&Level > Chec&k Level...", "&Level > &Play-test\tF5",
        "&View", "&View > &Windows", "&View > &Windows > &Map Data", "&View > &Windows > &Tile Selection",
        "&View > &Windows > &Room Selection", "&View > &Windows > &Object Selection",
        "&View > &Windows > O&bject Selection 2", "&View > &Objects\tO", "&View > O&bjects 2", "&View > &Grid\tG", "&View > &Neighbours",
        "&View > Zoom &In\tCtrl++", "&View > Zoom O&ut\tCtrl+-", "&View > &Actual Size\tCtrl+0",
        "&View > &Level Canvas\tCtrl+L", "&View > Edit E&xits",
        "&Options", "&Options > Use &Tile Bitmap Resource", "&Options > Use &Object 1 Bitmap Resource",
        "&Options > Use O&bject 2 Bitmap Resource", "&Options > Save &Window Positions on exit",
        "&Options > Save &State on exit", "&Options > &Play-test Settings...",
        "&Options > &Ask When Leaving a Changed Room",
        "&Scripts", "&Scripts > &Run Script...\tCtrl+R", "&Scripts > S&top Script\tCtrl+Shift+R"};
    EXPECT_EQ(texts, expected);

    // The marks the editor put at start-up, with no settings: every window shown, both layers off, bitmaps used.
    for (int id : {4003, 4016, 4017, 4018, 4019, 5009, 5005, 5004, 5008, 5006, 5007, 6051, 6052, 6053, 5040})
      EXPECT_TRUE(main->action(CommandId(id))->isChecked()) << id;
    for (int id : {4004, 4015, 5010}) EXPECT_FALSE(main->action(CommandId(id))->isChecked()) << id;

    main->action(CommandId(4015))->trigger();  // Objects: the layer comes on and its item is marked
    EXPECT_EQ(run.editor().state.options[OptionFlags::showObjects1], 1);
    EXPECT_TRUE(main->action(CommandId(4015))->isChecked());
    main->action(CommandId(4017))->trigger();  // Tile Selection hidden, its mark removed
    EXPECT_FALSE(run.tool(WindowId::TileSelection)->isVisible());
    EXPECT_FALSE(main->action(CommandId(4017))->isChecked());

    // A level whose switch does not happen (the unsaved room could not be saved) keeps its item unmarked: a
    // click never sets a mark by itself.
    typeKey(Qt::Key_0);  // World Map again: every Level item has had its mark set or removed by now
    paintCell(run, 9);
    std::filesystem::remove(image);
    main->action(CommandId(4006))->trigger();
    EXPECT_EQ(run.editor().state.currentLevel, 0);
    EXPECT_FALSE(main->action(CommandId(4006))->isChecked());
    EXPECT_TRUE(main->action(CommandId(4003))->isChecked());
  });
  EXPECT_TRUE(script.finished());
}

}  // namespace

}  // namespace tolvane
