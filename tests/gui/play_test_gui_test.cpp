// Options > Play-test Settings... and Level > Play-test (F5) in the real windows: the dialog keeps its fields in
// the settings file (group PlayTest) and refuses Arguments that do not split, and F5 starts the fake emulator on
// a copy with the painted cells while the editor goes on painting.
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "gui/gui_fixture.h"
#include "platform/posix/posix_processes.h"
#include "platform/qt/play_test_dialog.h"

namespace tolvane {

namespace {

QLineEdit* field(QWidget* dialog, const char* name) {
  auto* found = dialog->findChild<QLineEdit*>(name);
  EXPECT_TRUE(found) << name;
  return found;
}

void pressOk(QWidget* dialog) {
  QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

class PlayTestGuiTest : public GuiTest {
protected:
  PosixProcesses processes;
  std::string record = temp.file("record");
  void SetUp() override {
    GuiTest::SetUp();
    run.editor().processes = &processes;
    run.editor().playTests.folder = temp.file("runtime/tolvane-editor/play");
    setenv("FAKE_EMULATOR_RECORD", record.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("FAKE_EMULATOR_RECORD");
    unsetenv("FAKE_EMULATOR_SLEEP");
  }
};

TEST_F(PlayTestGuiTest, F5WithoutAProgramOpensTheSettingsWhichRefuseAnUnbalancedQuoteAndKeepTheirFields) {
  ModalScript script;
  script
      .inside("Play-test Settings",
              [&](QWidget* dialog) {
                EXPECT_EQ(dialog->parentWidget(), run.mainWindow());
                for (const char* name : {"program", "arguments", "patch", "folder"})
                  EXPECT_EQ(field(dialog, name)->text(), "") << name;
                EXPECT_TRUE(dialog->findChild<QPushButton*>("programBrowse"));
                field(dialog, "program")->setText(FAKE_EMULATOR);
                field(dialog, "arguments")->setText("--script=boot.lua --room %r \"%f");
                field(dialog, "patch")->setText("/home/user/boot, fast.ips");
                pressOk(dialog);
              })
      .press("Error", QMessageBox::Ok)
      .inside("Play-test Settings", [&](QWidget* dialog) {
        field(dialog, "arguments")->setText("--script=boot.lua --room %r %f");
        pressOk(dialog);
      });
  run.run(image, [&] {
    typeKey(Qt::Key_F5);
    EXPECT_TRUE(script.finished());
  });
  ASSERT_GE(script.seen.size(), 2u);
  EXPECT_EQ(script.seen[1].text, "The Arguments cannot be split into words: the double quote at character 29 is not "
                                 "closed.");
  EXPECT_FALSE(std::filesystem::exists(record));  // "instead": nothing was started
  QSettings settings;
  EXPECT_EQ(settings.value("PlayTest/program").toString(), FAKE_EMULATOR);
  EXPECT_EQ(settings.value("PlayTest/arguments").toString(), "--script=boot.lua --room %r %f");
  EXPECT_EQ(settings.value("PlayTest/patch").toString(), "/home/user/boot, fast.ips");
  EXPECT_EQ(settings.value("PlayTest/folder").toString(), "");
}

// The dialog as the user guide shows it (docs/images/play_test_settings.png is this grab, made with
// TOLVANE_SCREENSHOT_DIR set): every field shows what was kept, and gives back what it shows.
TEST_F(PlayTestGuiTest, TheSettingsDialogShowsAndGivesBackEveryField) {
  PlayTestSettings example{"my-emulator", "--script=%L.lua --room=%r --cell=%x,%y \"%f\"", "", ""};
  PlayTestDialog dialog(nullptr, example, [](const PlayTestSettings&) { return std::string(); });
  dialog.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(field(&dialog, "arguments")->text().toStdString(), example.arguments);
  EXPECT_EQ(field(&dialog, "folder")->placeholderText(), "the image's folder");
  EXPECT_EQ(dialog.fields(), example);
  if (const char* shots = std::getenv("TOLVANE_SCREENSHOT_DIR"))
    dialog.grab().save(QString(shots) + "/play_test_settings.png");
}

TEST_F(PlayTestGuiTest, F5StartsTheProgramOnTheEditedLevelAndTheEditorPaintsWhileItRuns) {
  // Set by hand, as a user may: a value with a comma is quoted, as Qt's format asks.
  {
    QSettings settings;
    settings.setValue("PlayTest/program", FAKE_EMULATOR);
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("arguments=\"%f --at=%x,%y\"\n");
  }
  setenv("FAKE_EMULATOR_SLEEP", "1500", 1);
  ModalScript script;
  script.press("Message", QMessageBox::No);  // closing asks about the painted room
  run.run(image, [&] {
    ViewWidget* map = run.front(WindowId::MapData);
    click(map, QPoint(3 * 16 + 8, 2 * 16 + 8));  // cell (3, 2) painted with tile 00
    uint16_t painted = run.editor().room.cells[2 * 16 + 3].tile;
    auto started = std::chrono::steady_clock::now();
    typeKey(Qt::Key_F5);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    ASSERT_EQ(run.editor().playTests.runs.size(), 1u);
    EXPECT_EQ(statusText(run, StatusPart::Message),
              QString("Play-test: started fake_emulator (process %1)").arg(run.editor().playTests.runs[0].process));
    // While the program runs the editor paints on.
    PaintCounter paints(map);
    click(map, QPoint(5 * 16 + 8, 8));
    settle();
    EXPECT_GT(paints.paints, 0);
    EXPECT_TRUE(run.editor().processes->ended(run.editor().playTests.runs[0].process) == std::nullopt);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < until) settle();
    std::vector<uint8_t> got = readFile(record);
    std::string text(got.begin(), got.end());
    const std::string copy = run.editor().playTests.runs[0].copy;
    EXPECT_NE(text.find(std::to_string(copy.size()) + "\n" + copy), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("8\n--at=3,2"), std::string::npos);
    std::vector<uint8_t> copied = readFile(copy);
    uint32_t cell = SyntheticImage::standardTileOffset(0, 0) + 2 * 16 + 3;
    ASSERT_EQ(copied.size(), readFile(image).size());
    EXPECT_NE(readFile(image)[cell], painted);  // the image keeps its own, unsaved as the work is
    EXPECT_EQ(copied[cell], painted);
  });
}

}  // namespace

}  // namespace tolvane
