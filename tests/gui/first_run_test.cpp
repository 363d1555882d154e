// The first run beside an image that has no settings file: no box, the tool windows laid out wholly visible
// without overlap in a main window sized to hold them, the file made at close and the next run reopened at the
// same places and size; and the main window's client size restored from the file.
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>

#include "gui/gui_fixture.h"
#include "platform/qt/desk.h"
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
