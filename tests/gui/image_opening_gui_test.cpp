// Another image opened in the running editor through the real windows: File > Open... with Ctrl+O and the
// desktop's file dialog, a file dropped on the main window, and the Open Recent items.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

#include "gui/gui_fixture.h"
#include "resources/ui_resources.h"

namespace tolvane {

namespace {

// Offers `urls` to the main window as a drag would, dropping them when it takes them; whether it took them.
bool dropOn(QWidget* window, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  settle();
  return true;
}

}  // namespace

TEST_F(GuiTest, CtrlOADroppedFileAndOpenRecentOpenAnotherImage) {
  // Beside no settings file, so it opens as a first run does.
  std::filesystem::create_directory(temp.path() / "other");
  std::string second = temp.write("other/second.bin", SyntheticImage::standard().bytes);
  ModalScript script;
  script.inside("Open Image", choose(second));
  run.run(image, [&] {
    const EditorState& state = run.editor().state;
    typeKey(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(state.romPath, second);
    EXPECT_TRUE(statusText(run, StatusPart::Place).startsWith("World Map, room 0x77")) << statusText(run, StatusPart::Place).toStdString();

    EXPECT_TRUE(dropOn(run.mainWindow(), {QUrl::fromLocalFile(QString::fromStdString(image))}));
    EXPECT_EQ(state.romPath, image);
    EXPECT_TRUE(statusText(run, StatusPart::Place).startsWith("World Map, room 0x00")) << statusText(run, StatusPart::Place).toStdString();
    // Two files at once, or something that is not a file, is not taken.
    EXPECT_FALSE(dropOn(run.mainWindow(), {QUrl::fromLocalFile(QString::fromStdString(second)),
                                           QUrl::fromLocalFile(QString::fromStdString(image))}));
    EXPECT_FALSE(dropOn(run.mainWindow(), {QUrl(QStringLiteral("https://example.org/image.bin"))}));

    QAction* first = run.mainWindow()->action(CommandId::OpenRecentFirst);
    QAction* third = run.mainWindow()->action(CommandId::OpenRecentFirst + 2);
    EXPECT_EQ(first->text().toStdString(), "&1 " + image);
    EXPECT_EQ(run.mainWindow()->action(CommandId::OpenRecentFirst + 1)->text().toStdString(), "&2 " + second);
    EXPECT_FALSE(third->isVisible());
    run.mainWindow()->action(CommandId::OpenRecentFirst + 1)->trigger();
    EXPECT_EQ(state.romPath, second);
  });
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(script.seen.size(), 1u);  // the file dialog; no question, as nothing was changed
}

}  // namespace tolvane
