// File > Export Patch... through the real windows: the two file dialogs, then the message naming the patch.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "gui/gui_fixture.h"
#include "patch/patch_format.h"
#include "resources/ui_resources.h"

namespace tolvane {

namespace {

// A file dialog's step: the path typed into the file name box, as the user does (the box has the focus), and the
// dialog accepted.
std::function<void(QWidget*)> typeAndAccept(const std::string& path) {
  return [path](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    ASSERT_TRUE(dialog);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept, as its Open and Save buttons call it
  };
}

TEST_F(GuiTest, ExportPatchAsksForTheUnmodifiedImageAndWhereToWriteThePatch) {
  const std::string original = temp.write("original.bin", readFile(image));
  const std::string patch = image + ".bps";
  QStringList suggested;
  ModalScript script;
  script.press("Message", QMessageBox::Ok)  // Map saved.
      .inside("Open Unmodified Image", typeAndAccept(original))
      .inside("Export Patch",
              [&](QWidget* window) {
                auto* dialog = qobject_cast<QFileDialog*>(window);
                ASSERT_TRUE(dialog);
                suggested = dialog->selectedFiles();
                static_cast<QDialog*>(dialog)->accept();
              })
      .press("Message", QMessageBox::Ok);
  run.run(image, [&] {
    click(run.front(WindowId::TileSelection), QPoint(5 * 16 + 1, 10 * 16 + 1));
    click(run.front(WindowId::MapData), QPoint(4 * 16 + 8, 1 * 16 + 8));
    typeKey(Qt::Key_M);
    run.mainWindow()->action(CommandId::ExportPatch)->trigger();
  });
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(suggested, QStringList{QString::fromStdString(patch)});
  ASSERT_EQ(script.seen.size(), 4u);
  EXPECT_EQ(script.seen[3].text, QString::fromStdString("Patch written to " + patch + "."));
  EXPECT_EQ(script.seen[1].owner, run.mainWindow());
  PatchResult applied = applyBpsPatch(readFile(original), readFile(patch));
  ASSERT_TRUE(applied.bytes) << applied.error;
  EXPECT_EQ(*applied.bytes, readFile(image));
  EXPECT_NE(readFile(original), readFile(image));
}

// The file dialog asks before it lets a pipe be chosen, as it does for any name that exists; a Yes to it still
// leaves the pipe as it was.
TEST_F(GuiTest, ExportPatchRefusesAPipeAfterTheDialogOffersToReplaceIt) {
  const std::string original = temp.write("original.bin", readFile(image));
  const std::string pipe = temp.file("edits.bps");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ModalScript script;
  script.inside("Open Unmodified Image", typeAndAccept(original))
      .inside("Export Patch", typeAndAccept(pipe))
      .press("Export Patch", QMessageBox::Yes)  // already exists, replace?
      .press("Error", QMessageBox::Ok);
  run.run(image, [&] { run.mainWindow()->action(CommandId::ExportPatch)->trigger(); });
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 4u);
  EXPECT_EQ(script.seen[3].text,
            QString::fromStdString("The patch was not written.\n'" + pipe + "' is not a regular file; it is not replaced."));
  EXPECT_EQ(script.seen[3].owner, run.mainWindow());
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
}

}  // namespace

}  // namespace tolvane
