// Recovery of unsaved work in the real windows: the Qt platform's timer brings the record up to date within a
// second of a stroke, and the next run offers it in a box before its windows open.
#include <QTest>

#include <filesystem>

#include "gui/gui_fixture.h"
#include "shell/session/recovery.h"

namespace tolvane {

TEST_F(GuiTest, PaintedCellsAreKeptWithinASecondAndOfferedInTheNextRun) {
  const std::string folder = temp.file("state");
  const std::string record = recoveryRecordPath(folder, std::filesystem::canonical(image).string());
  const std::string leftByACrash = temp.file("left-by-a-crash");
  run.editor().recovery.folder = folder;
  uint8_t tile = 0;
  {
    ModalScript script;
    run.run(image, [&] {
      tile = run.editor().state.selectedTile;
      for (int cell : {9, 10, 11}) click(run.front(WindowId::MapData), QPoint((cell % 16) * 16 + 8, 8));
      EXPECT_FALSE(std::filesystem::exists(record)) << "written in the paint step";
      QTest::qWait(900);
      ASSERT_TRUE(std::filesystem::exists(record));
      // What a crash now would leave; the close below drops the changes and the record with them.
      std::filesystem::copy_file(record, leftByACrash);
      script.press("Message", QMessageBox::No);
    });
  }
  EXPECT_FALSE(std::filesystem::exists(record));
  for (int cell : {9, 10, 11}) ASSERT_NE(imageTile(0, cell), tile) << "the test paints a tile the image lacks";

  std::filesystem::rename(leftByACrash, record);
  EditorRun next;
  next.editor().recovery.folder = folder;
  ModalScript offer;
  offer.press("Message", QMessageBox::Yes);
  next.run(image, [&] {
    for (int cell : {9, 10, 11}) EXPECT_EQ(next.editor().room.cells[cell].tile, tile) << cell;
    EXPECT_EQ(next.tool(WindowId::MapData)->windowTitle(), "Map Data (Changed)");
    offer.press("Message", QMessageBox::No);
  });
  ASSERT_GE(offer.seen.size(), 1u);
  EXPECT_NE(offer.seen[0].text.indexOf("the painted cells of room 0x00 of World Map"), -1)
      << offer.seen[0].text.toStdString();
  EXPECT_EQ(offer.seen[0].owner, nullptr);  // before any window of the editor
}

}  // namespace tolvane
