// The first run beside an image that has no settings file: no box, the tool windows laid out wholly visible
// without overlap in a main window sized to hold them, the file made at close and the next run reopened at the
// same places and size; and the main window's client size restored from the file.
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>

#include <QAction>

#include "demo/demo_image.h"
#include "graphics/views.h"
#include "gui/gui_fixture.h"
#include "platform/qt/desk.h"
#include "resources/ui_resources.h"
#include "shell/start_up.h"

namespace tolvane {

namespace {

class FirstRunTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    std::filesystem::remove(temp.file(SettingsFileName));
  }

  // Every tool window's frame, in the client area's coordinates.
  std::vector<QRect> frames(EditorRun& editorRun) {
    std::vector<QRect> all;
    for (const ToolWindowInfo& tool : ToolWindows) all.push_back(editorRun.tool(tool.window)->geometry());
    return all;
  }
};

TEST_F(FirstRunTest, WindowsAreLaidOutApartInsideTheMainWindowAndTheNextRunReopensThem) {
  ModalScript script;
  std::vector<QRect> laidOut;
  QSize client;
  run.run(image, [&] {
    QWidget* area = run.mainWindow()->clientArea();
    client = run.mainWindow()->desk()->size();
    laidOut = frames(run);
    for (size_t i = 0; i < laidOut.size(); ++i) {
      EXPECT_TRUE(area->rect().contains(laidOut[i])) << ToolWindows[i].title;
      EXPECT_TRUE(run.tool(ToolWindows[i].window)->isVisible()) << ToolWindows[i].title;
      for (size_t j = i + 1; j < laidOut.size(); ++j)
        EXPECT_FALSE(laidOut[i].intersects(laidOut[j])) << ToolWindows[i].title << " / " << ToolWindows[j].title;
    }
    // Wholly on the screen too.
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(run.mainWindow()->frameGeometry())) << screen.width() << "x" << screen.height();
    EXPECT_FALSE(std::filesystem::exists(temp.file(SettingsFileName)));
  });
  EXPECT_TRUE(script.seen.empty());  // no box at start-up or at close
  EXPECT_EQ(readFile(temp.file(SettingsFileName)).size(), SettingsFileSize);

  EditorRun next;
  next.run(image, [&] {
    EXPECT_EQ(frames(next), laidOut);
    EXPECT_EQ(next.mainWindow()->desk()->size(), client);
  });
  EXPECT_TRUE(script.seen.empty());
}

// Beside an image without a settings file the editor shows the game: the three sheets built from the image, both
// object layers on, and the World Map's start room; the menu items say so.
TEST_F(FirstRunTest, ShowsTheImagesOwnPicturesBothLayersAndTheWorldMapsStartRoom) {
  std::string demo = temp.write("demo.bin", makeDemoImage());
  ModalScript script;
  run.run(demo, [&] {
    Editor& editor = run.editor();
    EXPECT_EQ(editor.state.currentLevel, 0);
    EXPECT_EQ(editor.state.currentRoom, LevelStartRooms[0]);
    EXPECT_EQ(statusText(run, StatusPart::Place), "World Map, room 0x77");
    auto fromImage = std::make_unique<Sheet>();
    const LevelRecord& world = editor.directory.levels[0];
    const struct {
      SheetKind kind;
      const Sheet& shown;
      CommandId bitmapItem;
    } sheets[] = {{SheetKind::Tiles, editor.views.tileSheet, CommandId::UseTileBitmap},
                  {SheetKind::Objects1, editor.views.objectSheet1, CommandId::UseObject1Bitmap},
                  {SheetKind::Objects2, editor.views.objectSheet2, CommandId::UseObject2Bitmap}};
    for (const auto& sheet : sheets) {
      makeSheet(sheet.kind, true, *editor.files, demo, world, 0, *fromImage);
      EXPECT_EQ(sheet.shown, *fromImage) << int(sheet.kind);
      EXPECT_FALSE(run.mainWindow()->action(sheet.bitmapItem)->isChecked()) << int(sheet.kind);
    }
    EXPECT_TRUE(run.mainWindow()->action(CommandId::Objects)->isChecked());
    EXPECT_TRUE(run.mainWindow()->action(CommandId::Objects2)->isChecked());
  });
  EXPECT_TRUE(script.seen.empty());
}

TEST_F(FirstRunTest, TheStoredClientSizeIsRestoredUnlessItIsZeroTinyOrLargerThanTheScreen) {
  QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  const struct {
    const char* name;
    QSize stored;
    bool restored;
  } cases[] = {
      {"a size that fits", QSize(700, 420), true},
      {"zero", QSize(0, 0), false},
      {"tiny", QSize(40, 30), false},
      {"wider than the screen", QSize(screen.width() + 10, 400), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeSpreadSettings(image);
    std::vector<uint8_t> settings = readFile(temp.file(SettingsFileName));
    uint32_t packed = uint32_t(c.stored.width()) | uint32_t(c.stored.height()) << 16;
    for (int i = 0; i < 4; ++i) settings[4 + i] = uint8_t(packed >> (8 * i));  // windowSizes[0]
    temp.write(SettingsFileName, settings);
    EditorRun sized;
    sized.run(image, [&] {
      QSize shown = sized.mainWindow()->desk()->size();
      if (c.restored)
        EXPECT_EQ(shown, c.stored);
      else
        EXPECT_EQ(sized.mainWindow()->frameGeometry().size(), QSize(640, 480));
    });
  }
}

}  // namespace

}  // namespace tolvane
