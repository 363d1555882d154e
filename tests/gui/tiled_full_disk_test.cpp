// Import Level from Tiled on a full disk: the box names the rollback journal that could not be written, not a
// room, and the image keeps every byte.
#include <QFileDialog>
#include <QLineEdit>

#include "exchange/level_exchange.h"
#include "gui/gui_fixture.h"
#include "resources/ui_resources.h"
#include "support/full_disk.h"
#include "support/test_files.h"
#include "support/map_text.h"

namespace tolvane {

TEST_F(GuiTest, SaveAllOfAnImportOnAFullDiskSaysTheJournalCouldNotBeWritten) {
  FullDisk disk(temp.file("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here (not root)";
  std::string onDisk = disk.file("image.bin"), map = temp.file("level.tmx");
  std::filesystem::copy_file(image, onDisk);
  writeEmptySettings(onDisk);
  ASSERT_EQ(exportLevelToTiled(testFiles(), onDisk, 0, map, SheetSources{}).error, "");
  MapText edited = MapText::read(map);
  for (int room = 0x06; room < 256; room += 16) edited.setRoomCell("tiles", room, 100, tileGid(0xEE));
  edited.write(map);
  const std::vector<uint8_t> before = readFile(onDisk);
  disk.fill();

  ModalScript script;
  script
      .inside("Import Level from Tiled",
              [&](QWidget* modal) {
                qobject_cast<QFileDialog*>(modal)->findChild<QLineEdit*>("fileNameEdit")->setText(
                    QString::fromStdString(map));
                static_cast<QDialog*>(modal)->accept();
              })
      .press("Message", QMessageBox::Ok)   // the rooms imported in memory
      .press("Message", QMessageBox::Yes)  // Save All: no backup can be made on the full disk, write without one
      .press("Error", QMessageBox::Ok)
      .press("Message", QMessageBox::No);  // closing: the rooms stay unsaved, dropped
  run.run(onDisk, [&] {
    run.mainWindow()->action(CommandId::ImportFromTiled)->trigger();
    typeKey(Qt::Key_S, Qt::ControlModifier);
    std::filesystem::remove(disk.file("filler"));  // room again for the settings at close
  });
  ASSERT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 5u);
  EXPECT_TRUE(script.seen[2].text.startsWith("No backup of the image could be made")) << script.seen[2].text.toStdString();
  EXPECT_EQ(script.seen[3].text.toStdString(),
            "Nothing saved; every room stays unsaved.\nNo rollback journal could be written beside the image "
            "(read-only folder or disk full?), so nothing was written.");
  EXPECT_EQ(differences(readFile(onDisk), before), std::vector<size_t>{});
}

}  // namespace tolvane
