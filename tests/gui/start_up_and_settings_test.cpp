// Start-up through "Open File", and the windows, level, room and selections carried from one run to the next
// by the settings file.
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "gui/gui_fixture.h"
#include "rom/image_journal.h"
#include "support/test_files.h"

namespace tolvane {

namespace {

// Tests how the editor starts and what it carries over to its next run. The GuiTest cases run it
// inside the test process through EditorRun; the EditorProgram cases start the built program with
// QProcess, since they check arguments, exit codes and printed text. A ModalScript is set up
// before run.run and answers the boxes in order; its seen list is read once the run is over. The
// lambda given to run.run works on the open windows, while the settings file is read only after
// run.run returns, because closing writes it. pathField finds the path entry by object name for
// the Open File steps.
QLineEdit* pathField(QWidget* dialog) { return dialog->findChild<QLineEdit*>("5002"); }

TEST_F(GuiTest, OpenFileTakesTheWholeTypedPathAndStaysUntilItIsValid) {
  // A path far longer than the 20 characters the field once kept.
  std::filesystem::path folder = temp.path() / std::string(60, 'd') / std::string(60, 'e');
  std::filesystem::create_directories(folder);
  std::string longPath = (folder / "image.bin").string();
  std::filesystem::copy_file(image, longPath);
  writeEmptySettings(longPath);
  // The last step expects this path to open, so it must stay under the 255 limit. A long temporary
  // folder stops the test here instead of looking like a wrong refusal.
  ASSERT_LT(longPath.size(), 255u);

  ModalScript script;
  script
      .inside("Open File",
              [&](QWidget* dialog) {
                EXPECT_EQ(dialog->parentWidget(), nullptr);
                EXPECT_TRUE(pathField(dialog)->hasFocus());
                EXPECT_GT(pathField(dialog)->maxLength(), 255);
                // The suffix names a file that does not exist, so the first try is answered with
                // "File not valid!" and the dialog comes back.
                QTest::keyClicks(pathField(dialog), QString::fromStdString(longPath + ".missing"));
                QTest::keyClick(pathField(dialog), Qt::Key_Return);  // the default button "Open"
              })
      .press("Error", QMessageBox::Ok)
      .inside("Open File",
              [&](QWidget* dialog) {
                // Neither Escape nor a close request may dismiss the dialog. The short wait lets
                // queued events run, so a delayed hide would show up in the visibility check.
                QTest::keyClick(dialog, Qt::Key_Escape);
                dialog->close();
                QTest::qWait(10);
                EXPECT_TRUE(dialog->isVisible());
                QLineEdit* field = pathField(dialog);
                field->clear();
                // A path longer than the editor stores reaches the check whole, rather than cut to 255.
                QTest::keyClicks(field, QString(300, 'x'));
                EXPECT_EQ(field->text().size(), 300);
                QTest::mouseClick(dialog->findChild<QPushButton*>("5001"), Qt::LeftButton);
              })
      .press("Error", QMessageBox::Ok)
      .inside("Open File",
              [&](QWidget* dialog) {
                QLineEdit* field = pathField(dialog);
                field->clear();
                QTest::keyClicks(field, QString::fromStdString(longPath));
                QTest::mouseClick(dialog->findChild<QPushButton*>("5001"), Qt::LeftButton);
              });
  // The empty argument is what brings up Open File. The body runs only once a path has been
  // accepted, and the stored path must equal the typed one in full.
  run.run("", [&] { EXPECT_EQ(run.editor().state.romPath, longPath); });
  EXPECT_TRUE(script.finished());
  // The size is asserted before indexing, as reading past the end of seen would be undefined.
  // Entries follow the script: 0 is Open File, 1 its error, 2 Open File again, 3 the error about
  // length.
  ASSERT_GE(script.seen.size(), 2u);
  EXPECT_EQ(script.seen[1].text, "File not valid!");
  EXPECT_EQ(script.seen[1].ownerTitle, "Open File");
  ASSERT_GE(script.seen.size(), 4u);
  EXPECT_EQ(script.seen[3].text, "The image path is 300 characters long; at most 255 are accepted.");
}

TEST_F(GuiTest, AnImageWithoutItsHeaderIsWarnedAboutBeforeTheWindowsOpen) {
  std::vector<uint8_t> bytes = readFile(image);
  // Drops the first 0x200 bytes and writes the rest under the same name. The bytes were read into
  // memory beforehand, so overwriting the file is harmless; 0x100000 bytes remain, the size the
  // warning quotes.
  image = temp.write("image.bin", std::vector<uint8_t>(bytes.begin() + 0x200, bytes.end()));
  ModalScript script;
  script.inside("Warning", [&](QWidget* box) {
    EXPECT_EQ(run.mainWindow(), nullptr);  // before the main window is made
    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
  });
  run.run(image, [&] { EXPECT_EQ(run.editor().state.romPath, image); });
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].icon, QMessageBox::Warning);
  EXPECT_EQ(script.seen[0].owner, nullptr);
  EXPECT_TRUE(script.seen[0].text.contains("1048576 (0x100000) bytes long"));
  EXPECT_TRUE(script.seen[0].text.contains("tolvane-cli add-header " + QString::fromStdString(image)));
}

// Words are joined with blanks into one path. "-reverse" is also an option of Qt's: if Qt
// swallowed it, the rest would read "my game.bin", which exists too, so the wrong image would open
// without an error. Both files are therefore needed.
TEST(EditorProgram, QtTakesNoWordOfThePathOnlyOptionsBeforeTheDoubleDash) {
  TempDir dir;
  std::string image = dir.write("my -reverse game.bin", SyntheticImage::standard().bytes);
  dir.write("my game.bin", SyntheticImage::standard().bytes);
  for (const QStringList& words : {QStringList{"my", "-reverse", "game.bin"},
                                   QStringList{"-platform", "offscreen", "--", "my", "-reverse", "game.bin"}}) {
    QProcess editor;
    editor.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    editor.start(TOLVANE_EDITOR, words);
    ASSERT_TRUE(editor.waitForStarted(10000));
    // The editor claims the image it opened for its whole run: the one with "-reverse" in its name.
    ImageClaim::Status status = ImageClaim::Status::Claimed;
    // Polls until the other process holds the claim, for about 10 seconds at most (200 tries of 50
    // ms). Only the status is kept from each take; the result itself is a temporary gone by the
    // end of the statement.
    for (int tries = 0; tries < 200 && status != ImageClaim::Status::ClaimedByOther; ++tries) {
      QTest::qWait(50);
      status = ImageClaim::take(testFiles(), image).status;
    }
    EXPECT_EQ(status, ImageClaim::Status::ClaimedByOther) << words.join(' ').toStdString();
    // The shorter name is still free to claim, which shows that the editor did not open that file.
    EXPECT_EQ(ImageClaim::take(testFiles(), dir.file("my game.bin")).status, ImageClaim::Status::Claimed);
    editor.kill();
    // Waiting matters between rounds: a claim still held by the first process could make the
    // second round pass before its own editor had opened anything.
    editor.waitForFinished(10000);
  }

  // A word before "--" that is no option of Qt's is said to be one, and nothing opens.
  QProcess misused;
  misused.start(TOLVANE_EDITOR, {"-platform", "offscreen", "game.bin", "--", "x"});
  ASSERT_TRUE(misused.waitForFinished(10000));
  EXPECT_EQ(misused.exitCode(), 2);
  QByteArray said = misused.readAllStandardError();
  EXPECT_TRUE(said.contains("tolvane-editor: 'game.bin' is not an option of Qt")) << said.toStdString();
}

TEST(EditorProgram, HelpAndVersionPrintAndExitWithoutAWindowSystem) {
  for (const char* option : {"--help", "--version"}) {
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment is changed; the test process keeps its own
    // settings.
    environment.remove("QT_QPA_PLATFORM");  // no window system is needed to answer
    environment.remove("DISPLAY");
    editor.setProcessEnvironment(environment);
    editor.start(TOLVANE_EDITOR, {option});
    ASSERT_TRUE(editor.waitForFinished(10000)) << option;
    EXPECT_EQ(editor.exitCode(), 0) << option;
    QString out = QString::fromUtf8(editor.readAllStandardOutput());
    // Only the start of the output is compared, so the version's later digits may change.
    EXPECT_TRUE(out.startsWith(QString(option) == "--help" ? "usage: tolvane-editor [IMAGE]" : "tolvane-editor 1."))
        << out.toStdString();
    EXPECT_TRUE(editor.readAllStandardError().isEmpty()) << option;
  }
}

TEST_F(GuiTest, InvalidArgumentIsReportedWithoutOwnerBeforeOpenFile) {
  ModalScript script;
  script.press("Error", QMessageBox::Ok).inside("Open File", [&](QWidget* dialog) {
    QTest::keyClicks(pathField(dialog), QString::fromStdString(image));
    QTest::keyClick(pathField(dialog), Qt::Key_Enter);
  });
  // With the blank the path names no file, which brings the error and then Open File. Were it
  // trimmed, the image would open at once and the script would go unused.
  run.run(image + " ", [&] { EXPECT_EQ(run.editor().state.romPath, image); });  // the blank is kept
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_EQ(script.seen[0].text, "File not valid!");
  EXPECT_EQ(script.seen[0].owner, nullptr);
}

TEST_F(GuiTest, ClosingWritesTheSettingsAndTheNextRunRestoresWindowsLevelRoomAndSelections) {
  QPoint mapDataPlace;
  run.run(image, [&] {
    ToolWindow* mapData = run.tool(WindowId::MapData);
    QWidget* area = run.mainWindow()->clientArea();
    mapData->raise();
    // Dragged by its caption (at 60, 12 of the client area): 100 right and 60 down.
    press(area, QPoint(60, 12));
    moveTo(area, QPoint(110, 42));
    moveTo(area, QPoint(160, 72));
    release(area, QPoint(160, 72));
    mapDataPlace = mapData->pos();
    EXPECT_EQ(mapDataPlace, QPoint(100, 60));
    typeKey(Qt::Key_1);     // level 2 (the first numbered level) at room 0x73
    typeKey(Qt::Key_Down);  // room 0x83
    click(run.front(WindowId::TileSelection), QPoint(40, 20));
    click(run.front(WindowId::ObjectSelection), QPoint(17, 33));
  });
  std::vector<uint8_t> settings = readFile(temp.file("tolme.dat"));
  ASSERT_EQ(settings.size(), 4414u);
  EXPECT_EQ(std::vector<uint8_t>(settings.begin() + 8, settings.begin() + 12), (std::vector<uint8_t>{100, 0, 60, 0}));
  EXPECT_EQ(std::vector<uint8_t>(settings.begin() + 311, settings.begin() + 316),
            (std::vector<uint8_t>{0x83, 0x12, 2, 0x21, SelectionMode::Object1}));

  EditorRun next;
  next.run(image, [&] {
    EXPECT_EQ(next.tool(WindowId::MapData)->pos(), mapDataPlace);
    const EditorState& state = next.editor().state;
    EXPECT_EQ(state.currentLevel, 2);
    EXPECT_EQ(state.currentRoom, 0x83);
    EXPECT_EQ(state.selectedTile, 0x12);
    EXPECT_EQ(state.selectedObject, 0x21);
    EXPECT_EQ(state.selectionMode, SelectionMode::Object1);
    EXPECT_TRUE(next.mainWindow()->action(CommandId(4005))->isChecked());
  });
}

TEST_F(GuiTest, WindowsStandWhereTheirPackedPlacesSayAndDragsStayInsideTheClientArea) {
  writeSpreadSettings(image);
  run.run(image, [&] {
    EditorWindow* main = run.mainWindow();
    EXPECT_EQ(main->windowTitle(), "Tolvane Editor");
    EXPECT_EQ(main->frameGeometry().size(), QSize(640, 480));
    // The main window stands at its stored place and records that same place again: no creep from run to run.
    EXPECT_EQ(main->pos(), QPoint(30, 40));
    // The shift binds tighter than the or: x is in the low 16 bits and y in the high 16, here
    // 0x0028001E.
    EXPECT_EQ(run.editor().state.windowPositions[0], 30u | 40u << 16);
    FrameMetrics metrics = run.platform().frameMetrics();
    struct Expected {
      WindowId window;
      const char* className;
      const char* title;
      QSize client;
      QPoint place;
      int slot;
    } expected[] = {
        {WindowId::MapData, "MapDataWndClass", "Map Data", {256, 176}, {0, 0}, 1},
        {WindowId::TileSelection, "TileSelectWndClass", "Tile Selection", {256, 256}, {268, 0}, 2},
        {WindowId::ObjectSelection, "ObjectSelectWndClass", "Object Selection", {256, 256}, {140, 160}, 3},
        {WindowId::ObjectSelection2, "ObjectSelectWndClass2", "Object Selection 2", {256, 256}, {370, 160}, 4},
        {WindowId::RoomSelection, "RoomSelectWndClass", "Room Selection", {128, 128}, {0, 212}, 5},
    };
    for (const Expected& e : expected) {
      QWidget* found = main->findChild<QWidget*>(e.className);
      ASSERT_EQ(found, run.tool(e.window)) << e.className;
      EXPECT_EQ(found->windowTitle(), e.title);
      EXPECT_EQ(run.view(e.window)->size(), e.client);
      // The outer size adds a frame on both sides and one caption to the client size, using the
      // platform's metrics rather than fixed pixels.
      EXPECT_EQ(found->size(), e.client + QSize(2 * metrics.dialogFrameWidth,
                                                2 * metrics.dialogFrameHeight + metrics.captionHeight));
      EXPECT_EQ(found->pos(), e.place) << e.className;
      // The move handler has recorded the place the window was made at, so it reopens there.
      uint32_t slot = run.editor().state.windowPositions[e.slot];
      EXPECT_EQ(QPoint(int(slot & 0xFFFF), int(slot >> 16)), e.place) << e.className;
    }
    // Dragged far up and left, then far down and right: the frame stays inside the client area.
    ToolWindow* room = run.tool(WindowId::RoomSelection);
    QWidget* area = main->clientArea();
    room->raise();
    // One drag covers both extremes: the button stays down from this press until the release at
    // the far corner.
    press(area, room->pos() + QPoint(40, 10));
    moveTo(area, QPoint(-400, -400));
    EXPECT_EQ(room->pos(), QPoint(0, 0));
    moveTo(area, QPoint(2000, 2000));
    release(area, QPoint(2000, 2000));
    QSize client = area->size();
    // QRect's bottomRight is the last pixel inside, hence the 1 taken from width and height.
    EXPECT_EQ(room->geometry().bottomRight(), QPoint(client.width() - 1, client.height() - 1));
  });
}

}  // namespace

}  // namespace tolvane

namespace tolvane {

namespace {

// A start-up loads none of the image format plugins (nor the libraries they use): the editor reads no such
// format, and its menu bar's extension button has its icon all the same.
TEST_F(GuiTest, StartingLoadsNoImageFormatPluginAndTheMenuBarKeepsItsExtensionIcon) {
  run.run(image, [&] {
    std::vector<uint8_t> maps = readFile("/proc/self/maps");
    std::string loaded(maps.begin(), maps.end());
    for (const char* library : {"imageformats/libqgif", "imageformats/libqico", "imageformats/libqjpeg", "libjpeg"})
      EXPECT_EQ(loaded.find(library), std::string::npos) << library;
    auto* extension = run.mainWindow()->menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
    ASSERT_TRUE(extension);
    EXPECT_FALSE(extension->icon().isNull());
  });
}

}  // namespace

}  // namespace tolvane
